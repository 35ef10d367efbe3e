#pragma once
// The remembered choices as one object per QML engine, backed by the file
// "vybor.ini" in the configuration folder. Values are read once when the
// object is made; every change is written back.

#include "svoystva.h"
#include "vybor.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QSettings;

namespace vorelan {

class ZapomnennyyVybor : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ZapomnennyyVybor)
    QML_SINGLETON
    VORELAN_SVOYSTVA(VORELAN_VYBOR_POLYA)
    // The entries of each choice list, by field name: a list of
    // {tekst, znachenie} in the order shown.
    Q_PROPERTY(QVariantMap varianty READ varianty CONSTANT)
public:
    explicit ZapomnennyyVybor(QObject *roditel = nullptr);
    ~ZapomnennyyVybor() override;

    QVariantMap varianty() const;

private:
    void sohranit();

    std::unique_ptr<QSettings> fayl_;
    bool papka_est_ = false;
};

} // namespace vorelan
