#pragma once
// The desktop's pairing identity: device id, key and self-signed certificate
// kept in the configuration folder, and the helpers around them.

#include "fayly.h"
#include "rezultat.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorelan {

inline constexpr int PORT_SOPRYAZHENIYA = 27185;
inline constexpr int PORT_OBYAVLENIYA = 27184;
inline constexpr int VERSIYA_PROTOKOLA = 1;
inline constexpr std::string_view VID_KOMPYUTERA = "kompyuter";

struct LichnostKompyutera {
    std::string ustroystvo;
    std::string imya;
    std::string otpechatok;
    std::string sertifikat; // DER
    std::string klyuch;     // DER as decoded from klyuch.pem
};

// Creates the configuration folder (new folders with mode 0700) and checks
// that it and its parent are ours and that no other account can write into
// them (the parent's group excepted).
Gotovo prigotovit_papku_nastroek();

std::string v_hex(std::string_view bayty);
std::string otpechatok_der(std::string_view der);
std::string sha256(std::string_view dannye);

// Lenient PEM decoding: marker lines dropped, blocks joined, Base64 decoded.
std::optional<std::string> razobrat_pem(std::string_view tekst);
std::string v_pem(std::string_view metka, std::string_view der);

struct NovayaPara {
    std::string klyuch;      // 138-byte PKCS#8 document
    std::string sertifikat;  // DER
};
Rezultat<NovayaPara> sozdat_paru();

Rezultat<LichnostKompyutera> zagruzit_lichnost();

// The reason text of the latest OpenSSL error (the queue is cleared), or
// zapasnoy, a source text of the "sopryazhenie" context, translated, when
// the library left none.
std::string oshibka_openssl(const char *zapasnoy);

} // namespace vorelan
