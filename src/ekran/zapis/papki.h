#pragma once
// The user's pictures and videos folders.

#include "fayly.h"

#include <string>

namespace vorelan {

// The folder the desktop's user-dirs file names under `klyuch` (for example
// XDG_PICTURES_DIR), or home + "/" + zapasnoe_imya, with "/vorelan" appended.
// Nothing is created.
std::string papka_polzovatelya(const std::string &klyuch, const std::string &zapasnoe_imya);

} // namespace vorelan
