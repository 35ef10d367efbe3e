#pragma once
// A converted frame as a QImage, without copying its pixels.

#include "kadr.h"

#include <QImage>

namespace vorelan {

// The image owns the frame's buffer and frees it when the image and all its
// copies are gone.
QImage v_kartinku(Kadr &&kadr);

} // namespace vorelan
