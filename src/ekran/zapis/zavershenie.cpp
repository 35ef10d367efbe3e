#include "zavershenie.h"

#include "perevod.h"
#include "tekst.h"

#include <QCoreApplication>

#include <exception>

namespace vorelan {

// What was handed over is finished before the thread ends.
ZavershenieZapisey::~ZavershenieZapisey() { rabotnik_.ostanovit(); }

void ZavershenieZapisey::vypolnit(Zadanie zadanie)
{
    Gotovo itog = gotovo();
    if (zadanie.zapis) {
        try {
            itog = zadanie.zapis->zavershit();
        } catch (const std::exception &e) {
            itog = oshibka(zapolnit(QCoreApplication::translate("ekran", "сбой записи: %1"), po_russki(e.what())));
        }
        zadanie.zapis.reset(); // closed before anyone hears of it
    }
    if (zadanie.itog)
        zadanie.itog(std::move(itog));
}

void ZavershenieZapisey::zavershit(std::unique_ptr<OtkrytayaZapis> zapis, Itog itog)
{
    std::unique_lock l(rabotnik_.zamok());
    const bool nichego_ne_zhdyot = ochered_.empty() && !vypolnyaetsya_;
    if (nichego_ne_zhdyot && !zapis) {
        l.unlock();
        vypolnit({nullptr, std::move(itog)});
        return;
    }
    if (!rabotnik_.zapushchen() && !rabotnik_.zapustit([this](std::stop_token stop) { rabotat(stop); })) {
        l.unlock();
        vypolnit({std::move(zapis), std::move(itog)});
        return;
    }
    ochered_.push_back({std::move(zapis), std::move(itog)});
    rabotnik_.razbudit();
}

void ZavershenieZapisey::dozhdatsya()
{
    std::unique_lock l(rabotnik_.zamok());
    rabotnik_.zhdat(l, {}, [this] { return ochered_.empty() && !vypolnyaetsya_; });
}

void ZavershenieZapisey::rabotat(std::stop_token stop)
{
    std::unique_lock l(rabotnik_.zamok());
    for (;;) {
        rabotnik_.zhdat(l, stop, [this] { return !ochered_.empty(); });
        if (ochered_.empty())
            return;
        Zadanie zadanie = std::move(ochered_.front());
        ochered_.pop_front();
        vypolnyaetsya_ = true;
        l.unlock();
        try {
            vypolnit(std::move(zadanie));
        } catch (...) {
            // A report that could not be posted; the file is closed all the same.
        }
        l.lock();
        vypolnyaetsya_ = false;
        rabotnik_.razbudit();
    }
}

std::string tekst_zaversheniya(const Gotovo &itog, const std::string &papka)
{
    return itog ? zapolnit(QCoreApplication::translate("ekran", "Запись сохранена в %1"), papka)
                : zapolnit(QCoreApplication::translate("ekran", "Запись не сохранилась: %1"), itog.oshibka());
}

} // namespace vorelan
