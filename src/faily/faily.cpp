#include "faily.h"

#include "fayly.h"
#include "ikonki.h"
#include "mesto.h"
#include "operacii.h"
#include "otkrytie.h"
#include "poisk.h"
#include "peredachi.h"
#include "operaciya.h"
#include "papki.h"
#include "perevod.h"
#include "skachivanie.h"
#include "spisok.h"
#include "ustanovka.h"
#include "zapusk_potoka.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QImageReader>

#include <cstdlib>
#include <thread>
#include <utility>

namespace vorelan {

namespace {

const std::string DOMASHNYAYA_PAPKA = "/sdcard";

// The result as the GUI thread applies it; the rows are made on the worker.
struct Primenyaemoe {
    QString put;
    std::vector<ZapisPapki> zapisi;
    QString soobshchenie;
    QString oshibki;
    bool prezhnie_stroki = false;
    std::vector<std::string> vydelit;
    QString vopros;
    std::string otkryt;
    std::optional<std::vector<Naydennoe>> naydennye;
};

Rezultat<Primenyaemoe> podgotovit(ItogFaylov itog)
{
    if (!itog)
        return oshibka(itog.oshibka());
    Primenyaemoe p;
    p.put = QString::fromStdString(itog->put);
    p.zapisi.reserve(itog->zapisi.size());
    for (const auto &e : itog->zapisi)
        p.zapisi.push_back(zapis_iz(e));
    p.soobshchenie = QString::fromStdString(itog->soobshchenie);
    p.oshibki = QString::fromStdString(itog->oshibki);
    p.prezhnie_stroki = itog->prezhnie_stroki;
    p.vydelit = std::move(itog->vydelit);
    p.vopros = QString::fromStdString(itog->vopros);
    p.otkryt = std::move(itog->otkryt);
    p.naydennye = std::move(itog->naydennye);
    return p;
}

// The lower-case names of the image formats this Qt reads, asked once.
const std::set<std::string> &formaty_izobrazheniy()
{
    static const std::set<std::string> formaty = [] {
        std::set<std::string> f;
        for (const QByteArray &imya : QImageReader::supportedImageFormats())
            f.insert(imya.toLower().toStdString());
        return f;
    }();
    return formaty;
}

// What makes a thumbnail stale: the file's size and date.
std::string primeta(const OcheredMiniatyur::Zadanie &z) { return std::to_string(z.bayty) + "\n" + z.data; }

} // namespace

Faily::Faily(QObject *roditel)
    : QObject(roditel), papka_otkrytyh_(papka_kesha() + "/otkrytye"), papka_miniatyur_(papka_kesha() + "/miniatyury")
{
    connect(this, &Faily::seriyaChanged, this, &Faily::novyy_telefon);
    connect(this, &Faily::filtrChanged, this, [this] {
        if (!menyaem_filtr_)
            primenit_filtr();
    });
    connect(this, &Faily::pokazat_mestoChanged, this, [this] {
        if (!zanyat())
            perechitat_mesto();
    });
    // Queued, so that it runs after the whole outcome has been applied.
    connect(this, &Faily::zanyatChanged, this, &Faily::posle_operacii, Qt::QueuedConnection);
    // An operation of the user has the phone's link to itself: a thumbnail
    // being fetched is stopped at once and fetched again after it.
    connect(this, &Faily::zanyatChanged, this, [this] {
        if (zanyat() && ostanovka_miniatyury_)
            ostanovka_miniatyury_->ostanovit();
    });
    connect(this, &Faily::zanyatChanged, this, &Faily::sleduyushchaya_miniatyura, Qt::QueuedConnection);
    // The former phone's images are not fetched from the new one (or from
    // none); the new phone's listing brings its own.
    connect(this, &Faily::seriyaChanged, this, [this] {
        ++pokolenie_;
        ++pokolenie_mesta_;
        setMesto(QString());
        // Paths of another phone.
        bufer_.reset();
        setV_bufere(0);
        setBufer_vyrezan(false);
        ochered_miniatyur_.zadat({}, true);
        if (ostanovka_miniatyury_)
            ostanovka_miniatyury_->ostanovit();
    });
}

QUrl Faily::papkaZagruzok() const { return QUrl::fromLocalFile(QString::fromStdString(papka_zagruzok())); }

void Faily::novyy_telefon()
{
    if (seriya().isEmpty())
        return;
    if (zanyat()) {
        perechitat_ = true;
        return;
    }
    zapustit([put = put().toStdString()] {
        auto itog = prochitat_papku(put, {});
        if (!itog && put != DOMASHNYAYA_PAPKA)
            itog = prochitat_papku(DOMASHNYAYA_PAPKA, {});
        return itog;
    });
}

void Faily::posle_operacii()
{
    if (zanyat())
        return;
    // A paste that did not stop at its question has ended.
    if (vopros_vstavki().isEmpty())
        vstavka_.reset();
    if (std::exchange(perechitat_, false))
        novyy_telefon();
    else
        perechitat_mesto();
}

void Faily::perechitat_mesto()
{
    const int pokolenie = ++pokolenie_mesta_;
    if (!pokazat_mesto() || !prochitano())
        return;
    const Gotovo zapushchen = zapustit_otdelno([potok = potok(), put = put().toStdString(), pokolenie] {
        const auto mesto = prochitat_mesto(put);
        PotokObekta::v_potok_gui_k<Faily>(
            potok, [pokolenie, tekst = mesto ? QString::fromStdString(tekst_mesta(*mesto)) : QString()](Faily &f) {
                if (pokolenie == f.pokolenie_mesta_)
                    f.setMesto(tekst);
            });
    });
    if (!zapushchen)
        setMesto(QString());
}

Faily::~Faily()
{
    if (otmena_)
        otmena_->ostanovit();
    if (ostanovka_miniatyury_)
        ostanovka_miniatyury_->ostanovit();
}

template <class Rabota>
void Faily::zapustit(Rabota rabota, PosleUspekha posle)
{
    obychnaya_operaciya(
        *this, [rabota = std::move(rabota)]() mutable { return podgotovit(rabota()); },
        [posle = std::move(posle)](Faily &f, Primenyaemoe p) {
            if (p.prezhnie_stroki) {
                f.setSoobshchenie(p.soobshchenie);
                f.setOshibka(p.oshibki);
                f.setVopros_vstavki(p.vopros);
            } else {
                const bool drugaya = p.put != f.put();
                f.setPut(p.put);
                if (drugaya) {
                    f.menyaem_filtr_ = true;
                    f.setFiltr(QString());
                    f.menyaem_filtr_ = false;
                }
                std::vector<ZapisPapki> pokaz;
                if (f.filtr().isEmpty()) {
                    f.ves_spisok_.reset();
                    pokaz = std::move(p.zapisi);
                } else {
                    f.zapomnit_ves_spisok(std::move(p.zapisi));
                    pokaz = f.otobrannye();
                }
                // Rows of another listing are other entries: nothing stays selected.
                if (pokaz != f.zapisi_.zapisi()) {
                    f.primenit_vybor({});
                    f.otmenit_pereimenovanie();
                }
                f.zapisi_.zadat(std::move(pokaz));
                f.setProchitano(true);
                f.setSoobshchenie(p.soobshchenie);
                f.setOshibka(p.oshibki);
                if (!p.vydelit.empty())
                    f.vydelit_imena(p.vydelit);
                f.novye_miniatyury();
            }
            if (!p.otkryt.empty())
                f.pokazat_na_kompyutere(p.otkryt);
            if (p.naydennye) {
                f.naydennye_.zadat(std::move(*p.naydennye));
                f.setPoisk(true);
            }
            if (posle)
                posle(f);
        });
}

template <class Rabota>
void Faily::zapustit_peredachu(std::optional<KonecPeredachi::Vid> vid, Rabota rabota, QString nachalo,
                               PosleUspekha posle)
{
    if (zanyat())
        return;
    auto otmena = std::make_shared<Ostanovka>();
    zapustit([vid, rabota = std::move(rabota), otmena, potok = potok()]() mutable {
        // Texts are made here; the GUI thread only assigns them.
        const Soobshchit soobshchit = [&potok](const Hod &h) {
            PotokObekta::v_potok_gui_k<Faily>(
                potok, [p = promille(h), t = QString::fromStdString(tekst_hoda(h))](Faily &f) {
                    f.setProgress(p);
                    f.setHod(t);
                });
        };
        auto itog = rabota(*otmena, soobshchit);
        std::optional<KonecPeredachi> konec;
        if (vid) {
            konec = KonecPeredachi{*vid, otmena->ostanovleno(), std::nullopt, {}, {}};
            if (!itog) {
                konec->oshibka = itog.oshibka();
            } else {
                konec->soobshchenie = itog->soobshchenie;
                konec->oshibki = itog->oshibki;
            }
        }
        // Queued before the result, so the result finds the transfer over.
        PotokObekta::v_potok_gui_k<Faily>(potok, [konec = std::move(konec)](Faily &f) mutable {
            f.otmena_.reset();
            f.setPeredacha(false);
            f.setProgress(0);
            f.setHod(QString());
            if (konec)
                uvedomit(std::move(*konec));
        });
        return itog;
    }, std::move(posle));
    if (!zanyat())
        return; // no thread could be started
    otmena_ = std::move(otmena);
    setPeredacha(true);
    if (!nachalo.isEmpty()) {
        setProgress(-1);
        setHod(nachalo);
    }
}

bool Faily::tochnaya(const ZapisPapki &zapis)
{
    if (zapis.tochnoe)
        return true;
    setOshibka(QCoreApplication::translate("faily", "Имя «%1» нельзя точно прочитать из списка телефона (перевод "
                                                    "строки, управляющий знак, неверный UTF-8, « -> » в имени "
                                                    "ссылки или повтор имени): действие отменено, чтобы не задеть "
                                                    "другой файл")
                   .arg(zapis.imya));
    setSoobshchenie(QString());
    return false;
}

void Faily::obnovit()
{
    zapustit([put = put().toStdString()] { return prochitat_papku(put, {}); });
}

bool Faily::otkryt_stroku(int stroka)
{
    const ZapisPapki *z = zapisi_.stroka(stroka);
    if (!z)
        return false;
    if (zanyat() || !tochnaya(*z))
        return true;
    if (!z->papka)
        otkryt_na_kompyutere(*z);
    else
        zapustit([papka = soedinit(put().toStdString(), z->imya_na_telefone)] { return prochitat_papku(papka, {}); });
    return true;
}

void Faily::otkryt_na_kompyutere(const ZapisPapki &z)
{
    const std::string tekushchaya = put().toStdString(), polnyy = soedinit(tekushchaya, z.imya_na_telefone);
    zapustit_peredachu(
        std::nullopt,
        [kesh = papka_otkrytyh_, klyuch = klyuch_otkrytogo(seriya().toStdString(), polnyy, z.bayty, z.vremya.toStdString()),
         polnyy, imya = z.imya_na_telefone, bayty = z.bayty, pokaz = z.imya, tekushchaya](
            Ostanovka &ostanovka, const Soobshchit &soobshchit) -> ItogFaylov {
            auto kopiya =
                kopiya_dlya_otkrytiya(kesh, klyuch, polnyy, imya, bayty, PREDEL_KESHA_OTKRYTYH, ostanovka, soobshchit);
            SpisokPapki itog;
            itog.put = tekushchaya;
            itog.prezhnie_stroki = true;
            if (!kopiya && kopiya.oshibka() != tekst_otmeny())
                return vorelan::oshibka(kopiya.oshibka());
            if (!kopiya) {
                itog.soobshchenie = tekst_otmeny();
                return itog;
            }
            itog.otkryt = std::move(*kopiya);
            itog.soobshchenie = QCoreApplication::translate("faily", "Открыто: %1").arg(pokaz).toStdString();
            return itog;
        },
        QCoreApplication::translate("faily", "Открытие: %1").arg(z.imya));
}

void Faily::pokazat_na_kompyutere(const std::string &put)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(put))))
        return;
    setSoobshchenie(QString());
    setOshibka(QCoreApplication::translate("faily", "Не нашлось программы, чтобы открыть «%1»")
                   .arg(QString::fromStdString(imya_fayla(put))));
}

void Faily::naverkh()
{
    zapustit([papka = roditel(put().toStdString())] { return prochitat_papku(papka, {}); });
}

Rezultat<std::string> mestnyy_put(const QUrl &adres)
{
    const QString put = adres.isLocalFile() ? adres.toLocalFile() : QString();
    if (put.isEmpty())
        return oshibka(zapolnit(
            QCoreApplication::translate("faily", "Скачать можно только в папку на этом компьютере, а не в «%1»"),
            adres.toDisplayString()));
    return put.toStdString();
}

std::optional<std::string> Faily::papka_zagruzki(const QUrl &kuda)
{
    auto put = mestnyy_put(kuda);
    if (put)
        return std::move(*put);
    setOshibka(QString::fromStdString(put.oshibka()));
    setSoobshchenie(QString());
    return std::nullopt;
}

void Faily::otpravit_fayly(const QList<QUrl> &adresa)
{
    std::vector<std::string> puti;
    for (const QUrl &a : adresa) {
        if (a.isLocalFile() && !a.toLocalFile().isEmpty())
            puti.push_back(a.toLocalFile().toStdString());
    }
    if (!puti.empty())
        otpravit_puti(std::move(puti));
}

void Faily::otpravit_puti(std::vector<std::string> puti)
{
    zapustit_peredachu(KonecPeredachi::Vid::otpravka, [puti = std::move(puti), tekushchaya = put().toStdString()](
                           Ostanovka &ostanovka, const Soobshchit &soobshchit) {
        return vorelan::otpravit(puti, tekushchaya, ostanovka, soobshchit);
    });
}

void Faily::otmenit()
{
    if (otmena_)
        otmena_->ostanovit();
}

void Faily::sozdat_papku(const QString &imya)
{
    const std::string tekushchaya = put().toStdString();
    zapustit([polnyy = soedinit(tekushchaya, imya.toStdString()), tekushchaya] {
        return vorelan::sozdat_papku(polnyy, tekushchaya);
    });
}

void Faily::primenit_vybor(Vydelenie v)
{
    vybor_ = std::move(v);
    setVybrannye(QList<int>(vybor_.stroki.begin(), vybor_.stroki.end()));
    setTekushchaya(vybor_.tekushchaya);
}

void Faily::vybrat(int stroka, int modifikatory)
{
    primenit_vybor(shchelchok(vybor_, stroka, zapisi_.kolichestvo(), modifikatory & Qt::ControlModifier,
                              modifikatory & Qt::ShiftModifier));
}

bool Faily::klavisha(int klavisha, int modifikatory, int na_stranice)
{
    const bool ctrl = modifikatory & Qt::ControlModifier, shift = modifikatory & Qt::ShiftModifier;
    std::optional<Klavisha> k;
    switch (klavisha) {
    case Qt::Key_Up: k = Klavisha::vverh; break;
    case Qt::Key_Down: k = Klavisha::vniz; break;
    case Qt::Key_Home: k = Klavisha::nachalo; break;
    case Qt::Key_End: k = Klavisha::konec; break;
    case Qt::Key_PageUp: k = Klavisha::stranica_vverh; break;
    case Qt::Key_PageDown: k = Klavisha::stranica_vniz; break;
    case Qt::Key_Space:
        if (!ctrl)
            return false;
        primenit_vybor(vorelan::pereklyuchit(vybor_, zapisi_.kolichestvo()));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return otkryt_stroku(tekushchaya());
    default:
        return false;
    }
    const int vsego = zapisi_.kolichestvo();
    primenit_vybor(
        peremestit(vybor_, kuda_klavisha(*k, vybor_.tekushchaya, vsego, na_stranice), vsego, ctrl, shift));
    return true;
}

void Faily::vybrat_vse()
{
    primenit_vybor(vse_stroki(vybor_, zapisi_.kolichestvo()));
}

std::vector<ZapisPapki> Faily::vybrannye_stroki() const
{
    std::vector<ZapisPapki> stroki;
    for (const int i : vybor_.stroki) {
        if (const ZapisPapki *z = zapisi_.stroka(i))
            stroki.push_back(*z);
    }
    return stroki;
}

QString Faily::vopros_udaleniya() const
{
    const auto stroki = vybrannye_stroki();
    if (stroki.empty())
        return {};
    return QString::fromStdString(
        vorelan::vopros_udaleniya(int(stroki.size()), stroki.front().imya.toStdString(), stroki.front().papka));
}

void Faily::skachat_vybrannoe(const QUrl &kuda)
{
    const auto stroki = vybrannye_stroki();
    if (zanyat() || stroki.empty())
        return;
    for (const auto &s : stroki)
        if (!tochnaya(s))
            return;
    const auto k = papka_zagruzki(kuda);
    if (!k)
        return;
    std::vector<Vybrannoe> vybrannoe;
    for (const auto &s : stroki)
        vybrannoe.push_back({s.imya_na_telefone, s.papka, s.papka ? std::nullopt : s.bayty});
    zapustit_peredachu(KonecPeredachi::Vid::skachivanie,
                       [vybrannoe = std::move(vybrannoe), k = *k, tekushchaya = put().toStdString()](
                           Ostanovka &ostanovka, const Soobshchit &soobshchit) {
                           return vorelan::skachat_vybrannoe(vybrannoe, k, tekushchaya, ostanovka, soobshchit);
                       });
}

void Faily::udalit_vybrannoe()
{
    const auto stroki = vybrannye_stroki();
    if (zanyat() || stroki.empty())
        return;
    for (const auto &s : stroki)
        if (!tochnaya(s))
            return;
    const std::string tekushchaya = put().toStdString();
    if (stroki.size() == 1) {
        const ZapisPapki &s = stroki.front();
        zapustit([polnyy = soedinit(tekushchaya, s.imya_na_telefone), tekushchaya, imya = s.imya.toStdString(),
                  papka = s.papka] { return vorelan::udalit(polnyy, tekushchaya, imya, papka); });
        return;
    }
    std::vector<std::string> puti;
    for (const auto &s : stroki)
        puti.push_back(soedinit(tekushchaya, s.imya_na_telefone));
    zapustit([puti = std::move(puti), tekushchaya] { return udalit_neskolko(puti, tekushchaya); });
}

void Faily::vydelit_imena(const std::vector<std::string> &imena)
{
    const std::set<std::string> nuzhnye(imena.begin(), imena.end());
    Vydelenie v;
    for (int i = 0; i < zapisi_.kolichestvo(); ++i)
        if (nuzhnye.count(zapisi_.stroka(i)->imya_na_telefone))
            v.stroki.push_back(i);
    if (!v.stroki.empty())
        v.tekushchaya = v.yakor = v.stroki.front();
    primenit_vybor(std::move(v));
}

bool Faily::nachat_pereimenovanie()
{
    if (zanyat() || vybor_.stroki.size() != 1)
        return false;
    const ZapisPapki *z = zapisi_.stroka(vybor_.stroki.front());
    if (!z || !tochnaya(*z))
        return true;
    pereimenuemaya_zapis_ = *z;
    setPereimenuemaya(vybor_.stroki.front());
    return true;
}

void Faily::otmenit_pereimenovanie()
{
    pereimenuemaya_zapis_.reset();
    setPereimenuemaya(-1);
}

void Faily::pereimenovat(const QString &imya)
{
    if (zanyat() || !pereimenuemaya_zapis_)
        return;
    const std::string novoe = imya.toStdString();
    if (novoe == pereimenuemaya_zapis_->imya_na_telefone) {
        otmenit_pereimenovanie();
        return;
    }
    // A name that cannot be is told at once, and the editor stays for the fix.
    if (const auto otkaz = plohoe_imya(novoe)) {
        setOshibka(QString::fromStdString(*otkaz));
        setSoobshchenie(QString());
        return;
    }
    const std::string staroe = pereimenuemaya_zapis_->imya_na_telefone;
    otmenit_pereimenovanie();
    zapustit([papka = put().toStdString(), staroe, novoe] { return vorelan::pereimenovat(papka, staroe, novoe); });
}

void Faily::vyrezat()
{
    kopirovat();
    if (!bufer_)
        return;
    bufer_->peremestit = true;
    setBufer_vyrezan(true);
    setSoobshchenie(QCoreApplication::translate("faily", "Вырезано: %n, вставьте в другой папке", nullptr,
                                                int(bufer_->zapisi.size())));
}

void Faily::kopirovat()
{
    const auto stroki = vybrannye_stroki();
    if (stroki.empty())
        return;
    for (const auto &s : stroki)
        if (!tochnaya(s))
            return;
    Nabor nabor{put().toStdString(), {}, false};
    for (const auto &s : stroki)
        nabor.zapisi.push_back({s.imya_na_telefone, s.papka});
    bufer_ = std::move(nabor);
    setV_bufere(int(bufer_->zapisi.size()));
    setBufer_vyrezan(false);
    setOshibka(QString());
    setSoobshchenie(
        QCoreApplication::translate("faily", "Скопировано в буфер: %n", nullptr, int(bufer_->zapisi.size())));
}

void Faily::vstavit()
{
    if (bufer_ && !zanyat())
        zapustit_vstavku(*bufer_, put().toStdString(), Stolknovenie::sprosit);
}

void Faily::peretashchit(int stroka, bool kopirovat)
{
    const ZapisPapki *cel = zapisi_.stroka(stroka);
    const auto stroki = vybrannye_stroki();
    if (zanyat() || !cel || !cel->papka || stroki.empty() || !tochnaya(*cel))
        return;
    Nabor nabor{put().toStdString(), {}, !kopirovat};
    for (const auto &s : stroki) {
        if (!tochnaya(s))
            return;
        nabor.zapisi.push_back({s.imya_na_telefone, s.papka});
    }
    zapustit_vstavku(std::move(nabor), soedinit(put().toStdString(), cel->imya_na_telefone), Stolknovenie::sprosit);
}

void Faily::otvetit_na_vopros(int otvet)
{
    if (zanyat() || !vstavka_ || vopros_vstavki().isEmpty())
        return;
    setVopros_vstavki(QString());
    Vstavka v = std::move(*vstavka_);
    vstavka_.reset();
    if (otvet == 1 || otvet == 2)
        zapustit_vstavku(std::move(v.nabor), std::move(v.kuda),
                         otvet == 1 ? Stolknovenie::propustit : Stolknovenie::oba);
}

void Faily::zapomnit_ves_spisok(std::vector<ZapisPapki> zapisi)
{
    VesSpisok v;
    v.klyuchi.reserve(zapisi.size());
    for (const auto &z : zapisi)
        v.klyuchi.push_back(v_nizhniy_registr(z.imya.toStdString()));
    v.zapisi = std::move(zapisi);
    ves_spisok_ = std::move(v);
}

std::vector<ZapisPapki> Faily::otobrannye() const
{
    const std::string f = v_nizhniy_registr(filtr().toStdString());
    std::vector<ZapisPapki> v;
    for (size_t i = 0; i < ves_spisok_->zapisi.size(); ++i)
        if (podhodit_filtru(ves_spisok_->klyuchi[i], f))
            v.push_back(ves_spisok_->zapisi[i]);
    return v;
}

void Faily::primenit_filtr()
{
    std::vector<std::string> vybrannye;
    for (const auto &z : vybrannye_stroki())
        vybrannye.push_back(z.imya_na_telefone);
    otmenit_pereimenovanie();
    std::vector<ZapisPapki> pokaz;
    if (filtr().isEmpty()) {
        if (!ves_spisok_)
            return;
        pokaz = std::move(ves_spisok_->zapisi);
        ves_spisok_.reset();
    } else {
        // The first narrowing: the model's rows are still the whole listing.
        if (!ves_spisok_)
            zapomnit_ves_spisok(zapisi_.zapisi());
        pokaz = otobrannye();
    }
    if (!zapisi_.zadat(std::move(pokaz)))
        return;
    vydelit_imena(vybrannye);
    novye_miniatyury();
}

void Faily::iskat_glubzhe()
{
    const std::string tekst = filtr().toStdString();
    if (tekst.empty())
        return;
    const std::string tekushchaya = put().toStdString();
    zapustit_peredachu(
        std::nullopt,
        [tekst, tekushchaya](Ostanovka &ostanovka, const Soobshchit &) {
            return iskat(tekushchaya, tekst, tekushchaya, ostanovka);
        },
        QCoreApplication::translate("faily", "Поиск «%1» в %2…").arg(filtr(), put()));
}

void Faily::otkryt_naydennoe(int stroka)
{
    const Naydennoe *n = naydennye_.stroka(stroka);
    if (zanyat() || !n)
        return;
    if (!n->tochnoe) {
        setOshibka(QCoreApplication::translate("faily", "Путь «%1» нельзя точно прочитать из ответа телефона: "
                                                        "папка не открыта, чтобы не попасть в другую")
                       .arg(QString::fromStdString(imya_dlya_pokaza(soedinit(n->papka, n->imya)))));
        setSoobshchenie(QString());
        return;
    }
    zapustit(
        [papka = n->papka, imya = n->imya] {
            auto spisok = prochitat_papku(papka, {});
            if (spisok)
                spisok->vydelit = {imya};
            return spisok;
        },
        [](Faily &f) { f.zakryt_poisk(); });
}

void Faily::zakryt_poisk()
{
    setPoisk(false);
    naydennye_.zadat({});
}

bool Faily::tolko_prilozheniya(const QList<QUrl> &adresa) const
{
    return !adresa.isEmpty() && std::all_of(adresa.begin(), adresa.end(), [](const QUrl &a) {
        return a.isLocalFile() && apk_po_imeni(imya_fayla(a.toLocalFile().toStdString()));
    });
}

void Faily::ustanovit_fayly(const QList<QUrl> &adresa)
{
    std::vector<std::string> puti;
    for (const QUrl &a : adresa)
        if (a.isLocalFile() && !a.toLocalFile().isEmpty())
            puti.push_back(a.toLocalFile().toStdString());
    if (puti.empty())
        return;
    const QString imya = QString::fromStdString(imya_fayla(puti.front()));
    zapustit_peredachu(
        std::nullopt,
        [puti = std::move(puti), tekushchaya = put().toStdString()](Ostanovka &ostanovka, const Soobshchit &soobshchit) {
            return ustanovit_s_kompyutera(puti, tekushchaya, ostanovka, soobshchit);
        },
        QCoreApplication::translate("faily", "Установка: %1").arg(imya));
}

bool Faily::ustanovit_vybrannoe()
{
    const auto stroki = vybrannye_stroki();
    if (zanyat() || stroki.size() != 1 || stroki.front().papka || !apk_po_imeni(stroki.front().imya_na_telefone))
        return false;
    if (!tochnaya(stroki.front()))
        return true;
    const std::string tekushchaya = put().toStdString();
    zapustit_peredachu(
        std::nullopt,
        [polnyy = soedinit(tekushchaya, stroki.front().imya_na_telefone), tekushchaya](Ostanovka &ostanovka,
                                                                                       const Soobshchit &) {
            return ustanovit_s_telefona(polnyy, tekushchaya, ostanovka);
        },
        QCoreApplication::translate("faily", "Установка: %1").arg(stroki.front().imya));
    return true;
}

void Faily::zapustit_vstavku(Nabor nabor, std::string kuda, Stolknovenie reshenie)
{
    if (zanyat())
        return;
    setVopros_vstavki(QString());
    vstavka_ = Vstavka{nabor, kuda};
    const QString nachalo = nabor.peremestit ? QCoreApplication::translate("faily", "Перемещение…")
                                             : QCoreApplication::translate("faily", "Копирование…");
    // A cut is pasted once: its entries have left their folder.
    PosleUspekha posle = [nabor](Faily &f) {
        if (nabor.peremestit && f.bufer_ == nabor && f.vopros_vstavki().isEmpty()) {
            f.bufer_.reset();
            f.setV_bufere(0);
            f.setBufer_vyrezan(false);
        }
    };
    zapustit_peredachu(
        std::nullopt,
        [nabor = std::move(nabor), kuda = std::move(kuda), reshenie, tekushchaya = put().toStdString()](
            Ostanovka &ostanovka, const Soobshchit &soobshchit) {
            return vorelan::vstavit(nabor, kuda, tekushchaya, reshenie, ostanovka, soobshchit);
        },
        nachalo, std::move(posle));
}

void Faily::novye_miniatyury()
{
    const std::string papka = put().toStdString();
    const bool drugaya_papka = papka != put_miniatyur_ || seriya() != seriya_miniatyur_;
    if (drugaya_papka)
        pokazannye_.clear();
    put_miniatyur_ = papka;
    seriya_miniatyur_ = seriya();
    // Whatever is being fetched belongs to the former listing.
    ++pokolenie_;
    if (ostanovka_miniatyury_)
        ostanovka_miniatyury_->ostanovit();

    std::vector<OcheredMiniatyur::Zadanie> zadaniya;
    std::map<std::string, std::pair<std::string, QString>> ostavlennye;
    const auto &formaty = formaty_izobrazheniy();
    const auto &zapisi = zapisi_.zapisi();
    for (size_t i = 0; i < zapisi.size(); ++i) {
        const ZapisPapki &zapis = zapisi[i];
        // Only exactly named regular files have a size.
        if (zapis.papka || !zapis.bayty || !nuzhna_miniatyura(zapis.imya_na_telefone, zapis.bayty, formaty))
            continue;
        OcheredMiniatyur::Zadanie z{int(i), zapis.imya_na_telefone, *zapis.bayty, zapis.vremya.toStdString()};
        // A thumbnail already shown for the same file stays.
        if (const auto k = pokazannye_.find(z.imya); k != pokazannye_.end() && k->second.first == primeta(z)) {
            zapisi_.zadat_miniatyuru(int(i), k->second.second);
            ostavlennye.insert(*k);
            continue;
        }
        zapisi_.zadat_miniatyuru(int(i), QString());
        zadaniya.push_back(std::move(z));
    }
    pokazannye_ = std::move(ostavlennye);
    ochered_miniatyur_.zadat(std::move(zadaniya), drugaya_papka);
    sleduyushchaya_miniatyura();
}

void Faily::vidimye_stroki(int ot, int do_)
{
    ochered_miniatyur_.vidimye(ot, do_);
    // Scrolled away: stopped, and back in the queue for when it is shown.
    if (ostanovka_miniatyury_ && !ochered_miniatyur_.nuzhna(stroka_miniatyury_))
        ostanovka_miniatyury_->ostanovit();
    sleduyushchaya_miniatyura();
}

void Faily::sleduyushchaya_miniatyura()
{
    if (zanyat() || ostanovka_miniatyury_ || !ochered_miniatyur_.pokazano())
        return;
    auto zadanie = ochered_miniatyur_.vzyat();
    if (!zadanie)
        return;
    auto ostanovka = std::make_shared<Ostanovka>();
    const Gotovo zapushchen = zapustit_otdelno(
        [potok = potok(), ostanovka, zadanie = *zadanie, pokolenie = pokolenie_, papka = papka_miniatyur_,
         seriya = seriya_miniatyur_.toStdString(), put = soedinit(put_miniatyur_, zadanie->imya)]() mutable {
            const std::string klyuch = klyuch_miniatyury(seriya, put, zadanie.bayty, zadanie.data);
            auto itog = sdelat_miniatyuru(papka, klyuch, put, zadanie.bayty, *ostanovka);
            PotokObekta::v_potok_gui_k<Faily>(
                potok, [pokolenie, zadanie = std::move(zadanie), ostanovleno = ostanovka->ostanovleno(),
                        itog = std::move(itog)](Faily &f) mutable {
                    f.posle_miniatyury(pokolenie, std::move(zadanie), ostanovleno, std::move(itog));
                });
        });
    if (!zapushchen)
        return; // no thread now: the image keeps its icon
    ostanovka_miniatyury_ = std::move(ostanovka);
    stroka_miniatyury_ = zadanie->stroka;
    setMiniatyura_idet(true);
}

void Faily::posle_miniatyury(int pokolenie, OcheredMiniatyur::Zadanie zadanie, bool ostanovleno,
                             Rezultat<Miniatyura> itog)
{
    ostanovka_miniatyury_.reset();
    stroka_miniatyury_ = -1;
    setMiniatyura_idet(false);
    if (pokolenie == pokolenie_) {
        if (itog) {
            const QString adres = QUrl::fromLocalFile(QString::fromStdString(itog->put)).toString();
            pokazannye_[zadanie.imya] = {primeta(zadanie), adres};
            zapisi_.zadat_miniatyuru(zadanie.stroka, adres);
        } else if (ostanovleno) {
            ochered_miniatyur_.vernut(std::move(zadanie));
        }
        // Any other failure (not an image after all, gone from the phone)
        // leaves the icon in place.
    }
    sleduyushchaya_miniatyura();
}

} // namespace vorelan
