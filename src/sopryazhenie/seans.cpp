/*
 * Drives one pairing conversation as a state machine kept apart from the network. provesti_seans
 * sends the desktop's identification, cuts the incoming bytes into lines and passes each to
 * obrabotat_stroku, which updates the shared Seans and returns steps for vypolnit_shagi to carry
 * out through the callbacks of OkruzhenieSeansa. The phone's first line must identify it, and
 * later ones count as its decision. A phone is stored only after both sides have said yes. Once
 * okoncheno is set, further lines produce no steps.
 */
#include "seans.h"

#include "perevod.h"
#include "tekst.h"

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <limits>

namespace vorelan {

Opoznanie svoyo_opoznanie(const LichnostKompyutera &l)
{
    // Positional initialisation: the values must follow the member order of Opoznanie, since two
    // swapped strings would still compile.
    return Opoznanie{l.imya, l.otpechatok, PORT_SOPRYAZHENIYA, l.ustroystvo, VERSIYA_PROTOKOLA,
                     std::string(VID_KOMPYUTERA)};
}

std::string tekst_opoznaniya(const Opoznanie &o)
{
    return "{\"imya\":" + v_json_stroku(o.imya) + ",\"otpechatok\":" + v_json_stroku(o.otpechatok) +
           ",\"port\":" + std::to_string(o.port) + ",\"ustroystvo\":" + v_json_stroku(o.ustroystvo) +
           ",\"versiya\":" + std::to_string(o.versiya) + ",\"vid\":" + v_json_stroku(o.vid) + "}";
}

Izveshchenie spisok_reestra(const Reestr &r)
{
    return Izveshchenie{Izveshchenie::Vid::Spisok, {}, {}, imena_reestra(r), zapisi_reestra(r)};
}

std::string kod_sverki(std::string_view otpechatok1, std::string_view otpechatok2)
{
    // Sorting first gives both devices the same code whichever fingerprint each passes first:
    // "bb","aa" and "aa","bb" both hash "aa:bb".
    const auto [x, y] = std::minmax(otpechatok1, otpechatok2);
    std::string tekst(x);
    tekst += ':';
    tekst += y;
    std::string kod = v_hex(sha256(tekst)).substr(0, 8);
    // The cast matters because toupper is undefined for negative char values.
    for (auto &c : kod)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return kod;
}

namespace {

// Marks the session ended when the step is built, not when it runs, so callers must return the
// step for the reason to be reported.
Shag zavershit(Seans &s, std::string tekst)
{
    s.okoncheno = true;
    return Shag{Shag::Vid::Zavershit, std::move(tekst), {}};
}

// The pointer refers into the JSON object and is valid only while that object lives. Missing,
// non-string and empty members all give null.
const std::string *nepustaya_stroka(const nlohmann::json &o, const char *imya)
{
    const auto i = o.find(imya);
    if (i == o.end() || !i->is_string() || i->get_ref<const std::string &>().empty())
        return nullptr;
    return &i->get_ref<const std::string &>();
}

// Plain integers only: "1.0", "1e0" and anything above 2^63-1 are not.
int64_t celoe_ili_nol(const nlohmann::json &o, const char *imya)
{
    const auto i = o.find(imya);
    if (i == o.end())
        return 0;
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // too, so this range check has to come first. Only negative numbers, such as -3, reach the
    // signed branch.
    if (i->is_number_unsigned()) {
        const auto v = i->get<uint64_t>();
        return v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? 0
                                                                               : static_cast<int64_t>(v);
    }
    if (i->is_number_integer())
        return i->get<int64_t>();
    return 0;
}

std::vector<Shag> opoznat(Seans &s, std::string_view stroka)
{
    // With exceptions turned off, malformed text gives a discarded value, which ends in the same
    // refusal as a missing member.
    const auto dok = nlohmann::json::parse(stroka, nullptr, false);
    const std::string *ustroystvo = nullptr, *otpechatok = nullptr;
    bool port_veren = false;
    if (!dok.is_discarded() && dok.is_object()) {
        ustroystvo = nepustaya_stroka(dok, "ustroystvo");
        otpechatok = nepustaya_stroka(dok, "otpechatok");
        const auto p = dok.find("port");
        // 27185 passes; 0, -1, 70000, 1.0 and the string "27185" do not. The type test must
        // precede get.
        port_veren = p != dok.end() && p->is_number_unsigned() && p->get<uint64_t>() >= 1 &&
                     p->get<uint64_t>() <= 65535;
    }
    if (!ustroystvo || !otpechatok || !port_veren)
        return {zavershit(s, zapolnit(QCoreApplication::translate("sopryazhenie", "опознание не разобрано")))};

    Opoznanie o;
    o.ustroystvo = *ustroystvo;
    o.otpechatok = *otpechatok;
    o.port = dok["port"].get<int64_t>();
    const auto imya = dok.find("imya");
    // A missing or non-string name falls back to the device id, while an empty string is kept as
    // the name.
    o.imya = (imya != dok.end() && imya->is_string()) ? imya->get<std::string>() : o.ustroystvo;
    const auto vid = dok.find("vid");
    o.vid = (vid != dok.end() && vid->is_string()) ? vid->get<std::string>() : "neizvestno";
    o.versiya = celoe_ili_nol(dok, "versiya");

    if (o.vid != "telefon")
        return {zavershit(s, zapolnit(QCoreApplication::translate("sopryazhenie", "это не телефон")))};
    // Set before the version and fingerprint checks, so a filled opoznanie_telefona alone does not
    // mean the phone was accepted; okoncheno must be false as well.
    s.opoznanie_telefona = o;
    if (o.versiya != VERSIYA_PROTOKOLA)
        return {zavershit(s, zapolnit(QCoreApplication::translate("sopryazhenie", "разные версии протокола")))};
    if (o.otpechatok != s.otpechatok_telefona)
        return {zavershit(s, zapolnit(QCoreApplication::translate("sopryazhenie",
                                                                  "отпечаток в опознании не совпал с сертификатом")))};
    // A known id with the same fingerprint gets the desktop's yes without asking the user, though
    // the phone must still send its own. A known id with another fingerprint is refused, and its
    // record stays as it was.
    if (const auto z = s.reestr.find(o.ustroystvo); z != s.reestr.end()) {
        if (z->second.otpechatok == s.otpechatok_telefona)
            return soglasie_kompyutera(s);
        return {zavershit(
            s, zapolnit(QCoreApplication::translate("sopryazhenie", "устройство знакомо, но сертификат другой")))};
    }
    return {Shag{Shag::Vid::Sprosit, kod_sverki(s.svoyo_opoznanie.otpechatok, s.otpechatok_telefona), {}}};
}

bool eto_da(std::string_view stroka)
{
    const auto dok = nlohmann::json::parse(stroka, nullptr, false);
    if (dok.is_discarded() || !dok.is_object())
        return false;
    const auto r = dok.find("reshenie");
    return r != dok.end() && r->is_string() && r->get_ref<const std::string &>() == "da";
}

} // namespace

std::vector<Shag> obrabotat_stroku(Seans &s, std::string_view stroka)
{
    if (s.okoncheno)
        return {};
    if (!s.opoznanie_telefona)
        return opoznat(s, stroka);
    // Anything but a clear "da" is a refusal, including malformed JSON or a second identification.
    if (eto_da(stroka)) {
        s.da_telefona = true;
        return zapomnit_esli_oba(s);
    }
    return {zavershit(s, zapolnit(QCoreApplication::translate("sopryazhenie", "собеседник отказал")))};
}

std::vector<Shag> soglasie_kompyutera(Seans &s)
{
    s.da_kompyutera = true;
    std::vector<Shag> shagi{Shag{Shag::Vid::Otpravit, std::string(RESHENIE_DA), {}}};
    for (auto &sh : zapomnit_esli_oba(s))
        shagi.push_back(std::move(sh));
    return shagi;
}

// Called after either side agrees, so the order of the two answers does not matter. Setting
// okoncheno keeps a repeated "da" from storing the phone twice.
std::vector<Shag> zapomnit_esli_oba(Seans &s)
{
    if (!s.opoznanie_telefona || !s.da_kompyutera || !s.da_telefona)
        return {};
    s.okoncheno = true;
    const auto &o = *s.opoznanie_telefona;
    return {Shag{Shag::Vid::Zapomnit, {}, Sopryazhennyy{o.ustroystvo, o.imya, s.otpechatok_telefona}}};
}

// Runs the steps in order and calls itself for those that follow from the user's answer. A failed
// send or registry write returns at once, leaving the remaining steps undone.
Rezultat<Dalshe> vypolnit_shagi(const std::vector<Shag> &shagi, Seans &s, OkruzhenieSeansa &o)
{
    for (const auto &sh : shagi) {
        switch (sh.vid) {
        case Shag::Vid::Otpravit:
            if (auto g = o.otpravit(sh.tekst); !g)
                return oshibka(g.oshibka());
            break;
        case Shag::Vid::Sprosit: {
            if (o.vzyat_vopros && !o.vzyat_vopros()) {
                // These refusal steps are built without zavershit, so the flag has to be set here.
                s.okoncheno = true;
                auto r = vypolnit_shagi({Shag{Shag::Vid::Otpravit, std::string(RESHENIE_NET), {}},
                                         Shag{Shag::Vid::Zavershit,
                                              zapolnit(QCoreApplication::translate("sopryazhenie", ZANYAT_DRUGIM)),
                                              {}}},
                                        s, o);
                if (!r || *r == Dalshe::stop)
                    return r;
                break;
            }
            // A decision left from an earlier question (a click racing the
            // time-out) must not answer this one.
            o.resheniya.ochistit();
            const std::string imya = s.opoznanie_telefona ? s.opoznanie_telefona->imya : std::string();
            o.izvestit(Izveshchenie{Izveshchenie::Vid::Vopros, imya, sh.tekst, {}, {}});
            const auto reshenie = o.resheniya.poluchit_do(o.ozhidanie_resheniya);
            std::vector<Shag> dalee;
            // No answer within the waiting time counts as a refusal, just like an explicit no.
            if (reshenie && *reshenie) {
                dalee = soglasie_kompyutera(s);
            } else {
                s.okoncheno = true;
                dalee = {Shag{Shag::Vid::Otpravit, std::string(RESHENIE_NET), {}},
                         Shag{Shag::Vid::Zavershit,
                              zapolnit(QCoreApplication::translate("sopryazhenie", "отказано на компьютере")),
                              {}}};
            }
            auto r = vypolnit_shagi(dalee, s, o);
            if (!r || *r == Dalshe::stop)
                return r;
            break;
        }
        case Shag::Vid::Zapomnit: {
            // Works on the registry as read under the lock, not on s.reestr, which dates from the
            // start of the session. An existing record with this id is replaced.
            auto r = izmenit_reestr([&](Reestr &r) {
                r[sh.telefon.ustroystvo] = sh.telefon;
                return true;
            });
            if (!r)
                return oshibka(r.oshibka());
            // Success is announced only after the write has succeeded, followed by the list as it
            // now stands.
            o.izvestit(Izveshchenie{Izveshchenie::Vid::Sopryazheno, sh.telefon.imya, {}, {}, {}});
            o.izvestit(spisok_reestra(*r));
            break;
        }
        case Shag::Vid::Zavershit:
            o.izvestit(Izveshchenie{Izveshchenie::Vid::Oshibka, sh.tekst, {}, {}, {}});
            return Dalshe::stop;
        }
    }
    return Dalshe::prodolzhit;
}

std::optional<std::string> provesti_seans(const Chtenie &chitat, OkruzhenieSeansa &o,
                                          const LichnostKompyutera &l,
                                          const std::string &otpechatok_telefona)
{
    Seans s;
    s.svoyo_opoznanie = svoyo_opoznanie(l);
    s.otpechatok_telefona = otpechatok_telefona;
    s.reestr = prochitat_reestr();

    {
        auto r = vypolnit_shagi({Shag{Shag::Vid::Otpravit, tekst_opoznaniya(s.svoyo_opoznanie), {}}}, s, o);
        if (!r)
            return r.oshibka();
        if (*r == Dalshe::stop)
            return std::nullopt;
    }

    PriemStrok priem;
    bool konec = false;
    char kusok[8192];
    for (;;) {
        std::string stroka;
        if (auto s_lf = priem.vzyat()) {
            stroka = std::move(*s_lf);
        } else if (konec) {
            // A last line without LF is still handled; with nothing left over, the end of the
            // stream is a quiet end.
            if (priem.ne_vzyato() == 0)
                return std::nullopt;
            stroka = priem.ostatok();
        } else if (priem.ne_vzyato() > NAIBOLSHAYA_STROKA) {
            // Checked before each read, so an unfinished line can reach at most 65536 + 8192 =
            // 73728 bytes in memory.
            return zapolnit(QCoreApplication::translate("sopryazhenie", "строка от телефона длиннее %1 байт"),
                            NAIBOLSHAYA_STROKA);
        } else {
            auto n = chitat(kusok, sizeof kusok);
            if (!n)
                return n.oshibka();
            if (*n == 0)
                konec = true;
            else
                priem.dobavit(std::string_view(kusok, *n));
            continue;
        }
        // A line can cross the limit and finish within one read: 65000 bytes held plus 1000 more
        // before the LF make 66000, which the check above never sees.
        if (stroka.size() > NAIBOLSHAYA_STROKA)
            return zapolnit(QCoreApplication::translate("sopryazhenie", "строка от телефона длиннее %1 байт"),
                            NAIBOLSHAYA_STROKA);
        if (ispravit_utf8(stroka) != stroka)
            return zapolnit(QCoreApplication::translate("sopryazhenie", "телефон прислал строку не в UTF-8"));
        // Must be taken before obrabotat_stroku, which fills opoznanie_telefona.
        const bool pervaya = !s.opoznanie_telefona && !s.okoncheno;
        const auto shagi = obrabotat_stroku(s, obrezat(stroka));
        // Accepted, the phone counts as identified before its steps run:
        // they may wait minutes for the user's answer.
        if (pervaya && s.opoznanie_telefona && !s.okoncheno && o.opoznanie_prinyato)
            o.opoznanie_prinyato();
        auto r = vypolnit_shagi(shagi, s, o);
        if (!r)
            return r.oshibka();
        // The reason has already gone out through izvestit, so returning it as well would report
        // it twice. After storing a phone the loop instead keeps reading until the stream ends.
        if (*r == Dalshe::stop)
            return std::nullopt;
    }
}

} // namespace vorelan
