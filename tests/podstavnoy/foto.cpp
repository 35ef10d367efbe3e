/*
 * Builds JPEG test photos in memory. A drawn picture is encoded by Qt, libexif composes a block
 * with an optional orientation entry and an optional thumbnail, and that block is spliced into the
 * encoded bytes as a segment of its own. The picture is encoded once and its image data is never
 * touched again.
 */
#include "foto.h"

#include <QBuffer>
#include <QColor>

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace vorelan::test {

namespace {

QByteArray v_jpeg(const QImage &k)
{
    QByteArray bayty;
    QBuffer bufer(&bayty);
    bufer.open(QIODevice::WriteOnly);
    k.save(&bufer, "JPEG", 90);
    return bayty;
}

} // namespace

QImage uznavaemaya_kartinka(int shirina, int vysota)
{
    QImage k(shirina, vysota, QImage::Format_RGB32);
    for (int y = 0; y < vysota; ++y)
        for (int x = 0; x < shirina; ++x)
            k.setPixel(x, y,
                       x < shirina / 2 && y < vysota / 2 ? qRgb(255, 0, 0) : qRgb(0, 64 + 128 * x / shirina, 200));
    return k;
}

QByteArray foto_s_exif(const QImage &kartinka, const QImage &miniatyura, int orientaciya)
{
    const QByteArray osnova = v_jpeg(kartinka);
    std::unique_ptr<ExifData, void (*)(ExifData *)> d(exif_data_new(), exif_data_unref);
    exif_data_set_byte_order(d.get(), EXIF_BYTE_ORDER_INTEL);
    if (orientaciya > 0) {
        ExifEntry *e = exif_entry_new();
        // The entry joins its directory before it is initialized, because libexif finds the byte
        // order through the entry's parents. The directory holds its own reference, so ours is
        // dropped below.
        exif_content_add_entry(d->ifd[EXIF_IFD_0], e);
        exif_entry_initialize(e, EXIF_TAG_ORIENTATION);
        exif_set_short(e->data, EXIF_BYTE_ORDER_INTEL, ExifShort(orientaciya));
        exif_entry_unref(e);
    }
    if (!miniatyura.isNull()) {
        const QByteArray m = v_jpeg(miniatyura);
        // The thumbnail comes from malloc because the EXIF object takes it over and frees it with
        // its own allocator.
        d->data = static_cast<unsigned char *>(std::malloc(size_t(m.size())));
        std::memcpy(d->data, m.constData(), size_t(m.size()));
        d->size = unsigned(m.size());
    }
    unsigned char *exif = nullptr;
    unsigned int dlina = 0;
    exif_data_save_data(d.get(), &exif, &dlina);
    QByteArray segment("\xFF\xE1", 2);
    // The length is big-endian and counts its own two bytes: 1000 bytes of EXIF give 1002, written
    // as 03 EA. Two bytes hold no more than 65535, so a thumbnail has to stay small.
    segment.append(char((dlina + 2) >> 8)).append(char((dlina + 2) & 0xFF));
    segment.append(reinterpret_cast<const char *>(exif), qsizetype(dlina));
    std::free(exif);
    // Right after the start of image, where cameras write it.
    return osnova.left(2) + segment + osnova.mid(2);
}

} // namespace vorelan::test
