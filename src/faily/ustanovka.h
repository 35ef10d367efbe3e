#pragma once
// Installing apps: an .apk from this computer through `adb install -r`, one
// already on the phone through the phone's package manager, and what the
// installer answered, in plain words of the interface's language.

#include "peredachi.h"
#include "spisok.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorelan {

// Whether the name ends in ".apk", in any case.
bool apk_po_imeni(std::string_view imya);

// What the installer said: "Success", or "Failure [CODE: details]" (adb puts
// "adb: failed to install x.apk: " before it).
struct OtvetUstanovshchika {
    bool uspekh = false;
    std::string kod;        // INSTALL_FAILED_... or INSTALL_PARSE_FAILED_...
    std::string podrobnosti; // the installer's own words after the code

    bool operator==(const OtvetUstanovshchika &) const = default;
};
// Nothing when the text holds neither answer (adb could not reach the
// phone, the package manager threw).
std::optional<OtvetUstanovshchika> razobrat_otvet_ustanovshchika(std::string_view vyvod);

// A failure code as a plain sentence; an unknown one as its code.
std::string prichina_otkaza(const OtvetUstanovshchika &otvet);

// Installs the local .apk files one after another (each replacing an
// installed version), the progress being how far adb has read the file.
// The shown folder stays as it is: the result keeps its rows.
ItogFaylov ustanovit_s_kompyutera(const std::vector<std::string> &puti, const std::string &tekushchaya,
                                  Ostanovka &ostanovka, const Soobshchit &soobshchit);

// Installs the phone's own .apk at `polnyy_put` with `pm install -r`.
ItogFaylov ustanovit_s_telefona(const std::string &polnyy_put, const std::string &tekushchaya, Ostanovka &ostanovka);

} // namespace vorelan
