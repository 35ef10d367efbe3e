#pragma once
// Backend object of the Files page: the current phone folder, its entries
// and the operations on them.

#include "potok_obekta.h"
#include "svoystva.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <set>
#include <string>

#define FAILY_SVOYSTVA(X)                                   \
    X(QString, put, Put, QStringLiteral("/sdcard"))         \
    X(bool, zanyat, Zanyat, false)                          \
    X(QString, oshibka, Oshibka, {})                        \
    X(QString, soobshchenie, Soobshchenie, {})              \
    X(QStringList, zapisi, Zapisi, {})

namespace vorelan {

class Faily : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Faily)
    VORELAN_SVOYSTVA(FAILY_SVOYSTVA)
public:
    explicit Faily(QObject *roditel = nullptr);

    Q_INVOKABLE void obnovit();
    Q_INVOKABLE void otkryt(const QString &imya);
    Q_INVOKABLE void naverkh();
    Q_INVOKABLE void skachat(const QString &imya, const QString &kuda);
    Q_INVOKABLE void otpravit(const QString &otkuda);
    Q_INVOKABLE void sozdat_papku(const QString &imya);
    Q_INVOKABLE void udalit(const QString &imya, bool papka);

    const std::shared_ptr<PotokObekta> &potok() const { return derzhatel_.potok(); }

private:
    template <class Rabota>
    void zapustit(Rabota rabota);
    // False, with the refusal shown, when the listing could not carry the
    // name exactly and an operation on it might reach another path.
    bool imya_tochnoe(const std::string &imya);

    std::set<std::string> netochnye_;
    DerzhatelPotoka derzhatel_{this};
};

} // namespace vorelan
