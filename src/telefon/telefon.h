#pragma once
// What the window knows about the phone, and the five operations on it.

#include "potok_obekta.h"
#include "svoystva.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorelan {

struct Svedeniya;
struct Ustroystvo;
class Ozhidanie;
class Slezhenie;

#define TELEFON_SVOYSTVA(X)                  \
    X(bool, podklyuchen, Podklyuchen, false) \
    X(bool, zanyat, Zanyat, false)           \
    X(QString, imya, Imya, {})               \
    X(QString, sposob, Sposob, {})           \
    X(QString, versiya, Versiya, {})         \
    X(int, batareya, Batareya, 0)            \
    X(QString, oshibka, Oshibka, {})         \
    X(QStringList, naydennye, Naydennye, {})     \
    X(bool, perepodklyuchenie, Perepodklyuchenie, false) \
    X(QString, seriya, Seriya, {})

class Telefon : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Telefon)
    VORELAN_SVOYSTVA(TELEFON_SVOYSTVA)
public:
    explicit Telefon(QObject *roditel = nullptr);
    ~Telefon() override;

    Q_INVOKABLE void obnovit();
    Q_INVOKABLE void sopryach(const QString &adres, const QString &kod);
    Q_INVOKABLE void podklyuchit(const QString &adres);
    Q_INVOKABLE void po_kabelyu();
    Q_INVOKABLE void otklyuchit();

    const std::shared_ptr<PotokObekta> &potok() const { return derzhatel_.potok(); }

    // Where the pauses between reconnection attempts come from; tests give
    // a clock of their own. One per reconnection.
    using FabrikaOzhidaniya = std::function<std::shared_ptr<Ozhidanie>()>;
    void zadat_ozhidanie(FabrikaOzhidaniya fabrika) { fabrika_ozhidaniya_ = std::move(fabrika); }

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
    void nachat_perepodklyuchenie(const std::string &seriya);
    void ostanovit_perepodklyuchenie();

    std::string tekushchaya_seriya_;
    std::string otklyuchena_polzovatelem_; // never reconnected on its own
    // What arrived while an operation ran, looked at when it has ended.
    std::optional<std::vector<Ustroystvo>> otlozhennyy_spisok_;
    bool otlozheno_chtenie_ = false;
    std::shared_ptr<Ozhidanie> ozhidanie_; // the running one, if any
    std::string seriya_perepodklyucheniya_;
    FabrikaOzhidaniya fabrika_ozhidaniya_;
    DerzhatelPotoka derzhatel_{this};
    std::unique_ptr<Slezhenie> slezhenie_; // goes before derzhatel_
};

} // namespace vorelan
