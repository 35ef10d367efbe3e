#pragma once
// Every folder the program keeps or writes things in on this computer, found
// in one place: the configuration and the cache by the base-directory rules,
// the pictures, videos and downloads folders by the desktop's user-dirs file.
// The rules are plain functions of the environment; the rest reads it.

#include <functional>
#include <optional>
#include <string>

namespace vorelan {

// What the folders are found from.
struct Okruzhenie {
    std::string dom;                             // the home folder
    std::optional<std::string> xdg_config_home;  // as set, when set
    std::optional<std::string> xdg_cache_home;
    std::optional<std::string> user_dirs;        // the user-dirs file's text, when readable UTF-8
};

enum class PapkaPolzovatelya { kartinki, video, zagruzki };

// "$XDG_CONFIG_HOME", or home + "/.config" where it is unset, empty or
// relative (the base-directory rules say to ignore those).
std::string osnova_konfiga(const Okruzhenie &o);

// The program's configuration folder: osnova_konfiga + "/vorelan". An older
// home + "/.config/vorelan" that exists stays in use while the new one does
// not exist, so an identity and its paired phones are never left behind.
std::string papka_nastroek(const Okruzhenie &o, const std::function<bool(const std::string &)> &est);

// "$XDG_CACHE_HOME/vorelan", or home + "/.cache/vorelan" (as above).
std::string papka_kesha(const Okruzhenie &o);

// The folder the user-dirs file names for the kind (XDG_PICTURES_DIR and so
// on: the first line with an absolute value or one under "$HOME" that is not
// the home itself), else home + "/Pictures", "/Videos" or "/Downloads".
std::string papka_polzovatelya(const Okruzhenie &o, PapkaPolzovatelya vid);

// The environment of this process, its user-dirs file read.
Okruzhenie tekushchee_okruzhenie();

// The folders of this process's environment. Snapshots and recordings go
// into "vorelan" inside the pictures and videos folders.
std::string papka_nastroek();
std::string papka_kesha();
std::string papka_snimkov();
std::string papka_zapisey();
std::string papka_zagruzok();

} // namespace vorelan
