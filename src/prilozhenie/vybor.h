#pragma once
// The user's choices kept from one run to the next: window geometry, the
// section, frame size, bit rate, whether the picture controls the phone, and
// the interface's language.
// Read from key/value texts as the settings file holds them; anything
// missing, malformed or out of range falls back to its default, so a damaged
// file never stops a start.

#include <QtGlobal>

#include <iterator>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorelan {

struct Pryamougolnik {
    int x = 0;
    int y = 0;
    int shirina = 0;
    int vysota = 0;
};

// One entry of a choice list: the value kept and the text the user sees (a
// source text of the "prilozhenie" context, looked up when shown).
struct Variant {
    int znachenie;
    const char *tekst;
};

// The window's sections, in the side panel's order. The pairing section is
// the one shown without a phone.
struct Razdel {
    const char *nazvanie;
    const char *znachok; // the icon theme's name
    bool bez_telefona = false;
};
inline constexpr Razdel RAZDELY[] = {{QT_TRANSLATE_NOOP("prilozhenie", "Обзор"), "smartphone"},
                                     {QT_TRANSLATE_NOOP("prilozhenie", "Файлы"), "folder"},
                                     {QT_TRANSLATE_NOOP("prilozhenie", "Экран"), "video-display"},
                                     {QT_TRANSLATE_NOOP("prilozhenie", "Сопряжение"), "network-wireless", true}};
inline constexpr int RAZDEL_SVYAZI = int(std::size(RAZDELY)) - 1;

// The entries of the Screen page's two lists, in the order shown; the first
// of each is the default.
inline constexpr Variant RAZMERY_KADRA[] = {{1920, QT_TRANSLATE_NOOP("prilozhenie", "До 1920 точек")},
                                            {0, QT_TRANSLATE_NOOP("prilozhenie", "Исходный")},
                                            {1280, QT_TRANSLATE_NOOP("prilozhenie", "До 1280 точек")}};
inline constexpr Variant BITREYTY[] = {{8, QT_TRANSLATE_NOOP("prilozhenie", "8 Мбит/с")},
                                       {16, QT_TRANSLATE_NOOP("prilozhenie", "16 Мбит/с")},
                                       {4, QT_TRANSLATE_NOOP("prilozhenie", "4 Мбит/с")}};

// The interface's language: the system's, or one named. A language's own
// name is written in that language, as language lists do, and not
// translated. KODY_YAZYKOV gives each value's code, empty for the system's.
inline constexpr Variant YAZYKI[] = {
    {0, QT_TRANSLATE_NOOP("prilozhenie", "Как в системе")}, {1, "Русский"}, {2, "English"}};
inline constexpr std::string_view KODY_YAZYKOV[] = {"", "ru", "en"};
static_assert(std::size(YAZYKI) == std::size(KODY_YAZYKOV));
constexpr std::string_view kod_yazyka(int yazyk)
{
    for (size_t i = 0; i < std::size(YAZYKI); ++i)
        if (YAZYKI[i].znachenie == yazyk)
            return KODY_YAZYKOV[i];
    return {};
}

// What a kept value must be to be used.
struct Pravilo {
    enum class Vid {
        Priznak,    // worked out on reading, never stored itself
        Polozhenie, // part of the window's position: kept only with both parts, on a screen
        Predely,    // a whole number from `ot` to `do_`
        Varianty,   // one of `varianty`
    };
    Vid vid;
    int ot = 0;
    int do_ = 0;
    std::span<const Variant> varianty{};

    // Whether a kept value of a range or a list field may be used.
    constexpr bool dopuskaet(int v) const
    {
        if (vid == Vid::Predely)
            return v >= ot && v <= do_;
        for (const Variant &d : varianty)
            if (d.znachenie == v)
                return true;
        return false;
    }
};

inline constexpr Pravilo PRIZNAK{Pravilo::Vid::Priznak};
inline constexpr Pravilo POLOZHENIE{Pravilo::Vid::Polozhenie};
constexpr Pravilo predely(int ot, int do_) { return {Pravilo::Vid::Predely, ot, do_}; }
constexpr Pravilo odno_iz(std::span<const Variant> varianty) { return {Pravilo::Vid::Varianty, 0, 0, varianty}; }

// Every kept choice, once: X(type, name, Name, default, RW, key, rule). The
// struct, the settings file's keys, reading and writing, and the QML object
// all follow this list.
#define VORELAN_VYBOR_POLYA(X)                                                                                         \
    /* x and y were kept and lie on a screen */                                                                        \
    X(bool, est_polozhenie, Est_polozhenie, false, RW, nullptr, PRIZNAK)                                               \
    X(int, okno_x, Okno_x, 0, RW, "okno/x", POLOZHENIE)                                                                \
    X(int, okno_y, Okno_y, 0, RW, "okno/y", POLOZHENIE)                                                                \
    /* The window's minimum is 720 by 480; nothing sensible is wider than 16384. */                                    \
    X(int, okno_shirina, Okno_shirina, 1120, RW, "okno/shirina", predely(720, 16384))                                  \
    X(int, okno_vysota, Okno_vysota, 740, RW, "okno/vysota", predely(480, 16384))                                      \
    X(bool, okno_razvernuto, Okno_razvernuto, false, RW, "okno/razvernuto", predely(0, 1))                             \
    X(int, razdel, Razdel, RAZDEL_SVYAZI, RW, "razdel", predely(0, RAZDEL_SVYAZI))                                     \
    X(int, razmer, Razmer, RAZMERY_KADRA[0].znachenie, RW, "ekran/razmer", odno_iz(RAZMERY_KADRA))                     \
    X(int, bitreyt, Bitreyt, BITREYTY[0].znachenie, RW, "ekran/bitreyt", odno_iz(BITREYTY))                            \
    X(bool, upravlenie, Upravlenie, true, RW, "ekran/upravlenie", predely(0, 1))                                       \
    /* Read once at start: a new choice applies from the next run on. */                                               \
    X(int, yazyk, Yazyk, YAZYKI[0].znachenie, RW, "yazyk", odno_iz(YAZYKI))

struct Vybor {
#define VORELAN_VYBOR_POLE_(T, imya, Imya, nach, dostup, klyuch, pravilo) T imya = nach;
    VORELAN_VYBOR_POLYA(VORELAN_VYBOR_POLE_)
#undef VORELAN_VYBOR_POLE_
};

// The settings file's keys, by field name.
namespace klyuchi {
#define VORELAN_VYBOR_KLYUCH_(T, imya, Imya, nach, dostup, klyuch, pravilo) inline constexpr const char *imya = klyuch;
VORELAN_VYBOR_POLYA(VORELAN_VYBOR_KLYUCH_)
#undef VORELAN_VYBOR_KLYUCH_
} // namespace klyuchi

// A field of the list as data: its name, key, default and rule.
struct OpisaniePolya {
    const char *imya;
    const char *klyuch;
    int nach;
    Pravilo pravilo;
};

inline constexpr OpisaniePolya POLYA_VYBORA[] = {
#define VORELAN_VYBOR_OPISANIE_(T, imya, Imya, nach, dostup, klyuch, pravilo) {#imya, klyuch, int(nach), pravilo},
    VORELAN_VYBOR_POLYA(VORELAN_VYBOR_OPISANIE_)
#undef VORELAN_VYBOR_OPISANIE_
};

// `ekrany` are the screens' available areas: a kept position is used only
// when the window's title bar corner would land on one of them.
Vybor razobrat_vybor(const std::map<std::string, std::string> &zapisi,
                     const std::vector<Pryamougolnik> &ekrany);

// The texts to store for `v` (the position only when it is known).
std::map<std::string, std::string> zapisi_vybora(const Vybor &v);

// The language the interface speaks, as a code ("ru", "en"): `vybrannyy`
// when Russian or one of `perevody` (the translations there are) is that;
// else the first of `sistemnye` (the system's languages, as
// QLocale::uiLanguages lists them: "en-US", "en-Latn-US", "en") that one of
// them covers, a tag matching also by its language alone; else Russian,
// the texts' own language.
std::string yazyk_interfeysa(std::string_view vybrannyy, const std::vector<std::string> &sistemnye,
                             const std::vector<std::string> &perevody);

} // namespace vorelan
