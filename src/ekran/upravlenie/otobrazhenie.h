#pragma once
// From a point on the screen item to the phone's point: the picture's place
// in the item (bars around it removed), then the display's pixel, then, for
// a virtual touch screen, the panel's own coordinates before the rotation.

#include "zond.h"

#include <optional>

namespace vorelan {

// A point of the item in its own pixels, or of the picture as a share of
// its width and height (0 to 1 from the top left corner).
struct Tochka {
    double x = 0;
    double y = 0;
};

struct TochkaTelefona {
    int x = 0;
    int y = 0;
    bool operator==(const TochkaTelefona &) const = default;
};

// Where the picture lies in the item: the largest rectangle of the
// picture's proportions, centred. The point as a share of the picture;
// nothing on the bars beside it, outside the item, or with no picture.
std::optional<Tochka> v_kartinke(Tochka v_elemente, double shirina, double vysota, int shirina_kartinki,
                                 int vysota_kartinki);
// The same point moved onto the picture's nearest edge when it lies beyond
// it: where a drag that leaves the picture ends. Nothing with no picture.
std::optional<Tochka> na_krayu(Tochka v_elemente, double shirina, double vysota, int shirina_kartinki,
                               int vysota_kartinki);

// A point of the picture as the display's pixel in the coordinates that
// applications see (those of `input`).
TochkaTelefona na_displee(Tochka v_kartinke, const Zond &zond);
// The same pixel in the panel's coordinates: its natural orientation, its
// physical size (those of a virtual touch screen of the panel's size).
TochkaTelefona na_paneli(Tochka v_kartinke, const Zond &zond);

} // namespace vorelan
