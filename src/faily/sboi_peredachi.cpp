#include "sboi_peredachi.h"

#include "fayly.h"
#include "spisok.h"
#include "tekst.h"

namespace vorelan {

namespace {

bool soderzhit(std::string_view tekst, std::string_view chto) { return tekst.find(chto) != std::string_view::npos; }

// A progress line of adb: "[" spaces digits "%]" and the rest.
bool stroka_progressa(std::string_view s)
{
    s = s.substr(std::min(s.find_first_not_of(' '), s.size()));
    if (s.empty() || s.front() != '[')
        return false;
    std::size_t i = 1;
    while (i < s.size() && s[i] == ' ')
        ++i;
    const std::size_t cifry = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    return i > cifry && s.substr(i, 2) == "%]";
}

std::string zamenit_vse(std::string tekst, const std::string &chto, const std::string &na)
{
    if (chto.empty())
        return tekst;
    for (std::size_t i = tekst.find(chto); i != std::string::npos; i = tekst.find(chto, i + na.size()))
        tekst.replace(i, chto.size(), na);
    return tekst;
}

// The reason in adb's words, read for what a user can act on.
std::string prichina_iz_slov(const SboyPeredachi &s, const std::string &slova)
{
    const std::string papka = sokratit_put(s.mestnaya_papka);
    // adb's words about the phone's side carry "remote"; about this
    // computer's side they name a local path.
    const bool na_telefone = soderzhit(slova, "remote");
    if (soderzhit(slova, "No space left on device") || soderzhit(slova, "Disk quota exceeded")) {
        if (!s.skachivanie || na_telefone)
            return "на телефоне не хватает места";
        std::string t = "на диске не хватает места";
        if (s.nuzhno && s.svobodno)
            t += " (нужно " + razmer_tekstom(*s.nuzhno) + ", свободно " + razmer_tekstom(*s.svobodno) + ")";
        else if (s.svobodno)
            t += " (свободно " + razmer_tekstom(*s.svobodno) + ")";
        return t;
    }
    if (soderzhit(slova, "Read-only file system"))
        return s.skachivanie && !na_telefone ? "папка " + papka + " открыта только для чтения"
                                             : "папка на телефоне открыта только для чтения";
    if (soderzhit(slova, "Permission denied")) {
        if (s.skachivanie)
            return na_telefone ? "телефон не дал прочитать файл" : "нет права записи в папку " + papka;
        return na_telefone ? "телефон не дал записать в эту папку" : "нет права читать файл на компьютере";
    }
    if (soderzhit(slova, "No such file or directory")) {
        if (s.skachivanie)
            return na_telefone ? "файла больше нет на телефоне" : "папки " + papka + " больше нет";
        return na_telefone ? "папки больше нет на телефоне" : "файла больше нет на компьютере";
    }
    if (soderzhit(slova, "File name too long"))
        return s.skachivanie ? "имя слишком длинное для этого диска" : "имя слишком длинное для телефона";
    return {};
}

} // namespace

std::string bez_progressa(std::string_view slova)
{
    std::string vyhod;
    std::size_t nachalo = 0;
    while (nachalo < slova.size()) {
        // adb redraws its progress with "\r" as well as "\n".
        std::size_t konec = slova.find_first_of("\r\n", nachalo);
        if (konec == std::string_view::npos)
            konec = slova.size();
        const std::string_view stroka = slova.substr(nachalo, konec - nachalo);
        nachalo = konec + 1;
        if (stroka_progressa(stroka) || obrezat(stroka).empty())
            continue;
        if (!vyhod.empty())
            vyhod += '\n';
        vyhod += stroka;
    }
    return vyhod;
}

std::string tekst_sboya(const SboyPeredachi &s)
{
    std::string nachalo = s.papka ? "Папка «" + s.imya + "» не " + (s.skachivanie ? "скачана" : "отправлена")
                                  : "Файл «" + s.imya + "» не " + (s.skachivanie ? "скачан" : "отправлен");
    if (!s.fayl.empty())
        nachalo += " (файл «" + s.fayl + "»)";
    std::string prichina = s.prichina;
    if (prichina.empty()) {
        std::string slova = bez_progressa(ispravit_utf8(s.slova_adb));
        for (const auto &[chto, na] : s.zameny)
            slova = zamenit_vse(std::move(slova), chto, na);
        prichina = prichina_iz_slov(s, slova);
        if (prichina.empty()) {
            // Words this program does not know: adb's own, in Russian where
            // its phrases are known, without its "adb: error: ".
            prichina = obrezat(po_russki(slova));
            for (const std::string_view pristavka : {"adb: ", "error: "})
                if (nachinaetsya_s(prichina, pristavka))
                    prichina.erase(0, pristavka.size());
        }
    }
    if (prichina.empty())
        prichina = "adb завершился с ошибкой";
    return nachalo + ": " + prichina;
}

} // namespace vorelan
