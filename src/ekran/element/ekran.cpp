#include "ekran.h"

#include "kartinka.h"
#include "otchety.h"
#include "papki.h"
#include "peredacha_kadra.h"
#include "perevod.h"
#include "potok_ekrana.h"
#include "sobytie.h"
#include "tekst.h"
#include "zapusk_potoka.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <cerrno>
#include <cmath>
#include <limits>
#include <thread>
#include <utility>

namespace vorelan {

ElementKartinki::ElementKartinki(QObject *roditel)
    : QQuickPaintedItem(qobject_cast<QQuickItem *>(roditel))
{
}

Ekran::Ekran(QQuickItem *roditel) : ElementKartinki(roditel)
{
    connect(this, &Ekran::seriyaChanged, this, &Ekran::smena_telefona);
    connect(this, &Ekran::perepodklyuchenieChanged, this, &Ekran::smena_ozhidaniya);
    // The control channel lives while the picture runs and control is wanted.
    connect(this, &Ekran::idyotChanged, this, &Ekran::obnovit_upravlenie);
    connect(this, &Ekran::upravlenieChanged, this, &Ekran::obnovit_upravlenie);
    // A new picture size may be a turned phone.
    for (auto signal : {&Ekran::shirinaChanged, &Ekran::vysotaChanged})
        connect(this, signal, this, [this] {
            if (kanal_)
                kanal_->perechitat_povorot();
        });
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
    chasy_.setSingleShot(true);
    chasy_.setTimerType(Qt::PreciseTimer);
    connect(&chasy_, &QTimer::timeout, this, &Ekran::tik_chasov);
    connect(this, &Ekran::zapisyvaetChanged, this, [this] {
        if (zapisyvaet())
            nachalo_zapisi_.start();
        else
            chasy_.stop();
        tik_chasov();
    });
}

void Ekran::tik_chasov()
{
    if (!zapisyvaet()) {
        setChasyZapisi(QString());
        return;
    }
    const qint64 ms = nachalo_zapisi_.elapsed();
    setChasyZapisi(QString::fromStdString(vremya_tekstom(double(ms / 1000))));
    chasy_.start(int(1000 - ms % 1000));
}

// A broadcast does not outlive its item: its threads would otherwise run on
// while the process is ending. A running recording is finished before the
// item goes, with its trailer, because the process may end before the
// streaming threads get to it; a file without a trailer does not play.
// Recordings stopped earlier may still be finishing: they are waited for too.
Ekran::~Ekran()
{
    kanal_.reset(); // lifts a contact that is down
    if (translyaciya_) {
        translyaciya_->prervat();
        if (zapisyvaet())
            translyaciya_->zavershit_zapis({});
        translyaciya_->dozhdatsya_zapisey();
    }
    if (fon_.joinable())
        fon_.join();
}

void Ekran::v_fone(std::function<QString()> rabota)
{
    setSoobshchenie(QString());
    if (fon_.joinable())
        fon_.join();
    auto obshchaya = std::make_shared<std::function<QString()>>(std::move(rabota));
    auto fon = zapustit_potok([obshchaya, potok = potok()] {
        const QString tekst = (*obshchaya)();
        PotokObekta::v_potok_gui_k<Ekran>(potok, [tekst](Ekran &e) { e.setSoobshchenie(tekst); });
    });
    if (fon)
        fon_ = std::move(*fon);
    else
        setSoobshchenie((*obshchaya)());
}

namespace {

std::shared_ptr<Otchety> otchety_dlya(const std::shared_ptr<PotokObekta> &potok,
                                     std::shared_ptr<const RazmerPokaza> razmer_pokaza)
{
    auto o = std::make_shared<Otchety>();
    o->razmer_pokaza = std::move(razmer_pokaza);
    o->potok_nachalsya = [potok](std::int32_t shirina, std::int32_t vysota) {
        PotokObekta::v_potok_gui_k<Ekran>(potok, [shirina, vysota](Ekran &e) {
            e.setShirina(shirina);
            e.setVysota(vysota);
            e.setIdyot(true);
            e.setZanyat(false);
        });
    };
    o->novyy_razmer = [potok](std::int32_t shirina, std::int32_t vysota) {
        PotokObekta::v_potok_gui_k<Ekran>(potok, [shirina, vysota](Ekran &e) {
            e.setShirina(shirina);
            e.setVysota(vysota);
        });
    };
    // One frame at most waits for the GUI thread; a newer one replaces it.
    auto peredacha = PeredachaKadrov::sozdat(potok, [](QObject &e, Kadr &&kadr) {
        static_cast<Ekran &>(e).ustanovit_kadr(std::move(kadr));
    });
    o->kadr = [peredacha](Kadr kadr) { peredacha->peredat(std::move(kadr)); };
    o->zvuk = [potok](std::string tekst) {
        PotokObekta::v_potok_gui_k<Ekran>(potok, [t = QString::fromStdString(tekst)](Ekran &e) {
            e.setSoobshchenie(t);
        });
    };
    o->zapis_prervana = [potok](std::string tekst) {
        PotokObekta::v_potok_gui_k<Ekran>(potok, [t = QString::fromStdString(tekst)](Ekran &e) {
            e.zapis_prervana(t);
        });
    };
    o->konec = [potok](Gotovo zapis, std::optional<std::string> oshibka) {
        PotokObekta::v_potok_gui_k<Ekran>(potok, [zapis, oshibka](Ekran &e) {
            e.konec_translyacii(zapis, oshibka);
        });
    };
    return o;
}

int v_int(qreal x)
{
    if (std::isnan(x))
        return 0;
    if (x >= qreal(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (x <= qreal(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

} // namespace

std::shared_ptr<const Otchety> Ekran::otchety_translyacii()
{
    auto o = otchety_dlya(potok(), razmer_pokaza_);
    o->zvuk_sygran = pri_zvuke_sygran_;
    o->zvuk_sbroshen = pri_zvuke_sbroshen_;
    return o;
}

void Ekran::nachat()
{
    if (idyot() || zanyat() || translyaciya_)
        return;
    vozobnovit_.reset();
    setSoobshchenie(QString());
    zapustit(razmer(), bitreyt());
}

// The message stays: a broadcast that comes back by itself keeps the word
// about the recording saved when it broke.
void Ekran::zapustit(int razmer, int bitreyt)
{
    setZanyat(true);
    setOshibka(QString());
    seriya_translyacii_ = seriya();
    razmer_translyacii_ = razmer;
    bitreyt_translyacii_ = bitreyt;
    telefon_uhodil_ = false;
    translyaciya_ = std::make_shared<Translyaciya>();
    const Gotovo zapushchen = zapustit_otdelno(
        [razmer, bitreyt, t = translyaciya_, o = otchety_translyacii()] { potok_ekrana(razmer, bitreyt, t, o); });
    if (!zapushchen) {
        translyaciya_.reset();
        setZanyat(false);
        setOshibka(QString::fromStdString(zapushchen.oshibka()));
    }
}

void Ekran::ostanovit()
{
    if (translyaciya_) {
        translyaciya_->prervat();
        setZanyat(true);
    }
    setIdyot(false);
}

void Ekran::perezapustit()
{
    if (!idyot())
        return;
    perezapusk_ = true;
    ostanovit();
}

void Ekran::ustanovit_kadr(Kadr &&kadr)
{
    std::shared_ptr<const IshodnyyKadr> ishodnyy = std::move(kadr.ishodnyy);
    QImage k = v_kartinku(std::move(kadr));
    if (k.isNull())
        return;
    kartinka_ = std::move(k);
    ishodnyy_ = std::move(ishodnyy);
    // Where a graphics card draws the scene, the item's texture holds the
    // whole frame and the card scales it to the item. With Qt's software
    // renderer the texture keeps the item's size, and the frames come at
    // that size.
    if (const QQuickWindow *okno = window()) {
        const auto api = okno->rendererInterface()->graphicsApi();
        const QSize razmer = kartinka_->size();
        if (QSGRendererInterface::isApiRhiBased(api) && textureSize() != razmer)
            setTextureSize(razmer);
    }
    obnovit_razmer_pokaza();
    // Each frame is painted once. A hidden item draws nothing; the newest
    // frame is painted when it is shown again.
    if (isVisible())
        update();
    else
        ustarela_ = true;
}

void Ekran::obnovit_razmer_pokaza()
{
    const QQuickWindow *okno = window();
    if (!okno)
        return; // kept while the item is out of a window
    razmer_pokaza_->zadat(okno->rendererInterface()->graphicsApi() == QSGRendererInterface::Software
                              ? razmer_na_ekrane(width(), height(), okno->effectiveDevicePixelRatio())
                              : RazmerKadra{});
}

void Ekran::geometryChange(const QRectF &novaya, const QRectF &staraya)
{
    ElementKartinki::geometryChange(novaya, staraya);
    if (novaya.size() != staraya.size())
        obnovit_razmer_pokaza();
}

void Ekran::itemChange(ItemChange izmenenie, const ItemChangeData &znachenie)
{
    if (izmenenie == ItemSceneChange || izmenenie == ItemDevicePixelRatioHasChanged)
        obnovit_razmer_pokaza();
    if (izmenenie == ItemVisibleHasChanged && znachenie.boolValue && ustarela_) {
        ustarela_ = false;
        update();
    }
    // Another page shown: nothing stays pressed on the phone.
    if (izmenenie == ItemVisibleHasChanged && !znachenie.boolValue)
        otpustit_vse();
    ElementKartinki::itemChange(izmenenie, znachenie);
}

void Ekran::zapis_prervana(const QString &tekst)
{
    setZapisyvaet(false);
    setSoobshchenie(QCoreApplication::translate("ekran", "Запись прервана: %1").arg(tekst));
    uvedomit(KonecZapisi{KonecZapisi::Ishod::prervana, papka_zapisi_.toStdString(), tekst.toStdString()});
}

void Ekran::smena_telefona()
{
    const QString novaya = seriya();
    if (translyaciya_ && novaya.isEmpty())
        telefon_uhodil_ = true;
    if (translyaciya_ && !novaya.isEmpty() && !seriya_translyacii_.isEmpty() && novaya != seriya_translyacii_) {
        ostanovit();
        setOshibka(QCoreApplication::translate("ekran", "Трансляция остановлена: выбран другой телефон"));
    }
    if (!vozobnovit_)
        return;
    if (novaya.isEmpty()) {
        smena_ozhidaniya();
        return;
    }
    const Vozobnovlenie v = *std::exchange(vozobnovit_, std::nullopt);
    if (novaya != v.seriya || translyaciya_)
        return;
    setRazmer(v.razmer);
    setBitreyt(v.bitreyt);
    zapustit(v.razmer, v.bitreyt);
}

void Ekran::smena_ozhidaniya()
{
    // The phone is gone and nobody waits for it any more.
    if (seriya().isEmpty() && !perepodklyuchenie())
        vozobnovit_.reset();
}

void Ekran::konec_translyacii(Gotovo zapis, std::optional<std::string> oshibka)
{
    const bool snova = std::exchange(perezapusk_, false);
    zavershit(std::move(zapis), std::move(oshibka));
    if (snova)
        nachat();
}

void Ekran::zavershit(Gotovo zapis, std::optional<std::string> oshibka)
{
    const bool shla = idyot();
    translyaciya_.reset();
    setZanyat(false);
    setIdyot(false);
    if (zapisyvaet()) {
        setZapisyvaet(false);
        zapis_zavershena(zapis, papka_zapisi_.toStdString());
    }
    if (!oshibka)
        return;
    setOshibka(QString::fromStdString(*oshibka));
    // Broken while it ran, on a phone that has left or may yet be found gone.
    if (!shla || seriya_translyacii_.isEmpty())
        return;
    const bool tot_zhe = seriya() == seriya_translyacii_;
    if (!tot_zhe && !(seriya().isEmpty() && perepodklyuchenie()))
        return;
    vozobnovit_ = Vozobnovlenie{seriya_translyacii_, razmer_translyacii_, bitreyt_translyacii_};
    // Gone and back already before the break was read.
    if (tot_zhe && telefon_uhodil_)
        smena_telefona();
}

void Ekran::paint(QPainter *painter)
{
    if (!kartinka_)
        return;
    const int w = v_int(width());
    const int h = v_int(height());
    if (w <= 0 || h <= 0)
        return;
    // The scene graph paints while the GUI thread waits for it (the sync
    // step), so the picture is drawn as it is, without a copy. A picture of
    // the size the item is painted at is copied pixel for pixel; another
    // (the first after a resize) is scaled to the item.
    const QTransform &t = painter->transform();
    if (t.type() <= QTransform::TxScale
        && t.mapRect(QRectF(0, 0, qRound(width()), qRound(height()))).toRect() == kartinka_->rect()) {
        painter->save();
        painter->resetTransform();
        painter->drawImage(QPoint(0, 0), *kartinka_);
        painter->restore();
        return;
    }
    painter->drawImage(QRect(0, 0, w, h), *kartinka_, kartinka_->rect());
}

void Ekran::snimok(const QString &imya)
{
    if (!kartinka_) {
        setSoobshchenie(QCoreApplication::translate("ekran", "Снимок не сделан: трансляция не идёт"));
        return;
    }
    // The picture is shared, not copied: nothing writes into it, and the
    // next frame replaces the item's picture instead of changing it. The
    // frame it was scaled from is shared with the decoder the same way.
    const QImage kartinka = *kartinka_;
    const std::string papka = papka_snimkov();
    v_fone([kartinka, ishodnyy = ishodnyy_, papka, imya = imya.toStdString()] {
        return ishodnyy ? snyat_v_papku(*ishodnyy, papka, imya) : snyat_v_papku(kartinka, papka, imya);
    });
}

} // namespace vorelan
