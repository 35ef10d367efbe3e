#pragma once
// The video thread of a broadcast: the launch (server, tunnel, sockets), the
// run (video stream, decoding, the sound thread) and the end.

#include "fd.h"
#include "otchety.h"
#include "rezultat.h"
#include "translyaciya.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vorelan {

// The two connected sockets of a broadcast, both registered for its stop.
struct Soedinenie {
    Fd video;
    Fd zvuk;
};

// Connects the video socket (waiting for the server) and the audio socket
// through the tunnel, and registers both for the stop.
Rezultat<Soedinenie> podklyuchit(Translyaciya &translyaciya);

// Pushes the server, opens the tunnel, launches the server and connects.
// `tunnel` becomes true once the tunnel was opened and the server launched:
// from then on the tunnel must be removed at the end.
Rezultat<Soedinenie> zapustit_translyaciyu(std::int32_t razmer, std::int32_t bitreyt,
                                           Translyaciya &translyaciya, bool &tunnel);

// Runs a connected broadcast: reads the video socket from the phone's name
// on, with the sound thread started once the name is read and joined before
// returning (after a stop of the broadcast). Returns the error that ended
// the stream; nothing when it ended on the stop flag.
std::optional<std::string> vesti_translyaciyu(Soedinenie soedinenie,
                                              const std::shared_ptr<Translyaciya> &translyaciya,
                                              const std::shared_ptr<const Otchety> &otchety);

// The whole run on the video thread; ends by reporting `konec`.
void potok_ekrana(std::int32_t razmer, std::int32_t bitreyt, std::shared_ptr<Translyaciya> translyaciya,
                  std::shared_ptr<const Otchety> otchety);

} // namespace vorelan
