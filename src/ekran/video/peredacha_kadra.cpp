#include "peredacha_kadra.h"

#include <utility>

namespace vorelan {

PeredachaKadrov::PeredachaKadrov(std::shared_ptr<PotokObekta> potok, Ustanovit ustanovit)
    : potok_(std::move(potok)), ustanovit_(std::move(ustanovit))
{
}

std::shared_ptr<PeredachaKadrov> PeredachaKadrov::sozdat(std::shared_ptr<PotokObekta> potok, Ustanovit ustanovit)
{
    return std::shared_ptr<PeredachaKadrov>(new PeredachaKadrov(std::move(potok), std::move(ustanovit)));
}

void PeredachaKadrov::peredat(Kadr &&kadr)
{
    {
        std::lock_guard l(m_);
        const bool zhdal = zhdyot_.has_value();
        zhdyot_ = std::move(kadr); // the replaced frame's buffer is freed here
        if (zhdal) {
            ++zameneno_;
            return;
        }
    }
    PotokObekta::v_potok_gui(potok_, [sam = shared_from_this()](QObject &o) {
        if (auto k = sam->vzyat())
            sam->ustanovit_(o, std::move(*k));
    });
}

std::optional<Kadr> PeredachaKadrov::vzyat()
{
    std::lock_guard l(m_);
    return std::exchange(zhdyot_, std::nullopt);
}

std::uint64_t PeredachaKadrov::zameneno() const
{
    std::lock_guard l(m_);
    return zameneno_;
}

} // namespace vorelan
