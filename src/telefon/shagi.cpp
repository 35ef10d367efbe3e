#include "shagi.h"

#include "obnaruzhenie.h"
#include "perevod.h"
#include "razbor.h"
#include "servisy.h"
#include "tekst.h"
#include "vypolnit_adb.h"

#include <QCoreApplication>

#include <algorithm>

namespace vorelan {

namespace {

Gotovo bez_vyvoda(const Rezultat<std::string> &r)
{
    if (!r)
        return oshibka(r.oshibka());
    return gotovo();
}

} // namespace

Itog uznat_telefon(bool iskat_cherez_adb)
{
    const auto spisok = vypolnit_adb({"devices"});
    if (!spisok)
        return oshibka(spisok.oshibka());
    const auto ustroystva = spisok_ustroystv(*spisok);

    Svedeniya s;
    s.ustroystva = ustroystva;
    // Not finding the service list only means nothing is listed.
    if (iskat_cherez_adb)
        if (const auto servisy = vypolnit_adb({"mdns", "services"}))
            s.naydennye = naydennye_v_seti(*servisy);

    const auto telefon = vybrat_telefon(ustroystva);
    if (!telefon)
        return s;
    const std::string &seriya = telefon->seriya;

    const auto svoystvo = [&](const char *imya) {
        return vypolnit_adb({"-s", seriya, "shell", "getprop", imya});
    };
    const auto model = svoystvo("ro.product.model");
    if (!model)
        return oshibka(model.oshibka());
    const auto emui = svoystvo("ro.build.version.emui");
    if (!emui)
        return oshibka(emui.oshibka());
    const auto android = svoystvo("ro.build.version.release");
    if (!android)
        return oshibka(android.oshibka());
    const auto batareya = vypolnit_adb({"-s", seriya, "shell", "dumpsys", "battery"});
    // The further facts are a nicety: a phone that cannot tell them is
    // still connected.
    const auto podrobnosti = vypolnit_adb({"-s", seriya, "shell", KOMANDA_PODROBNOSTEY});

    s.podklyuchen = true;
    s.imya = metka_imeni(obrezat(*model), seriya);
    s.sposob = metka_sposoba(*telefon);
    s.po_usb = !telefon->po_wifi;
    s.versiya = metka_versii(metka_obolochki(obrezat(*emui)), obrezat(*android));
    s.batareya = batareya ? uroven_batarei(*batareya) : -1;
    if (podrobnosti)
        s.podrobnosti = stroki_obzora(razobrat_podrobnosti(*podrobnosti));
    s.seriya = seriya;

    // The same phone may be listed more than once (an unauthorised cable
    // beside a working network connection): its serial number tells. A
    // cable serial is that number already; a network phone is asked only
    // when something listed is not usable.
    const bool est_negotovye =
        std::any_of(ustroystva.begin(), ustroystva.end(), [](const Ustroystvo &u) { return !u.gotovo; });
    for (const auto &u : ustroystva) {
        if (!u.gotovo)
            continue;
        if (!u.po_wifi)
            s.nomera.push_back(u.seriya);
        else if (est_negotovye)
            if (const auto nomer = vypolnit_adb({"-s", u.seriya, "shell", "getprop", "ro.serialno"}))
                if (const std::string n = obrezat(*nomer); !n.empty())
                    s.nomera.push_back(n);
    }
    return s;
}

std::string ukorotit(std::string tekst)
{
    if (tekst.size() <= PREDEL_TEKSTA)
        return tekst;
    size_t konec = PREDEL_TEKSTA;
    // Back to the start of the character the cut falls in.
    while (konec > 0 && (static_cast<unsigned char>(tekst[konec]) & 0xC0) == 0x80)
        --konec;
    tekst.resize(konec);
    tekst += "\u2026";
    return tekst;
}

Itog dlya_pokaza(Itog itog)
{
    if (!itog)
        return oshibka(ukorotit(itog.oshibka()));
    Svedeniya &s = *itog;
    s.imya = ukorotit(std::move(s.imya));
    s.sposob = ukorotit(std::move(s.sposob));
    s.versiya = ukorotit(std::move(s.versiya));
    for (auto &r : s.podrobnosti)
        r.znachenie = ukorotit(std::move(r.znachenie));
    if (s.naydennye.size() > PREDEL_NAYDENNYH)
        s.naydennye.resize(PREDEL_NAYDENNYH);
    if (s.ustroystva.size() > PREDEL_NAYDENNYH)
        s.ustroystva.resize(PREDEL_NAYDENNYH);
    for (auto &u : s.ustroystva) {
        u.seriya = ukorotit(std::move(u.seriya));
        u.sostoyanie = ukorotit(std::move(u.sostoyanie));
    }
    s.sopryazhen_bez_porta = ukorotit(std::move(s.sopryazhen_bez_porta));
    for (auto &a : s.naydennye)
        a = ukorotit(std::move(a));
    return itog;
}

Gotovo podklyuchit_po_adresu(const std::string &adres)
{
    const auto r = vypolnit_adb({"connect", adres});
    if (!r)
        return oshibka(r.oshibka());
    // adb reports a refused connection with exit status 0.
    if (r->find("failed") != std::string::npos || r->find("cannot") != std::string::npos)
        return oshibka(po_russki(obrezat(*r)));
    return gotovo();
}

Gotovo sopryach_po_kodu(const std::string &adres, const std::string &kod)
{
    return bez_vyvoda(vypolnit_adb({"pair", adres, kod}));
}

Itog sopryach_i_podklyuchit(const std::string &adres, const std::string &kod,
                            const std::shared_ptr<Obnaruzhenie> &poisk, std::chrono::milliseconds srok)
{
    if (const Gotovo g = sopryach_po_kodu(adres, kod); !g)
        return oshibka(g.oshibka());
    const std::string hozyain = hozyain_adresa(adres);
    const bool v_seti = poisk && poisk->rabotaet();
    if (v_seti) {
        const auto servis = poisk->dozhdatsya(
            [&](const std::vector<Servis> &servisy) { return servis_podklyucheniya(servisy, hozyain); }, srok);
        if (servis) {
            if (const Gotovo g = podklyuchit_po_adresu(adres_servisa(*servis)); !g)
                return oshibka(g.oshibka());
        }
    }
    Itog itog = uznat_telefon(!v_seti);
    if (itog && !itog->podklyuchen)
        itog->sopryazhen_bez_porta = hozyain;
    return itog;
}

Gotovo wifi_po_kabelyu()
{
    const auto spisok = vypolnit_adb({"devices"});
    if (!spisok)
        return oshibka(spisok.oshibka());
    std::string seriya;
    for (const auto &u : spisok_ustroystv(*spisok)) {
        if (u.gotovo && !u.po_wifi) {
            seriya = u.seriya;
            break;
        }
    }
    if (seriya.empty())
        return oshibka(zapolnit(QCoreApplication::translate("telefon", "телефон по кабелю не найден")));

    if (const auto r = vypolnit_adb({"-s", seriya, "tcpip", "5555"}); !r)
        return oshibka(r.oshibka());
    const auto marshruty = vypolnit_adb({"-s", seriya, "shell", "ip", "route"});
    if (!marshruty)
        return oshibka(marshruty.oshibka());
    const auto adres = adres_iz_marshrutov(*marshruty);
    if (!adres)
        return oshibka(zapolnit(QCoreApplication::translate("telefon", "не удалось узнать адрес телефона в сети")));
    // adb reports a refused connection with exit status 0 here too.
    return podklyuchit_po_adresu(*adres + ":5555");
}

Gotovo otklyuchit_po_serii(const std::string &seriya)
{
    if (!setevaya_seriya(seriya))
        return gotovo();
    return bez_vyvoda(vypolnit_adb({"disconnect", seriya}));
}

} // namespace vorelan
