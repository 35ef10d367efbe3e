#include "potok_ekrana.h"

#include "chtenie.h"
#include "dekoder.h"
#include "potok_zvuka.h"
#include "tekst.h"
#include "vypolnit_adb.h"
#include "zapusk_servera.h"

#include <unistd.h>

#include <exception>
#include <new>
#include <thread>

namespace vorelan {

namespace {

void soobshchit_o_preryvanii(const Otchety &o, std::optional<std::string> oshibka)
{
    if (oshibka && o.zapis_prervana)
        o.zapis_prervana(std::move(*oshibka));
}

void nachat_potok_v_slote(Translyaciya &t, std::int32_t shirina, std::int32_t vysota)
{
    auto z = t.zapis();
    if (!z.broshen())
        z->novyy_potok(shirina, vysota);
}

} // namespace

namespace {

std::optional<std::string> chitat_video(int video, Fd zvuk, std::thread &potok,
                                        const std::shared_ptr<Translyaciya> &translyaciya,
                                        const std::shared_ptr<const Otchety> &otchety)
{
    Translyaciya &t = *translyaciya;
    const Otchety &o = *otchety;

    auto pole_imeni = prochitat_rovno(video, 64);
    if (!pole_imeni)
        return pole_imeni.oshibka(); // the audio socket closes with `zvuk`
    potok = std::thread(potok_zvuka, imya_telefona(*pole_imeni), std::move(zvuk), translyaciya, otchety);

    auto kodek = prochitat_chislo(video);
    if (!kodek)
        return kodek.oshibka();
    if (*kodek == 0)
        return std::string("телефон отключил видео");
    if (*kodek == 1)
        return std::string("телефон не смог настроить кодировщик видео");
    if (*kodek != KODEK_H264)
        return std::string("телефон прислал видео в неизвестном формате");

    auto razmer = prochitat_rovno(video, 12);
    if (!razmer)
        return razmer.oshibka();
    std::int32_t shirina = static_cast<std::int32_t>(chislo_be32(razmer->data() + 4));
    std::int32_t vysota = static_cast<std::int32_t>(chislo_be32(razmer->data() + 8));
    if (!razmer_dopustim(shirina, vysota))
        return std::string("телефон прислал непонятный заголовок видео");

    auto sozdan = sozdat_dekoder(shirina, vysota);
    if (!sozdan)
        return sozdan.oshibka();
    std::unique_ptr<Dekoder> dekoder = std::move(sozdan).znachenie();
    nachat_potok_v_slote(t, shirina, vysota);
    if (o.potok_nachalsya)
        o.potok_nachalsya(shirina, vysota);

    std::optional<std::vector<std::uint8_t>> ozhidayushchiy_konfig;
    while (!t.ostanovlena()) {
        auto z = prochitat_rovno(video, 12);
        if (!z)
            return z.oshibka();
        const ZagolovokPaketa h = razobrat_zagolovok(z->data());
        switch (h.vid) {
        case ZagolovokPaketa::Vid::neveren:
            return std::string("телефон прислал непонятный заголовок кадра");
        case ZagolovokPaketa::Vid::razmer:
            if (h.shirina != shirina || h.vysota != vysota) {
                if (!razmer_dopustim(h.shirina, h.vysota))
                    return std::string("телефон прислал непонятный заголовок кадра");
                auto novyy = sozdat_dekoder(h.shirina, h.vysota);
                if (!novyy)
                    return novyy.oshibka();
                dekoder = std::move(novyy).znachenie();
                shirina = h.shirina;
                vysota = h.vysota;
                if (o.novyy_razmer)
                    o.novyy_razmer(shirina, vysota);
            }
            nachat_potok_v_slote(t, shirina, vysota);
            break;
        case ZagolovokPaketa::Vid::konfig: {
            auto dannye = prochitat_rovno(video, h.razmer);
            if (!dannye)
                return dannye.oshibka();
            {
                auto s = t.zapis();
                if (!s.broshen())
                    s->novyy_konfig_video(*dannye);
            }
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
            if (ozhidayushchiy_konfig) {
                paket.bayty = std::move(*ozhidayushchiy_konfig);
                ozhidayushchiy_konfig.reset();
                paket.bayty.insert(paket.bayty.end(), dannye->begin(), dannye->end());
            } else {
                paket.bayty = std::move(dannye).znachenie();
            }
            auto kadr = dekoder->dekodirovat(paket.bayty.data(), paket.bayty.size());
            if (!kadr)
                return kadr.oshibka();
            if (*kadr && o.kadr)
                o.kadr(std::move(**kadr));
            std::optional<std::string> sboy;
            {
                auto s = t.zapis();
                if (!s.broshen())
                    sboy = s->video(std::move(paket));
            }
            soobshchit_o_preryvanii(o, std::move(sboy));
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
    std::thread zvuk;
    std::optional<std::string> oshibka;
    try {
        oshibka = chitat_video(soedinenie.video.get(), std::move(soedinenie.zvuk), zvuk, translyaciya, otchety);
    } catch (...) {
        if (zvuk.joinable()) {
            translyaciya->prervat();
            zvuk.join();
        }
        throw;
    }
    // A stopped broadcast reports nothing: its streams broke because of the stop.
    if (translyaciya->ostanovlena())
        oshibka.reset();
    if (zvuk.joinable()) {
        // Wakes the sound thread if it is blocked on its socket.
        translyaciya->prervat();
        zvuk.join();
    }
    return oshibka;
}

Rezultat<Soedinenie> podklyuchit(Translyaciya &t)
{
    auto v = podklyuchit_video(t.ostanovka());
    if (!v)
        return oshibka(v.oshibka());
    Soedinenie s;
    s.video = std::move(v).znachenie();
    if (!t.zapomnit_soket(s.video.get()))
        return oshibka("трансляция остановлена");
    auto a = podklyuchit_zvuk();
    if (!a)
        return oshibka(a.oshibka()); // the video socket closes with `s`
    s.zvuk = std::move(a).znachenie();
    if (!t.zapomnit_soket(s.zvuk.get()))
        return oshibka("трансляция остановлена");
    return s;
}

Rezultat<Soedinenie> zapustit_translyaciyu(std::int32_t razmer, std::int32_t bitreyt, Translyaciya &t, bool &tunnel)
{
    const auto fayl = fayl_servera();
    if (!fayl)
        return oshibka(fayl.oshibka());
    if (auto r = vypolnit_adb({"push", *fayl, SERVER_NA_TELEFONE}, BEZ_SROKA); !r)
        return oshibka(r.oshibka());
    const std::uint32_t id = id_seansa(static_cast<std::uint32_t>(::getpid()));
    if (auto r = vypolnit_adb({"forward", "tcp:" + std::to_string(PORT_SERVERA),
                               "localabstract:scrcpy_" + id_seansa_tekst(id)});
        !r)
        return oshibka(r.oshibka());
    if (auto r = zapustit_server(komanda_servera(id, razmer, bitreyt)); !r)
        return oshibka(r.oshibka());
    tunnel = true;
    return podklyuchit(t);
}

void potok_ekrana(std::int32_t razmer, std::int32_t bitreyt, std::shared_ptr<Translyaciya> translyaciya,
                  std::shared_ptr<const Otchety> otchety)
{
    Translyaciya &t = *translyaciya;
    std::optional<std::string> oshibka_translyacii;
    bool tunnel = false;

    try {
        auto s = zapustit_translyaciyu(razmer, bitreyt, t, tunnel);
        if (!s) {
            // Failures of the push, the tunnel and the launch are reported
            // even when stopped; the waits for the server are the stop's.
            if (!tunnel || !t.ostanovlena())
                oshibka_translyacii = s.oshibka();
        } else {
            oshibka_translyacii = vesti_translyaciyu(std::move(s).znachenie(), translyaciya, otchety);
        }
    } catch (const std::bad_alloc &) {
        oshibka_translyacii = std::string("сбой трансляции: не хватило памяти");
    } catch (const std::exception &e) {
        oshibka_translyacii = "сбой трансляции: " + po_russki(e.what());
    }

    if (tunnel)
        (void)vypolnit_adb({"forward", "--remove", "tcp:" + std::to_string(PORT_SERVERA)});

    Gotovo zapis = gotovo();
    {
        auto s = t.zapis();
        zapis = s.broshen() ? Gotovo(oshibka("запись недоступна")) : s->zavershit();
    }
    t.prervat();
    if (otchety->konec)
        otchety->konec(std::move(zapis), std::move(oshibka_translyacii));
}

} // namespace vorelan
