#pragma once
// The sound thread of a broadcast: reads the audio socket until the stream
// ends or the broadcast is stopped.

#include "fd.h"
#include "otchety.h"
#include "translyaciya.h"

#include <memory>
#include <string>

namespace vorelan {

void potok_zvuka(std::string imya_telefona, Fd soket, std::shared_ptr<Translyaciya> translyaciya,
                 std::shared_ptr<const Otchety> otchety);

} // namespace vorelan
