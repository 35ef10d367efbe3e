#include "perepodklyuchenie.h"

#include "razbor.h"
#include "shagi.h"

namespace vorelan {

bool RealnoeOzhidanie::spat(std::chrono::seconds skolko) { return !ostanovka_.zhdat(skolko); }

void RealnoeOzhidanie::ostanovit() { ostanovka_.ostanovit(); }

bool RealnoeOzhidanie::ostanovleno() { return ostanovka_.ostanovleno(); }

void perepodklyuchat(const std::string &adres, Ozhidanie &ozhidanie, const std::function<void()> &udalos)
{
    std::chrono::seconds proshlo{0};
    for (int popytka = 0; proshlo < SROK_PEREPODKLYUCHENIYA; ++popytka) {
        const auto pauza = pauza_perepodklyucheniya(popytka);
        if (!ozhidanie.spat(pauza))
            return;
        proshlo += pauza;
        const bool prinyato = podklyuchit_po_adresu(adres).uspekh();
        if (ozhidanie.ostanovleno())
            return;
        if (prinyato)
            udalos();
    }
}

} // namespace vorelan
