#pragma once
// The remembered choices as one object per QML engine, backed by the file
// "vybor.ini" in the configuration folder. Values are read once when the
// object is made; every change is written back.

#include "svoystva.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QSettings;

namespace vorelan {

#define ZAPOMNENNYY_VYBOR_SVOYSTVA(X)                  \
    X(bool, est_polozhenie, Est_polozhenie, false)     \
    X(int, okno_x, Okno_x, 0)                          \
    X(int, okno_y, Okno_y, 0)                          \
    X(int, okno_shirina, Okno_shirina, 1120)           \
    X(int, okno_vysota, Okno_vysota, 740)              \
    X(bool, okno_razvernuto, Okno_razvernuto, false)   \
    X(int, razdel, Razdel, 3)                          \
    X(int, razmer, Razmer, 1920)                       \
    X(int, bitreyt, Bitreyt, 8)

class ZapomnennyyVybor : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ZapomnennyyVybor)
    QML_SINGLETON
    VORELAN_SVOYSTVA(ZAPOMNENNYY_VYBOR_SVOYSTVA)
public:
    explicit ZapomnennyyVybor(QObject *roditel = nullptr);
    ~ZapomnennyyVybor() override;

private:
    void sohranit();

    std::unique_ptr<QSettings> fayl_;
    bool papka_est_ = false;
};

} // namespace vorelan
