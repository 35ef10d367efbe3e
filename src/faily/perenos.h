#pragma once
// Renaming, moving and copying on the phone: which typed names are refused,
// which of the entries meet a name already in the target folder, the free
// names that keep both, and the shell commands that do it. Every path
// reaches the shell quoted; the commands never replace what is there
// (mv -n, cp -an) and say afterwards what they could not do.

#include "peredachi.h"
#include "spisok.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorelan {

// Why a name typed for an entry cannot be given, or nothing: empty, "." or
// "..", a "/", a control character (the listing could not carry the name
// exactly), or longer than NAIBOLSHEE_IMYA_FAYLA bytes.
std::optional<std::string> plohoe_imya(std::string_view imya);

// The shell text that renames `otkuda` to `kuda` (full paths) unless
// something is there: it prints ZNAK_ZANYATO when the name is taken before
// or the entry stayed where it was after.
inline constexpr std::string_view ZNAK_ZANYATO = "vorelan-zanyato";
std::string komanda_pereimenovaniya(const std::string &otkuda, const std::string &kuda);

// Renames the entry `staroe` of `papka` to `novoe`, then lists the folder
// with the renamed row selected. Blocking.
ItogFaylov pereimenovat(const std::string &papka, const std::string &staroe, const std::string &novoe);

// Entries of one phone folder to move or copy elsewhere.
struct Nabor {
    std::string papka;
    struct Zapis {
        std::string imya;
        bool papka = false;

        bool operator==(const Zapis &) const = default;
    };
    std::vector<Zapis> zapisi;
    bool peremestit = false; // else copy

    bool operator==(const Nabor &) const = default;
};

// What to do with an entry whose name the target already has.
enum class Stolknovenie { sprosit, propustit, oba };

// One entry of the set and the path it takes.
struct Punkt {
    std::string otkuda;
    std::string kuda; // full path in the target folder
    bool papka = false;

    bool operator==(const Punkt &) const = default;
};

struct PlanVstavki {
    std::vector<Punkt> punkty;
    // The set's names the target had already, in the set's order (with
    // `oba` they are among the points, under free names).
    std::vector<std::string> zanyatye;

    bool operator==(const PlanVstavki &) const = default;
};

// Where each entry of `nabor` goes in the folder `kuda`, which holds the
// names `v_celi`. Names are compared in their lower-case form (the phone's
// shared storage ignores case); a taken one is skipped, or with `oba` goes
// under the first free form of `imya_s_nomerom` ("name (2).ext").
PlanVstavki sostavit_plan(const Nabor &nabor, const std::string &kuda, const std::vector<std::string> &v_celi,
                          Stolknovenie reshenie);

// The name of the set's folder that `kuda` is or lies in, by the paths as
// written, or nothing. (The commands check it again on the resolved paths.)
std::optional<std::string> v_samu_sebya(const Nabor &nabor, const std::string &kuda);

// The shell commands that carry out the plan into the folder `kuda`, each
// within DLINA_KOMANDY as far as one entry allows. Each first makes sure,
// on the resolved paths, that no folder goes into itself (printing
// ZNAK_V_SEBYA and the folder, and doing nothing, if one would); a move
// then prints ZNAK_OSTALSYA and each source that is still there. The
// shell's SIGHUP (adb's client gone) ends the running mv or cp too.
inline constexpr std::string_view ZNAK_V_SEBYA = "vorelan-v-sebya:";
inline constexpr std::string_view ZNAK_OSTALSYA = "vorelan-ostalsya:";
std::vector<std::string> komandy_vstavki(const PlanVstavki &plan, const std::string &kuda, bool peremestit);

// The marks in the commands' output.
struct OtvetVstavki {
    std::vector<std::string> v_sebya;
    std::vector<std::string> ostalis;

    bool operator==(const OtvetVstavki &) const = default;
};
OtvetVstavki razobrat_otvet(std::string_view vyvod);

// The sum of `du -sk` lines, in bytes; nothing when no line has a number.
std::optional<std::uint64_t> razobrat_du(std::string_view vyvod);

// The question put when names are taken: the folder and the names (the
// first few, then how many more).
std::string vopros_stolknoveniya(const std::string &kuda, const std::vector<std::string> &zanyatye);

// How often a copy's progress is read from the phone: each reading is a
// `du` of the copies made so far.
inline constexpr std::chrono::milliseconds SHAG_KOPII{1000};

// Moves or copies `nabor` into `kuda`, then lists `tekushchaya` (the
// folder shown). The target is read first: with `sprosit` and a taken
// name, nothing runs and the result carries the question. A copy reports
// its bytes, the size of the copies read on the phone against the size of
// the sources. A cancel ends the running command. Blocking.
ItogFaylov vstavit(const Nabor &nabor, const std::string &kuda, const std::string &tekushchaya,
                   Stolknovenie reshenie, Ostanovka &ostanovka, const Soobshchit &soobshchit);

} // namespace vorelan
