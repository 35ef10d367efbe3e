#include "rabochiy_stol.h"

#include "vybor.h"
#include "zapomnennyy_vybor.h"

#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vorelan {

namespace {

// Qt's Russian catalogue leaves "OK" in Latin letters; the interface writes
// it in Cyrillic, "ОК". Installed after Qt's catalogues, so asked first.
class OkPoRusski : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char *kontekst, const char *tekst, const char *, int) const override
    {
        if (qstrcmp(tekst, "OK") == 0 &&
            (qstrcmp(kontekst, "QPlatformTheme") == 0 || qstrcmp(kontekst, "QDialogButtonBox") == 0))
            return QStringLiteral("ОК");
        return {};
    }
    bool isEmpty() const override { return false; }
};

} // namespace

QIcon znachok_programmy()
{
    QIcon znachok;
    for (const QString &razmer : QDir(QStringLiteral(":/vorelan/ikonki")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        znachok.addFile(QStringLiteral(":/vorelan/ikonki/%1/vorelan.png").arg(razmer));
    return znachok;
}

std::vector<std::string> perevody_programmy()
{
    std::vector<std::string> yazyki;
    const QString nachalo = QStringLiteral("vorelan_");
    for (const QString &f : QDir(QStringLiteral(":/i18n")).entryList({QStringLiteral("vorelan_*.qm")}, QDir::Files)) {
        std::string yazyk = f.mid(nachalo.size(), f.size() - nachalo.size() - 3).toStdString();
        if (yazyk != "ru") // only the forms of the counted texts
            yazyki.push_back(std::move(yazyk));
    }
    return yazyki;
}

int ustanovit_yazyk(QCoreApplication &prilozhenie, const std::string &yazyk)
{
    const QString kod = QString::fromStdString(yazyk);
    QLocale::setDefault(QLocale(kod));
    auto *programma = new QTranslator(&prilozhenie);
    if (programma->load(QStringLiteral("vorelan_") + kod, QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(programma);
    else
        delete programma;
    const QString papka = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    int ustanovleno = 0;
    for (const char *katalog : {"qtbase", "qtdeclarative"}) {
        auto *perevodchik = new QTranslator(&prilozhenie);
        if (perevodchik->load(QString::fromLatin1(katalog) + QLatin1Char('_') + kod, papka) &&
            QCoreApplication::installTranslator(perevodchik)) {
            ++ustanovleno;
        } else {
            delete perevodchik;
        }
    }
    if (yazyk == "ru" && ustanovleno > 0)
        QCoreApplication::installTranslator(new OkPoRusski(&prilozhenie));
    return ustanovleno;
}

std::string yazyk_zapuska()
{
    const Vybor v = prochitat_vybor();
    std::vector<std::string> sistemnye;
    for (const QString &teg : QLocale().uiLanguages())
        sistemnye.push_back(teg.toStdString());
    return yazyk_interfeysa(kod_yazyka(v.yazyk), sistemnye, perevody_programmy());
}

void oformit_prilozhenie()
{
    // Lets the desktop match the window with vorelan.desktop (Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("vorelan"));
    QGuiApplication::setWindowIcon(znachok_programmy());
}

} // namespace vorelan
