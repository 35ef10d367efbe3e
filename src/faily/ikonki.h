#pragma once
// Which icon an entry of the folder list gets: a name of the freedesktop
// icon theme by the entry's kind and the ending of its name, and the kind
// itself for the drawn icon shown when the theme has none.

#include <string>
#include <string_view>

namespace vorelan {

struct VidFayla {
    std::string_view ikonka; // freedesktop icon name
    std::string_view vid;    // "papka", "izobrazhenie", "video", "zvuk", "arhiv", "dokument", "drugoe"

    bool operator==(const VidFayla &) const = default;
};

VidFayla vid_fayla(std::string_view imya, bool papka);

// The ending of a file name after its last dot, in lower-case ASCII; empty
// when there is none (".nomedia" is a hidden file's name, not an ending).
std::string okonchanie_fayla(std::string_view imya);

} // namespace vorelan
