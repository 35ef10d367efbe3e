#include "igrok_zvuka.h"

#include "perevod.h"
#include "vyvod_zvuka.h"

#include "format_zvuka.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>

namespace vorelan {

namespace {

constexpr std::size_t PREDEL_BAYT = std::size_t(PREDEL_OZHIDANIYA_ZVUKA_MKS) * BAYT_V_SEKUNDE / 1000000;
constexpr std::size_t POROG_BAYT = bayt_zvuka_za_ms(20); // one packet
constexpr std::size_t PREDBUFER_BAYT = bayt_zvuka_za_ms(PREDBUFER_ZVUKA_MS);

std::int64_t mks_zvuka(std::size_t bayt) { return std::int64_t(bayt) * 1000000 / std::int64_t(BAYT_V_SEKUNDE); }
// Whole samples of every channel.
std::size_t bayt_za_ns(std::int64_t ns)
{
    return std::size_t(ns / 1000) * std::size_t(CHASTOTA_ZVUKA) / 1000000 * BAYT_NA_SEMPL;
}
// Less than this the writes always wait: handing over and the server's own
// steps.
constexpr std::int64_t POROG_OZHIDANIYA_NS = 3000000;

std::int64_t seychas_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

IgrokZvuka::IgrokZvuka(std::string imya_telefona, OtchetyIgry otchety)
    : otchety_(std::move(otchety))
{
    if (!rabotnik_.zapustit([this, imya = std::move(imya_telefona)](std::stop_token stop) mutable {
            rabota(stop, std::move(imya));
        })) {
        vyvod_otkazal_ = true;
        if (otchety_.zvuk)
            otchety_.zvuk(
                zapolnit(QCoreApplication::translate("ekran", "Звука не будет: не удалось запустить поток звука")));
    }
}

IgrokZvuka::~IgrokZvuka()
{
    {
        std::lock_guard l(rabotnik_.zamok());
        konec_ = true;
    }
    rabotnik_.ostanovit();
}

void IgrokZvuka::doigrat()
{
    {
        std::lock_guard l(rabotnik_.zamok());
        konec_ = true;
    }
    rabotnik_.razbudit();
    rabotnik_.dozhdatsya();
}

bool IgrokZvuka::igraet() const
{
    std::lock_guard l(rabotnik_.zamok());
    return !vyvod_otkazal_;
}

void IgrokZvuka::dobavit(std::vector<std::uint8_t> sempl, std::int64_t prishli_ns)
{
    if (sempl.empty())
        return;
    std::int64_t sbrosheno = 0;
    {
        std::lock_guard l(rabotnik_.zamok());
        if (vyvod_otkazal_ || konec_)
            return;
        bayt_v_ocheredi_ += sempl.size();
        ochered_.push_back(Kusok{std::move(sempl), prishli_ns});
        // Sound that waited through a whole second even at its lowest is
        // delay the output will never catch up (it plays at real time): the
        // oldest of it goes, down to one packet's worth.
        std::size_t lishnee = 0;
        if (prishli_ns - okno_ns_ >= 1000000000) {
            if (naimenshee_ != SIZE_MAX && naimenshee_ > POROG_BAYT)
                lishnee = naimenshee_ - POROG_BAYT;
            okno_ns_ = prishli_ns;
            naimenshee_ = SIZE_MAX;
        }
        while (ochered_.size() > 1
               && (bayt_v_ocheredi_ > PREDEL_BAYT || lishnee >= ochered_.front().sempl.size())) {
            const std::size_t razmer = ochered_.front().sempl.size();
            lishnee -= std::min(lishnee, razmer);
            bayt_v_ocheredi_ -= razmer;
            sbrosheno += mks_zvuka(razmer);
            ochered_.pop_front();
        }
    }
    rabotnik_.razbudit();
    if (sbrosheno && otchety_.sbroshen)
        otchety_.sbroshen(sbrosheno);
}

std::int64_t IgrokZvuka::ostavit_predbufer()
{
    std::size_t ostavit = 0, kuskov = 0;
    for (auto k = ochered_.rbegin(); k != ochered_.rend() && ostavit < PREDBUFER_BAYT; ++k, ++kuskov)
        ostavit += k->sempl.size();
    std::size_t sbrosheno = 0;
    while (ochered_.size() > kuskov) {
        sbrosheno += ochered_.front().sempl.size();
        ochered_.pop_front();
    }
    bayt_v_ocheredi_ -= sbrosheno;
    return mks_zvuka(sbrosheno);
}

void IgrokZvuka::rabota(std::stop_token stop, std::string imya_telefona)
{
    auto v = VyvodZvuka::otkryt(imya_telefona);
    if (!v) {
        {
            std::lock_guard l(rabotnik_.zamok());
            vyvod_otkazal_ = true;
            ochered_.clear();
        }
        if (otchety_.zvuk)
            otchety_.zvuk(zapolnit(QCoreApplication::translate("ekran", "Звука не будет: %1"), v.oshibka()));
        return;
    }
    std::unique_ptr<VyvodZvuka> vyvod = std::move(*v);
    bool snova = true; // the server waits for its pre-buffer: at the start, after an underrun
    std::uint64_t opustosheniy = 0;
    // Sound that reached the output a while after it arrived, every packet
    // of a whole second, is that much behind for good: it comes and plays
    // at real time. It stands in the sound server's buffer, above what
    // the writes wait for, as much as the phone's packets fell behind the
    // server's requests when the stream began. The next packet loses that
    // much from its front.
    std::int64_t okno_ns = 0, naimenshee_ozhidanie_ns = INT64_MAX;
    std::size_t srezat = 0;
    for (;;) {
        Kusok kusok;
        std::int64_t sbrosheno = 0;
        {
            std::unique_lock l(rabotnik_.zamok());
            rabotnik_.zhdat(l, stop, [&] { return !ochered_.empty() || konec_; });
            if (stop.stop_requested())
                return;
            if (ochered_.empty()) {
                // The stream ended: the device drops what its buffer holds
                // when it is closed, so it plays that out first.
                l.unlock();
                (void)vyvod->doigrat([&stop] { return stop.stop_requested(); });
                return;
            }
            if (const std::uint64_t o = vyvod->opustosheniy(); o != opustosheniy) {
                opustosheniy = o;
                snova = true;
            }
            if (std::exchange(snova, false)) {
                sbrosheno = ostavit_predbufer();
                okno_ns = 0;
                srezat = 0;
            }
            kusok = std::move(ochered_.front());
            ochered_.pop_front();
            bayt_v_ocheredi_ -= kusok.sempl.size();
            // What keeps waiting while the output takes this part.
            naimenshee_ = std::min(naimenshee_, bayt_v_ocheredi_);
        }
        if (srezat) {
            const std::size_t n = std::min(srezat, kusok.sempl.size());
            kusok.sempl.erase(kusok.sempl.begin(), kusok.sempl.begin() + std::ptrdiff_t(n));
            srezat -= n;
            sbrosheno += mks_zvuka(n);
        }
        if (sbrosheno && otchety_.sbroshen)
            otchety_.sbroshen(sbrosheno);
        // Blocks while the sound server's buffer is full, that is at real time.
        if (Gotovo g = vyvod->igrat(kusok.sempl); !g) {
            {
                std::lock_guard l(rabotnik_.zamok());
                vyvod_otkazal_ = true;
                ochered_.clear();
                bayt_v_ocheredi_ = 0;
            }
            vyvod.reset();
            if (otchety_.zvuk)
                otchety_.zvuk(zapolnit(QCoreApplication::translate("ekran", "Звук прервался: %1"), g.oshibka()));
            return;
        }
        const std::int64_t seychas = seychas_ns();
        if (!kusok.sempl.empty()) {
            if (okno_ns == 0)
                okno_ns = seychas;
            naimenshee_ozhidanie_ns = std::min(naimenshee_ozhidanie_ns, seychas - kusok.prishli_ns);
            if (seychas - okno_ns >= 1000000000) {
                if (naimenshee_ozhidanie_ns >= POROG_OZHIDANIYA_NS)
                    srezat = bayt_za_ns(naimenshee_ozhidanie_ns);
                okno_ns = seychas;
                naimenshee_ozhidanie_ns = INT64_MAX;
            }
        }
        if (otchety_.sygran) {
            if (auto ostalos = vyvod->ne_sygrano_mks())
                otchety_.sygran((seychas - kusok.prishli_ns) / 1000 + *ostalos);
        }
    }
}

} // namespace vorelan
