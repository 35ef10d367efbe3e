#include "translyaciya.h"

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace vorelan {

namespace {
std::mutex zhivye_m;
std::condition_variable zhivye_cv;
int zhivye = 0;
} // namespace

Translyaciya::Uchet::Uchet()
{
    std::lock_guard l(zhivye_m);
    ++zhivye;
}

Translyaciya::Uchet::~Uchet()
{
    std::lock_guard l(zhivye_m);
    if (--zhivye == 0)
        zhivye_cv.notify_all();
}

bool Translyaciya::dozhdatsya_vsekh(std::chrono::milliseconds srok)
{
    std::unique_lock l(zhivye_m);
    return zhivye_cv.wait_for(l, srok, [] { return zhivye == 0; });
}

Translyaciya::Translyaciya() = default;

Translyaciya::~Translyaciya()
{
    for (int fd : kopii_)
        ::close(fd);
}

bool Translyaciya::zapomnit_soket(int fd)
{
    const int kopiya = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (kopiya < 0)
        return !ostanovlena();
    std::lock_guard l(kopii_m_);
    try {
        kopii_.push_back(kopiya);
    } catch (...) {
        ::close(kopiya);
        throw;
    }
    if (ostanovka_.zaregistrirovat(kopiya))
        return true;
    kopii_.pop_back();
    ::close(kopiya);
    return false;
}

} // namespace vorelan
