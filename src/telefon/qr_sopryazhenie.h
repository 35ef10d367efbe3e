#pragma once
// Pairing by QR code: the code the connection page shows while it is shown
// (a fresh one every few minutes and after every attempt), and the phone
// that scanned it, found by the pairing service its name was published as.
// A phone finds that service only through Avahi: without it no code is made
// and `bezAvahi` tells the page why.

#include "servisy.h"
#include "svoystva.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#define QR_SVOYSTVA(X)                     \
    X(QString, tekst, Tekst, {}, RO)       \
    X(bool, bezAvahi, BezAvahi, false, RO) \
    X(QString, oshibka, Oshibka, {}, RO)

namespace vorelan {

class QrSopryazhenie : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    VORELAN_SVOYSTVA(QR_SVOYSTVA)
public:
    // How long one code is shown before a new one replaces it.
    static constexpr std::chrono::minutes SROK{5};

    explicit QrSopryazhenie(QObject *roditel = nullptr);

    // The page that shows the code is shown, or hidden.
    void pokazat(bool avahi_rabotaet);
    void skryt();
    // Avahi answers, or stopped answering.
    void avahi(bool rabotaet);

    // The phone that scanned the code shown: the address of the pairing
    // service published under its name, and the password. The code is
    // spent then; a new one comes after the attempt (`posle_popytki`).
    struct Nakhodka {
        std::string adres;
        std::string parol;
    };
    std::optional<Nakhodka> nayti(const std::vector<Servis> &servisy);
    void posle_popytki();

private:
    void novyy();
    void ubrat_kod(); // no code shown, none to match

    bool nuzhen_ = false;  // the page is shown
    bool avahi_ = false;
    bool popytka_ = false; // a pairing with the spent code runs
    std::string imya_, parol_;
    QTimer taymer_;
};

} // namespace vorelan
