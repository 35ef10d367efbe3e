#pragma once
// File and folder helpers shared by the subsystems.

#include "rezultat.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorelan {

bool verno_utf8(std::string_view s);

// The user's home folder: HOME when it is set, not empty and valid UTF-8,
// else the home of the password database, else "/tmp" (whose folders the
// pairing refuses unless they are the user's own and private).
std::string domashnyaya_papka();

// Creates the folder with its missing parents (mode 0777 before the umask).
// The error is the system's text for the failure.
Gotovo sozdat_papki(const std::string &put);

// Reads a whole file as valid UTF-8 text; nothing when missing, unreadable or not UTF-8.
std::optional<std::string> prochitat_tekst(const std::string &put);

// Creates an empty file under the first name not taken in the folder:
// "imya" + rasshirenie, then "imya (2)" + rasshirenie and so on, so that a
// second file named within the same second never replaces the first.
// `put` is the created file's path; on failure it is the first name's path
// and `oshibka` the errno.
struct SvobodnoeImya {
    std::string put;
    int oshibka = 0;
};
SvobodnoeImya zanyat_svobodnoe_imya(const std::string &papka, const std::string &imya, const std::string &rasshirenie);

} // namespace vorelan
