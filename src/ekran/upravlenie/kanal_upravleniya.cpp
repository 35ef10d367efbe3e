/*
 * Carries touches, scrolls, keys and text from the GUI to a phone through long-lived adb
 * processes, on a thread of its own. The public methods put a Sobytie in the shared queue and wake
 * that thread through a socket pair. There Rabota probes the phone, picks a tool and starts it,
 * then alternates between obrabotat, which sends what may go now, and zhdat, which sleeps in poll.
 * Touches stream to `uinput -` as they happen, or are gathered into one `input` command where that
 * is the tool in use; keys and text go through a shell. A stop or a refusal by the phone leads to
 * zavershit.
 */
#include "kanal_upravleniya.h"

#include "fd.h"
#include "komandy.h"
#include "ostanovka.h"
#include "peredacha_adb.h"
#include "perevod.h"
#include "podprocess.h"
#include "sroki.h"
#include "tekst.h"
#include "vypolnit_adb.h"
#include "zapusk_potoka.h"
#include "zond.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vorelan {

using namespace std::chrono_literals;
using Chasy = std::chrono::steady_clock;

namespace {

// The bound for ordinary events. Lifts may go on to twice this number, so 256 waiting events shut
// out a new press but not the lift of an earlier one.
constexpr size_t MAKS_OCHEREDI = 256;
constexpr size_t MAKS_TEKSTA = 4096;
constexpr size_t MAKS_OTVETA = 4096;
// A line equal to this ends a shell command's output. The same text is echoed by v_obolochku and
// zapustit_obolochku and looked for in chitat, so the three must stay in step.
constexpr std::string_view METKA = "@@vorelan";
constexpr std::chrono::milliseconds SROK_VOPROSA = 10s;    // one question to the phone
constexpr std::chrono::milliseconds SROK_POYAVLENIYA = 5s; // the virtual screen listed
constexpr std::chrono::milliseconds SROK_OBOLOCHKI = 10s;  // a shell answers its first line
constexpr std::chrono::milliseconds SROK_KONCA = 1s;       // a tool ends once its input has
constexpr std::chrono::milliseconds PAUZA_PERVAYA = 250ms, PAUZA_MAKS = 8s;
constexpr auto DOLGAYA_ZHIZN = 10s; // a process that lived this long starts again at once
constexpr int SHAGOV_PROKRUTKI = 6;
// The finger rests this long before it lifts, so a scroll does not fling
// (the phone takes a finger still for 40 ms as stopped).
constexpr auto PAUZA_PERED_PODEMOM = 64ms;
constexpr int MS_PROKRUTKI = 400;
constexpr auto DOLGOE_NAZHATIE = 500ms;
// Within this share of the display's shorter side a press stays a tap.
constexpr double DROZH = 0.02;

// Whole seconds for the plural forms of the translated messages; a fraction is cut off, so 10 s
// gives 10 and 1500 ms would give 1.
int celyh_sekund(std::chrono::milliseconds srok) { return int(srok.count() / 1000); }

std::string nedostupno(const std::string &prichina)
{
    return zapolnit(QCoreApplication::translate("ekran", "Управление телефоном недоступно: %1"), prichina);
}

// Shared by the channels of the whole program, whose threads may start devices at the same moment,
// hence atomic. It only grows, so a restarted device gets a new name and cannot be mistaken in the
// phone's list for one that is still going away.
std::atomic<int> nomer_ustroystva{0};

} // namespace

// One request from the GUI. Which fields count depends on vid: t for touches and scrolls, sdvig
// for scrolls, kod for keys, tekst for text; the others stay at their defaults.
struct Sobytie {
    enum class Vid { nazhat, dvinut, otpustit, otpustit_vse, prokrutit, klavisha, tekst, povorot };
    Vid vid = Vid::otpustit_vse;
    // A share of the screen rather than pixels: 0 to 1 on both axes, turned into phone coordinates
    // by na_paneli or na_displee just before sending, so the rotation known at that moment
    // applies.
    Tochka t{};
    Tochka sdvig{};
    int kod = 0;
    std::string tekst;
    // Set by dobavit on the caller's side, so the length of a gesture is measured from when the
    // user acted and not from when the thread got to it.
    Chasy::time_point kogda{};
};

// Held jointly by the channel object and its thread, and freed by whichever lets go last. The
// parameters, callbacks and descriptors are set before the thread starts and not reassigned later;
// ochered and razbuzhen change during the run and need m.
struct KanalUpravleniya::Obshchee {
    Parametry parametry;
    Otchety otchety;
    Ostanovka ostanovka;
    Fd budilnik;     // the thread's end: readable when woken, shut down at the stop
    Fd budilnik_gui; // the GUI's end
    std::mutex m;
    std::deque<Sobytie> ochered;
    // Guarded by m. Set when a byte is sent and cleared by obrabotat before it looks at the queue,
    // so a burst of events costs one byte instead of filling the socket.
    bool razbuzhen = false; // a wake-up byte is on its way

    void dobavit(Sobytie s);
};

// Merges the event into the last one queued when both are of the same kind, otherwise appends it.
// Only the last is considered, so the order between different kinds is kept: move, key, move stays
// three events.
void KanalUpravleniya::Obshchee::dobavit(Sobytie s)
{
    using V = Sobytie::Vid;
    s.kogda = Chasy::now();
    {
        std::lock_guard l(m);
        Sobytie *posled = ochered.empty() ? nullptr : &ochered.back();
        bool slito = false;
        if (posled && posled->vid == s.vid) {
            switch (s.vid) {
            // The newest replaces the older one, since an intermediate position, a second lift of
            // everything or a second rotation query would add nothing.
            case V::dvinut:
            case V::otpustit_vse:
            case V::povorot:
                *posled = std::move(s);
                slito = true;
                break;
            case V::tekst:
                // Text over the bound is not cut: it becomes an event of its own, so one shell
                // command does not grow without limit while typing outruns the phone.
                if (posled->tekst.size() + s.tekst.size() <= MAKS_TEKSTA) {
                    posled->tekst += s.tekst;
                    slito = true;
                }
                break;
            case V::prokrutit:
                // Shifts add up while the point and time of the first scroll stay: 0.1 and then
                // 0.2 downwards become one scroll by 0.3 from where the first began.
                posled->sdvig.x += s.sdvig.x;
                posled->sdvig.y += s.sdvig.y;
                slito = true;
                break;
            default:
                break;
            }
        }
        if (!slito) {
            // A lift is kept beyond the bound: it ends a contact already queued.
            const bool podem = s.vid == V::otpustit || s.vid == V::otpustit_vse;
            if (ochered.size() >= (podem ? 2 * MAKS_OCHEREDI : MAKS_OCHEREDI))
                return;
            ochered.push_back(std::move(s));
        }
        // The byte already sent will bring the thread to the queue, where it finds this event too.
        if (razbuzhen)
            return;
        razbuzhen = true;
    }
    // Sent after the lock is released, so the woken thread does not run straight into it.
    // MSG_DONTWAIT keeps the GUI from ever blocking here.
    const char bayt = 1;
    (void)::send(budilnik_gui.get(), &bayt, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
}

namespace {

// One long-lived `adb shell -T` process and what goes to and from it.
struct Process {
    Podprocess p;
    std::string vyhod;   // bytes still to write
    PriemStrok stroki;   // its output, line by line
    std::string otvet;   // a shell's output since the last marker
    std::string oshibki; // the last of its standard error
    int v_rabote = 0;    // a shell's lines written whose marker has not come back
    Chasy::time_point nachalo = Chasy::now();

    // Either output still open counts as running. Once both are closed the process is taken as
    // ended, which sobrat and the two start loops rely on.
    bool otkryt() { return p.vyvod().otkryt() || p.oshibki().otkryt(); }
};

// Keeps the tail, where the latest message is: with a bound of 4096, adding 200 bytes to 4000
// drops the first 104.
void dobavit_obrezav(std::string &kuda, std::string_view chto, size_t maks)
{
    kuda.append(chto);
    if (kuda.size() > maks)
        kuda.erase(0, kuda.size() - maks);
}

// Lives on the channel's thread alone, so its own members need no lock. At most one process of
// each kind is held; an empty optional means it is not running and may be started by vernut.
class Rabota {
public:
    explicit Rabota(std::shared_ptr<KanalUpravleniya::Obshchee> o) : o_(std::move(o)) {}

    void vypolnit()
    {
        if (podgotovit()) {
            while (!o_->ostanovka.ostanovleno() && !otkaz_) {
                const auto do_ = obrabotat();
                // Checked again because obrabotat may itself have met the stop or the refusal;
                // after a refusal nothing need arrive to end a wait without a deadline.
                if (o_->ostanovka.ostanovleno() || otkaz_)
                    break;
                zhdat(do_);
            }
        }
        // Runs after a failed preparation as well, since the shell may already have been started
        // by then.
        zavershit();
    }

private:
    enum class Komu { nikomu, kasaniyam, obolochke };

    // Puts the device choice ahead of the command, as adb expects: {"shell", "sh"} becomes {"-s",
    // serial, "shell", "sh"}. With no serial adb picks the device itself.
    std::vector<std::string> adb(std::vector<std::string> hvost) const
    {
        if (o_->parametry.seriya.empty())
            return hvost;
        hvost.insert(hvost.begin(), {"-s", o_->parametry.seriya});
        return hvost;
    }

    // Reports a change of state, or anything that carries a reason. The same state without a
    // reason is passed over once one report has been made. After the stop nothing is reported, as
    // the owner may be gone.
    void soobshchit(bool rabotaet, std::string prichina)
    {
        if (o_->ostanovka.ostanovleno())
            return;
        if (rabotaet == rabotaet_ && soobshcheno_ && prichina.empty())
            return;
        rabotaet_ = rabotaet;
        soobshcheno_ = true;
        if (o_->otchety.sostoyanie)
            o_->otchety.sostoyanie(rabotaet, std::move(prichina));
    }

    // A short command on the phone; cancelled by the stop and after `srok`.
    Rezultat<std::string> sprosit(const std::string &komanda, std::chrono::milliseconds srok)
    {
        // A stop of its own, so that running out of time cancels this one command and not the
        // whole channel.
        Ostanovka svoya;
        const auto konec = Chasy::now() + srok;
        auto ishod = vypolnit_peredachu(adb({"shell", komanda}), svoya, 20ms, [&](pid_t) {
            if (o_->ostanovka.ostanovleno() || Chasy::now() >= konec)
                svoya.ostanovit();
        });
        // The channel's stop ends up here as well, with the text of a timeout. Callers that report
        // the error therefore look at the channel's stop first.
        if (ishod.otmeneno)
            return oshibka(tekst_sroka(srok));
        return ishod.itog;
    }

    Rezultat<Process> zapustit_process(const std::string &komanda)
    {
        // Input is a socket and not a pipe because dopisat uses send and zavershit uses shutdown,
        // which work on sockets only. -T asks for no terminal, so the lines sent are not echoed
        // into the output.
        auto p = zapustit_adb(adb({"shell", "-T", komanda}), Kanal::truba(), Kanal::truba(), nullptr,
                              Kanal::soket());
        if (!p)
            return ne_zapustilsya(p.oshibka());
        Process pr;
        pr.p = std::move(*p);
        // vychitat reads until the descriptor has nothing more; on a blocking one its last read
        // would hang the thread.
        for (Fd *f : {&pr.p.vyvod(), &pr.p.oshibki()})
            fcntl(f->get(), F_SETFL, fcntl(f->get(), F_GETFL) | O_NONBLOCK);
        return pr;
    }

    // Writes what the process may take now; the rest waits.
    void dopisat(Process &pr)
    {
        while (!pr.vyhod.empty() && pr.p.vvod().otkryt()) {
            const ssize_t n = ::send(pr.p.vvod().get(), pr.vyhod.data(), pr.vyhod.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                // Told only of the bytes really taken, and before the erase, because the view
                // points into vyhod.
                if (o_->otchety.zapisano)
                    o_->otchety.zapisano(std::string_view(pr.vyhod).substr(0, size_t(n)));
                pr.vyhod.erase(0, size_t(n));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            // The reader is gone: what is left will never be taken.
            pr.p.vvod().zakryt();
            // Clearing matters as much as closing: obrabotat sends nothing more to a process while
            // vyhod holds bytes, and would otherwise wait for room that cannot come.
            pr.vyhod.clear();
        }
    }

    // Lines are appended behind whatever is still waiting, so a partial write never mixes two of
    // them.
    void pisat(Process &pr, std::string_view stroka)
    {
        pr.vyhod.append(stroka);
        pr.vyhod += '\n';
        dopisat(pr);
    }

    // A command for the shell, followed by the marker that tells it is done;
    // its standard error comes back with its output. It reads nothing: the
    // shell's own input is the lines still to come.
    void v_obolochku(const std::string &komanda)
    {
        // Needs a running shell, which obrabotat ensures through komu and vernut. The count goes
        // up before the write and comes down when chitat meets the marker; obrabotat holds the
        // next command back until then.
        obolochka_->v_rabote++;
        pisat(*obolochka_, "{ " + komanda + "; } </dev/null 2>&1; echo " + std::string(METKA));
    }

    // Reads what the process printed; a shell's markers count its lines done.
    // Everything a non-blocking descriptor holds now, piece by piece; at
    // its end (or a failure) it is closed.
    template <class Priem>
    static void vychitat(Fd &fd, Priem priem)
    {
        char bufer[4096];
        while (fd.otkryt()) {
            const ssize_t n = ::read(fd.get(), bufer, sizeof bufer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            if (n <= 0) {
                fd.zakryt();
                break;
            }
            priem(std::string_view(bufer, size_t(n)));
        }
    }

    // For a tool other than the shell both outputs go into oshibki, as the only use of its words
    // is to explain why it ended. For the shell standard output is split into lines and gathered
    // up to the marker.
    void chitat(Process &pr, bool obolochka)
    {
        vychitat(pr.p.vyvod(), [&](std::string_view kusok) {
            if (!obolochka) {
                dobavit_obrezav(pr.oshibki, kusok, MAKS_OTVETA);
                return;
            }
            pr.stroki.dobavit(kusok);
            while (const auto stroka = pr.stroki.vzyat()) {
                const std::string &s = *stroka;
                if (obrezat(s) != METKA) {
                    dobavit_obrezav(pr.otvet, s + '\n', MAKS_OTVETA);
                    continue;
                }
                // Held at zero, so that a marker nobody waits for cannot make the count negative
                // and hide a later command that is still running.
                pr.v_rabote = std::max(0, pr.v_rabote - 1);
                // The phone's refusal is final: otkaz_ ends the main loop instead of trying the
                // next command, and the check on it keeps the report to one.
                if (auto p = prichina_otkaza(pr.otvet); p && !otkaz_) {
                    otkaz_ = true;
                    soobshchit(false, zapolnit(QCoreApplication::translate(
                                                   "ekran", "Управление телефоном недоступно: телефон не принимает "
                                                            "ввод от компьютера (%1). На некоторых телефонах для этого "
                                                            "нужно включить отдельный переключатель в параметрах "
                                                            "разработчика"),
                                               *p));
                }
                // Each command is judged by its own output; words left from an earlier one could
                // be read as a refusal of the next.
                pr.otvet.clear();
            }
        });
        vychitat(pr.p.oshibki(), [&](std::string_view kusok) { dobavit_obrezav(pr.oshibki, kusok, MAKS_OTVETA); });
    }

    // Why a process ended, in its own words where it left any.
    static std::string prichina_konca(Process &pr)
    {
        // Repaired first, since dobavit_obrezav cuts by bytes and may have split a character at
        // the front.
        const std::string t = obrezat(ispravit_utf8(pr.oshibki));
        return t.empty() ? zapolnit(QCoreApplication::translate("ekran", "без объяснений")) : po_russki(t);
    }

    // Waits for the process's output (or its end) until `do_`; false when
    // stopped.
    bool zhdat_process(Process &pr, bool obolochka, Chasy::time_point do_)
    {
        pollfd p[3];
        nfds_t n = 0;
        p[n++] = {o_->budilnik.get(), POLLIN, 0};
        if (pr.p.vyvod().otkryt())
            p[n++] = {pr.p.vyvod().get(), POLLIN, 0};
        if (pr.p.oshibki().otkryt())
            p[n++] = {pr.p.oshibki().get(), POLLIN, 0};
        // An interrupted poll is no failure: the reads below find nothing and the caller's loop
        // checks its deadline and comes back.
        if (::poll(p, n, ms_do(do_)) < 0 && errno != EINTR)
            return false;
        chitat(pr, obolochka);
        dopisat(pr);
        return !o_->ostanovka.ostanovleno();
    }

    // A shell that has answered its first line.
    Rezultat<Process> zapustit_obolochku()
    {
        auto pr = zapustit_process("sh");
        if (!pr)
            return oshibka(pr.oshibka());
        // Counted by hand, because this line is the bare marker and does not go through
        // v_obolochku. It proves that the connection works and a shell reads its input before any
        // real command is sent.
        pr->v_rabote = 1;
        pisat(*pr, "echo " + std::string(METKA));
        const auto do_ = Chasy::now() + SROK_OBOLOCHKI;
        while (pr->v_rabote > 0) {
            if (!pr->otkryt())
                return oshibka(zapolnit(QCoreApplication::translate("ekran", "оболочка телефона закрылась: %1"),
                                        prichina_konca(*pr)));
            if (Chasy::now() >= do_)
                return oshibka(zapolnit(QCoreApplication::translate("ekran", "оболочка телефона не ответила за %n с",
                                                                    nullptr, celyh_sekund(SROK_OBOLOCHKI))));
            if (!zhdat_process(*pr, true, do_))
                return oshibka(zapolnit(QCoreApplication::translate("ekran", "остановлено")));
        }
        // Whatever the shell printed of its own accord must not be taken for the output of the
        // first command.
        pr->otvet.clear();
        return pr;
    }

    // `uinput -` with the virtual screen registered and listed by the phone;
    // nothing sent to it before that would be lost.
    Rezultat<Process> zapustit_uinput()
    {
        auto pr = zapustit_process("uinput -");
        if (!pr)
            return oshibka(pr.oshibka());
        const std::string imya = "vorelan-" + std::to_string(++nomer_ustroystva);
        pisat(*pr, uinput_registraciya(imya, zond_.panel));
        const auto do_ = Chasy::now() + SROK_POYAVLENIYA;
        for (;;) {
            if (!pr->otkryt())
                return oshibka(
                    zapolnit(QCoreApplication::translate("ekran", "uinput закрылся: %1"), prichina_konca(*pr)));
            // The phone is asked only once the whole registration has been handed over; before
            // that the device cannot be there.
            if (pr->vyhod.empty()) {
                const auto spisok = sprosit(komanda_spiska_vvoda(imya), SROK_VOPROSA);
                if (o_->ostanovka.ostanovleno())
                    return oshibka(zapolnit(QCoreApplication::translate("ekran", "остановлено")));
                if (spisok && ustroystvo_v_spiske(*spisok, imya))
                    return pr;
            }
            // Looked at after the answer, so a device found by a question that ran past the
            // deadline still counts.
            if (Chasy::now() >= do_)
                return oshibka(zapolnit(QCoreApplication::translate(
                    "ekran", "телефон не показал виртуальный экран за %n с", nullptr, celyh_sekund(SROK_POYAVLENIYA))));
            // Wakes at least ten times a second to ask again, since uinput need not print anything
            // when the device appears.
            if (!zhdat_process(*pr, false, std::min(do_, Chasy::now() + 100ms)))
                return oshibka(zapolnit(QCoreApplication::translate("ekran", "остановлено")));
        }
    }

    // Probe, choice of the tool, the processes started.
    bool podgotovit()
    {
        auto otvet = sprosit(komanda_zonda(), SROK_VOPROSA);
        if (o_->ostanovka.ostanovleno())
            return false;
        if (!otvet) {
            soobshchit(false, nedostupno(otvet.oshibka()));
            return false;
        }
        auto zond = razobrat_zond(*otvet);
        if (!zond) {
            soobshchit(false, nedostupno(zond.oshibka()));
            return false;
        }
        zond_ = *zond;
        instrument_ = vybrat_instrument(zond_);
        if (instrument_ == Instrument::net) {
            soobshchit(false, zapolnit(QCoreApplication::translate(
                                  "ekran", "Управление телефоном недоступно: на телефоне нет ни uinput, ни input")));
            return false;
        }
        // Needed with either tool, because keys and text go through the shell even when touches go
        // through uinput. Without it the channel does not start.
        auto obolochka = zapustit_obolochku();
        if (o_->ostanovka.ostanovleno())
            return false;
        if (!obolochka) {
            soobshchit(false, nedostupno(obolochka.oshibka()));
            return false;
        }
        obolochka_ = std::move(*obolochka);
        if (instrument_ == Instrument::uinput) {
            auto u = zapustit_uinput();
            if (o_->ostanovka.ostanovleno())
                return false;
            // `input` still works where the virtual screen does not.
            if (u)
                kasaniya_ = std::move(*u);
            else
                instrument_ = Instrument::input;
        }
        soobshchit(true, {});
        return true;
    }

    bool cherez_uinput() const { return instrument_ == Instrument::uinput; }

    // Which process the event needs: none when it sends nothing.
    Komu komu(const Sobytie &s) const
    {
        using V = Sobytie::Vid;
        switch (s.vid) {
        case V::klavisha:
        case V::tekst: return Komu::obolochke;
        case V::povorot: return Komu::nikomu;
        case V::nazhat: return cherez_uinput() ? Komu::kasaniyam : Komu::nikomu;
        case V::prokrutit:
            // A scroll is drawn with the same single contact, so one that comes while a finger is
            // down is ignored.
            if (cherez_uinput())
                return kontakt_ ? Komu::nikomu : Komu::kasaniyam;
            return Komu::obolochke;
        case V::dvinut: return cherez_uinput() && kontakt_ ? Komu::kasaniyam : Komu::nikomu;
        case V::otpustit:
        case V::otpustit_vse:
            if (cherez_uinput())
                return kontakt_ ? Komu::kasaniyam : Komu::nikomu;
            return zhest_ ? Komu::obolochke : Komu::nikomu;
        }
        return Komu::nikomu;
    }

    // A process that ended: collected; the contact that was down on it has
    // gone with its device.
    void sobrat(std::optional<Process> &pr, Chasy::time_point seychas)
    {
        if (!pr || pr->otkryt())
            return;
        // Closed before the wait, so a process that still reads its input sees the end of it and
        // can finish.
        pr->p.vvod().zakryt();
        (void)pr->p.dozhdatsya();
        // A long life clears the earlier failures. pauza_ also begins at zero, so the first
        // restart is immediate; the following short-lived processes wait longer each time, up to
        // PAUZA_MAKS. The pause is shared by both tools.
        if (seychas - pr->nachalo >= DOLGAYA_ZHIZN)
            pauza_ = 0ms;
        sleduyushchiy_zapusk_ = seychas + pauza_;
        pauza_ = udvoit(std::max(pauza_, PAUZA_PERVAYA), PAUZA_MAKS);
        if (&pr == &kasaniya_) {
            // No lift is owed to the next device, and the rest of a scroll would there begin in
            // the middle, without its press.
            kontakt_ = false;
            plan_.clear();
        }
        pr.reset();
    }

    // Starts the needed process again; false when it is not there now (the
    // pause has not passed, or the start failed).
    bool vernut(Komu k, Chasy::time_point seychas)
    {
        std::optional<Process> &pr = k == Komu::kasaniyam ? kasaniya_ : obolochka_;
        if (pr)
            return true;
        if (seychas < sleduyushchiy_zapusk_)
            return false;
        auto novyy = k == Komu::kasaniyam ? zapustit_uinput() : zapustit_obolochku();
        if (o_->ostanovka.ostanovleno())
            return false;
        if (!novyy) {
            // Counted from now and not from seychas, because the failed start may itself have
            // taken seconds.
            sleduyushchiy_zapusk_ = Chasy::now() + pauza_;
            pauza_ = udvoit(std::max(pauza_, PAUZA_PERVAYA), PAUZA_MAKS);
            // Still reported as working, with a reason: the channel goes on and tries again at a
            // later event.
            soobshchit(true, zapolnit(QCoreApplication::translate("ekran", "Управление телефоном прервалось: %1"),
                                      novyy.oshibka()));
            return false;
        }
        pr = std::move(*novyy);
        return true;
    }

    // Sends what is queued and may go now. Returns when the next thing may
    // go, or nothing when the output of a process or a new event is awaited.
    std::optional<Chasy::time_point> obrabotat()
    {
        for (;;) {
            const auto seychas = Chasy::now();
            sobrat(kasaniya_, seychas);
            sobrat(obolochka_, seychas);
            if (otkaz_ || o_->ostanovka.ostanovleno())
                return std::nullopt;
            // The frames of a scroll go before any queued event, so a press made meanwhile cannot
            // cut into it.
            if (!plan_.empty()) {
                if (!kasaniya_) {
                    plan_.clear();
                    continue;
                }
                // No time is returned: zhdat watches for room to write and the loop comes back by
                // itself.
                if (!kasaniya_->vyhod.empty())
                    return std::nullopt;
                if (plan_.front().kogda > seychas)
                    return plan_.front().kogda;
                const Shag shag = plan_.front();
                plan_.pop_front();
                kasanie(shag.faza, shag.tochka);
                continue;
            }
            Sobytie s;
            {
                std::lock_guard l(o_->m);
                // Cleared under the same lock as the look at the queue. An event added before is
                // seen here; one added later sends a new byte, so none is slept through.
                o_->razbuzhen = false;
                if (o_->ochered.empty())
                    return std::nullopt;
                // Copied and left in the queue, so that newer input can still merge into it while
                // the process it needs is being started.
                s = o_->ochered.front();
                // A move that is the last queued waits for the next frame:
                // a newer one may still replace it.
                if (s.vid == Sobytie::Vid::dvinut && o_->ochered.size() == 1 && cherez_uinput() && kontakt_ &&
                    seychas < posledniy_hod_ + o_->parametry.kadr)
                    return posledniy_hod_ + o_->parametry.kadr;
            }
            const Komu k = komu(s);
            bool otbrosit = false;
            if (k != Komu::nikomu) {
                if (!vernut(k, seychas)) {
                    // Without its process the event is dropped rather than kept, so old touches
                    // are not played back in a burst once the phone returns.
                    otbrosit = true;
                } else {
                    Process &pr = k == Komu::kasaniyam ? *kasaniya_ : *obolochka_;
                    // The pipe is full, or the shell is still at its last line.
                    if (!pr.vyhod.empty() || (k == Komu::obolochke && pr.v_rabote > 0))
                        return std::nullopt;
                }
            }
            {
                std::lock_guard l(o_->m);
                if (o_->ochered.empty())
                    return std::nullopt;
                // A move merged meanwhile: the newer point goes.
                s = std::move(o_->ochered.front());
                // Still the event that was examined, or one of the same kind merged into it: only
                // this thread removes events, and merging keeps the kind, so the choice made by
                // komu holds.
                o_->ochered.pop_front();
            }
            if (!otbrosit)
                vypolnit_sobytie(s, Chasy::now());
        }
    }

    void kasanie(Faza faza, TochkaTelefona t)
    {
        // A new number for each press and the same one until its lift, which lets the moves of one
        // contact be told from those of another.
        if (faza == Faza::vniz)
            ++nomer_kasaniya_;
        pisat(*kasaniya_, uinput_kasanie(faza, nomer_kasaniya_, t));
        kontakt_ = faza != Faza::vverh;
        posledniy_ = t;
    }

    void vypolnit_sobytie(const Sobytie &s, Chasy::time_point seychas)
    {
        using V = Sobytie::Vid;
        switch (s.vid) {
        case V::nazhat:
            if (cherez_uinput()) {
                // A press while a contact is down means its lift was missed; the old one ends
                // where it was last seen before the new one begins.
                if (kontakt_)
                    kasanie(Faza::vverh, posledniy_);
                kasanie(Faza::vniz, na_paneli(s.t, zond_));
                posledniy_hod_ = seychas;
            } else {
                // Nothing is sent yet: `input` takes a gesture whole, so its start is kept until
                // the lift.
                zhest_ = Zhest{s.t, s.t, s.kogda};
            }
            break;
        case V::dvinut:
            if (cherez_uinput()) {
                if (!kontakt_)
                    break;
                const TochkaTelefona p = na_paneli(s.t, zond_);
                // Different shares can fall on the same phone coordinate; such a move would tell
                // the phone nothing.
                if (p != posledniy_) {
                    kasanie(Faza::hod, p);
                    posledniy_hod_ = seychas;
                }
            } else if (zhest_) {
                zhest_->konec = s.t;
            }
            break;
        case V::otpustit:
            if (cherez_uinput()) {
                if (!kontakt_)
                    break;
                // The finger is first taken to where it was released, because moves before the
                // lift may have been merged or dropped.
                const TochkaTelefona p = na_paneli(s.t, zond_);
                if (p != posledniy_)
                    kasanie(Faza::hod, p);
                kasanie(Faza::vverh, p);
            } else if (zhest_) {
                zhest_->konec = s.t;
                v_obolochku(komanda_zhesta(*zhest_, s.kogda));
                zhest_.reset();
            }
            break;
        case V::otpustit_vse:
            // Lifted where it is, as a finger: the gesture so far is done.
            if (cherez_uinput() && kontakt_) {
                kasanie(Faza::vverh, posledniy_);
            } else if (!cherez_uinput() && zhest_) {
                v_obolochku(komanda_zhesta(*zhest_, s.kogda));
                zhest_.reset();
            }
            break;
        case V::prokrutit: {
            // The end is held within the screen: a scroll from 0.9 by 0.3 ends at 1.0, so it is
            // shorter than asked.
            const Tochka k{std::clamp(s.t.x + s.sdvig.x, 0.0, 1.0), std::clamp(s.t.y + s.sdvig.y, 0.0, 1.0)};
            if (!cherez_uinput()) {
                v_obolochku(input_swipe(na_displee(s.t, zond_), na_displee(k, zond_), MS_PROKRUTKI));
                break;
            }
            if (kontakt_)
                break;
            // The scroll is laid out in advance and played by obrabotat. With a frame of 16 ms the
            // press is due at once, the six moves at 16 to 96 ms and the lift at 160 ms.
            const auto kadr = o_->parametry.kadr;
            plan_.push_back({seychas, Faza::vniz, na_paneli(s.t, zond_)});
            for (int i = 1; i <= SHAGOV_PROKRUTKI; ++i) {
                // Equal steps: from 0.5 to 0.8 the moves go to 0.55, 0.60 and so on, and the sixth
                // lands on the end itself.
                const double d = double(i) / SHAGOV_PROKRUTKI;
                const Tochka p{s.t.x + (k.x - s.t.x) * d, s.t.y + (k.y - s.t.y) * d};
                plan_.push_back({seychas + i * kadr, Faza::hod, na_paneli(p, zond_)});
            }
            plan_.push_back({seychas + SHAGOV_PROKRUTKI * kadr + PAUZA_PERED_PODEMOM, Faza::vverh,
                             na_paneli(k, zond_)});
            break;
        }
        case V::klavisha:
            v_obolochku(input_klavisha(s.kod));
            break;
        case V::tekst:
            if (auto k = input_tekst(s.tekst); k && !k->empty())
                v_obolochku(*k);
            break;
        case V::povorot:
            // Asked on this thread, so events queued behind it wait and are placed by the new
            // rotation. If the question or its reading fails, the old rotation stays.
            if (auto otvet = sprosit(komanda_povorota(), SROK_VOPROSA))
                if (auto p = razobrat_povorot(*otvet))
                    zond_.povorot = *p;
            break;
        }
    }

    struct Zhest {
        Tochka nachalo, konec;
        Chasy::time_point kogda;
    };

    // The whole gesture as one `input` command: a tap, or a swipe over the
    // time it took (a long press is a swipe that stays in place).
    std::string komanda_zhesta(const Zhest &z, Chasy::time_point otpushchen) const
    {
        const TochkaTelefona a = na_displee(z.nachalo, zond_), b = na_displee(z.konec, zond_);
        const RazmerEkrana d = zond_.displey();
        // On a display of 1080 by 2400 this is 21.6, so a finger that slid by 20 still taps and
        // one that slid by 22 swipes.
        const double drozh = DROZH * std::min(d.shirina, d.vysota);
        const auto dlitelnost = std::chrono::duration_cast<std::chrono::milliseconds>(otpushchen - z.kogda);
        const bool na_meste = std::abs(a.x - b.x) <= drozh && std::abs(a.y - b.y) <= drozh;
        if (na_meste && dlitelnost < DOLGOE_NAZHATIE)
            return input_tap(a);
        // A flick of 40 ms is stretched to 100 ms, and a finger held for a minute is sent as 10 s,
        // during which the shell takes no other command.
        const int ms = static_cast<int>(std::clamp<long long>(dlitelnost.count(), 100, 10000));
        return input_swipe(a, na_meste ? a : b, ms);
    }

    void zhdat(std::optional<Chasy::time_point> do_)
    {
        // Room for the wake-up socket and three descriptors for each of the two processes.
        pollfd p[7];
        nfds_t n = 0;
        p[n++] = {o_->budilnik.get(), POLLIN, 0};
        for (std::optional<Process> *pr : {&kasaniya_, &obolochka_}) {
            if (!*pr)
                continue;
            Process &x = **pr;
            if (x.p.vyvod().otkryt())
                p[n++] = {x.p.vyvod().get(), POLLIN, 0};
            if (x.p.oshibki().otkryt())
                p[n++] = {x.p.oshibki().get(), POLLIN, 0};
            // Watched only while bytes are waiting; an idle input is nearly always writable and
            // would make poll return at once.
            if (!x.vyhod.empty() && x.p.vvod().otkryt())
                p[n++] = {x.p.vvod().get(), POLLOUT, 0};
        }
        if (::poll(p, n, do_ ? ms_do(*do_) : -1) < 0 && errno != EINTR)
            return;
        if (p[0].revents != 0) {
            char bufer[64];
            // Emptied whole, as the bytes carry no meaning; after the stop recv returns zero and
            // ends the loop. vypolnit goes from here to the loop's checks and then the queue, so
            // no event is lost with its byte.
            while (::recv(o_->budilnik.get(), bufer, sizeof bufer, MSG_DONTWAIT) > 0) {
            }
        }
        if (kasaniya_) {
            chitat(*kasaniya_, false);
            dopisat(*kasaniya_);
        }
        if (obolochka_) {
            chitat(*obolochka_, true);
            dopisat(*obolochka_);
        }
    }

    // The contact lifted, the tools' input ended, a moment for them to end.
    void zavershit()
    {
        if (kasaniya_ && kontakt_ && kasaniya_->p.vvod().otkryt())
            kasanie(Faza::vverh, posledniy_);
        // One deadline for both tools and all the steps below, so stopping takes about a second at
        // most, however many of them hang.
        const auto do_ = Chasy::now() + SROK_KONCA;
        for (std::optional<Process> *pr : {&kasaniya_, &obolochka_}) {
            if (!*pr)
                continue;
            Process &x = **pr;
            while (!x.vyhod.empty() && x.p.vvod().otkryt() && Chasy::now() < do_) {
                pollfd p{x.p.vvod().get(), POLLOUT, 0};
                ::poll(&p, 1, ms_do(do_));
                dopisat(x);
            }
            if (x.p.vvod().otkryt())
                ::shutdown(x.p.vvod().get(), SHUT_WR);
        }
        for (std::optional<Process> *pr : {&kasaniya_, &obolochka_}) {
            if (!*pr)
                continue;
            Process &x = **pr;
            const bool obolochka = pr == &obolochka_;
            while (x.otkryt() && Chasy::now() < do_) {
                pollfd p[2];
                nfds_t n = 0;
                if (x.p.vyvod().otkryt())
                    p[n++] = {x.p.vyvod().get(), POLLIN, 0};
                if (x.p.oshibki().otkryt())
                    p[n++] = {x.p.oshibki().get(), POLLIN, 0};
                ::poll(p, n, ms_do(do_));
                // The output is still read, since a tool blocked on a full pipe could not end.
                chitat(x, obolochka);
            }
        }
        // Whatever is still running is killed as its owner goes.
        kasaniya_.reset();
        obolochka_.reset();
    }

    // One frame of a scroll, already in panel coordinates; kogda is the earliest moment it may go.
    struct Shag {
        Chasy::time_point kogda;
        Faza faza;
        TochkaTelefona tochka;
    };

    std::shared_ptr<KanalUpravleniya::Obshchee> o_;
    // Filled by podgotovit before any event is handled; its rotation is later replaced when a
    // povorot event succeeds.
    Zond zond_;
    Instrument instrument_ = Instrument::net;
    std::optional<Process> kasaniya_;  // `uinput -`
    std::optional<Process> obolochka_; // the shell: keys, text, and touches without uinput
    bool rabotaet_ = false;
    bool soobshcheno_ = false;
    bool otkaz_ = false;
    // The contact on the virtual screen.
    bool kontakt_ = false;
    int nomer_kasaniya_ = 0;
    // Where the contact was last put down or moved to; meaningful for a lift only while kontakt_
    // is set.
    TochkaTelefona posledniy_{};
    Chasy::time_point posledniy_hod_{};
    std::deque<Shag> plan_; // a scroll's frames, each at its time
    // A gesture for `input`, sent whole when it ends.
    std::optional<Zhest> zhest_;
    // No start before this moment, for either tool.
    Chasy::time_point sleduyushchiy_zapusk_{};
    std::chrono::milliseconds pauza_{0};
};

} // namespace

KanalUpravleniya::KanalUpravleniya(std::shared_ptr<Obshchee> o) : o_(std::move(o)) {}

Rezultat<std::unique_ptr<KanalUpravleniya>> KanalUpravleniya::zapustit(Parametry parametry, Otchety otchety)
{
    auto o = std::make_shared<Obshchee>();
    o->parametry = std::move(parametry);
    o->otchety = std::move(otchety);
    int para[2];
    // Close-on-exec, so the adb processes started later do not inherit the ends.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, para) != 0)
        return oshibka(sistemnaya_oshibka(errno));
    o->budilnik = Fd(para[0]);
    o->budilnik_gui = Fd(para[1]);
    // Done before the thread exists, so a stop raised at any time finds the socket and wakes a
    // poll on it.
    o->ostanovka.zaregistrirovat(o->budilnik.get());
    // The lambda's own copy of the pointer keeps the shared state alive for the thread after the
    // channel object is gone.
    if (auto z = zapustit_otdelno([o] { Rabota(o).vypolnit(); }); !z)
        return oshibka(z.oshibka());
    return std::unique_ptr<KanalUpravleniya>(new KanalUpravleniya(std::move(o)));
}

// Only asks for the stop and does not wait, so the GUI is not held up by the closing of the tools.
KanalUpravleniya::~KanalUpravleniya() { o_->ostanovka.ostanovit(); }

// Like the methods below, returns at once and reports nothing back; trouble reaches the owner
// through the sostoyanie callback, called on the channel's thread.
void KanalUpravleniya::nazhat(Tochka t) { o_->dobavit({Sobytie::Vid::nazhat, t, {}, 0, {}, {}}); }
void KanalUpravleniya::dvinut(Tochka t) { o_->dobavit({Sobytie::Vid::dvinut, t, {}, 0, {}, {}}); }
void KanalUpravleniya::otpustit(Tochka t) { o_->dobavit({Sobytie::Vid::otpustit, t, {}, 0, {}, {}}); }
void KanalUpravleniya::otpustit_vse() { o_->dobavit({Sobytie::Vid::otpustit_vse, {}, {}, 0, {}, {}}); }
void KanalUpravleniya::prokrutit(Tochka t, double dx, double dy)
{
    o_->dobavit({Sobytie::Vid::prokrutit, t, {dx, dy}, 0, {}, {}});
}
void KanalUpravleniya::klavisha(int kod) { o_->dobavit({Sobytie::Vid::klavisha, {}, {}, kod, {}, {}}); }
void KanalUpravleniya::tekst(std::string tekst)
{
    o_->dobavit({Sobytie::Vid::tekst, {}, {}, 0, std::move(tekst), {}});
}
// To be called when the phone may have turned: the channel does not ask by itself after the probe,
// and touches queued before this one are still placed by the old rotation.
void KanalUpravleniya::perechitat_povorot() { o_->dobavit({Sobytie::Vid::povorot, {}, {}, 0, {}, {}}); }

} // namespace vorelan
