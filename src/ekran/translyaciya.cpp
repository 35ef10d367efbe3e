#include "translyaciya.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vorelan {

Translyaciya::Translyaciya() = default;

Translyaciya::~Translyaciya()
{
    auto s = sokety_.vzyat();
    for (int fd : *s)
        ::close(fd);
}

void Translyaciya::prervat()
{
    ostanovlena_.store(true);
    auto s = sokety_.vzyat();
    if (s.broshen())
        return;
    for (int fd : *s)
        ::shutdown(fd, SHUT_RDWR);
}

void Translyaciya::zapomnit_soket(int fd)
{
    const int kopiya = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (kopiya < 0)
        return;
    auto s = sokety_.vzyat();
    if (s.broshen()) {
        ::close(kopiya);
        return;
    }
    try {
        s->push_back(kopiya);
    } catch (...) {
        ::close(kopiya);
        throw;
    }
}

} // namespace vorelan
