#pragma once
// The screen item: shows the phone's picture and owns the life of a broadcast.

#include "kadr.h"
#include "kanal_upravleniya.h"
#include "otchety.h"
#include "potok_obekta.h"
#include "rezultat.h"
#include "svoystva.h"
#include "translyaciya.h"
#include "vybor.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

namespace vorelan {

class ElementKartinki : public QQuickPaintedItem {
    Q_OBJECT
public:
    explicit ElementKartinki(QObject *roditel = nullptr);
};

#define EKRAN_SVOYSTVA(X)                                    \
    X(bool, idyot, Idyot, false, RO)                         \
    X(bool, zanyat, Zanyat, false, RO)                       \
    X(QString, oshibka, Oshibka, {}, RO)                     \
    X(int, shirina, Shirina, 0, RO)                          \
    X(int, vysota, Vysota, 0, RO)                            \
    X(int, razmer, Razmer, Vybor{}.razmer, RW)               \
    X(int, bitreyt, Bitreyt, Vybor{}.bitreyt, RW)            \
    X(bool, zapisyvaet, Zapisyvaet, false, RO)               \
    X(QString, soobshchenie, Soobshchenie, {}, RO)           \
    X(QString, seriya, Seriya, {}, RW)                       \
    X(bool, perepodklyuchenie, Perepodklyuchenie, false, RW) \
    X(bool, upravlenie, Upravlenie, Vybor{}.upravlenie, RW)  \
    X(bool, upravlyaet, Upravlyaet, false, RO)               \
    X(QString, chasyZapisi, ChasyZapisi, {}, RO)

class Ekran : public ElementKartinki {
    Q_OBJECT
    QML_NAMED_ELEMENT(Ekran)
    VORELAN_SVOYSTVA(EKRAN_SVOYSTVA)
public:
    // The phone's buttons on the Screen page.
    enum Knopka { Nazad, Domoy, Nedavnie, Pitanie, Gromche, Tishe };
    Q_ENUM(Knopka)

    explicit Ekran(QQuickItem *roditel = nullptr);
    ~Ekran() override; // stops the broadcast; a running recording is finished first

    Q_INVOKABLE void nachat();
    Q_INVOKABLE void ostanovit();
    // Stops a running broadcast and starts it again once it has ended, with
    // the size and bit rate chosen meanwhile; without one, nothing happens.
    Q_INVOKABLE void perezapustit();
    // Without a name, the file is named for the local time now.
    Q_INVOKABLE void snimok(const QString &imya = {});
    Q_INVOKABLE void zapisat(const QString &imya = {}); // ekran_zapis.cpp
    Q_INVOKABLE void ostanovit_zapis();               // ekran_zapis.cpp
    Q_INVOKABLE void paint(QPainter *painter) override;
    Q_INVOKABLE void knopka(Knopka knopka);           // ekran_upravlenie.cpp

    const std::shared_ptr<PotokObekta> &potok() const { return derzhatel_.potok(); }

    // What a broadcast's threads report to this item (each member posts to
    // the GUI thread); a measurement may wrap it.
    std::shared_ptr<const Otchety> otchety_translyacii();

    // Closures run on the GUI thread for the broadcast's threads.
    void ustanovit_kadr(Kadr &&kadr);
    void zapis_prervana(const QString &tekst);
    void konec_translyacii(Gotovo zapis, std::optional<std::string> oshibka);

    // The picture as shown: under Qt's software renderer at the size the
    // item is painted at, else at the phone's size.
    const std::optional<QImage> &kartinka() const { return kartinka_; }
    // The size pictures are asked in; empty: the phone's.
    RazmerKadra razmer_pokaza() const { return razmer_pokaza_->vzyat(); }
    bool est_translyaciya() const { return translyaciya_ != nullptr; }
    const std::shared_ptr<Translyaciya> &translyaciya() const { return translyaciya_; }

    // For measurements: every write to the phone's control processes, on
    // the control channel's thread. Taken by the next control channel.
    void pri_zapisi_upravleniya(std::function<void(std::string_view)> f) { pri_zapisi_ = std::move(f); }
    // For measurements: the sound's time from arrival to played, and sound
    // dropped, in microseconds, on the playback threads (Otchety's
    // zvuk_sygran and zvuk_sbroshen). Taken by the next broadcast.
    void pri_zvuke(std::function<void(std::int64_t)> sygran, std::function<void(std::int64_t)> sbroshen)
    {
        pri_zvuke_sygran_ = std::move(sygran);
        pri_zvuke_sbroshen_ = std::move(sbroshen);
    }

protected:
    void itemChange(ItemChange izmenenie, const ItemChangeData &znachenie) override;
    void geometryChange(const QRectF &novaya, const QRectF &staraya) override;
    // Control from the picture (ekran_upravlenie.cpp): `upravlenie` is the
    // user's wish, `upravlyaet` that it works now. While it does, the left
    // button touches, the right one is Back, the middle one Home, the wheel
    // scrolls, and keys go to the phone while the picture has the focus.
    void mousePressEvent(QMouseEvent *sobytie) override;
    void mouseMoveEvent(QMouseEvent *sobytie) override;
    void mouseReleaseEvent(QMouseEvent *sobytie) override;
    void mouseDoubleClickEvent(QMouseEvent *sobytie) override;
    void mouseUngrabEvent() override;
    void wheelEvent(QWheelEvent *sobytie) override;
    void keyPressEvent(QKeyEvent *sobytie) override;
    void focusOutEvent(QFocusEvent *sobytie) override;

private:
    // `seriya` is the chosen phone, `perepodklyuchenie` whether it is being
    // waited for. A broadcast that broke because its phone left starts again,
    // with its size and bit rate, when that phone is chosen again before the
    // wait gives up; another phone chosen stops a running broadcast.
    struct Vozobnovlenie {
        QString seriya;
        int razmer = 0;
        int bitreyt = 0;
    };
    void zapustit(int razmer, int bitreyt);
    void zavershit(Gotovo zapis, std::optional<std::string> oshibka);
    // The recording's file is finished: the message, and the notification.
    void zapis_zavershena(const Gotovo &itog, const std::string &papka); // ekran_zapis.cpp
    void smena_telefona();
    void smena_ozhidaniya();
    // Starts or ends the control channel as `upravlenie` and `idyot` say.
    void obnovit_upravlenie();
    void sostoyanie_upravleniya(int nomer, bool rabotaet, const QString &prichina);
    void otpustit_vse();
    std::optional<Tochka> v_kartinke(QPointF tochka) const;

    QString seriya_translyacii_; // the phone of the running broadcast
    int razmer_translyacii_ = 0;
    int bitreyt_translyacii_ = 0;
    bool telefon_uhodil_ = false; // its phone was gone meanwhile
    bool perezapusk_ = false;     // start again once the running broadcast has ended
    std::optional<Vozobnovlenie> vozobnovit_;
    // Where Qt's software renderer draws the window, pictures are converted
    // at the size the item is painted at and painted as they are; the whole
    // frame is converted from the decoded one only for a snapshot.
    void obnovit_razmer_pokaza();
    std::shared_ptr<RazmerPokaza> razmer_pokaza_ = std::make_shared<RazmerPokaza>();
    std::optional<QImage> kartinka_;
    std::shared_ptr<const IshodnyyKadr> ishodnyy_; // the frame kartinka_ was made from, when scaled
    bool ustarela_ = false; // a frame came while the item was hidden
    QString papka_zapisi_; // the running recording's folder, as shown to the user
    // `chasyZapisi` counts from the recording's start on the monotonic
    // clock, ticking on whole seconds, only while a recording runs.
    void tik_chasov();
    QElapsedTimer nachalo_zapisi_;
    QTimer chasy_;
    // Saving a snapshot on a thread of its own; the message is cleared
    // meanwhile and then becomes the text it returns. One at a time: a new
    // one waits for the previous, and the destructor waits for the last.
    void v_fone(std::function<QString()> rabota);

    std::shared_ptr<Translyaciya> translyaciya_;
    std::unique_ptr<KanalUpravleniya> kanal_;
    int nomer_kanala_ = 0;    // reports of an earlier channel are dropped
    bool kasaetsya_ = false;  // the left button is down on the picture
    std::function<void(std::string_view)> pri_zapisi_;
    std::function<void(std::int64_t)> pri_zvuke_sygran_, pri_zvuke_sbroshen_;
    std::thread fon_;
    DerzhatelPotoka derzhatel_{this};
};

} // namespace vorelan
