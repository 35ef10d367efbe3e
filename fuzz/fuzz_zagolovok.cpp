// The 12-byte packet header and the 64-byte phone name: every kind keeps
// the ranges the reader relies on.

#include "chtenie.h"
#include "proverka.h"
#include "tekst.h"

#include <cstdint>
#include <vector>

using namespace vorelan;

// Compares what the parsers return with values worked out here from the same raw bytes: the first
// 12 go in as a header, up to 64 after them as a name. An input under 12 bytes checks nothing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *d, std::size_t n)
{
    if (n >= 12) {
        // Bytes 4 to 7 serve twice, as the low half of this word and as the width: 80 00 00 00 00
        // 00 04 38 sets bit 63 and gives w = 1080.
        const std::uint64_t f = (std::uint64_t(chislo_be32(d)) << 32) | chislo_be32(d + 4);
        const auto z = razobrat_zagolovok(d);
        const auto w = static_cast<std::int32_t>(chislo_be32(d + 4));
        const auto h = static_cast<std::int32_t>(chislo_be32(d + 8));
        const std::uint32_t razmer = chislo_be32(d + 8);
        switch (z.vid) {
        case ZagolovokPaketa::Vid::razmer:
            PROVERIT(f >> 63);
            PROVERIT(z.shirina > 0 && z.vysota > 0 && z.shirina == w && z.vysota == h);
            break;
        case ZagolovokPaketa::Vid::konfig:
        case ZagolovokPaketa::Vid::media:
            PROVERIT(!(f >> 63));
            PROVERIT(z.razmer == razmer && z.razmer >= 1 && z.razmer <= NAIBOLSHIY_PAKET);
            PROVERIT(((f >> 62) & 1) == (z.vid == ZagolovokPaketa::Vid::konfig));
            if (z.vid == ZagolovokPaketa::Vid::media) {
                // The mask keeps bits 0 to 60, so no flag bit may show up in pts.
                PROVERIT(z.pts >= 0 && std::uint64_t(z.pts) == (f & ((std::uint64_t(1) << 61) - 1)));
                PROVERIT(z.klyuchevoy == bool((f >> 61) & 1));
            }
            break;
        case ZagolovokPaketa::Vid::neveren:
            // A refusal needs its cause in the bytes; otherwise a parser refusing every header
            // would pass.
            PROVERIT((f >> 63) ? (w <= 0 || h <= 0) : (razmer == 0 || razmer > NAIBOLSHIY_PAKET));
            break;
        }
    }
    if (n > 12) {
        const std::vector<std::uint8_t> pole(d + 12, d + 12 + std::min<std::size_t>(64, n - 12));
        const std::string imya = imya_telefona(pole);
        // Repairing the name again must change nothing.
        PROVERIT(ispravit_utf8(imya) == imya);
        PROVERIT(imya.find('\0') == std::string::npos);
    }
    return 0;
}
