/*
 * Runs adb as a child process and turns its exit status and two output streams into either text or
 * an error. A call starts the child, drains both pipes in one poll loop under a deadline and a
 * size bound, kills the child if either is passed, then waits for it and builds the result. The
 * wait, the start and the reading of a finished status are separate functions that can also be
 * called on their own. The chosen serial is shared state behind a mutex, copied into the
 * environment of each child as it starts.
 */
#include "vypolnit_adb.h"

#include "fd.h"
#include "perevod.h"
#include "sroki.h"
#include "tekst.h"

#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace vorelan {

namespace {

// Drains one pipe until it would block, so the descriptor must be non-blocking. A closed `kanal`
// is how the callers learn that this stream has ended.
void prochitat_gotovoe(Fd &kanal, std::string &kuda, char *bufer, size_t razmer)
{
    for (;;) {
        const ssize_t prochitano = read(kanal.get(), bufer, razmer);
        if (prochitano > 0) {
            kuda.append(bufer, static_cast<size_t>(prochitano));
            continue;
        }
        if (prochitano < 0 && errno == EINTR)
            continue;
        if (prochitano < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        kanal.zakryt(); // end of file or a read error
        break;
    }
}

// Guards `seriya_telefona`, which is read and written only through the two functions below that
// take this lock.
std::mutex zamok_serii;
std::string seriya_telefona;

// Milliseconds left until the deadline for poll, -1 without one.
int ostalos_do(const std::optional<std::chrono::steady_clock::time_point> &konec)
{
    return konec ? ms_do(*konec) : -1;
}

// Why reading stopped: `srok` and `slishkom_mnogo` make `vypolnit` kill the child before waiting
// for it.
enum class Chtenie { vse, srok, slishkom_mnogo };

// Reads both pipes together until both reach their end, the deadline
// passes, or the two together pass the output bound.
Chtenie vychitat(Fd &vyvod, Fd &oshibki, std::string &tekst_vyvoda, std::string &tekst_oshibok,
                 const std::optional<std::chrono::steady_clock::time_point> &konec)
{
    // Some commands write a byte at a time (toybox's ls writes each name
    // so); waking for every byte cost more than the whole listing. After a
    // short read the next look waits a moment for more to gather.
    constexpr size_t MALO = 4096;
    constexpr auto PAUZA = std::chrono::milliseconds(1);
    // On a blocking pipe the read after the last available byte would hang, and the other pipe
    // could fill up and stall the child.
    fcntl(vyvod.get(), F_SETFL, fcntl(vyvod.get(), F_GETFL) | O_NONBLOCK);
    fcntl(oshibki.get(), F_SETFL, fcntl(oshibki.get(), F_GETFL) | O_NONBLOCK);
    while (vyvod.otkryt() || oshibki.otkryt()) {
        const int zhdat = ostalos_do(konec);
        if (konec && zhdat == 0)
            return Chtenie::srok;
        const size_t bylo = tekst_vyvoda.size() + tekst_oshibok.size();
        if (dozhdatsya_vyvoda(vyvod, oshibki, tekst_vyvoda, tekst_oshibok, -1, zhdat) < 0)
            return Chtenie::vse;
        const size_t stalo = tekst_vyvoda.size() + tekst_oshibok.size();
        // Checked after the bytes are appended, on the sum of both streams: exactly 268435456
        // bytes still pass, one more does not.
        if (stalo > NAIBOLSHIY_VYVOD_ADB)
            return Chtenie::slishkom_mnogo;
        // A pass that brought 10 bytes pauses for 1 ms, one that brought 5000 goes straight back
        // to poll, and one that brought nothing does not sleep.
        if (stalo > bylo && stalo - bylo < MALO && (vyvod.otkryt() || oshibki.otkryt()))
            std::this_thread::sleep_for(PAUZA);
    }
    return Chtenie::vse;
}

// The environment of a child: ours without ANDROID_SERIAL, then the
// chosen serial if there is one.
std::vector<std::string> okruzhenie()
{
    std::vector<std::string> vyhod;
    constexpr const char imya[] = "ANDROID_SERIAL=";
    for (char **e = environ; *e != nullptr; ++e) {
        // Compares 15 characters, the "=" included, so a variable whose name merely begins with
        // ANDROID_SERIAL is kept.
        if (std::strncmp(*e, imya, sizeof imya - 1) != 0)
            vyhod.emplace_back(*e);
    }
    if (std::string seriya = vybrannaya_seriya(); !seriya.empty())
        vyhod.push_back(imya + seriya);
    return vyhod;
}

} // namespace

int dozhdatsya_vyvoda(Fd &vyvod, Fd &oshibki, std::string &tekst_vyvoda, std::string &tekst_oshibok, int eshche,
                      int zhdat_ms)
{
    pollfd p[3];
    int n = 0;
    Fd *kanaly[2];
    std::string *kuda[2];
    if (vyvod.otkryt()) {
        p[n] = {vyvod.get(), POLLIN, 0};
        kanaly[n] = &vyvod;
        kuda[n++] = &tekst_vyvoda;
    }
    if (oshibki.otkryt()) {
        p[n] = {oshibki.get(), POLLIN, 0};
        kanaly[n] = &oshibki;
        kuda[n++] = &tekst_oshibok;
    }
    // The open pipes fill the first slots and `eshche` comes right after them, so this count is
    // also its index: with only `oshibki` open, that is p[1].
    const int kanalov = n;
    if (eshche >= 0)
        p[n++] = {eshche, POLLIN, 0};
    // An interrupted wait counts as one in which nothing happened; the caller loops and works out
    // the remaining time afresh.
    if (poll(p, nfds_t(n), zhdat_ms) < 0)
        return errno == EINTR ? 0 : -1;
    char bufer[65536];
    for (int i = 0; i < kanalov; ++i) {
        // Any event counts, not just POLLIN: a pipe whose writer has gone may report only POLLHUP,
        // and the read that then returns 0 is what closes it.
        if (p[i].revents != 0)
            prochitat_gotovoe(*kanaly[i], *kuda[i], bufer, sizeof bufer);
    }
    // `eshche` is only reported, never read here; its bytes are left to the caller.
    return eshche >= 0 && p[kanalov].revents != 0 ? 1 : 0;
}

Oshibka ne_zapustilsya(const std::string &prichina)
{
    return oshibka(zapolnit(QCoreApplication::translate("adb", "adb не запустился: %1"), prichina));
}

namespace {

Rezultat<std::string> vypolnit(const std::vector<std::string> &argumenty, Srok srok, bool bayty)
{
    auto rebenok = zapustit_adb(argumenty, Kanal::truba(), Kanal::truba());
    if (!rebenok)
        return ne_zapustilsya(rebenok.oshibka());

    // The time allowed runs from after the start of the child, and stays empty when there is no
    // limit.
    std::optional<std::chrono::steady_clock::time_point> konec;
    if (srok)
        konec = std::chrono::steady_clock::now() + *srok;
    std::string syroy_vyvod, syrye_oshibki;
    const Chtenie chtenie = vychitat(rebenok->vyvod(), rebenok->oshibki(), syroy_vyvod, syrye_oshibki, konec);
    // Without the kill, the wait below would last as long as the child chose to run.
    if (chtenie != Chtenie::vse)
        rebenok->signal(SIGKILL);

    const auto status = rebenok->dozhdatsya();
    if (!status)
        return ne_zapustilsya(status.oshibka());
    // Tested before the status, since a killed child would otherwise be reported with whatever
    // partial text it had printed.
    if (chtenie == Chtenie::srok)
        return oshibka(tekst_sroka(*srok));
    // Nothing a command of ours prints comes near the bound: it was ended
    // rather than have its output held.
    if (chtenie == Chtenie::slishkom_mnogo)
        return oshibka(zapolnit(QCoreApplication::translate("adb", "adb выдал больше %1 МБ, команда прервана"),
                                NAIBOLSHIY_VYVOD_ADB >> 20));

    // Raw bytes are returned only on success; a failure goes through `itog_adb` and becomes
    // readable text in both modes.
    if (bayty && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        return syroy_vyvod;
    return itog_adb(*status, syroy_vyvod, syrye_oshibki);
}

} // namespace

Rezultat<std::string> vypolnit_adb(const std::vector<std::string> &argumenty, Srok srok)
{
    return vypolnit(argumenty, srok, false);
}

Rezultat<std::string> vypolnit_adb_bayty(const std::vector<std::string> &argumenty, Srok srok)
{
    return vypolnit(argumenty, srok, true);
}

Rezultat<std::string> itog_adb(int status, const std::string &vyvod, const std::string &oshibki)
{
    std::string tekst_vyvoda = ispravit_utf8(vyvod);
    // WEXITSTATUS has meaning only after WIFEXITED, so a child ended by a signal counts as failed.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return tekst_vyvoda;
    // adb's and the phone's own words, in the interface's where they are known.
    std::string tekst_oshibok = obrezat(ispravit_utf8(oshibki));
    if (!tekst_oshibok.empty())
        return oshibka(po_russki(tekst_oshibok));
    return oshibka(po_russki(obrezat(tekst_vyvoda)));
}

Rezultat<Podprocess> zapustit_adb(const std::vector<std::string> &argumenty, Kanal vyvod, Kanal oshibki,
                                  int *nomer, Kanal vvod)
{
    Zapusk zapusk;
    zapusk.argumenty.reserve(argumenty.size() + 1);
    zapusk.argumenty.push_back("adb");
    zapusk.argumenty.insert(zapusk.argumenty.end(), argumenty.begin(), argumenty.end());
    zapusk.vvod = vvod;
    zapusk.vyvod = vyvod;
    zapusk.oshibki = oshibki;
    zapusk.okruzhenie = okruzhenie();
    return Podprocess::zapustit(zapusk, nomer);
}

std::string tekst_sroka(std::chrono::milliseconds srok)
{
    // Rounded up, so 1500 ms reads as 2 s and 300 ms as 1 s rather than 0.
    const auto sekund = std::chrono::ceil<std::chrono::seconds>(srok).count();
    return QCoreApplication::translate("adb", "adb не ответил за %n с", nullptr, int(sekund)).toStdString();
}

void vybrat_seriyu(const std::string &seriya)
{
    std::lock_guard l(zamok_serii);
    seriya_telefona = seriya;
}

std::string vybrannaya_seriya()
{
    std::lock_guard l(zamok_serii);
    return seriya_telefona;
}

std::string v_kavychkah(const std::string &tekst)
{
    std::string vyhod = "'";
    for (char c : tekst) {
        // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
        // added and the quoting reopened: it's becomes 'it'\''s'.
        if (c == '\'')
            vyhod += "'\\''";
        else
            vyhod += c;
    }
    vyhod += '\'';
    return vyhod;
}

std::vector<std::string> komandy_so_slovami(const std::string &nachalo, const std::vector<std::string> &slova)
{
    std::vector<std::string> komandy;
    for (size_t i = 0; i < slova.size();) {
        std::string komanda = nachalo;
        // The length is tested before a word is added, so the last word may carry a command past
        // the bound: at 32760 characters one more path still goes in. `i` is shared with the outer
        // loop, so the next command continues at the first word not yet used.
        for (; i < slova.size() && komanda.size() < DLINA_KOMANDY; ++i)
            komanda += " " + v_kavychkah(slova[i]);
        komandy.push_back(std::move(komanda));
    }
    return komandy;
}

} // namespace vorelan
