#include "translyaciya.h"

#include "perevod.h"

#include <QCoreApplication>

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace vorelan {

namespace {
std::mutex zhivye_m;
std::condition_variable zhivye_cv;
int zhivye = 0;
} // namespace

Translyaciya::Uchet::Uchet()
{
    std::lock_guard l(zhivye_m);
    ++zhivye;
}

Translyaciya::Uchet::~Uchet()
{
    std::lock_guard l(zhivye_m);
    if (--zhivye == 0)
        zhivye_cv.notify_all();
}

bool Translyaciya::dozhdatsya_vsekh(std::chrono::milliseconds srok)
{
    std::unique_lock l(zhivye_m);
    return zhivye_cv.wait_for(l, srok, [] { return zhivye == 0; });
}

Translyaciya::Translyaciya() = default;

Translyaciya::~Translyaciya()
{
    for (int fd : kopii_)
        ::close(fd);
}

bool Translyaciya::zapomnit_soket(int fd)
{
    const int kopiya = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (kopiya < 0)
        return !ostanovlena();
    std::lock_guard l(kopii_m_);
    try {
        kopii_.push_back(kopiya);
    } catch (...) {
        ::close(kopiya);
        throw;
    }
    if (ostanovka_.zaregistrirovat(kopiya))
        return true;
    kopii_.pop_back();
    ::close(kopiya);
    return false;
}

// A recording leaves the slot and enters the finisher's queue under the
// slot's lock: whoever waits for the finisher afterwards waits for it too.
// A report without a recording is queued after the lock is let go, so that
// one run at once never runs under it.
void Translyaciya::zavershit_zapis(ZavershenieZapisey::Itog itog)
{
    bool broshen = false;
    {
        auto dostup = zapis_.vzyat();
        broshen = dostup.broshen();
        if (!broshen) {
            if (auto zapis = dostup->vynut()) {
                zavershenie_.zavershit(std::move(zapis), std::move(itog));
                return;
            }
        }
    }
    if (broshen && itog)
        itog = [soobshchit = std::move(itog)](Gotovo) {
            soobshchit(oshibka(zapolnit(QCoreApplication::translate("ekran", "запись недоступна"))));
        };
    zavershenie_.zavershit(nullptr, std::move(itog));
}

std::optional<std::string> Translyaciya::zapisat(std::optional<SboyZapisi> (SlotZapisi::*kuda)(Paket &&),
                                                Paket &&paket)
{
    auto dostup = zapis_.vzyat();
    if (dostup.broshen())
        return std::nullopt;
    auto sboy = ((*dostup).*kuda)(std::move(paket));
    if (!sboy)
        return std::nullopt;
    zavershenie_.zavershit(std::move(sboy->zapis), {});
    return std::move(sboy->oshibka);
}

std::optional<std::string> Translyaciya::zapisat_video(Paket &&paket)
{
    return zapisat(&SlotZapisi::video, std::move(paket));
}

std::optional<std::string> Translyaciya::zapisat_zvuk(Paket &&paket)
{
    return zapisat(&SlotZapisi::zvuk, std::move(paket));
}

} // namespace vorelan
