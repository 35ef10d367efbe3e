#include "sboi_peredachi.h"

#include "fayly.h"
#include "perevod.h"
#include "spisok.h"
#include "tekst.h"

#include <QCoreApplication>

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

QString perevod(const char *tekst) { return QCoreApplication::translate("faily", tekst); }

// The reason in adb's words, read for what a user can act on.
std::string prichina_iz_slov(const SboyPeredachi &s, const std::string &slova)
{
    const std::string papka = sokratit_put(s.mestnaya_papka);
    // adb's words about the phone's side carry "remote"; about this
    // computer's side they name a local path.
    const bool na_telefone = soderzhit(slova, "remote");
    if (soderzhit(slova, "No space left on device") || soderzhit(slova, "Disk quota exceeded")) {
        if (!s.skachivanie || na_telefone)
            return zapolnit(perevod(QT_TRANSLATE_NOOP("faily", "на телефоне не хватает места")));
        if (s.nuzhno && s.svobodno)
            return zapolnit(perevod(QT_TRANSLATE_NOOP("faily", "на диске не хватает места (нужно %1, свободно %2)")),
                            razmer_tekstom(*s.nuzhno), razmer_tekstom(*s.svobodno));
        if (s.svobodno)
            return zapolnit(perevod(QT_TRANSLATE_NOOP("faily", "на диске не хватает места (свободно %1)")),
                            razmer_tekstom(*s.svobodno));
        return zapolnit(perevod(QT_TRANSLATE_NOOP("faily", "на диске не хватает места")));
    }
    if (soderzhit(slova, "Read-only file system")) {
        if (s.skachivanie && !na_telefone)
            return zapolnit(perevod(QT_TRANSLATE_NOOP("faily", "папка %1 открыта только для чтения")), papka);
        return zapolnit(perevod(QT_TRANSLATE_NOOP("faily", "папка на телефоне открыта только для чтения")));
    }
    if (soderzhit(slova, "Permission denied")) {
        if (s.skachivanie && !na_telefone)
            return zapolnit(perevod(QT_TRANSLATE_NOOP("faily", "нет права записи в папку %1")), papka);
        return zapolnit(perevod(s.skachivanie ? QT_TRANSLATE_NOOP("faily", "телефон не дал прочитать файл")
                                : na_telefone ? QT_TRANSLATE_NOOP("faily", "телефон не дал записать в эту папку")
                                              : QT_TRANSLATE_NOOP("faily", "нет права читать файл на компьютере")));
    }
    if (soderzhit(slova, "No such file or directory")) {
        if (s.skachivanie && !na_telefone)
            return zapolnit(perevod(QT_TRANSLATE_NOOP("faily", "папки %1 больше нет")), papka);
        return zapolnit(perevod(s.skachivanie ? QT_TRANSLATE_NOOP("faily", "файла больше нет на телефоне")
                                : na_telefone ? QT_TRANSLATE_NOOP("faily", "папки больше нет на телефоне")
                                              : QT_TRANSLATE_NOOP("faily", "файла больше нет на компьютере")));
    }
    if (soderzhit(slova, "File name too long"))
        return zapolnit(perevod(s.skachivanie ? QT_TRANSLATE_NOOP("faily", "имя слишком длинное для этого диска")
                                              : QT_TRANSLATE_NOOP("faily", "имя слишком длинное для телефона")));
    return {};
}

// The failure's sentence: what was not moved (%1; in a folder, the file it
// was on, %2) and why (the last part).
const char *shablon_sboya(const SboyPeredachi &s)
{
    if (s.fayl.empty()) {
        if (s.papka)
            return s.skachivanie ? QT_TRANSLATE_NOOP("faily", "Папка «%1» не скачана: %2")
                                 : QT_TRANSLATE_NOOP("faily", "Папка «%1» не отправлена: %2");
        return s.skachivanie ? QT_TRANSLATE_NOOP("faily", "Файл «%1» не скачан: %2")
                             : QT_TRANSLATE_NOOP("faily", "Файл «%1» не отправлен: %2");
    }
    if (s.papka)
        return s.skachivanie ? QT_TRANSLATE_NOOP("faily", "Папка «%1» не скачана (файл «%2»): %3")
                             : QT_TRANSLATE_NOOP("faily", "Папка «%1» не отправлена (файл «%2»): %3");
    return s.skachivanie ? QT_TRANSLATE_NOOP("faily", "Файл «%1» не скачан (файл «%2»): %3")
                         : QT_TRANSLATE_NOOP("faily", "Файл «%1» не отправлен (файл «%2»): %3");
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
    std::string prichina = s.prichina;
    if (prichina.empty()) {
        std::string slova = bez_progressa(ispravit_utf8(s.slova_adb));
        for (const auto &[chto, na] : s.zameny)
            slova = zamenit_vse(std::move(slova), chto, na);
        prichina = prichina_iz_slov(s, slova);
        if (prichina.empty()) {
            // Words this program does not know: adb's own, translated where
            // its phrases are known, without its "adb: error: ".
            prichina = obrezat(po_russki(slova));
            for (const std::string_view pristavka : {"adb: ", "error: "})
                if (nachinaetsya_s(prichina, pristavka))
                    prichina.erase(0, pristavka.size());
        }
    }
    if (prichina.empty())
        prichina = zapolnit(perevod(QT_TRANSLATE_NOOP("faily", "adb завершился с ошибкой")));
    if (s.fayl.empty())
        return zapolnit(perevod(shablon_sboya(s)), s.imya, prichina);
    return zapolnit(perevod(shablon_sboya(s)), s.imya, s.fayl, prichina);
}

} // namespace vorelan
