#include "perepodklyuchenie.h"

#include "razbor.h"
#include "shagi.h"

namespace vorelan {

bool RealnoeOzhidanie::spat(std::chrono::seconds skolko)
{
    std::unique_lock l(m_);
    return !cv_.wait_for(l, skolko, [this] { return stop_; });
}

void RealnoeOzhidanie::ostanovit()
{
    {
        std::lock_guard l(m_);
        stop_ = true;
    }
    cv_.notify_all();
}

bool RealnoeOzhidanie::ostanovleno()
{
    std::lock_guard l(m_);
    return stop_;
}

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
