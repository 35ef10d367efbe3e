#include "zapusk.h"

#include "otrisovka.h"
#include "rabochiy_stol.h"
#include "signaly.h"
#include "translyaciya.h"
#include "uvedomleniya.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(pro_ostrovik_vorelan_plugin)

namespace {
// Set before main runs: writing to a socket the phone has closed must
// return an error, not end the process.
const bool sigpipe_ignored = [] {
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}();
} // namespace

namespace vorelan {

void zagruzit_okno(QQmlApplicationEngine &dvizhok)
{
    dvizhok.addImportPath(QStringLiteral("qrc:/qt/qml"));
    dvizhok.load(QUrl(QStringLiteral("qrc:/qt/qml/pro/ostrovik/vorelan/qml/Main.qml")));
}

int zapusk(int argc, char *argv[])
{
    (void)sigpipe_ignored;

    // Qt keeps pointers into argv for the application's lifetime.
    std::vector<std::string> bayty(argv, argv + argc);
    std::vector<char *> vektor;
    for (auto &a : bayty)
        vektor.push_back(a.data());
    vektor.push_back(nullptr);
    int chislo = argc;

    risovat_bez_ozhidaniya();
    vybrat_otrisovku(chislo, vektor.data());
    QGuiApplication prilozhenie(chislo, vektor.data());
    oformit_prilozhenie();
    const std::string yazyk = yazyk_zapuska();
    // The engine installs Qt's catalogue for the default locale: let that be
    // the interface's language too.
    QLocale::setDefault(QLocale(QString::fromStdString(yazyk)));
    VyhodPoSignalu signaly;
    // Outlives the backend objects, which report their events to it.
    Uvedomleniya uvedomleniya;
    int kod = 0;
    {
        // Destroyed before the application, so the backend objects can stop
        // a broadcast, finish a recording and join the pairing threads on
        // their way out.
        auto dvizhok = std::make_unique<QQmlApplicationEngine>();
        // The engine installs Qt's catalogue for the default locale on its
        // first load, and a translator installed later is asked first: the
        // interface's come after an empty first load, before the window.
        dvizhok->loadData("import QtQml\nQtObject {}");
        qDeleteAll(dvizhok->rootObjects()); // the engine forgets each as it goes
        ustanovit_yazyk(prilozhenie, yazyk);
        zagruzit_okno(*dvizhok);
        // Without its window (a QML module missing, say) the program would
        // run on with nothing to close; Qt has printed why.
        if (dvizhok->rootObjects().isEmpty()) {
            std::fprintf(stderr, "vorelan: %s\n",
                         qPrintable(QCoreApplication::translate("prilozhenie", "окно программы не загрузилось")));
            kod = 1;
        } else {
            kod = QGuiApplication::exec();
        }
        VyhodPoSignalu::nachat_vyhod();
    }
    // A stopped broadcast's thread still removes the tunnel; give it a
    // moment, but never let a stuck adb hold the exit up.
    (void)Translyaciya::dozhdatsya_vsekh(std::chrono::milliseconds(1500));
    return kod;
}

} // namespace vorelan
