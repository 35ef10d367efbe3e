/*
 * Reads the audio socket from its codec number on and handles one packet at a time: the payload is
 * decoded and played if possible, then moved into the recorder slot. The codec number must be read
 * first, because the 12-byte packet headers follow it directly. Without a decoder or an output the
 * loop still runs, so that the recording keeps its sound. The stop flag is tested between packets;
 * a failed read or an invalid header also ends the thread.
 */
#include "potok_zvuka.h"

#include "chtenie.h"
#include "dekoder_zvuka.h"
#include "vyvod_zvuka.h"
#include "zapisyvatel.h"

namespace vorelan {

namespace {

void soobshchit(const Otchety &otchety, const std::string &tekst)
{
    if (otchety.zvuk)
        otchety.zvuk(tekst);
}

// Every packet goes to the recorder slot, whether or not it is played.
void v_slot(Translyaciya &translyaciya, const Otchety &otchety, Paket &&paket)
{
    std::optional<std::string> oshibka;
    {
        // The inner block releases the slot before the callback runs, so the report is made
        // without holding it.
        auto slot = translyaciya.zapis();
        if (slot.broshen())
            return;
        oshibka = zvuk_v_slot(*slot, std::move(paket));
    }
    if (oshibka && otchety.zapis_prervana)
        otchety.zapis_prervana(*oshibka);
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
        soobshchit(*otchety, "Звук телефон не отдаёт: нужен Android 11 или новее");
        return;
    }
    if (*kodek == 1) {
        soobshchit(*otchety, "Звук не настроился на телефоне");
        return;
    }
    if (*kodek != KODEK_OPUS) {
        soobshchit(*otchety, "Телефон прислал звук в неизвестном формате");
        return;
    }

    // Declared in this order so that the output goes before the decoder.
    std::unique_ptr<DekoderZvuka> dekoder;
    std::unique_ptr<VyvodZvuka> vyvod;
    if (auto d = DekoderZvuka::sozdat())
        dekoder = std::move(*d);
    else
        soobshchit(*otchety, "Звука не будет: " + d.oshibka());
    if (auto v = VyvodZvuka::otkryt(imya_telefona))
        vyvod = std::move(*v);
    else
        soobshchit(*otchety, "Звука не будет: " + v.oshibka());

    while (!translyaciya->ostanovlena()) {
        auto zagolovok = prochitat_rovno(soket.get(), 12);
        if (!zagolovok)
            return;
        const ZagolovokPaketa h = razobrat_zagolovok(zagolovok->data());
        if (h.vid == ZagolovokPaketa::Vid::neveren)
            return;
        // A size header has no payload behind it, so the next 12 bytes are already another header.
        if (h.vid == ZagolovokPaketa::Vid::razmer)
            continue;
        auto dannye = prochitat_rovno(soket.get(), h.razmer);
        if (!dannye)
            return;

        if (h.vid == ZagolovokPaketa::Vid::konfig) {
            auto slot = translyaciya->zapis();
            // An open recorder was started with its own configuration, so a later one is dropped
            // here and not stored.
            if (!slot.broshen() && !slot->zapisyvatel)
                slot->konfig_zvuka = std::move(*dannye);
            continue;
        }

        // Playing comes before the hand-over below because that moves the bytes away. After a
        // failure the output is reset, so the notice is sent once and later packets skip this
        // block but still reach the slot.
        if (dekoder && vyvod) {
            Gotovo sygrano = gotovo();
            auto sempl = dekoder->dekodirovat(dannye->data(), dannye->size());
            if (!sempl)
                sygrano = oshibka(sempl.oshibka());
            else
                sygrano = vyvod->igrat(*sempl);
            if (!sygrano) {
                soobshchit(*otchety, "Звук прервался: " + sygrano.oshibka());
                vyvod.reset();
            }
        }
        v_slot(*translyaciya, *otchety, Paket{std::move(*dannye), h.pts, h.klyuchevoy});
    }
}

} // namespace vorelan
