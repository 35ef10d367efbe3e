#pragma once
// Reading a connected broadcast: the video stream and its decoding on the
// calling thread, the sound stream on a thread of its own.

#include "fd.h"
#include "otchety.h"
#include "translyaciya.h"

#include <memory>
#include <optional>
#include <string>

namespace vorelan {

// The two connected sockets of a broadcast, both registered for its stop.
struct Soedinenie {
    Fd video;
    Fd zvuk;
};

// Runs a connected broadcast: reads the phone's name from the video socket,
// starts the sound thread, then reads the video stream; the sound thread is
// joined before returning (after a stop of the broadcast). Returns the error
// that ended the stream; nothing when it ended on the stop flag.
std::optional<std::string> vesti_translyaciyu(Soedinenie soedinenie,
                                              const std::shared_ptr<Translyaciya> &translyaciya,
                                              const std::shared_ptr<const Otchety> &otchety);

} // namespace vorelan
