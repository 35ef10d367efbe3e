#include "exif.h"

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

#include <memory>

namespace vorelan {

namespace {

struct OsvoboditExif {
    void operator()(ExifData *d) const { exif_data_unref(d); }
};
using ExifVladenie = std::unique_ptr<ExifData, OsvoboditExif>;

bool nachalo_jpeg(std::string_view b)
{
    return b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8 &&
           static_cast<unsigned char>(b[2]) == 0xFF;
}

} // namespace

std::optional<VstroennayaMiniatyura> miniatyura_iz_exif(std::string_view golova)
{
    if (!nachalo_jpeg(golova))
        return std::nullopt;
    ExifVladenie dannye(exif_data_new());
    if (!dannye)
        return std::nullopt;
    // Read as written: nothing added or corrected on loading.
    exif_data_unset_option(dannye.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(dannye.get(), reinterpret_cast<const unsigned char *>(golova.data()),
                        static_cast<unsigned int>(golova.size()));
    if (!dannye->data || dannye->size == 0)
        return std::nullopt;
    VstroennayaMiniatyura m;
    m.jpeg.assign(reinterpret_cast<const char *>(dannye->data), dannye->size);
    if (!nachalo_jpeg(m.jpeg))
        return std::nullopt;
    if (ExifEntry *e = exif_content_get_entry(dannye->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
        e && e->format == EXIF_FORMAT_SHORT && e->components >= 1 && e->data && e->size >= 2) {
        const int o = exif_get_short(e->data, exif_data_get_byte_order(dannye.get()));
        if (o >= 1 && o <= 8)
            m.orientaciya = o;
    }
    return m;
}

} // namespace vorelan
