#include "zavershenie.h"

#include "tekst.h"
#include "zapusk_potoka.h"

#include <exception>

namespace vorelan {

ZavershenieZapisey::~ZavershenieZapisey()
{
    {
        std::lock_guard l(m_);
        konec_ = true;
    }
    cv_.notify_all();
    if (!potok_.joinable())
        return;
    // Nothing the thread runs owns the finisher; should that ever change, a
    // thread cannot wait for itself.
    if (potok_.get_id() == std::this_thread::get_id())
        potok_.detach();
    else
        potok_.join();
}

void ZavershenieZapisey::vypolnit(Zadanie zadanie)
{
    Gotovo itog = gotovo();
    if (zadanie.zapis) {
        try {
            itog = zadanie.zapis->zavershit();
        } catch (const std::exception &e) {
            itog = oshibka("сбой записи: " + po_russki(e.what()));
        }
        zadanie.zapis.reset(); // closed before anyone hears of it
    }
    if (zadanie.itog)
        zadanie.itog(std::move(itog));
}

void ZavershenieZapisey::zavershit(std::unique_ptr<OtkrytayaZapis> zapis, Itog itog)
{
    std::unique_lock l(m_);
    const bool nichego_ne_zhdyot = ochered_.empty() && !vypolnyaetsya_;
    if (nichego_ne_zhdyot && !zapis) {
        l.unlock();
        vypolnit({nullptr, std::move(itog)});
        return;
    }
    if (!potok_.joinable()) {
        auto potok = zapustit_potok([this] { rabotat(); });
        if (!potok) {
            l.unlock();
            vypolnit({std::move(zapis), std::move(itog)});
            return;
        }
        potok_ = std::move(*potok);
    }
    ochered_.push_back({std::move(zapis), std::move(itog)});
    cv_.notify_all();
}

void ZavershenieZapisey::dozhdatsya()
{
    std::unique_lock l(m_);
    cv_.wait(l, [this] { return ochered_.empty() && !vypolnyaetsya_; });
}

void ZavershenieZapisey::rabotat()
{
    std::unique_lock l(m_);
    for (;;) {
        cv_.wait(l, [this] { return konec_ || !ochered_.empty(); });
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
        cv_.notify_all();
    }
}

std::string tekst_zaversheniya(const Gotovo &itog, const std::string &papka)
{
    return itog ? "Запись сохранена в " + papka : "Запись не сохранилась: " + itog.oshibka();
}

} // namespace vorelan
