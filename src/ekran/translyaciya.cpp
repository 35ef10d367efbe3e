/*
 * Keeps duplicates of a broadcast's sockets, registers them for the stop, and closes them on
 * destruction.
 */
#include "translyaciya.h"

#include <fcntl.h>
#include <unistd.h>

namespace vorelan {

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
        // Stored before registering, so a failed allocation cannot leave a closed descriptor
        // registered.
        kopii_.push_back(kopiya);
    } catch (...) {
        ::close(kopiya);
        throw;
    }
    if (ostanovka_.zaregistrirovat(kopiya))
        return true;
    // The lock is still held, so the last element is this copy.
    kopii_.pop_back();
    ::close(kopiya);
    return false;
}

std::vector<int> Translyaciya::kopii_soketov() const
{
    std::lock_guard l(kopii_m_);
    return kopii_;
}

} // namespace vorelan
