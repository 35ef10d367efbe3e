/*
 * Stops a worker by setting a flag, shutting down its listed sockets and waking its timed waits,
 * all coordinated through one mutex.
 */
#include "ostanovka.h"

#include <sys/socket.h>

namespace vorelan {

bool Ostanovka::zaregistrirovat(int fd)
{
    std::lock_guard l(m_);
    // The check and the insert share ostanovit's lock, so a socket is either listed in time to be
    // shut down or refused here.
    if (flag_)
        return false;
    fds_.insert(fd);
    return true;
}

void Ostanovka::snyat(int fd)
{
    std::lock_guard l(m_);
    // Call this before closing the socket: its number may be reused, and a later stop would shut
    // down the wrong one.
    fds_.erase(fd);
}

bool Ostanovka::zhdat(std::chrono::steady_clock::duration srok)
{
    std::unique_lock l(m_);
    return cv_.wait_for(l, srok, [&] { return flag_.load(); });
}

void Ostanovka::ostanovit()
{
    {
        std::lock_guard l(m_);
        flag_ = true;
        for (int fd : fds_)
            ::shutdown(fd, SHUT_RDWR);
    }
    cv_.notify_all();
}

} // namespace vorelan
