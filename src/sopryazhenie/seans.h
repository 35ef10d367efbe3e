#pragma once
// The pairing session: framing, identification checks, the confirmation
// code and the steps a session runs.

#include "kanal.h"
#include "lichnost.h"
#include "reestr.h"
#include "rezultat.h"

#include <QtGlobal>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorelan {

// Longest line accepted from a phone; a longer one ends the session, so a
// peer cannot make the desktop buffer without end.
inline constexpr size_t NAIBOLSHAYA_STROKA = 64 * 1024;

struct Opoznanie {
    std::string imya;
    std::string otpechatok;
    int64_t port = 0;
    std::string ustroystvo;
    int64_t versiya = 0;
    std::string vid;
};

Opoznanie svoyo_opoznanie(const LichnostKompyutera &l);
// Compact JSON, members in alphabetical order, no line end.
std::string tekst_opoznaniya(const Opoznanie &o);

struct Izveshchenie {
    enum class Vid { Sostoyanie, Vopros, Sopryazheno, Oshibka, Spisok };
    Vid vid;
    std::string tekst; // status, phone name or error text
    std::string kod;   // Vopros only
    std::vector<std::string> imena; // Spisok only
    std::vector<Sopryazhennyy> zapisi; // Spisok only: the rows behind the names
    bool operator==(const Izveshchenie &) const = default;
};

// The Spisok notice of a registry.
Izveshchenie spisok_reestra(const Reestr &r);

struct Shag {
    enum class Vid { Otpravit, Sprosit, Zapomnit, Zavershit };
    Vid vid;
    std::string tekst; // text to send, code, or error text
    Sopryazhennyy telefon; // Zapomnit only
};

struct Seans {
    Opoznanie svoyo_opoznanie;
    std::string otpechatok_telefona;
    std::optional<Opoznanie> opoznanie_telefona;
    Reestr reestr;
    bool da_kompyutera = false;
    bool da_telefona = false;
    bool okoncheno = false;
};

inline constexpr std::string_view RESHENIE_DA = R"({"reshenie":"da"})";
inline constexpr std::string_view RESHENIE_NET = R"({"reshenie":"net"})";

std::string kod_sverki(std::string_view otpechatok1, std::string_view otpechatok2);

std::vector<Shag> obrabotat_stroku(Seans &s, std::string_view stroka);
std::vector<Shag> soglasie_kompyutera(Seans &s);
std::vector<Shag> zapomnit_esli_oba(Seans &s);

// What the steps act on besides the session.
struct OkruzhenieSeansa {
    std::function<Gotovo(std::string_view stroka)> otpravit; // writes the line and LF
    std::function<void(Izveshchenie)> izvestit;
    Kanal<bool> &resheniya;
    std::chrono::steady_clock::duration ozhidanie_resheniya;
    // The desktop user answers one question at a time: false when another
    // session holds the question, and this one is then refused at once.
    // The question is the session's until it ends. Empty: always free.
    std::function<bool()> vzyat_vopros = {};
    // Called once the phone's identification has passed its checks, before
    // the steps that follow it (and any wait for the user's answer).
    std::function<void()> opoznanie_prinyato = {};
};

// Text of a refusal because another phone's code is being compared.
// A source text of the "sopryazhenie" context.
inline constexpr const char *ZANYAT_DRUGIM =
    QT_TRANSLATE_NOOP("sopryazhenie", "компьютер занят: сверяется код другого телефона");

enum class Dalshe { prodolzhit, stop };
Rezultat<Dalshe> vypolnit_shagi(const std::vector<Shag> &shagi, Seans &s, OkruzhenieSeansa &o);

// Reads up to n bytes; 0 is the end of the stream.
using Chtenie = std::function<Rezultat<size_t>(char *bufer, size_t n)>;

// One connection from the first line sent to the end; an error text, or
// nothing when the session ended quietly.
std::optional<std::string> provesti_seans(const Chtenie &chitat, OkruzhenieSeansa &o,
                                          const LichnostKompyutera &l,
                                          const std::string &otpechatok_telefona);

} // namespace vorelan
