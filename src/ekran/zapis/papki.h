#pragma once
// The user's pictures and videos folders, and paths shortened for messages.

#include "fayly.h"

#include <string>

namespace vorelan {

// The folder the desktop's user-dirs file names under `klyuch` (for example
// XDG_PICTURES_DIR), or home + "/" + zapasnoe_imya, with "/vorelan" appended.
// Nothing is created.
std::string papka_polzovatelya(const std::string &klyuch, const std::string &zapasnoe_imya);

// The path with a leading home folder written as "~".
std::string sokratit_put(const std::string &put);

} // namespace vorelan
