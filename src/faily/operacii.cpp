#include "operacii.h"

#include "tekst.h"
#include "vypolnit_adb.h"

#include <filesystem>
#include <system_error>

namespace vorelan {

namespace {

ItogFaylov vypolnit_i_perechitat(const std::vector<std::string> &argumenty, const std::string &tekushchaya,
                                 const std::string &soobshchenie, Srok srok = SROK_KOMANDY)
{
    auto itog = vypolnit_adb(argumenty, srok);
    if (!itog)
        return oshibka(itog.oshibka());
    return prochitat_papku(tekushchaya, soobshchenie);
}

} // namespace

std::string imya_fayla(const std::string &put)
{
    const size_t gde = put.rfind('/');
    return gde == std::string::npos ? put : put.substr(gde + 1);
}

ItogFaylov sozdat_papku(const std::string &polnyy_put, const std::string &tekushchaya)
{
    return vypolnit_i_perechitat({"shell", "mkdir -p " + v_kavychkah(polnyy_put)}, tekushchaya, {});
}

ItogFaylov udalit(const std::string &polnyy_put, const std::string &tekushchaya, const std::string &imya,
                  bool papka)
{
    const std::string komanda = std::string(papka ? "rm -rf" : "rm -f") + " " + v_kavychkah(polnyy_put);
    return vypolnit_i_perechitat({"shell", komanda}, tekushchaya, "Удалено: " + imya);
}

ItogFaylov skachat(const std::string &polnyy_put, const std::string &kuda, const std::string &tekushchaya,
                   const std::string &imya)
{
    // adb pull to a path that does not exist writes the file under that
    // path's own name: the first download would become a file called
    // "Downloads", and the next would overwrite it.
    std::error_code kod;
    std::filesystem::create_directories(kuda, kod);
    if (!kod && !std::filesystem::is_directory(kuda, kod) && !kod)
        kod = std::make_error_code(std::errc::not_a_directory);
    if (kod)
        return oshibka("не удалось создать папку " + kuda + ": " + sistemnaya_oshibka(kod.value()));
    // A big file takes as long as it takes.
    return vypolnit_i_perechitat({"pull", polnyy_put, kuda}, tekushchaya, "Скачано в " + kuda + ": " + imya,
                                 BEZ_SROKA);
}

ItogFaylov otpravit(const std::string &otkuda, const std::string &tekushchaya)
{
    const std::string imya = imya_fayla(otkuda);
    const std::string udalennyy = soedinit(tekushchaya, imya);
    auto itog = vypolnit_adb({"push", otkuda, udalennyy}, BEZ_SROKA);
    if (!itog)
        return oshibka(itog.oshibka());
    // Lets the phone's media index see the new file; its outcome does not matter.
    vypolnit_adb({"shell", "am broadcast -a android.intent.action.MEDIA_SCANNER_SCAN_FILE -d file://" +
                               v_kavychkah(udalennyy)});
    return prochitat_papku(tekushchaya, "Отправлено: " + imya);
}

} // namespace vorelan
