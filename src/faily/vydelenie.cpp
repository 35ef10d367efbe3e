/*
 * Works out the next selection from the current one without keeping any state: a Vydelenie comes
 * in by value and the changed copy goes back. shchelchok holds the rules for the modifier keys,
 * and keyboard moves and toggling end in it, so mouse and keyboard agree. A key press first
 * becomes a row in kuda_klavisha, which the caller can pass to peremestit. The selected rows must
 * stay ascending and unique, because the search and the merging depend on it.
 */
#include "vydelenie.h"

#include "perevod.h"

#include <QCoreApplication>

#include <algorithm>

namespace vorelan {

namespace {

bool v_spiske(int stroka, int vsego) { return stroka >= 0 && stroka < vsego; }

std::vector<int> otrezok(int a, int b)
{
    // The range may be given from either end: 5 and 3 give 3, 4, 5.
    if (a > b)
        std::swap(a, b);
    std::vector<int> s;
    s.reserve(size_t(b - a + 1));
    for (int i = a; i <= b; ++i)
        s.push_back(i);
    return s;
}

std::vector<int> obedinit(const std::vector<int> &a, const std::vector<int> &b)
{
    std::vector<int> s;
    s.reserve(a.size() + b.size());
    // Both inputs must be sorted. {1, 4} and {3, 4, 5} give {1, 3, 4, 5}, the shared row once.
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(s));
    return s;
}

} // namespace

Vydelenie shchelchok(Vydelenie v, int stroka, int vsego, bool ctrl, bool shift)
{
    if (!v_spiske(stroka, vsego))
        return v;
    // An anchor of -1, or one past the end of a list that has shrunk, is replaced by the clicked
    // row.
    const int yakor = v_spiske(v.yakor, vsego) ? v.yakor : stroka;
    if (shift) {
        v.stroki = ctrl ? obedinit(v.stroki, otrezok(yakor, stroka)) : otrezok(yakor, stroka);
        // The anchor stays put, so the next Shift click measures from the same row: anchor 2, then
        // 5 selects 2..5, then 1 selects 1..2.
        v.yakor = yakor;
    } else if (ctrl) {
        // One search serves both cases: it finds the row if selected, else the place where
        // inserting keeps the order.
        const auto gde = std::lower_bound(v.stroki.begin(), v.stroki.end(), stroka);
        if (gde != v.stroki.end() && *gde == stroka)
            v.stroki.erase(gde);
        else
            v.stroki.insert(gde, stroka);
        v.yakor = stroka;
    } else {
        v.stroki = {stroka};
        v.yakor = stroka;
    }
    v.tekushchaya = stroka;
    return v;
}

Vydelenie peremestit(Vydelenie v, int kuda, int vsego, bool ctrl, bool shift)
{
    if (vsego <= 0)
        return v;
    kuda = std::clamp(kuda, 0, vsego - 1);
    if (ctrl && !shift) {
        v.tekushchaya = kuda;
        return v;
    }
    return shchelchok(std::move(v), kuda, vsego, ctrl, shift);
}

int kuda_klavisha(Klavisha klavisha, int tekushchaya, int vsego, int na_stranice)
{
    const int stranica = std::max(1, na_stranice - 1); // a row of the last page stays in sight
    int kuda = tekushchaya;
    switch (klavisha) {
    case Klavisha::vverh: kuda = tekushchaya - 1; break;
    case Klavisha::vniz: kuda = tekushchaya + 1; break;
    case Klavisha::nachalo: kuda = 0; break;
    case Klavisha::konec: kuda = vsego - 1; break;
    case Klavisha::stranica_vverh: kuda = tekushchaya - stranica; break;
    case Klavisha::stranica_vniz: kuda = tekushchaya + stranica; break;
    }
    // With no focus yet, both arrows lead to row 0. An empty list gives 0 as well, which
    // peremestit then ignores.
    return std::clamp(kuda, 0, std::max(vsego - 1, 0));
}

Vydelenie pereklyuchit(Vydelenie v, int vsego)
{
    if (!v_spiske(v.tekushchaya, vsego))
        return v;
    // Moving the struct leaves its integer readable, so the order in which the arguments are
    // evaluated does not matter.
    return shchelchok(std::move(v), v.tekushchaya, vsego, true, false);
}

Vydelenie vse_stroki(Vydelenie v, int vsego)
{
    v.stroki = vsego > 0 ? otrezok(0, vsego - 1) : std::vector<int>{};
    return v;
}

std::string vopros_udaleniya(int kolichestvo, const std::string &imya, bool papka)
{
    if (kolichestvo == 1)
        return zapolnit(papka ? QCoreApplication::translate("faily", "Папка «%1» и всё внутри")
                              : QCoreApplication::translate("faily", "Файл «%1»"),
                        imya);
    return zapolnit(QCoreApplication::translate(
        "faily", "Выбрано %n элементов: удалить их, папки — со всем, что внутри", nullptr, kolichestvo));
}

} // namespace vorelan
