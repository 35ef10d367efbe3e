/*
 * Installs Android apps through adb and turns what the installer printed into a result the user
 * can read. The install functions run their work through vypolnit_ochered, even for a single app,
 * and pass each command's outcome to itog_ustanovki, which parses the text and decides between
 * done, cancelled and failed. The queue's totals then become one closing message in itog_ocheredi.
 * No state is kept between calls; the only shared data is the constant table of failure codes.
 */
#include "ustanovka.h"

#include "fayly.h"
#include "operacii.h"
#include "perevod.h"
#include "tekst.h"
#include "vypolnit_adb.h"

#include <QCoreApplication>

namespace vorelan {

namespace {

// The installer's codes a user meets, with what they mean for the user.
struct Prichina {
    // Compared whole with the parsed code, so it must be spelled exactly as the installer prints
    // it, without the colon or details.
    std::string_view kod;
    // The untranslated source text. The macro only marks it for extraction; translation happens in
    // prichina_otkaza at the time of the call, so the sentence follows the language then in use.
    // The context "faily" must be the same in both places or the lookup finds nothing.
    const char *tekst;
};
// Searched from the top with the first match winning, so the order is free while codes stay
// unique. Different codes may share a sentence, as the two about the processor type do. A code
// missing here is still reported, but raw.
constexpr Prichina PRICHINY[] = {
    {"INSTALL_FAILED_ALREADY_EXISTS", QT_TRANSLATE_NOOP("faily", "это приложение уже установлено")},
    {"INSTALL_FAILED_INVALID_APK", QT_TRANSLATE_NOOP("faily", "файл повреждён или это не приложение Android")},
    {"INSTALL_FAILED_INVALID_URI", QT_TRANSLATE_NOOP("faily", "телефон не смог открыть файл приложения")},
    {"INSTALL_FAILED_INSUFFICIENT_STORAGE", QT_TRANSLATE_NOOP("faily", "на телефоне не хватает места")},
    {"INSTALL_FAILED_DUPLICATE_PACKAGE", QT_TRANSLATE_NOOP("faily", "приложение с таким именем пакета уже есть")},
    {"INSTALL_FAILED_NO_SHARED_USER",
     QT_TRANSLATE_NOOP("faily", "приложению нужен общий пользователь, которого на телефоне нет")},
    {"INSTALL_FAILED_UPDATE_INCOMPATIBLE",
     QT_TRANSLATE_NOOP("faily", "на телефоне стоит это же приложение с другой подписью: удалите его и установите снова")},
    {"INSTALL_FAILED_SHARED_USER_INCOMPATIBLE",
     QT_TRANSLATE_NOOP("faily", "подпись не сходится с подписью приложений того же общего пользователя")},
    {"INSTALL_FAILED_MISSING_SHARED_LIBRARY",
     QT_TRANSLATE_NOOP("faily", "приложению нужна библиотека, которой на телефоне нет")},
    {"INSTALL_FAILED_REPLACE_COULDNT_DELETE", QT_TRANSLATE_NOOP("faily", "телефон не смог убрать прежнюю версию")},
    {"INSTALL_FAILED_DEXOPT", QT_TRANSLATE_NOOP("faily", "телефон не смог подготовить код приложения")},
    {"INSTALL_FAILED_OLDER_SDK", QT_TRANSLATE_NOOP("faily", "приложению нужна более новая версия Android")},
    {"INSTALL_FAILED_CONFLICTING_PROVIDER",
     QT_TRANSLATE_NOOP("faily", "приложение спорит с уже установленным за одно и то же хранилище данных")},
    {"INSTALL_FAILED_NEWER_SDK", QT_TRANSLATE_NOOP("faily", "приложение рассчитано на более старую версию Android")},
    {"INSTALL_FAILED_TEST_ONLY",
     QT_TRANSLATE_NOOP("faily", "это тестовая сборка, а обычная установка таких не ставит")},
    {"INSTALL_FAILED_CPU_ABI_INCOMPATIBLE",
     QT_TRANSLATE_NOOP("faily", "приложение собрано для процессора другого типа")},
    {"INSTALL_FAILED_NO_MATCHING_ABIS", QT_TRANSLATE_NOOP("faily", "приложение собрано для процессора другого типа")},
    {"INSTALL_FAILED_MISSING_FEATURE",
     QT_TRANSLATE_NOOP("faily", "у телефона нет возможности, без которой приложение не работает")},
    {"INSTALL_FAILED_CONTAINER_ERROR",
     QT_TRANSLATE_NOOP("faily", "телефон не смог записать приложение в его место хранения")},
    {"INSTALL_FAILED_INVALID_INSTALL_LOCATION",
     QT_TRANSLATE_NOOP("faily", "приложение нельзя поставить в выбранное место хранения")},
    {"INSTALL_FAILED_MEDIA_UNAVAILABLE",
     QT_TRANSLATE_NOOP("faily", "место хранения, куда ставится приложение, недоступно")},
    {"INSTALL_FAILED_VERIFICATION_TIMEOUT",
     QT_TRANSLATE_NOOP("faily", "телефон не успел проверить приложение")},
    {"INSTALL_FAILED_VERIFICATION_FAILURE",
     QT_TRANSLATE_NOOP("faily", "телефон не пропустил приложение при проверке")},
    {"INSTALL_FAILED_PACKAGE_CHANGED",
     QT_TRANSLATE_NOOP("faily", "файл приложения изменился во время установки")},
    {"INSTALL_FAILED_UID_CHANGED",
     QT_TRANSLATE_NOOP("faily", "данные прежней версии не подходят к новой: удалите её и установите снова")},
    {"INSTALL_FAILED_VERSION_DOWNGRADE",
     QT_TRANSLATE_NOOP("faily", "на телефоне уже стоит более новая версия этого приложения")},
    {"INSTALL_FAILED_PERMISSION_MODEL_DOWNGRADE",
     QT_TRANSLATE_NOOP("faily", "эта версия устроена по-старому, а установленная — по-новому: сначала удалите её")},
    {"INSTALL_FAILED_USER_RESTRICTED",
     QT_TRANSLATE_NOOP("faily", "телефон запрещает ставить приложения через отладку: разрешите это в настройках для "
                                "разработчиков")},
    {"INSTALL_FAILED_ABORTED", QT_TRANSLATE_NOOP("faily", "установку отменили на телефоне")},
    {"INSTALL_FAILED_INTERNAL_ERROR", QT_TRANSLATE_NOOP("faily", "в установщике телефона случилась ошибка")},
    {"INSTALL_FAILED_DEPRECATED_SDK_VERSION",
     QT_TRANSLATE_NOOP("faily", "приложение написано для слишком старой версии Android, и телефон его не ставит")},
    {"INSTALL_FAILED_SESSION_INVALID", QT_TRANSLATE_NOOP("faily", "установка прервалась на телефоне")},
    {"INSTALL_PARSE_FAILED_NOT_APK", QT_TRANSLATE_NOOP("faily", "это не файл приложения Android")},
    {"INSTALL_PARSE_FAILED_BAD_MANIFEST", QT_TRANSLATE_NOOP("faily", "описание приложения в файле повреждено")},
    {"INSTALL_PARSE_FAILED_MANIFEST_MALFORMED", QT_TRANSLATE_NOOP("faily", "описание приложения в файле повреждено")},
    {"INSTALL_PARSE_FAILED_MANIFEST_EMPTY", QT_TRANSLATE_NOOP("faily", "описание приложения в файле повреждено")},
    {"INSTALL_PARSE_FAILED_BAD_PACKAGE_NAME", QT_TRANSLATE_NOOP("faily", "у приложения неверное имя пакета")},
    {"INSTALL_PARSE_FAILED_NO_CERTIFICATES", QT_TRANSLATE_NOOP("faily", "приложение не подписано")},
    {"INSTALL_PARSE_FAILED_INCONSISTENT_CERTIFICATES",
     QT_TRANSLATE_NOOP("faily", "части приложения подписаны по-разному")},
    {"INSTALL_PARSE_FAILED_CERTIFICATE_ENCODING", QT_TRANSLATE_NOOP("faily", "подпись приложения повреждена")},
    {"INSTALL_PARSE_FAILED_UNEXPECTED_EXCEPTION",
     QT_TRANSLATE_NOOP("faily", "телефон не смог прочитать файл приложения")},
};

// Decides where a code ends: in "INSTALL_FAILED_OLDER_SDK: ..." the colon is the first character
// refused. Lower-case letters are refused too, so ordinary words are not swallowed into the code.
bool bukva_koda(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

std::string ne_ustanovleno(const std::string &imya, const std::string &prichina)
{
    return zapolnit(QCoreApplication::translate("faily", "Приложение «%1» не установлено: %2"), imya, prichina);
}

// The outcome of one install from what the command printed and how it ended.
ItogPeredachi itog_ustanovki(const std::string &imya, const IshodPeredachi &ishod)
{
    // Checked before the text is looked at: a stopped command may leave half an answer, which
    // would otherwise be shown as a failure.
    if (ishod.otmeneno)
        return {ItogPeredachi::otmeneno, {}, {}};
    // The text to parse depends on how the command ended: bayty after a good end, slova after a
    // bad one.
    const std::string tekst = ishod.itog ? ishod.bayty : ishod.slova;
    // Success needs both signs, a "Success" line and a command that ended well. A parsed failure
    // needs only the text, because the exit status alone cannot be relied on.
    const auto otvet = razobrat_otvet_ustanovshchika(tekst);
    // The package manager of older phones ends well after a failure too.
    if (otvet && otvet->uspekh && ishod.itog)
        return {ItogPeredachi::gotovo, {}, imya};
    if (otvet && !otvet->uspekh)
        return {ItogPeredachi::oshibka, ne_ustanovleno(imya, prichina_otkaza(*otvet)), {}};
    // No usable answer was recognised, so the command's own words become the reason. Trimming
    // first makes a text of blanks count as empty and fall to the last case.
    const std::string slova = obrezat(tekst);
    if (!slova.empty())
        return {ItogPeredachi::oshibka, ne_ustanovleno(imya, po_russki(slova)), {}};
    // With no text at all, a command that ended well gets a fixed sentence, and one that failed
    // gives its own error. The error is read only on the failed side, where there is one.
    return {ItogPeredachi::oshibka,
            ne_ustanovleno(imya, ishod.itog ? QCoreApplication::translate("faily", "установщик ничего не ответил").toStdString()
                                            : ishod.itog.oshibka()),
            {}};
}

// Both wordings are prepared here, one naming the app and one counting, for example 2 of 3;
// bez_perechteniya receives them together with the counts.
ItogFaylov itog_ocheredi(const ItogOcheredi &ochered, size_t vsego, const std::string &tekushchaya)
{
    return bez_perechteniya(
        ochered, vsego, tekushchaya,
        zapolnit(QCoreApplication::translate("faily", "Приложение установлено: %1"), ochered.imya),
        zapolnit(QCoreApplication::translate("faily", "Установлено приложений: %1 из %2"), ochered.sdelano, vsego));
}

} // namespace

bool apk_po_imeni(std::string_view imya)
{
    // The size test comes first so that the subtraction cannot wrap round for short names. It is
    // strict, so a bare ".apk" is refused while "a.apk", five characters, passes.
    return imya.size() > 4 && v_nizhniy_registr(imya.substr(imya.size() - 4)) == ".apk";
}

// Walks the output line by line and stops at the first line that holds an answer; lines before it
// are skipped and those after it are not read.
std::optional<OtvetUstanovshchika> razobrat_otvet_ustanovshchika(std::string_view vyvod)
{
    // The bracket is part of the pattern: a line that merely says "Failure" carries no code and is
    // passed over.
    constexpr std::string_view OTKAZ = "Failure [";
    for (const std::string_view stroka : stroki(vyvod)) {
        const std::string s = obrezat(stroka);
        // Success must be the whole trimmed line, while the failure mark may stand anywhere in its
        // line, since adb can put its own words before it.
        if (s == "Success")
            return OtvetUstanovshchika{true, {}, {}};
        const size_t gde = s.find(OTKAZ);
        if (gde == std::string::npos)
            continue;
        // A view into s, which lives only for this pass of the loop; the code and details are
        // copied into strings before returning.
        std::string_view ostatok = std::string_view(s).substr(gde + OTKAZ.size());
        // The last bracket is taken, so details may contain brackets themselves: "CODE: a[0] bad]"
        // gives "CODE: a[0] bad". When the closing bracket is absent, the rest of the line is
        // used.
        const size_t konec = ostatok.rfind(']');
        if (konec != std::string_view::npos)
            ostatok = ostatok.substr(0, konec);
        // Counts the leading code characters. "INSTALL_FAILED_OLDER_SDK: Requires 30" gives 24,
        // leaving ": Requires 30", from which the colon and blank are then removed. Text starting
        // with a lower-case letter gives 0, so the code is empty and everything becomes details.
        size_t dlina = 0;
        while (dlina < ostatok.size() && bukva_koda(ostatok[dlina]))
            ++dlina;
        OtvetUstanovshchika otvet{false, std::string(ostatok.substr(0, dlina)), {}};
        std::string_view podrobnosti = ostatok.substr(dlina);
        if (!podrobnosti.empty() && podrobnosti.front() == ':')
            podrobnosti.remove_prefix(1);
        otvet.podrobnosti = obrezat(podrobnosti);
        return otvet;
    }
    return std::nullopt;
}

std::string prichina_otkaza(const OtvetUstanovshchika &otvet)
{
    for (const Prichina &p : PRICHINY)
        if (p.kod == otvet.kod)
            return QCoreApplication::translate("faily", p.tekst).toStdString();
    // An unlisted code is shown as it is; when no code could be cut out, the details stand in for
    // it.
    const std::string kod = otvet.kod.empty() ? otvet.podrobnosti : otvet.kod;
    return zapolnit(QCoreApplication::translate("faily", "установщик телефона ответил %1"), kod);
}

ItogFaylov ustanovit_s_kompyutera(const std::vector<std::string> &puti, const std::string &tekushchaya,
                                  Ostanovka &ostanovka, const Soobshchit &soobshchit)
{
    const ItogOcheredi ochered = vypolnit_ochered(puti.size(), ostanovka, [&](std::size_t i) {
        const std::string &put = puti[i];
        // The last two values are the file's place in the queue, counted from one, and the queue's
        // length: index 1 of three paths gives 2 and 3.
        Hod hod{imya_fayla(put), 0, razmer_fayla(put), 0, int(i) + 1, int(puti.size())};
        // Once sent, the file is checked and installed on the phone, the
        // bar full until the answer.
        return itog_ustanovki(imya_fayla(put), peredat_chitaya({"install", "-r", put}, put, hod, ostanovka, soobshchit));
    });
    return itog_ocheredi(ochered, puti.size(), tekushchaya);
}

ItogFaylov ustanovit_s_telefona(const std::string &polnyy_put, const std::string &tekushchaya, Ostanovka &ostanovka)
{
    const ItogOcheredi ochered = vypolnit_ochered(1, ostanovka, [&](std::size_t) {
        // adb shell hands its text to the phone's shell, so the path is quoted to stay one word
        // even with blanks in it. The local install passes its path as a separate argument and
        // needs no quoting. The empty callback leaves the process id unused.
        const auto ishod = vypolnit_peredachu({"shell", "pm install -r " + v_kavychkah(polnyy_put)}, ostanovka,
                                              SHAG_HODA, [](pid_t) {});
        return itog_ustanovki(imya_fayla(polnyy_put), ishod);
    });
    return itog_ocheredi(ochered, 1, tekushchaya);
}

} // namespace vorelan
