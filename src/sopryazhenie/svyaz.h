#pragma once
// The pairing backend object: starts the pairing threads, shows their
// notifications and passes the user's decisions back.

#include "potok_obekta.h"
#include "reestr.h"
#include "svoystva.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace vorelan {

class Sluzhba;
struct Izveshchenie;

#define SVYAZ_SVOYSTVA(X)                                \
    X(bool, ishchem, Ishchem, false, RO)                 \
    X(QString, sostoyanie, Sostoyanie, {}, RO)           \
    X(QString, telefon, Telefon, {}, RO)                 \
    X(QString, kod, Kod, {}, RO)                         \
    X(QString, oshibka, Oshibka, {}, RO)                 \
    X(QStringList, sopryazhennye, Sopryazhennye, {}, RO)

class Svyaz : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Svyaz)
    VORELAN_SVOYSTVA(SVYAZ_SVOYSTVA)
public:
    explicit Svyaz(QObject *roditel = nullptr);
    ~Svyaz() override;

    Q_INVOKABLE void zapustit();
    Q_INVOKABLE void podtverdit();
    Q_INVOKABLE void otklonit();
    Q_INVOKABLE void zabyt(int nomer);

    void primenit(const Izveshchenie &i);

private:
    void pokazat(std::vector<Sopryazhennyy> zapisi);

    DerzhatelPotoka derzhatel_{this};
    // The rows behind `sopryazhennye`, so that `zabyt` removes the phone the
    // page showed at that position.
    std::vector<Sopryazhennyy> pokazannye_;
    std::unique_ptr<Sluzhba> sluzhba_;
};

} // namespace vorelan
