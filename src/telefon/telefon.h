#pragma once
// What the window knows about the phone, and the five operations on it.

#include "potok_obekta.h"
#include "svoystva.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <string>

namespace vorelan {

struct Svedeniya;

#define TELEFON_SVOYSTVA(X)                  \
    X(bool, podklyuchen, Podklyuchen, false) \
    X(bool, zanyat, Zanyat, false)           \
    X(QString, imya, Imya, {})               \
    X(QString, sposob, Sposob, {})           \
    X(QString, versiya, Versiya, {})         \
    X(int, batareya, Batareya, 0)            \
    X(QString, oshibka, Oshibka, {})         \
    X(QStringList, naydennye, Naydennye, {})

class Telefon : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Telefon)
    VORELAN_SVOYSTVA(TELEFON_SVOYSTVA)
public:
    explicit Telefon(QObject *roditel = nullptr) : QObject(roditel) {}

    Q_INVOKABLE void obnovit();
    Q_INVOKABLE void sopryach(const QString &adres, const QString &kod);
    Q_INVOKABLE void podklyuchit(const QString &adres);
    Q_INVOKABLE void po_kabelyu();
    Q_INVOKABLE void otklyuchit();

    const std::shared_ptr<PotokObekta> &potok() const { return derzhatel_.potok(); }

private:
    template <class Shag>
    void zapustit(Shag shag);
    void primenit(Svedeniya s);

    std::string tekushchaya_seriya_;
    DerzhatelPotoka derzhatel_{this};
};

} // namespace vorelan
