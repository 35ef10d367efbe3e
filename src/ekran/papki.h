#pragma once
// The user's pictures and videos folders, and paths shortened for messages.

#include "rezultat.h"

#include <string>

namespace vorelan {

// The folder the desktop's user-dirs file names under `klyuch` (for example
// XDG_PICTURES_DIR), or home + "/" + zapasnoe_imya, with "/vorelan" appended.
// Nothing is created.
std::string papka_polzovatelya(const std::string &klyuch, const std::string &zapasnoe_imya);

// The path with a leading home folder written as "~".
std::string sokratit_put(const std::string &put);

// Creates the folder and its missing parents (mode 0777 before the umask).
// The error is the system's text for the failure.
Gotovo sozdat_vse_papki(const std::string &papka);

} // namespace vorelan
