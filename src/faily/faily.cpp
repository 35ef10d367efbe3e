#include "faily.h"

#include "operacii.h"
#include "operaciya.h"
#include "spisok.h"

namespace vorelan {

namespace {

// The result as the GUI thread applies it; the texts are converted on the worker.
struct Primenyaemoe {
    QString put;
    QStringList zapisi;
    QString soobshchenie;
    std::set<std::string> netochnye;
};

Rezultat<Primenyaemoe> podgotovit(ItogFaylov itog)
{
    if (!itog)
        return oshibka(itog.oshibka());
    Primenyaemoe p;
    p.put = QString::fromStdString(itog->put);
    p.zapisi.reserve(static_cast<qsizetype>(itog->zapisi.size()));
    for (const auto &z : itog->zapisi)
        p.zapisi.append(QString::fromStdString(z));
    p.soobshchenie = QString::fromStdString(itog->soobshchenie);
    p.netochnye.insert(itog->netochnye.begin(), itog->netochnye.end());
    return p;
}

} // namespace

Faily::Faily(QObject *roditel) : QObject(roditel) {}

template <class Rabota>
void Faily::zapustit(Rabota rabota)
{
    obychnaya_operaciya(
        *this, [rabota = std::move(rabota)]() mutable { return podgotovit(rabota()); },
        [](Faily &f, Primenyaemoe p) {
            f.setPut(p.put);
            f.setZapisi(p.zapisi);
            f.setSoobshchenie(p.soobshchenie);
            f.netochnye_ = std::move(p.netochnye);
        });
}

bool Faily::imya_tochnoe(const std::string &imya)
{
    if (netochnye_.count(imya) == 0)
        return true;
    setOshibka(QStringLiteral("Имя «%1» нельзя точно прочитать из списка телефона (перевод строки, "
                              "управляющий знак, неверный UTF-8, « -> » в имени ссылки или повтор имени): "
                              "действие отменено, чтобы не задеть другой файл")
                   .arg(QString::fromStdString(imya)));
    setSoobshchenie(QString());
    return false;
}

void Faily::obnovit()
{
    zapustit([put = put().toStdString()] { return prochitat_papku(put, {}); });
}

void Faily::otkryt(const QString &imya)
{
    const std::string papka = soedinit(put().toStdString(), imya.toStdString());
    if (zanyat() || !imya_tochnoe(imya.toStdString()))
        return;
    zapustit([papka] { return prochitat_papku(papka, {}); });
}

void Faily::naverkh()
{
    zapustit([papka = roditel(put().toStdString())] { return prochitat_papku(papka, {}); });
}

void Faily::skachat(const QString &imya, const QString &kuda)
{
    const std::string tekushchaya = put().toStdString();
    const std::string i = imya.toStdString();
    if (zanyat() || !imya_tochnoe(i))
        return;
    zapustit([polnyy = soedinit(tekushchaya, i), k = kuda.toStdString(), tekushchaya, i] {
        return vorelan::skachat(polnyy, k, tekushchaya, i);
    });
}

void Faily::otpravit(const QString &otkuda)
{
    zapustit([o = otkuda.toStdString(), tekushchaya = put().toStdString()] {
        return vorelan::otpravit(o, tekushchaya);
    });
}

void Faily::sozdat_papku(const QString &imya)
{
    const std::string tekushchaya = put().toStdString();
    zapustit([polnyy = soedinit(tekushchaya, imya.toStdString()), tekushchaya] {
        return vorelan::sozdat_papku(polnyy, tekushchaya);
    });
}

void Faily::udalit(const QString &imya, bool papka)
{
    const std::string tekushchaya = put().toStdString();
    const std::string i = imya.toStdString();
    if (zanyat() || !imya_tochnoe(i))
        return;
    zapustit([polnyy = soedinit(tekushchaya, i), tekushchaya, i, papka] {
        return vorelan::udalit(polnyy, tekushchaya, i, papka);
    });
}

} // namespace vorelan
