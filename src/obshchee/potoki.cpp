#include "potoki.h"

#include "zapusk_potoka.h"

namespace vorelan {

Gotovo Rabotnik::zapustit(std::function<void(std::stop_token)> telo)
{
    auto potok = zapustit_potok<std::jthread>(std::move(telo));
    if (!potok)
        return oshibka(potok.oshibka());
    potok_ = std::move(*potok);
    return gotovo();
}

void Rabotnik::ostanovit()
{
    potok_.request_stop();
    dozhdatsya();
}

void Rabotnik::dozhdatsya()
{
    if (!potok_.joinable())
        return;
    if (potok_.get_id() == std::this_thread::get_id())
        potok_.detach();
    else
        potok_.join();
}

} // namespace vorelan
