#pragma once
// The video thread of a broadcast: server launch, the video stream, decoding,
// and the end of the broadcast.

#include "fd.h"
#include "otchety.h"
#include "translyaciya.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace vorelan {

// The whole run; ends by reporting `konec`.
void potok_ekrana(std::int32_t razmer, std::int32_t bitreyt, std::shared_ptr<Translyaciya> translyaciya,
                  std::shared_ptr<const Otchety> otchety);

// Reads the connected video socket from the phone's name on, until the
// stream ends or a stop. Starts the sound thread with `zvuk` once the name
// is read (`potok` is then joinable). Returns the error that ended the
// stream; nothing when it ended on the stop flag.
std::optional<std::string> chitat_video(int video, Fd zvuk, std::thread &potok,
                                        const std::shared_ptr<Translyaciya> &translyaciya,
                                        const std::shared_ptr<const Otchety> &otchety);

} // namespace vorelan
