// The video reader fed through a socket pair, as the phone's server would
// feed it: name, codec, size, packets. Sizes it reports stay within what a
// picture can have, every frame has the size in force, and a stream that
// ends always ends with an error (only a stop ends it quietly).

#include "chtenie.h"
#include "dekoder.h"
#include "potok_ekrana.h"
#include "proverka.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <thread>

using namespace vorelan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *d, std::size_t n)
{
    int video[2], zvuk[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, video) != 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, zvuk) != 0)
        std::abort();
    ::close(zvuk[1]); // no sound: the sound thread ends at once
    std::thread pisatel = otpravit_i_zakryt(video[1], d, n);

    auto translyaciya = std::make_shared<Translyaciya>();
    auto otchety = std::make_shared<Otchety>();
    auto razmer = std::make_shared<std::pair<std::int32_t, std::int32_t>>(0, 0);
    const auto novyy = [razmer](std::int32_t w, std::int32_t h) {
        PROVERIT(w > 0 && h > 0 && razmer_dopustim(w, h));
        *razmer = {w, h};
    };
    otchety->potok_nachalsya = novyy;
    otchety->novyy_razmer = novyy;
    otchety->kadr = [razmer](Kadr k) {
        PROVERIT(k.bufer && k.shirina == razmer->first && k.vysota == razmer->second);
    };
    // The reader joins the sound thread before it returns.
    const auto itog = vesti_translyaciyu(Soedinenie{Fd(video[0]), Fd(zvuk[0])}, translyaciya, otchety);
    PROVERIT(itog && !itog->empty());
    pisatel.join();
    const bool dostupen = translyaciya->s_zapisyu([](SlotZapisi &slot) {
        std::uint64_t bayt = 0;
        for (const auto &p : slot.predzapis_video())
            bayt += p.bayty.size();
        PROVERIT(bayt == slot.predzapis_bayty() || !slot.predzapis_zvuk().empty());
        PROVERIT(slot.predzapis_video().empty() || slot.predzapis_video().front().klyuchevoy);
    });
    PROVERIT(dostupen);
    return 0;
}
