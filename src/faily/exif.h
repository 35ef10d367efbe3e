#pragma once
// The thumbnail a camera embeds in a JPEG file's EXIF data, read from the
// file's head alone, with the picture's orientation.

#include <optional>
#include <string>
#include <string_view>

namespace vorelan {

// How much of a JPEG file's head is read for its EXIF data: the APP1 segment
// that holds it comes first and is at most 64 KiB.
inline constexpr std::size_t GOLOVA_JPEG = 65536;

struct VstroennayaMiniatyura {
    std::string jpeg;     // the thumbnail's own JPEG bytes
    int orientaciya = 1;  // EXIF orientation of the picture, 1 to 8
};

// The embedded thumbnail of the JPEG file whose first bytes are `golova`, or
// nothing when it holds none (not a JPEG, no EXIF, no JPEG thumbnail, or the
// thumbnail cut off by the end of `golova`). An orientation outside 1..8 is 1.
std::optional<VstroennayaMiniatyura> miniatyura_iz_exif(std::string_view golova);

} // namespace vorelan
