#pragma once
// What the phone tells about its screen and its input tools: the shell
// commands that ask, the reading of their answers, and the choice of the
// tool that puts touches into the phone.

#include "rezultat.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorelan {

// Android 12: from here on `uinput` is in every user build and the shell
// user may use it.
inline constexpr int SDK_UINPUT = 31;

struct RazmerEkrana {
    int shirina = 0;
    int vysota = 0;
    bool operator==(const RazmerEkrana &) const = default;
};

struct Zond {
    int sdk = 0;        // the system's API level; 0 when it did not say
    bool uinput = false; // `uinput` is there
    bool input = false;  // `input` is there
    RazmerEkrana panel;                // "Physical size": the panel in its natural orientation
    std::optional<RazmerEkrana> zamena; // "Override size", set with "wm size", natural orientation
    int povorot = 0;                    // quarter turns of the display, 0 to 3 (Surface.ROTATION_*)

    // The display as applications see it now: the override or the panel,
    // turned; the coordinates of `input`.
    RazmerEkrana displey() const;
};

// One shell command text that prints the answers razobrat_zond reads.
std::string komanda_zonda();
// A failure is a Russian text for the user.
Rezultat<Zond> razobrat_zond(std::string_view vyvod);

// The command that prints the current rotation, and its reading: from
// "SurfaceOrientation: N" (dumpsys input, a touch screen's state), else the
// "orientation=" of the internal display's viewport (dumpsys input), else
// "mCurrentOrientation=N" (dumpsys display). A value is a number 0 to 3 or
// "ROTATION_0/90/180/270".
std::string komanda_povorota();
std::optional<int> razobrat_povorot(std::string_view vyvod);

// "1080x2400" as a size; nothing for anything else.
std::optional<RazmerEkrana> razobrat_razmer(std::string_view tekst);

// The command that lists input devices, and whether the device of this name
// is among them: a line ending in ": " and the name.
std::string komanda_spiska_vvoda(const std::string &imya);
bool ustroystvo_v_spiske(std::string_view vyvod, std::string_view imya);

// The line of a shell's answer that tells the phone refused the input (a
// Java exception, an error of the tool, a tool or a right missing); nothing
// when none does.
std::optional<std::string> prichina_otkaza(std::string_view otvet);

enum class Instrument {
    uinput, // one virtual touch screen, fed JSON commands
    input,  // a shell fed one `input` command per gesture
    net,    // neither is there
};

// uinput where the system is recent enough and has it; else input where it
// is there.
Instrument vybrat_instrument(const Zond &zond);

} // namespace vorelan
