// A stand-in desktop notification service for the tests: owns
// org.freedesktop.Notifications on the bus it is given and behaves as the
// freedesktop notification protocol says (ids from 1, a replacement keeps
// its id, CloseNotification answers with NotificationClosed), writing each
// call it receives, with its arguments, as one JSON line to the log before
// it answers. The test dismisses a notification as a user would through
// Ubrat on pro.ostrovik.vorelan.Podstavnaya at /podstavnaya.
//
//   podstavnaya_sluzhba ADDRESS LOG [--razmetka]
// --razmetka: the service reads markup in bodies ("body-markup").
// A line {"gotov":true} follows once the name is owned.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QVariantMap>

#include <cstdio>

namespace {

class Zhurnal {
public:
    explicit Zhurnal(const QString &put) : fayl_(put) {}
    bool otkryt() { return fayl_.open(QIODevice::WriteOnly | QIODevice::Append); }
    void zapisat(const QJsonObject &o)
    {
        fayl_.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
        fayl_.flush();
    }

private:
    QFile fayl_;
};

class Sluzhba : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    Sluzhba(Zhurnal &zhurnal, bool razmetka) : zhurnal_(zhurnal), razmetka_(razmetka) {}

    // The test's dismissal: gone as if the user closed it.
    void ubrat(uint id)
    {
        if (pokazany_.remove(id))
            Q_EMIT NotificationClosed(id, 2);
    }

public Q_SLOTS:
    QStringList GetCapabilities()
    {
        zhurnal_.zapisat({{"metod", "GetCapabilities"}});
        QStringList v{QStringLiteral("body")};
        if (razmetka_)
            v << QStringLiteral("body-markup");
        return v;
    }

    uint Notify(const QString &app_name, uint replaces_id, const QString &app_icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expire_timeout)
    {
        const uint id = replaces_id && pokazany_.contains(replaces_id) ? replaces_id : ++posledniy_;
        pokazany_.insert(id);
        zhurnal_.zapisat({{"metod", "Notify"},
                          {"app_name", app_name},
                          {"replaces_id", qint64(replaces_id)},
                          {"app_icon", app_icon},
                          {"summary", summary},
                          {"body", body},
                          {"actions", QJsonArray::fromStringList(actions)},
                          {"hints", QJsonObject::fromVariantMap(hints)},
                          {"expire_timeout", expire_timeout},
                          {"id", qint64(id)}});
        return id;
    }

    void CloseNotification(uint id)
    {
        zhurnal_.zapisat({{"metod", "CloseNotification"}, {"id", qint64(id)}});
        if (pokazany_.remove(id))
            Q_EMIT NotificationClosed(id, 3);
    }

Q_SIGNALS:
    void NotificationClosed(uint id, uint reason);

private:
    Zhurnal &zhurnal_;
    const bool razmetka_;
    uint posledniy_ = 0;
    QSet<uint> pokazany_;
};

class Upravlenie : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "pro.ostrovik.vorelan.Podstavnaya")
public:
    explicit Upravlenie(Sluzhba &sluzhba) : sluzhba_(sluzhba) {}

public Q_SLOTS:
    void Ubrat(uint id) { sluzhba_.ubrat(id); }

private:
    Sluzhba &sluzhba_;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication prilozhenie(argc, argv);
    const QStringList a = prilozhenie.arguments();
    if (a.size() < 3) {
        std::fputs("usage: podstavnaya_sluzhba ADDRESS LOG [--razmetka]\n", stderr);
        return 2;
    }
    Zhurnal zhurnal(a[2]);
    if (!zhurnal.otkryt()) {
        std::fputs("podstavnaya_sluzhba: cannot open the log\n", stderr);
        return 1;
    }
    QDBusConnection shina = QDBusConnection::connectToBus(a[1], QStringLiteral("shina"));
    if (!shina.isConnected()) {
        std::fprintf(stderr, "podstavnaya_sluzhba: %s\n", qPrintable(shina.lastError().message()));
        return 1;
    }
    Sluzhba sluzhba(zhurnal, a.contains(QStringLiteral("--razmetka")));
    Upravlenie upravlenie(sluzhba);
    const auto vse = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals;
    if (!shina.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &sluzhba, vse) ||
        !shina.registerObject(QStringLiteral("/podstavnaya"), &upravlenie, vse) ||
        !shina.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "podstavnaya_sluzhba: %s\n", qPrintable(shina.lastError().message()));
        return 1;
    }
    zhurnal.zapisat({{"gotov", true}});
    return QCoreApplication::exec();
}

#include "podstavnaya_sluzhba.moc"
