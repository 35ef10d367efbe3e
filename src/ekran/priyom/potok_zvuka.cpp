#include "potok_zvuka.h"

#include "chtenie.h"
#include "dekoder_zvuka.h"
#include "igrok_zvuka.h"
#include "perevod.h"

#include <QCoreApplication>

#include <chrono>

namespace vorelan {

namespace {

std::int64_t seychas_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void soobshchit(const Otchety &otchety, const std::string &tekst)
{
    if (otchety.zvuk)
        otchety.zvuk(tekst);
}

} // namespace

// Sound is secondary: nothing here ends the broadcast. Failures are told as
// notices, and the packets keep feeding the recording.
void potok_zvuka(std::string imya_telefona, Fd soket, std::shared_ptr<Translyaciya> translyaciya,
                 std::shared_ptr<const Otchety> otchety)
{
    auto kodek = prochitat_chislo(soket.get());
    if (!kodek)
        return;
    if (*kodek == 0) {
        soobshchit(*otchety, zapolnit(QCoreApplication::translate(
                                 "ekran", "Звук телефон не отдаёт: нужен Android 11 или новее")));
        return;
    }
    if (*kodek == 1) {
        soobshchit(*otchety, zapolnit(QCoreApplication::translate("ekran", "Звук не настроился на телефоне")));
        return;
    }
    if (*kodek != KODEK_OPUS) {
        soobshchit(*otchety,
                   zapolnit(QCoreApplication::translate("ekran", "Телефон прислал звук в неизвестном формате")));
        return;
    }

    // The recorder gets every packet as soon as it is read; playback runs on
    // a thread of its own behind a bounded queue, so a slow or late sound
    // server never holds up reading and the sound keeps pace with the picture.
    std::unique_ptr<DekoderZvuka> dekoder;
    if (auto d = DekoderZvuka::sozdat())
        dekoder = std::move(*d);
    else
        soobshchit(*otchety, zapolnit(QCoreApplication::translate("ekran", "Звука не будет: %1"), d.oshibka()));
    std::unique_ptr<IgrokZvuka> igrok = std::make_unique<IgrokZvuka>(
        imya_telefona, OtchetyIgry{otchety->zvuk, otchety->zvuk_sygran, otchety->zvuk_sbroshen});

    auto konec = [&] {
        // A stream that ended by itself plays out what waits; a stop does not wait for it.
        if (igrok && !translyaciya->ostanovlena())
            igrok->doigrat();
    };
    while (!translyaciya->ostanovlena()) {
        auto zagolovok = prochitat_rovno(soket.get(), 12);
        if (!zagolovok)
            return konec();
        const ZagolovokPaketa h = razobrat_zagolovok(zagolovok->data());
        if (h.vid == ZagolovokPaketa::Vid::neveren)
            return konec();
        if (h.vid == ZagolovokPaketa::Vid::razmer)
            continue;
        auto dannye = prochitat_rovno(soket.get(), h.razmer);
        if (!dannye)
            return konec();
        const std::int64_t prishli = seychas_ns();

        if (h.vid == ZagolovokPaketa::Vid::konfig) {
            translyaciya->s_zapisyu([&](SlotZapisi &s) { s.novyy_konfig_zvuka(std::move(*dannye)); });
            continue;
        }

        const bool igrat = dekoder && igrok && igrok->igraet();
        // Opus packets are a few hundred bytes: playback decodes a copy.
        std::vector<std::uint8_t> dlya_igry;
        if (igrat)
            dlya_igry = *dannye;
        // Every packet goes to the recording, whether or not it is played.
        soobshchit_o_preryvanii(*otchety,
                                translyaciya->zapisat_zvuk(Paket{std::move(*dannye), h.pts, h.klyuchevoy}));
        if (!igrat)
            continue;
        auto sempl = dekoder->dekodirovat(dlya_igry.data(), dlya_igry.size());
        if (!sempl) {
            soobshchit(*otchety, zapolnit(QCoreApplication::translate("ekran", "Звук прервался: %1"), sempl.oshibka()));
            igrok.reset();
            continue;
        }
        igrok->dobavit(std::move(*sempl), prishli);
    }
}

} // namespace vorelan
