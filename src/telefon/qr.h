#pragma once
// Pairing QR codes: the fresh name and password a code carries, its text,
// and its modules for drawing.

#include "rezultat.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorelan {

// The text of a pairing QR code for Android's "Pair device with QR code".
std::string tekst_qr(std::string_view imya, std::string_view parol);

// A fresh name ("vorelan-" and 10 characters) and password (12 characters),
// both from [A-Za-z0-9] and the system's cryptographic source.
struct KodQr {
    std::string imya;
    std::string parol;
};
Rezultat<KodQr> novyy_kod_qr();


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
