#pragma once
// The video thread of a broadcast: the launch (server, tunnel, sockets), the
// run (the readers) and the end.

#include "otchety.h"
#include "potok_video.h"
#include "translyaciya.h"
#include "zapusk_servera.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vorelan {

// The whole run on the video thread; ends by reporting `konec`.
void potok_ekrana(std::int32_t razmer, std::int32_t bitreyt, std::shared_ptr<Translyaciya> translyaciya,
                  std::shared_ptr<const Otchety> otchety);

} // namespace vorelan
