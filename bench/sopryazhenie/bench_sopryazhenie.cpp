// The pairing server with its usual settings against clients that never
// finish: silent, trickling a byte at a time, and floods of 130, 200 and
// 1,000 from one address or each from its own. Prints how long each bad
// client held its connection and how long a paired phone that came after
// them waited for the desktop's yes.
// Run inside scripts/v_seti.sh: it listens on the pairing port.

#include "kanal.h"
#include "lichnost.h"
#include "podstavnoy_telefon.h"
#include "reestr.h"
#include "server.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace vorelan;
using namespace std::chrono_literals;
using Chasy = std::chrono::steady_clock;

namespace {

double sekundy(Chasy::duration d) { return std::chrono::duration<double>(d).count(); }

// One bad client from 127.0.0.1 plus `sdvig`: sends nothing, or a TLS
// record header and then one byte every `pauza`; counts itself in
// `podklyucheno` once connected and returns how long until the desktop
// closed it (cap 600 s).
double plokhoy(bool po_baytu, std::chrono::milliseconds pauza, std::uint32_t sdvig, std::atomic<int> &podklyucheno)
{
    const auto t0 = Chasy::now();
    const int fd = test::tcp_k_serveru(sdvig);
    ++podklyucheno;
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

// `skolko` bad clients, all connected, then a paired phone; `adresov` is the
// number of source addresses they come from.
void scenariy(const char *imya, const LichnostKompyutera &l, int skolko, bool po_baytu, int adresov)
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
    std::atomic<int> podklyucheno{0};
    for (int i = 0; i < skolko; ++i)
        klienty.emplace_back([&, i] {
            const auto sdvig = static_cast<std::uint32_t>(adresov > 1 ? 1 + i % adresov : 0);
            vremena[static_cast<size_t>(i)] = plokhoy(po_baytu, po_baytu ? 500ms : 100ms, sdvig, podklyucheno);
        });
    while (podklyucheno.load() < skolko)
        std::this_thread::sleep_for(10ms);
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
    std::printf("%-26s clients %4d from %4d address(es)  held: min %6.2f s  median %6.2f s  max %6.2f s"
                "   phone behind them: %s after %6.3f s\n",
                imya, skolko, adresov, vremena.front(), vremena[vremena.size() / 2], vremena.back(),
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
    // A thousand clients and the server's own connections in one process.
    rlimit predel{};
    if (::getrlimit(RLIMIT_NOFILE, &predel) == 0 && predel.rlim_cur < 4096 && predel.rlim_max >= 4096) {
        predel.rlim_cur = 4096;
        ::setrlimit(RLIMIT_NOFILE, &predel);
    }
    scenariy("silent", *l, 1, false, 1);
    scenariy("trickling (1 byte/0.5 s)", *l, 1, true, 1);
    scenariy("flood of silent", *l, 130, false, 1);
    scenariy("flood of trickling", *l, 130, true, 1);
    scenariy("flood of trickling", *l, 130, true, 130);
    for (int skolko : {200, 1000}) {
        scenariy("flood of silent", *l, skolko, false, 1);
        scenariy("flood of silent", *l, skolko, false, skolko);
    }
    return 0;
}
