#include "peredacha_adb.h"

#include "sroki.h"
#include "vypolnit_adb.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorelan {

IshodPeredachi vypolnit_peredachu(const std::vector<std::string> &argumenty, Ostanovka &ostanovka,
                                  std::chrono::milliseconds shag, const std::function<void(pid_t)> &nablyudat)
{
    using Chasy = std::chrono::steady_clock;
    IshodPeredachi ishod;
    auto rebenok = zapustit_adb(argumenty, Kanal::truba(), Kanal::truba());
    if (!rebenok) {
        ishod.itog = ne_zapustilsya(rebenok.oshibka());
        return ishod;
    }
    Fd &vyvod = rebenok->vyvod(), &oshibki = rebenok->oshibki();
    fcntl(vyvod.get(), F_SETFL, fcntl(vyvod.get(), F_GETFL) | O_NONBLOCK);
    fcntl(oshibki.get(), F_SETFL, fcntl(oshibki.get(), F_GETFL) | O_NONBLOCK);

    // A socket the stop shuts down wakes the wait below at once.
    // Its other end stays open, so until then it is never readable.
    int para[2];
    Fd budilnik, drugoy_konec;
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, para) == 0) {
        budilnik = Fd(para[0]);
        drugoy_konec = Fd(para[1]);
        if (!ostanovka.zaregistrirovat(budilnik.get()))
            budilnik.zakryt(); // stopped already: the flag says so
    }
    std::string syroy_vyvod, syrye_oshibki;
    bool ubit = false;
    auto sleduyushchiy = Chasy::now() + shag;
    // adb's own output is a line or two; the loop mostly sleeps in poll()
    // until the next look at the progress or the cancel request.
    while (vyvod.otkryt() || oshibki.otkryt()) {
        if (!ubit && ostanovka.ostanovleno()) {
            rebenok->signal(SIGTERM);
            ubit = true;
        }
        const auto seychas = Chasy::now();
        if (seychas >= sleduyushchiy) {
            if (!ubit)
                nablyudat(rebenok->pid());
            sleduyushchiy = seychas + shag;
        }
        if (dozhdatsya_vyvoda(vyvod, oshibki, syroy_vyvod, syrye_oshibki, ubit ? -1 : budilnik.get(),
                              ms_do(sleduyushchiy)) < 0)
            break;
    }

    if (budilnik.otkryt())
        ostanovka.snyat(budilnik.get());

    const auto status = rebenok->dozhdatsya();
    if (!status) {
        ishod.itog = ne_zapustilsya(status.oshibka());
        return ishod;
    }
    // Ended after our signal: cancelled, whatever it printed on the way out.
    // A child that finished well just before the signal keeps its outcome.
    if (ubit && !(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)) {
        ishod.otmeneno = true;
        return ishod;
    }
    ishod.itog = itog_adb(*status, syroy_vyvod, syrye_oshibki);
    if (!ishod.itog)
        ishod.slova = syrye_oshibki.empty() ? std::move(syroy_vyvod) : std::move(syrye_oshibki);
    else
        ishod.bayty = std::move(syroy_vyvod);
    return ishod;
}

} // namespace vorelan
