/*
 * Closes the descriptor it holds when it is destroyed or given another, with -1 standing for none.
 * Moving or otdat leaves -1 behind, so one object at a time has the duty to close; after otdat
 * that duty is the caller's.
 */
#pragma once
// Owner of one file descriptor (pipe end, socket, file).

#include <unistd.h>
#include <utility>

namespace vorelan {

class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd &&o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Fd &operator=(Fd &&o) noexcept
    {
        // Without this test a self-move would close the descriptor it should keep.
        if (this != &o) {
            zakryt();
            fd_ = std::exchange(o.fd_, -1);
        }
        return *this;
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd() { zakryt(); }

    int get() const { return fd_; }
    bool otkryt() const { return fd_ >= 0; }
    int otdat() { return std::exchange(fd_, -1); }
    void zakryt()
    {
        if (fd_ >= 0)
            ::close(std::exchange(fd_, -1));
    }

private:
    int fd_ = -1;
};

} // namespace vorelan
