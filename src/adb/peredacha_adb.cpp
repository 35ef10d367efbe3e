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
    int truba_vyvoda[2], truba_oshibok[2];
    if (pipe2(truba_vyvoda, O_CLOEXEC | O_NONBLOCK) != 0) {
        ishod.itog = ne_zapustilsya(errno);
        return ishod;
    }
    Fd vyvod(truba_vyvoda[0]), vyvod_rebenka(truba_vyvoda[1]);
    if (pipe2(truba_oshibok, O_CLOEXEC | O_NONBLOCK) != 0) {
        ishod.itog = ne_zapustilsya(errno);
        return ishod;
    }
    Fd oshibki(truba_oshibok[0]), oshibki_rebenka(truba_oshibok[1]);
    // The child's ends are plain blocking descriptors.
    fcntl(vyvod_rebenka.get(), F_SETFL, fcntl(vyvod_rebenka.get(), F_GETFL) & ~O_NONBLOCK);
    fcntl(oshibki_rebenka.get(), F_SETFL, fcntl(oshibki_rebenka.get(), F_GETFL) & ~O_NONBLOCK);

    pid_t rebenok = 0;
    const int kod = zapustit_adb(argumenty, vyvod_rebenka.get(), oshibki_rebenka.get(), rebenok);
    if (kod != 0) {
        ishod.itog = ne_zapustilsya(kod);
        return ishod;
    }
    vyvod_rebenka.zakryt();
    oshibki_rebenka.zakryt();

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
            ::kill(rebenok, SIGTERM);
            ubit = true;
        }
        const auto seychas = Chasy::now();
        if (seychas >= sleduyushchiy) {
            if (!ubit)
                nablyudat(rebenok);
            sleduyushchiy = seychas + shag;
        }
        if (dozhdatsya_vyvoda(vyvod, oshibki, syroy_vyvod, syrye_oshibki, ubit ? -1 : budilnik.get(),
                              ms_do(sleduyushchiy)) < 0)
            break;
    }

    if (budilnik.otkryt())
        ostanovka.snyat(budilnik.get());

    int status = 0;
    while (waitpid(rebenok, &status, 0) < 0) {
        if (errno != EINTR) {
            ishod.itog = ne_zapustilsya(errno);
            return ishod;
        }
    }
    // Ended after our signal: cancelled, whatever it printed on the way out.
    // A child that finished well just before the signal keeps its outcome.
    if (ubit && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        ishod.otmeneno = true;
        return ishod;
    }
    ishod.itog = itog_adb(status, syroy_vyvod, syrye_oshibki);
    return ishod;
}

} // namespace vorelan
