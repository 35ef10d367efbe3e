#pragma once
// A converted frame as a QImage, without copying its pixels; a picture saved as PNG.

#include "kadr.h"

#include <QImage>

#include <optional>
#include <string>

namespace vorelan {

// The image owns the frame's buffer and frees it when the image and all its
// copies are gone.
QImage v_kartinku(Kadr &&kadr);

// Writes the picture as PNG into the folder (made with its parents) under
// the first free name "imya.png", "imya (2).png"... Returns the path written.
// Errors: `papka` set when the folder could not be made (the system's text),
// else the path that could not be written.
struct OshibkaSnimka {
    bool papka = false;
    std::string tekst;
};
std::optional<OshibkaSnimka> sohranit_snimok(const QImage &kartinka, const std::string &papka,
                                             const std::string &imya);
// Saves the picture as above, named for the local time now when `imya` is
// empty, and says how it went: "Снимок сохранён в ~/Pictures/vorelan", or why not.
QString snyat_v_papku(const QImage &kartinka, const std::string &papka, const std::string &imya = {});
// The same for a picture shown at another size than the phone's: the frame
// it came from is converted whole first.
QString snyat_v_papku(const IshodnyyKadr &ishodnyy, const std::string &papka, const std::string &imya = {});

// The size in pixels that Qt's software renderer gives a painted item of
// this size on a screen of this pixel ratio: what a picture is converted to
// so that it is painted without scaling. Empty for an empty item.
RazmerKadra razmer_na_ekrane(double shirina, double vysota, double plotnost);

} // namespace vorelan
