// Qt Quick Test runner for the module's documents. Every tst_*.qml file in
// this folder is run. QML tests reach the scripted adb through the context
// property `podstavnoyAdb`; HOME points to an empty temporary folder, which is
// also the working folder and holds a server file. The interface speaks
// Russian, its texts' own language, with Qt's catalogues installed as the
// program installs them for it.

#include "podrobnosti.h"
#include "podstavnoy_adb.h"
#include "rabochiy_stol.h"
#include "zapusk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QAccessible>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QMimeData>
#include <QPointer>
#include <QQuickWindow>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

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
    // adb lists the phone `seriya` alone, nothing is found on the network,
    // and the phone answers as an ELS-NX9 on EMUI 14.2 with this charge,
    // charging, with a 1080 by 2400 screen.
    Q_INVOKABLE void telefonOtvechaet(const QString &seriya, int batareya)
    {
        const std::string s = seriya.toStdString();
        vorelan::test::Otvet spisok;
        spisok.vyvod = "List of devices attached\n" + s + "\tdevice\n";
        adb_.pravilo({"devices"}, spisok);
        adb_.pravilo({"mdns", "services"}, {});
        const std::string uroven = "  level: " + std::to_string(batareya) + "\n";
        vorelan::test::telefon_otvechaet(
            adb_, s,
            {"ELS-NX9", "EmotionUI_14.2.0", "12", uroven},
            "@@getprop\n[ro.product.manufacturer]: [HUAWEI]\n[ro.product.model]: [ELS-NX9]\n"
             "[ro.build.version.release]: [12]\n@@battery\n  status: 2\n" + uroven +
                "@@wm\nPhysical size: 1080x2400\nPhysical density: 480\n@@konec\n");
    }
    // The command that reads the Overview's facts, as the phone gets it.
    Q_INVOKABLE QString komandaPodrobnostey() const { return QString::fromUtf8(vorelan::KOMANDA_PODROBNOSTEY); }
    // Each call's arguments as a JSON array text, in order.
    Q_INVOKABLE QStringList zhurnal() const
    {
        QStringList vyhod;
        for (const auto &vyzov : adb_.zhurnal())
            vyhod << QString::fromStdString(nlohmann::json(vyzov).dump());
        return vyhod;
    }
    Q_INVOKABLE QString papka() const { return QString::fromStdString(adb_.papka()); }
    // The device list that "slezhenie" and "spisok" rules follow.
    Q_INVOKABLE void ustroystva(const QString &spisok) { adb_.ustroystva(spisok.toStdString()); }
    // The ANDROID_SERIAL each call saw ("" when unset), in call order.
    Q_INVOKABLE QStringList serii() const
    {
        QStringList vyhod;
        for (const auto &v : adb_.vyzovy())
            vyhod << QString::fromStdString(v.seriya.value_or(""));
        return vyhod;
    }
    // Every call's arguments, track-devices included, as JSON array texts.
    Q_INVOKABLE QStringList vseVyzovy() const
    {
        QStringList vyhod;
        for (const auto &v : adb_.vyzovy())
            vyhod << QString::fromStdString(nlohmann::json(v.argumenty).dump());
        return vyhod;
    }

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
    Q_INVOKABLE bool udalit(const QString &put)
    {
        return QFileInfo(put).isDir() ? QDir(put).removeRecursively() : QFile::remove(put);
    }
    // Names in a folder, hidden ones included.
    Q_INVOKABLE QStringList spisok(const QString &papka) const
    {
        return QDir(papka).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    Q_INVOKABLE QString prochitat(const QString &put) const
    {
        QFile f(put);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Writes a PNG picture of the size given; its length in bytes, -1 on failure.
    Q_INVOKABLE int kartinka(const QString &put, int shirina, int vysota)
    {
        QImage k(shirina, vysota, QImage::Format_RGB32);
        k.fill(Qt::darkCyan);
        return k.save(put, "PNG") ? int(QFileInfo(put).size()) : -1;
    }
};

// The program's window in an engine of its own, so a test can end that
// engine and start a new one, as a restart of the program would.
class DrugoyDvizhok : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QObject *zapustit()
    {
        dvizhok_ = std::make_unique<QQmlApplicationEngine>();
        vorelan::zagruzit_okno(*dvizhok_);
        QObject *okno = dvizhok_->rootObjects().value(0);
        if (okno)
            QQmlEngine::setObjectOwnership(okno, QQmlEngine::CppOwnership);
        return okno;
    }
    Q_INVOKABLE void ostanovit() { dvizhok_.reset(); }

private:
    std::unique_ptr<QQmlApplicationEngine> dvizhok_;
};

// What a screen reader is told about the buttons, lists and choice lists
// under an item: the object names of those that have no accessible name.
// A button without Accessible.name is named by its text: Qt Quick Controls
// hand the text on once an accessibility client is active, which never
// happens on the offscreen platform.
class DostupnostDlyaQml : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QStringList bezImeni(QQuickItem *koren) const
    {
        QStringList bez;
        obojti(koren, bez);
        return bez;
    }
    Q_INVOKABLE int proverennyh() const { return proverennyh_; }

private:
    void obojti(QQuickItem *item, QStringList &bez) const
    {
        const QMetaObject *m = item->metaObject();
        if (m->inherits(&QQuickItem::staticMetaObject) &&
            (naslednik(m, "QQuickAbstractButton") || naslednik(m, "QQuickListView") ||
             naslednik(m, "QQuickComboBox"))) {
            ++proverennyh_;
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(item);
            QString imya = a ? a->text(QAccessible::Name) : QString();
            if (imya.isEmpty() && naslednik(m, "QQuickAbstractButton"))
                imya = item->property("text").toString();
            if (imya.trimmed().isEmpty())
                bez << (item->objectName().isEmpty() ? QString::fromLatin1(m->className()) : item->objectName());
        }
        for (QQuickItem *rebenok : item->childItems())
            obojti(rebenok, bez);
    }
    static bool naslednik(const QMetaObject *m, const char *imya)
    {
        for (; m; m = m->superClass())
            if (qstrcmp(m->className(), imya) == 0)
                return true;
        return false;
    }
    mutable int proverennyh_ = 0;
};

// Drags local files over an item the way a desktop file manager does (an
// external drag carrying file URLs) and drops them there.
class PeretaskivanieDlyaQml : public QObject {
    Q_OBJECT
public:
    // Enters and moves over the item's centre; true when the item accepted.
    Q_INVOKABLE bool tyanut(QQuickItem *kuda, const QStringList &puti)
    {
        dannye_ = std::make_unique<QMimeData>();
        QList<QUrl> adresa;
        for (const QString &p : puti)
            adresa << QUrl::fromLocalFile(p);
        dannye_->setUrls(adresa);
        okno_ = kuda->window();
        tochka_ = kuda->mapToScene(QPointF(kuda->width() / 2, kuda->height() / 2));
        QDragEnterEvent vhod(tochka_.toPoint(), Qt::CopyAction, dannye_.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(okno_, &vhod);
        QDragMoveEvent dvizhenie(tochka_.toPoint(), Qt::CopyAction, dannye_.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(okno_, &dvizhenie);
        return dvizhenie.isAccepted();
    }
    // The drag leaves the window without a drop.
    Q_INVOKABLE void uyti()
    {
        QDragLeaveEvent uhod;
        QCoreApplication::sendEvent(okno_, &uhod);
    }
    Q_INVOKABLE bool brosit()
    {
        QDropEvent sbros(tochka_, Qt::CopyAction, dannye_.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(okno_, &sbros);
        return sbros.isAccepted();
    }

private:
    std::unique_ptr<QMimeData> dannye_;
    QPointer<QQuickWindow> okno_;
    QPointF tochka_;
};

// Stands for the desktop's default applications: every file URL the
// program asks the desktop to open is recorded instead.
class OtkryvatelDlyaQml : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QStringList adresa() const { return adresa_; }
public Q_SLOTS:
    void otkryt(const QUrl &adres) { adresa_ << adres.toString(); }

private:
    QStringList adresa_;
};

class Nastroyka : public QObject {
    Q_OBJECT
public:
    Nastroyka()
    {
        qputenv("HOME", dom_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (dom_.path() + "/.config").toUtf8());
        qputenv("XDG_CACHE_HOME", (dom_.path() + "/.cache").toUtf8());
        // The server file is looked for relative to the working folder.
        QDir().mkpath(dom_.path() + "/deploy");
        fayly_.zapisat(dom_.path() + "/deploy/scrcpy-server-v4.1", QStringLiteral("server"));
        QDir::setCurrent(dom_.path());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &otkryvatel_, "otkryt");
    }
    ~Nastroyka() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

public Q_SLOTS:
    void applicationAvailable() { vorelan::ustanovit_yazyk(*QCoreApplication::instance(), "ru"); }

    void qmlEngineAvailable(QQmlEngine *dvizhok)
    {
        dvizhok->addImportPath(QStringLiteral("qrc:/qt/qml"));
        dvizhok->rootContext()->setContextProperty(QStringLiteral("podstavnoyAdb"), &adb_);
        dvizhok->rootContext()->setContextProperty(QStringLiteral("domashnyayaPapka"), dom_.path());
        dvizhok->rootContext()->setContextProperty(QStringLiteral("fayly"), &fayly_);
        dvizhok->rootContext()->setContextProperty(QStringLiteral("drugoyDvizhok"), &drugoy_);
        dvizhok->rootContext()->setContextProperty(QStringLiteral("dostupnost"), &dostupnost_);
        dvizhok->rootContext()->setContextProperty(QStringLiteral("peretaskivanie"), &peretaskivanie_);
        dvizhok->rootContext()->setContextProperty(QStringLiteral("otkryvatel"), &otkryvatel_);
    }

private:
    QTemporaryDir dom_;
    AdbDlyaQml adb_;
    FaylyDlyaQml fayly_;
    DrugoyDvizhok drugoy_;
    DostupnostDlyaQml dostupnost_;
    PeretaskivanieDlyaQml peretaskivanie_;
    OtkryvatelDlyaQml otkryvatel_;
};

QUICK_TEST_MAIN_WITH_SETUP(vorelan_qml, Nastroyka)
#include "tst_qml.moc"
