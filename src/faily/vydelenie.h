#pragma once
// Which rows of the folder list are selected, and how clicks and keys change
// that, the way desktop file managers do: a click selects one row, Ctrl
// toggles a row, Shift selects from the anchor to the row, Ctrl+Shift adds
// that range; arrows move with the same keys.

#include <optional>
#include <string>
#include <vector>

namespace vorelan {

struct Vydelenie {
    std::vector<int> stroki; // selected rows, ascending, no repeats
    int tekushchaya = -1;    // the row with the keyboard focus
    int yakor = -1;          // where a Shift range starts

    bool operator==(const Vydelenie &) const = default;
};

// A click on `stroka` (ignored when outside 0..vsego-1).
Vydelenie shchelchok(Vydelenie v, int stroka, int vsego, bool ctrl, bool shift);

// Moves the focus to `kuda` (clamped to the list): alone it selects that row,
// with Shift the range from the anchor, with Ctrl it only moves the focus.
Vydelenie peremestit(Vydelenie v, int kuda, int vsego, bool ctrl, bool shift);

// The keys that move the focus row.
enum class Klavisha { vverh, vniz, nachalo, konec, stranica_vverh, stranica_vniz };

// The row a key moves the focus to from `tekushchaya` (-1: none yet) in a
// list of `vsego` rows of which `na_stranice` fit on screen, within the list.
int kuda_klavisha(Klavisha klavisha, int tekushchaya, int vsego, int na_stranice);

// Ctrl+Space: toggles the focused row.
Vydelenie pereklyuchit(Vydelenie v, int vsego);

// Ctrl+A.
Vydelenie vse_stroki(Vydelenie v, int vsego);

// The delete question: one entry is named, several are counted ("Выбрано
// 3 элемента: ..."; the word's form comes from the translation, Russian's
// too).
std::string vopros_udaleniya(int kolichestvo, const std::string &imya, bool papka);

} // namespace vorelan
