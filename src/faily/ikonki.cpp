/*
 * Picks an icon from the lower-cased ending of an entry's name. vid_fayla answers folders at once,
 * takes the ending from okonchanie_fayla and looks it up row by row in a constant table; whatever
 * the table lacks gets the generic text icon.
 */
#include "ikonki.h"

#include <algorithm>
#include <string>

namespace vorelan {

namespace {

struct Okonchaniya {
    // Shorter rows leave the rest of the array as empty views, which the lookup skips.
    std::string_view rasshireniya[24];
    VidFayla vid;
};

constexpr Okonchaniya TABLICA[] = {
    {{"jpg", "jpeg", "png", "gif", "webp", "heic", "heif", "bmp", "svg", "tif", "tiff", "dng", "avif"},
     {"image-x-generic", "izobrazhenie"}},
    {{"mp4", "mkv", "webm", "avi", "mov", "3gp", "m4v", "ts", "mpg", "mpeg", "wmv"}, {"video-x-generic", "video"}},
    {{"mp3", "m4a", "ogg", "oga", "opus", "flac", "wav", "aac", "amr", "mid", "midi", "wma"},
     {"audio-x-generic", "zvuk"}},
    {{"zip", "rar", "7z", "tar", "gz", "tgz", "bz2", "xz", "zst", "apk", "jar"}, {"package-x-generic", "arhiv"}},
    {{"pdf", "doc", "docx", "odt", "rtf", "txt", "md", "epub", "fb2", "xls", "xlsx", "ods", "csv", "ppt", "pptx",
      "odp", "html", "htm"},
     {"x-office-document", "dokument"}},
};

} // namespace

std::string okonchanie_fayla(std::string_view imya)
{
    // Only the last dot counts: "a.tar.GZ" gives "gz". A name ending in a dot gives an empty
    // string, just like a name with no dot.
    const size_t tochka = imya.rfind('.');
    if (tochka == std::string_view::npos || tochka == 0)
        return {};
    std::string konec(imya.substr(tochka + 1));
    // Only A to Z are changed, so the bytes of UTF-8 letters pass through untouched whatever the
    // locale.
    std::transform(konec.begin(), konec.end(), konec.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return konec;
}

VidFayla vid_fayla(std::string_view imya, bool papka)
{
    if (papka)
        return {"folder", "papka"};
    const std::string konec = okonchanie_fayla(imya);
    if (konec.empty())
        return {"text-x-generic", "drugoe"};
    for (const auto &stroka : TABLICA)
        for (const auto r : stroka.rasshireniya)
            if (!r.empty() && r == konec)
                return stroka.vid;
    return {"text-x-generic", "drugoe"};
}

} // namespace vorelan
