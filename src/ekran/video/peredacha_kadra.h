#pragma once
// The hand-over of converted frames from the video thread to the GUI thread
// through one waiting place: at most one frame waits, a newer one replaces
// it. However long the GUI thread is held up, one frame's memory waits, not
// a queue of them.

#include "kadr.h"
#include "potok_obekta.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace vorelan {

class PeredachaKadrov : public std::enable_shared_from_this<PeredachaKadrov> {
public:
    // Runs on the GUI thread with the object and the newest frame.
    using Ustanovit = std::function<void(QObject &, Kadr &&)>;

    static std::shared_ptr<PeredachaKadrov> sozdat(std::shared_ptr<PotokObekta> potok, Ustanovit ustanovit);

    // Any thread. Posts a closure only when no frame was waiting; otherwise
    // the waiting frame is replaced and the closure already on its way takes
    // this one.
    void peredat(Kadr &&kadr);

    // Frames replaced before the GUI thread took them.
    std::uint64_t zameneno() const;

private:
    PeredachaKadrov(std::shared_ptr<PotokObekta> potok, Ustanovit ustanovit);
    std::optional<Kadr> vzyat();

    std::shared_ptr<PotokObekta> potok_;
    Ustanovit ustanovit_;
    mutable std::mutex m_;
    std::optional<Kadr> zhdyot_;
    std::uint64_t zameneno_ = 0;
};

} // namespace vorelan
