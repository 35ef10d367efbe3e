/*
 * Turns a connected broadcast's two sockets into pictures for the reports and packets for the
 * recorder slot. The calling thread reads the video socket in a fixed order: name field, codec
 * number, size header, then packets until an error or the stop. A second thread, started once the
 * name is read, takes over the audio socket. Both share the Translyaciya: its stop flag ends their
 * loops, and its slot receives their packets. An error comes back as text, and only after a
 * started sound thread has been joined.
 */
#include "potok_video.h"

#include "chtenie.h"
#include "dekoder.h"
#include "perevod.h"
#include "potok_zvuka.h"

#include <QCoreApplication>

#include <thread>

namespace vorelan {

namespace {

void nachat_potok_v_slote(Translyaciya &t, std::int32_t shirina, std::int32_t vysota)
{
    t.s_zapisyu([&](SlotZapisi &s) { s.novyy_potok(shirina, vysota); });
}

// The video stream after the phone's name, until it ends or the broadcast stops.
std::optional<std::string> chitat_video(int video, Translyaciya &t, const Otchety &o)
{
    // The phone may send 0 or 1 here in place of a codec, as its own report of a failure.
    auto kodek = prochitat_chislo(video);
    if (!kodek)
        return kodek.oshibka();
    if (*kodek == 0)
        return zapolnit(QCoreApplication::translate("ekran", "телефон отключил видео"));
    if (*kodek == 1)
        return zapolnit(QCoreApplication::translate("ekran", "телефон не смог настроить кодировщик видео"));
    if (*kodek != KODEK_H264)
        return zapolnit(QCoreApplication::translate("ekran", "телефон прислал видео в неизвестном формате"));

    // Width is taken from byte 4 and height from byte 8, both big-endian; the first four bytes are
    // not examined.
    auto razmer = prochitat_rovno(video, 12);
    if (!razmer)
        return razmer.oshibka();
    std::int32_t shirina = static_cast<std::int32_t>(chislo_be32(razmer->data() + 4));
    std::int32_t vysota = static_cast<std::int32_t>(chislo_be32(razmer->data() + 8));
    if (!razmer_dopustim(shirina, vysota))
        return zapolnit(QCoreApplication::translate("ekran", "телефон прислал непонятный заголовок видео"));

    // The decoder comes before the start report, so a failure here ends the stream without a start
    // having been announced.
    auto sozdan = sozdat_dekoder(shirina, vysota);
    if (!sozdan)
        return sozdan.oshibka();
    std::unique_ptr<Dekoder> dekoder = std::move(sozdan).znachenie();
    nachat_potok_v_slote(t, shirina, vysota);
    if (o.potok_nachalsya)
        o.potok_nachalsya(shirina, vysota);

    // Config bytes held back for the next media packet; a second config arriving first replaces
    // them.
    std::optional<std::vector<std::uint8_t>> ozhidayushchiy_konfig;
    while (!t.ostanovlena()) {
        auto z = prochitat_rovno(video, 12);
        if (!z)
            return z.oshibka();
        const ZagolovokPaketa h = razobrat_zagolovok(z->data());
        switch (h.vid) {
        case ZagolovokPaketa::Vid::neveren:
            return zapolnit(QCoreApplication::translate("ekran", "телефон прислал непонятный заголовок кадра"));
        case ZagolovokPaketa::Vid::razmer:
            // A header repeating the current size keeps the decoder and reports no new size.
            if (h.shirina != shirina || h.vysota != vysota) {
                if (!razmer_dopustim(h.shirina, h.vysota))
                    return zapolnit(QCoreApplication::translate("ekran", "телефон прислал непонятный заголовок кадра"));
                auto novyy = sozdat_dekoder(h.shirina, h.vysota);
                if (!novyy)
                    return novyy.oshibka();
                dekoder = std::move(novyy).znachenie();
                shirina = h.shirina;
                vysota = h.vysota;
                if (o.novyy_razmer)
                    o.novyy_razmer(shirina, vysota);
            }
            // Outside the condition on purpose: the slot must learn of a restarted stream even
            // when its size is unchanged.
            nachat_potok_v_slote(t, shirina, vysota);
            break;
        case ZagolovokPaketa::Vid::konfig: {
            auto dannye = prochitat_rovno(video, h.razmer);
            if (!dannye)
                return dannye.oshibka();
            // The slot is served before the move below, which leaves nothing usable in `dannye`.
            t.s_zapisyu([&](SlotZapisi &s) { s.novyy_konfig_video(*dannye); });
            ozhidayushchiy_konfig = std::move(dannye).znachenie();
            break;
        }
        case ZagolovokPaketa::Vid::media: {
            auto dannye = prochitat_rovno(video, h.razmer);
            if (!dannye)
                return dannye.oshibka();
            Paket paket;
            paket.pts = h.pts;
            paket.klyuchevoy = h.klyuchevoy;
            // Decoder and recorder both get config and frame as one packet: 30 bytes of config
            // before a 5000-byte frame make 5030. The reset is needed because an optional whose
            // value was moved out still counts as filled.
            if (ozhidayushchiy_konfig) {
                paket.bayty = std::move(*ozhidayushchiy_konfig);
                ozhidayushchiy_konfig.reset();
                paket.bayty.insert(paket.bayty.end(), dannye->begin(), dannye->end());
            } else {
                paket.bayty = std::move(dannye).znachenie();
            }
            // Decoding only reads the bytes, so it must precede the move into the recorder below.
            auto kadr = dekoder->dekodirovat(paket.bayty.data(), paket.bayty.size(),
                                             o.razmer_pokaza ? o.razmer_pokaza->vzyat() : RazmerKadra{});
            if (!kadr)
                return kadr.oshibka();
            // An empty result is no error: this packet simply yielded no picture.
            if (*kadr && o.kadr)
                o.kadr(std::move(**kadr));
            // A failed write is reported and the loop goes on; only reading and decoding errors
            // end the stream.
            soobshchit_o_preryvanii(o, t.zapisat_video(std::move(paket)));
            break;
        }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> vesti_translyaciyu(Soedinenie soedinenie,
                                              const std::shared_ptr<Translyaciya> &translyaciya,
                                              const std::shared_ptr<const Otchety> &otchety)
{
    std::optional<std::string> oshibka;
    std::thread zvuk;
    if (auto pole_imeni = prochitat_rovno(soedinenie.video.get(), 64); !pole_imeni) {
        oshibka = pole_imeni.oshibka(); // the audio socket closes with `soedinenie`
    } else {
        zvuk = std::thread(potok_zvuka, imya_telefona(*pole_imeni), std::move(soedinenie.zvuk), translyaciya,
                           otchety);
        try {
            // An exception must not leave with the thread still joinable, since destroying such a
            // std::thread terminates the program.
            oshibka = chitat_video(soedinenie.video.get(), *translyaciya, *otchety);
        } catch (...) {
            translyaciya->prervat();
            zvuk.join();
            throw;
        }
    }
    // A stopped broadcast reports nothing: its streams broke because of the stop.
    if (translyaciya->ostanovlena())
        oshibka.reset();
    // Not joinable when the name could not be read. The stop flag is checked before this point
    // because prervat stops the broadcast itself; in the reverse order a genuine stream error
    // would be discarded too.
    if (zvuk.joinable()) {
        // Wakes the sound thread if it is blocked on its socket.
        translyaciya->prervat();
        zvuk.join();
    }
    return oshibka;
}

} // namespace vorelan
