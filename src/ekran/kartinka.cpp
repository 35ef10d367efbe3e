#include "kartinka.h"

namespace vorelan {

namespace {
void osvobodit(void *bufer) { std::free(bufer); }
} // namespace

QImage v_kartinku(Kadr &&kadr)
{
    std::uint8_t *dannye = kadr.bufer.get();
    QImage k(dannye, kadr.shirina, kadr.vysota, qsizetype(kadr.shirina) * 3, QImage::Format_RGB888,
             osvobodit, dannye);
    if (k.isNull())
        return k; // the buffer stays with the Kadr and goes with it
    (void)kadr.bufer.release();
    return k;
}

} // namespace vorelan
