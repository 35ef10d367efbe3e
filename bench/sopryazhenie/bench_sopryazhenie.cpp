// The pairing server with its usual deadlines against clients that never
// finish: silent, trickling a byte at a time, and 130 of either at once.
// Prints how long each bad client held its connection and how long a paired
// phone that came after them waited for the desktop's yes.
// Run inside scripts/v_seti.sh: it listens on the pairing port.

#include "kanal.h"
#include "lichnost.h"
#include "podstavnoy_telefon.h"
#include "reestr.h"
#include "server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace vorelan;
using namespace std::chrono_literals;
using Chasy = std::chrono::steady_clock;

namespace {

double sekundy(Chasy::duration d) { return std::chrono::duration<double>(d).count(); }

// One bad client: sends nothing, or a TLS record header and then one byte
// every `pauza`; returns how long until the desktop closed it (cap 600 s).
double plokhoy(bool po_baytu, std::chrono::milliseconds pauza)
{
    const auto t0 = Chasy::now();
    const int fd = test::tcp_k_serveru();
    if (fd < 0)
        return -1;
    const unsigned char zagolovok[] = {0x16, 0x03, 0x01, 0x40, 0x00, 0x01};
    for (size_t k = 0; Chasy::now() - t0 < 600s; ++k) {
        if (po_baytu) {
            const unsigned char b = k < sizeof zagolovok ? zagolovok[k] : 0;
            if (::send(fd, &b, 1, MSG_NOSIGNAL) != 1)
                break;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(pauza.count())) > 0) {
            char c;
            if (::recv(fd, &c, 1, 0) <= 0)
                break;
        }
    }
    ::close(fd);
    return sekundy(Chasy::now() - t0);
}

void scenariy(const char *imya, const LichnostKompyutera &l, int skolko, bool po_baytu)
{
    auto izv = std::make_shared<Kanal<Izveshchenie>>();
    auto resh = std::make_shared<Kanal<bool>>();
    auto ost = std::make_shared<Ostanovka>();
    std::thread server(potok_servera, l, izv, resh, NastroykiServera{}, ost);
    std::thread chitatel([izv] {
        while (izv->poluchit()) {
        }
    });
    std::this_thread::sleep_for(300ms);

    std::vector<double> vremena(static_cast<size_t>(skolko));
    std::vector<std::thread> klienty;
    for (int i = 0; i < skolko; ++i)
        klienty.emplace_back([&, i] { vremena[static_cast<size_t>(i)] = plokhoy(po_baytu, po_baytu ? 500ms : 100ms); });
    std::this_thread::sleep_for(200ms);

    test::PodstavnoyTelefon svoy;
    zapisat_reestr({{"svoy", {"svoy", "Свой", svoy.otpechatok()}}});
    const auto t0 = Chasy::now();
    bool da = svoy.podklyuchitsya() && svoy.stroka(600s) && svoy.otpravit(svoy.opoznanie("svoy", "Свой")) &&
              svoy.stroka(600s).value_or("") == R"({"reshenie":"da"})";
    const double telefon = sekundy(Chasy::now() - t0);
    svoy.zakryt_chisto();
    for (auto &k : klienty)
        k.join();
    std::sort(vremena.begin(), vremena.end());
    std::printf("%-26s clients %3d  held: min %6.2f s  median %6.2f s  max %6.2f s   phone behind them: %s after %6.2f s\n",
                imya, skolko, vremena.front(), vremena[vremena.size() / 2], vremena.back(),
                da ? "paired" : "FAILED", telefon);
    std::fflush(stdout);
    ost->ostanovit();
    resh->zakryt();
    server.join();
    chitatel.join();
}

} // namespace

int main()
{
    std::signal(SIGPIPE, SIG_IGN);
    char shablon[] = "/tmp/bench-sopryazhenie-XXXXXX";
    if (!::mkdtemp(shablon))
        return 1;
    ::setenv("HOME", shablon, 1);
    auto l = zagruzit_lichnost();
    if (!l) {
        std::fprintf(stderr, "%s\n", l.oshibka().c_str());
        return 1;
    }
    scenariy("silent", *l, 1, false);
    scenariy("trickling (1 byte/0.5 s)", *l, 1, true);
    scenariy("flood of silent", *l, 130, false);
    scenariy("flood of trickling", *l, 130, true);
    return 0;
}
