#pragma once
// What is written to the phone's input tools: the JSON commands of `uinput`
// (a virtual multi-touch screen), the command lines of `input` (taps,
// swipes, keys, text), and the keys of the desktop as the phone's key codes.

#include "otobrazhenie.h"
#include "rezultat.h"

#include <QtGlobal>

#include <string>
#include <string_view>

namespace vorelan {

// Android's key codes (android.view.KeyEvent) that the desktop sends.
namespace kod {
inline constexpr int DOMOY = 3;        // KEYCODE_HOME
inline constexpr int NAZAD = 4;        // KEYCODE_BACK
inline constexpr int VVERH = 19;       // KEYCODE_DPAD_UP
inline constexpr int VNIZ = 20;        // KEYCODE_DPAD_DOWN
inline constexpr int VLEVO = 21;       // KEYCODE_DPAD_LEFT
inline constexpr int VPRAVO = 22;      // KEYCODE_DPAD_RIGHT
inline constexpr int GROMCHE = 24;     // KEYCODE_VOLUME_UP
inline constexpr int TISHE = 25;       // KEYCODE_VOLUME_DOWN
inline constexpr int PITANIE = 26;     // KEYCODE_POWER
inline constexpr int TAB = 61;         // KEYCODE_TAB
inline constexpr int VVOD = 66;        // KEYCODE_ENTER
inline constexpr int STERET = 67;      // KEYCODE_DEL (backspace)
inline constexpr int STRANICA_VVERH = 92;  // KEYCODE_PAGE_UP
inline constexpr int STRANICA_VNIZ = 93;   // KEYCODE_PAGE_DOWN
inline constexpr int UDALIT = 112;     // KEYCODE_FORWARD_DEL
inline constexpr int V_NACHALO = 122;  // KEYCODE_MOVE_HOME
inline constexpr int V_KONEC = 123;    // KEYCODE_MOVE_END
inline constexpr int NEDAVNIE = 187;   // KEYCODE_APP_SWITCH
} // namespace kod

// The phone's key code for a desktop key (a Qt::Key value) that goes to the
// phone as a key; 0 for the others. Escape is Back.
int kod_klavishi(int klavisha_qt);

// ---- uinput: one JSON object per line, as `uinput -` reads them.

// The device's number in the commands.
inline constexpr int ID_UINPUT = 1;

// Registers a touch screen: multi-touch slots with tracking ids and X/Y over
// the panel's pixels, BTN_TOUCH, and INPUT_PROP_DIRECT (a screen, not a
// touch pad). The configuration's "type" comes before its "data": newer
// versions of the tool read them in that order.
std::string uinput_registraciya(std::string_view imya, RazmerEkrana panel);

enum class Faza { vniz, hod, vverh };
// One frame of the single contact, in slot 0, ending with SYN_REPORT. `nomer`
// is the contact's tracking id (0 to 65535); a move and a lift need no point
// beyond the one given (a lift ignores it).
std::string uinput_kasanie(Faza faza, int nomer, TochkaTelefona tochka);

// ---- input: one command line each (without the line end).

std::string input_tap(TochkaTelefona t);
std::string input_swipe(TochkaTelefona ot, TochkaTelefona k, int ms);
std::string input_klavisha(int kod);

// The commands that type the text as it is: printable ASCII only, each
// piece a single-quoted word, so that nothing in it is shell syntax. `input
// text` turns "%s" into a space, so the text is cut after every '%' that a
// 's' follows, one command per piece. Anything beyond printable ASCII is
// refused with TEKST_NE_ASCII.
Rezultat<std::string> input_tekst(std::string_view tekst);
// A source text of the "ekran" context.
inline constexpr const char *TEKST_NE_ASCII =
    QT_TRANSLATE_NOOP("ekran", "Этот знак не передаётся на телефон: наберите его на самом телефоне");

} // namespace vorelan
