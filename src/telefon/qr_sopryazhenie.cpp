#include "qr_sopryazhenie.h"

#include "qr.h"

namespace vorelan {

QrSopryazhenie::QrSopryazhenie(QObject *roditel) : QObject(roditel)
{
    taymer_.setSingleShot(true);
    taymer_.setInterval(SROK);
    connect(&taymer_, &QTimer::timeout, this, &QrSopryazhenie::novyy);
}

void QrSopryazhenie::pokazat(bool avahi_rabotaet)
{
    nuzhen_ = true;
    avahi_ = avahi_rabotaet;
    novyy();
}

void QrSopryazhenie::skryt()
{
    nuzhen_ = false;
    ubrat_kod();
    setBezAvahi(false);
}

void QrSopryazhenie::ubrat_kod()
{
    taymer_.stop();
    imya_.clear();
    parol_.clear();
    setTekst({});
}

void QrSopryazhenie::avahi(bool rabotaet)
{
    avahi_ = rabotaet;
    // Came or went while the code is wanted: shown or taken away.
    if (nuzhen_ && rabotaet == bezAvahi())
        novyy();
}

void QrSopryazhenie::novyy()
{
    if (!nuzhen_)
        return;
    if (!avahi_) {
        ubrat_kod();
        setBezAvahi(true);
        return;
    }
    setBezAvahi(false);
    auto kod = novyy_kod_qr();
    if (!kod) {
        // The timer stays: the next code is tried when this one would have gone.
        imya_.clear();
        setTekst({});
        setOshibka(QString::fromStdString(kod.oshibka()));
        return;
    }
    imya_ = kod->imya;
    parol_ = kod->parol;
    setTekst(QString::fromStdString(tekst_qr(kod->imya, kod->parol)));
    taymer_.start();
}

std::optional<QrSopryazhenie::Nakhodka> QrSopryazhenie::nayti(const std::vector<Servis> &servisy)
{
    if (imya_.empty())
        return std::nullopt;
    const auto s = servis_sopryazheniya(servisy, imya_);
    if (!s)
        return std::nullopt;
    Nakhodka n{adres_servisa(*s), parol_};
    imya_.clear(); // spent: a new code comes once this attempt ends
    popytka_ = true;
    return n;
}

void QrSopryazhenie::posle_popytki()
{
    if (std::exchange(popytka_, false) && !tekst().isEmpty())
        novyy();
}

} // namespace vorelan
