#include "sroki.h"

namespace vorelan {

int ms_do(std::chrono::steady_clock::time_point srok, int predel, std::chrono::steady_clock::time_point seychas)
{
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(srok - seychas).count();
    return ms <= 0 ? 0 : static_cast<int>(std::min<long long>(ms, predel));
}

} // namespace vorelan
