#include "rabochiy_stol.h"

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

int zagruzit_perevody_qt(QCoreApplication &prilozhenie)
{
    const QLocale russkiy(QLocale::Russian, QLocale::Russia);
    const QString papka = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    int ustanovleno = 0;
    for (const char *katalog : {"qtbase", "qtdeclarative"}) {
        auto *perevodchik = new QTranslator(&prilozhenie);
        if (perevodchik->load(russkiy, QString::fromLatin1(katalog), QStringLiteral("_"), papka) &&
            QCoreApplication::installTranslator(perevodchik)) {
            ++ustanovleno;
        } else {
            delete perevodchik;
        }
    }
    if (ustanovleno > 0)
        QCoreApplication::installTranslator(new OkPoRusski(&prilozhenie));
    return ustanovleno;
}

void oformit_prilozhenie(QCoreApplication &prilozhenie)
{
    // Lets the desktop match the window with vorelan.desktop (Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("vorelan"));
    QGuiApplication::setWindowIcon(znachok_programmy());
    zagruzit_perevody_qt(prilozhenie);
}

} // namespace vorelan
