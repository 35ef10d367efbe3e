#pragma once
// Photos as phone cameras write them, for tests and benchmarks: a JPEG whose
// EXIF data (an APP1 segment right after the start) holds a small JPEG
// thumbnail and the picture's orientation.

#include <QByteArray>
#include <QImage>

namespace vorelan::test {

// The JPEG of `kartinka` with `miniatyura` embedded (none when null) and the
// EXIF orientation `orientaciya` (none when 0).
QByteArray foto_s_exif(const QImage &kartinka, const QImage &miniatyura, int orientaciya);

// A picture of `shirina` x `vysota`: a gradient with its top-left quarter
// red, so that a turn or a mirror shows.
QImage uznavaemaya_kartinka(int shirina, int vysota);

} // namespace vorelan::test
