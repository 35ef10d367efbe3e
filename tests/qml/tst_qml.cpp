// Qt Quick Test runner for the module's documents. Every tst_*.qml file in
// this folder is run. QML tests reach the scripted adb through the context
// property `podstavnoyAdb`; HOME points to an empty temporary folder.

#include "podstavnoy_adb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(pro_ostrovik_vorelan_plugin)

class AdbDlyaQml : public QObject {
    Q_OBJECT
public:
    // A rule as JSON text, for example
    // '{"argumenty": ["devices"], "vyvod": "List of devices attached\n", "kod": 0}'.
    Q_INVOKABLE void pravilo(const QString &json)
    {
        adb_.pravilo(nlohmann::json::parse(json.toStdString()));
    }
    Q_INVOKABLE void sbrosit() { adb_.sbrosit(); }
    // Each call's arguments as a JSON array text, in order.
    Q_INVOKABLE QStringList zhurnal() const
    {
        QStringList vyhod;
        for (const auto &vyzov : adb_.zhurnal())
            vyhod << QString::fromStdString(nlohmann::json(vyzov).dump());
        return vyhod;
    }
    Q_INVOKABLE QString papka() const { return QString::fromStdString(adb_.papka()); }

private:
    vorelan::test::PodstavnoyAdb adb_;
};

// Lets QML tests prepare and inspect files (for example a registry file).
class FaylyDlyaQml : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE bool zapisat(const QString &put, const QString &tekst)
    {
        QDir().mkpath(QFileInfo(put).path());
        QFile f(put);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(tekst.toUtf8()) >= 0;
    }
    Q_INVOKABLE QString prochitat(const QString &put) const
    {
        QFile f(put);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

class Nastroyka : public QObject {
    Q_OBJECT
public:
    Nastroyka()
    {
        qputenv("HOME", dom_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (dom_.path() + "/.config").toUtf8());
    }

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *dvizhok)
    {
        dvizhok->addImportPath(QStringLiteral("qrc:/qt/qml"));
        dvizhok->rootContext()->setContextProperty(QStringLiteral("podstavnoyAdb"), &adb_);
        dvizhok->rootContext()->setContextProperty(QStringLiteral("domashnyayaPapka"), dom_.path());
        dvizhok->rootContext()->setContextProperty(QStringLiteral("fayly"), &fayly_);
    }

private:
    QTemporaryDir dom_;
    AdbDlyaQml adb_;
    FaylyDlyaQml fayly_;
};

QUICK_TEST_MAIN_WITH_SETUP(vorelan_qml, Nastroyka)
#include "tst_qml.moc"
