#pragma once
// The modules of a QR code, for drawing.

#include "rezultat.h"

#include <string_view>
#include <vector>

namespace vorelan {

// A square of n by n modules, row by row; true is dark.
struct MatricaQr {
    int n = 0;
    std::vector<bool> moduli;
    bool temnyy(int x, int y) const { return moduli[size_t(y) * size_t(n) + size_t(x)]; }
};

// Encodes the text in byte mode with medium error correction.
Rezultat<MatricaQr> matrica_qr(std::string_view tekst);

// Blank modules kept on every side of the code so that readers find it.
inline constexpr int TIHAYA_ZONA = 4;

// The whole-pixel size of one module for a code of n modules (and its
// quiet zone) drawn into a square of `storona` pixels; 0 when it does not fit.
int razmer_modulya(int n, int storona);

} // namespace vorelan
