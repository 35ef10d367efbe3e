// The sound path: the sound thread fed through a socket pair (codec id and
// packets into the recorder slot; no sound server is reachable, so nothing
// plays), and the Opus decoder on every packet the same bytes hold.

#include "chtenie.h"
#include "dekoder_zvuka.h"
#include "potok_zvuka.h"
#include "proverka.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <thread>

using namespace vorelan;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Sound output must fail at once, whatever the machine has.
    ::setenv("PULSE_SERVER", "unix:/nonexistent/vorelan-fuzz", 1);
    ::setenv("PULSE_NO_SIMD", "1", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *d, std::size_t n)
{
    int para[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, para) != 0)
        std::abort();
    std::thread pisatel = otpravit_i_zakryt(para[1], d, n);
    auto translyaciya = std::make_shared<Translyaciya>();
    auto otchety = std::make_shared<Otchety>();
    otchety->zvuk = [](std::string t) { PROVERIT(!t.empty()); };
    potok_zvuka("телефон", Fd(para[0]), translyaciya, otchety);
    pisatel.join();
    const bool dostupen = translyaciya->s_zapisyu([](SlotZapisi &slot) {
        for (const auto &p : slot.predzapis_zvuk())
            PROVERIT(!p.bayty.empty() && p.bayty.size() <= NAIBOLSHIY_PAKET && p.pts >= 0);
    });
    PROVERIT(dostupen);

    // The same bytes as codec id and packets, each payload decoded.
    if (n < 4 || chislo_be32(d) != KODEK_OPUS)
        return 0;
    auto dekoder = DekoderZvuka::sozdat();
    PROVERIT(dekoder);
    for (std::size_t i = 4; i + 12 <= n;) {
        const auto z = razobrat_zagolovok(d + i);
        i += 12;
        if (z.vid == ZagolovokPaketa::Vid::neveren || i + (z.vid == ZagolovokPaketa::Vid::razmer ? 0 : z.razmer) > n)
            break;
        if (z.vid == ZagolovokPaketa::Vid::razmer)
            continue;
        if (z.vid == ZagolovokPaketa::Vid::media) {
            const auto sempl = (*dekoder)->dekodirovat(d + i, z.razmer);
            if (sempl)
                PROVERIT(sempl->size() % 4 == 0);
        }
        i += z.razmer;
    }
    return 0;
}
