#pragma once
// The remembered choices as one object per QML engine, backed by the file
// "vybor.ini" in the configuration folder. Values are read once when the
// object is made; every change is written back.

#include "svoystva.h"
#include "vybor.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QSettings;

namespace vorelan {

// The choices as the file holds them now (needs the application object,
// for the screens): for what is read before any window, such as the language.
Vybor prochitat_vybor();

class ZapomnennyyVybor : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ZapomnennyyVybor)
    QML_SINGLETON
    VORELAN_SVOYSTVA(VORELAN_VYBOR_POLYA)
    // The entries of each choice list, by field name: a list of
    // {tekst, znachenie} in the order shown.
    Q_PROPERTY(QVariantMap varianty READ varianty CONSTANT)
    // The window's sections: a list of {nazvanie, znachok, bezTelefona},
    // and the index of the one shown without a phone.
    Q_PROPERTY(QVariantList razdely READ razdely CONSTANT)
    Q_PROPERTY(int razdelSvyazi READ razdelSvyazi CONSTANT)
public:
    explicit ZapomnennyyVybor(QObject *roditel = nullptr);
    ~ZapomnennyyVybor() override;

    QVariantMap varianty() const;
    QVariantList razdely() const;
    int razdelSvyazi() const { return RAZDEL_SVYAZI; }

private:
    void sohranit();

    std::unique_ptr<QSettings> fayl_;
    bool papka_est_ = false;
};

} // namespace vorelan
