#pragma once
// What the targets share: a property every input must keep (a broken one
// stops the fuzzer with the input that broke it), and the phone's end of a
// socket pair.

#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#define PROVERIT(uslovie)                                                                          \
    do {                                                                                           \
        if (!(uslovie)) {                                                                          \
            std::fprintf(stderr, "property broken: %s (%s:%d)\n", #uslovie, __FILE__, __LINE__);  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// Writes the input into fd on a thread of its own, as the phone would send
// it, then closes fd (the end of the stream). The reader may stop early: a
// send it no longer takes fails and ends the thread.
inline std::thread otpravit_i_zakryt(int fd, const std::uint8_t *d, std::size_t n)
{
    return std::thread([fd, d, n] {
        std::size_t otpravleno = 0;
        while (otpravleno < n) {
            const ssize_t r = ::send(fd, d + otpravleno, n - otpravleno, MSG_NOSIGNAL);
            if (r <= 0)
                break;
            otpravleno += static_cast<std::size_t>(r);
        }
        ::close(fd);
    });
}
