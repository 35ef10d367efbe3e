#pragma once
// The chosen phone: what the window knows about it, and the operations on
// it. The phones offered for connecting are a list model of their own, and
// pairing by QR code an object of its own; this object feeds them what adb
// and Avahi report.

#include "naydennye.h"
#include "potok_obekta.h"
#include "qr_sopryazhenie.h"
#include "svoystva.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorelan {

struct Svedeniya;
struct Servis;
struct Ustroystvo;
class Obnaruzhenie;
class Ozhidanie;
class Slezhenie;

#define TELEFON_SVOYSTVA(X)                                  \
    X(bool, podklyuchen, Podklyuchen, false, RO)             \
    X(bool, zanyat, Zanyat, false, RO)                       \
    X(QString, imya, Imya, {}, RO)                           \
    X(QString, sposob, Sposob, {}, RO)                       \
    X(bool, poUsb, PoUsb, false, RO)                         \
    X(QString, versiya, Versiya, {}, RO)                     \
    X(int, batareya, Batareya, 0, RO)                        \
    X(QString, oshibka, Oshibka, {}, RO)                     \
    X(bool, perepodklyuchenie, Perepodklyuchenie, false, RO) \
    X(QString, soobshchenie, Soobshchenie, {}, RO)           \
    X(QString, poiskVSeti, PoiskVSeti, {}, RO)               \
    X(QString, seriya, Seriya, {}, RO)                       \
    X(QStringList, podrobnosti, Podrobnosti, {}, RO)

class Telefon : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Telefon)
    VORELAN_SVOYSTVA(TELEFON_SVOYSTVA)
    Q_PROPERTY(vorelan::NaydennyeTelefony *naydennye READ naydennye CONSTANT)
    Q_PROPERTY(vorelan::QrSopryazhenie *qr READ qr CONSTANT)
public:
    explicit Telefon(QObject *roditel = nullptr);
    ~Telefon() override;

    Q_INVOKABLE void obnovit();
    Q_INVOKABLE void sopryach(const QString &adres, const QString &kod);
    Q_INVOKABLE void podklyuchit(const QString &adres);
    // The connection page's one button: with a code it pairs, without one
    // it connects.
    Q_INVOKABLE void podklyuchit_ili_sopryach(const QString &adres, const QString &kod);
    Q_INVOKABLE void po_kabelyu();
    Q_INVOKABLE void otklyuchit();
    // Saves the phone's screen as PNG where the Screen page keeps its
    // snapshots, without a broadcast; the outcome is `soobshchenie`.
    Q_INVOKABLE void snimok_ekrana();
    // The pairing QR code: a fresh one while the connection page is shown,
    // none while it is hidden.
    Q_INVOKABLE void novyy_qr();
    Q_INVOKABLE void ubrat_qr();

    NaydennyeTelefony *naydennye() { return &naydennye_; }
    QrSopryazhenie *qr() { return &qr_; }

    const std::shared_ptr<PotokObekta> &potok() const { return derzhatel_.potok(); }

    // Where the pauses between reconnection attempts come from; tests give
    // a clock of their own. One per reconnection.
    using FabrikaOzhidaniya = std::function<std::shared_ptr<Ozhidanie>()>;
    void zadat_ozhidanie(FabrikaOzhidaniya fabrika) { fabrika_ozhidaniya_ = std::move(fabrika); }

Q_SIGNALS:
    // Paired, but the phone's connection port was not found on the
    // network: the page asks for it, keeping the host.
    void nuzhenPort(const QString &hozyain);

private:
    // False when dropped because an operation runs.
    template <class Shag>
    bool zapustit(Shag shag);
    void primenit(Svedeniya s);
    void novyy_spisok(std::vector<Ustroystvo> spisok);
    // Whether the list calls for a fresh reading; starts a reconnection
    // when the chosen network phone left.
    bool rassmotret(const std::vector<Ustroystvo> &spisok);
    void posle_operacii();
    void nachat_poisk();
    void novye_servisy(std::vector<Servis> servisy, bool rabotaet);
    void obnovit_naydennye();
    // A pairing service with the QR code's name, or the lost phone on a
    // new port: acted on when no operation runs.
    void proverit_servisy();
    void nachat_perepodklyuchenie(const std::string &seriya);
    void ostanovit_perepodklyuchenie();

    std::string tekushchaya_seriya_;
    bool prochitan_ = false; // a reading has been applied
    std::string otklyuchena_polzovatelem_; // never reconnected on its own
    // What arrived while an operation ran, looked at when it has ended.
    std::optional<std::vector<Ustroystvo>> otlozhennyy_spisok_;
    bool otlozheno_chtenie_ = false;
    std::shared_ptr<Ozhidanie> ozhidanie_; // the running one, if any
    std::string seriya_perepodklyucheniya_;
    FabrikaOzhidaniya fabrika_ozhidaniya_;
    // What the network shows, as last reported.
    bool avahi_rabotaet_ = false;
    std::vector<Servis> servisy_;
    std::vector<Ustroystvo> ustroystva_;
    std::vector<std::string> nomera_;
    std::vector<std::string> naydennye_adb_; // without Avahi: adb's own list
    std::map<std::string, std::string> imena_servisov_; // host:port -> service name
    NaydennyeTelefony naydennye_;
    QrSopryazhenie qr_;
    DerzhatelPotoka derzhatel_{this};
    std::shared_ptr<Obnaruzhenie> obnaruzhenie_; // goes before derzhatel_
    std::unique_ptr<Slezhenie> slezhenie_; // goes before derzhatel_
};

} // namespace vorelan
