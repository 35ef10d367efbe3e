#pragma once
// Deadlines and back-off for the threads that wait in poll() or on a stop.

#include <algorithm>
#include <chrono>

namespace vorelan {

// Milliseconds from `seychas` until `srok`, for poll(): rounded up, so that a
// wait never ends before the deadline; 0 once it has passed; at most `predel`.
int ms_do(std::chrono::steady_clock::time_point srok, int predel = 1 << 30,
          std::chrono::steady_clock::time_point seychas = std::chrono::steady_clock::now());

// The next pause of a back-off: twice the last one, never more than `maks`.
template <class Rep, class Period>
std::chrono::duration<Rep, Period> udvoit(std::chrono::duration<Rep, Period> pauza,
                                          std::chrono::duration<Rep, Period> maks)
{
    return std::min(pauza * 2, maks);
}

} // namespace vorelan
