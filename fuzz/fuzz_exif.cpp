// The head of a JPEG file from the phone: an embedded thumbnail, when one is
// found, is a JPEG lying within the head, and the orientation is one of the
// eight EXIF knows.

#include "exif.h"
#include "proverka.h"

#include <string_view>

using namespace vorelan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *d, std::size_t n)
{
    const std::string_view golova(reinterpret_cast<const char *>(d), n);
    const auto m = miniatyura_iz_exif(golova);
    if (!m)
        return 0;
    PROVERIT(m->orientaciya >= 1 && m->orientaciya <= 8);
    PROVERIT(m->jpeg.size() >= 3 && m->jpeg.size() < n);
    PROVERIT(static_cast<unsigned char>(m->jpeg[0]) == 0xFF && static_cast<unsigned char>(m->jpeg[1]) == 0xD8);
    PROVERIT(golova.find(m->jpeg) != std::string_view::npos);
    return 0;
}
