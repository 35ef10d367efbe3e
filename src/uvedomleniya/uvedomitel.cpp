/*
 * Carries out each Deystvie as asynchronous D-Bus calls, in three stages. A separate thread joins
 * the bus, podklyuchena takes the connection over, and the first queued task makes the object ask
 * whether bodies are read as markup; until that is known, tasks wait in ochered_. dalee is the
 * gate that every stage calls again when it ends. For a place whose notification is replaced,
 * pokazannye_ holds the service's id and lets one Notify be in flight at a time, parking the
 * newest task until the answer brings the id.
 */
#include "uvedomitel.h"

#include "zapusk_potoka.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <mutex>
#include <utility>

namespace vorelan {

namespace {

const QString SLUZHBA = QStringLiteral("org.freedesktop.Notifications");
const QString PUT = QStringLiteral("/org/freedesktop/Notifications");
const QString INTERFEYS = QStringLiteral("org.freedesktop.Notifications");
// The program's name, icon and desktop entry are all "vorelan".
const QString PROGRAMMA = QStringLiteral("vorelan");
// What waits for a bus that is still being joined, newest kept.
constexpr std::size_t PREDEL_OCHEREDI = 32;

QString novoe_imya()
{
    // Qt hands back the existing connection for a name already in use, so each object needs its
    // own; otherwise one object's disconnect would cut off another.
    static std::atomic<int> nomer{0};
    return QStringLiteral("vorelan-uvedomleniya-%1").arg(++nomer);
}

QDBusMessage vyzov(const QString &metod) { return QDBusMessage::createMethodCall(SLUZHBA, PUT, INTERFEYS, metod); }

} // namespace

// Whether the object has gone, for a joining that ends after it.
struct Uvedomitel::Uhod {
    std::mutex zamok;
    bool ushyol = false;
};

Uvedomitel::Uvedomitel(const QString &adres, QObject *roditel)
    : QObject(roditel), imya_(novoe_imya()), uhod_(std::make_shared<Uhod>())
{
    // The thread gets copies and no pointer to this, because the joining may outlast the object.
    const Gotovo zapushchen = zapustit_otdelno([potok = potok(), imya = imya_, adres, uhod = uhod_] {
        const QDBusConnection shina = adres.isEmpty()
                                          ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, imya)
                                          : QDBusConnection::connectToBus(adres, imya);
        // Held over both the check and the hand-over, so the destructor cannot set the flag
        // between them.
        std::lock_guard l(uhod->zamok);
        if (uhod->ushyol) {
            QDBusConnection::disconnectFromBus(imya);
            return;
        }
        PotokObekta::v_potok_gui_k<Uvedomitel>(potok, [shina](Uvedomitel &u) { u.podklyuchena(shina); });
    });
    if (!zapushchen)
        shina_ = Shina::net;
}

Uvedomitel::~Uvedomitel()
{
    {
        std::lock_guard l(uhod_->zamok);
        uhod_->ushyol = true;
    }
    svyaz_.reset();
    // Joined already, or never: either way the name is let go here or by
    // the joining thread.
    QDBusConnection::disconnectFromBus(imya_);
}

// Queued tasks are not counted: while the bus is being joined the result is 1, however many wait.
int Uvedomitel::ozhidaet() const { return v_puti_ + (shina_ == Shina::podklyuchaetsya ? 1 : 0); }

uint Uvedomitel::pokazano(Mesto mesto) const
{
    const auto p = pokazannye_.find(mesto);
    return p == pokazannye_.end() ? 0 : p->second.id;
}

void Uvedomitel::podklyuchena(const QDBusConnection &shina)
{
    if (!shina.isConnected()) {
        shina_ = Shina::net;
        QDBusConnection::disconnectFromBus(imya_);
        dalee();
        return;
    }
    svyaz_ = shina;
    // From any sender: naming the service would make Qt ask the bus for its
    // owner, and wait for the answer.
    svyaz_->connect(QString(), PUT, INTERFEYS, QStringLiteral("NotificationClosed"), this,
                    SLOT(zakryto(uint, uint)));
    // Set after the subscription and before dalee, so the closing signal is already asked for when
    // the first Notify leaves.
    shina_ = Shina::est;
    dalee();
}

void Uvedomitel::vypolnit(const Deystvie &deystvie)
{
    if (shina_ == Shina::net || std::holds_alternative<std::monostate>(deystvie))
        return;
    if (const auto *z = std::get_if<Zakrytie>(&deystvie)) {
        // Nothing shown there, nothing on its way: nothing to take away.
        const auto m = pokazannye_.find(z->mesto);
        bool v_ocheredi = false;
        // The queue counts as well: a Pokaz still waiting there would otherwise appear after the
        // Zakrytie meant to remove it had been dropped.
        for (const Zadanie &o : ochered_)
            v_ocheredi = v_ocheredi || std::visit([&](const auto &d) { return d.mesto == z->mesto; }, o);
        if (!v_ocheredi && (m == pokazannye_.end() || (!m->second.id && !m->second.v_puti)))
            return;
        ochered_.push_back(*z);
    } else {
        ochered_.push_back(std::get<Pokaz>(deystvie));
    }
    // The 33rd waiting task pushes out the first.
    if (ochered_.size() > PREDEL_OCHEREDI)
        ochered_.pop_front();
    dalee();
}

void Uvedomitel::dalee()
{
    if (shina_ == Shina::net) {
        ochered_.clear();
        return;
    }
    if (shina_ == Shina::podklyuchaetsya)
        return;
    if (!razmetka_) {
        if (!vopros_idet_ && !ochered_.empty())
            sprosit_vozmozhnosti();
        return;
    }
    while (!ochered_.empty()) {
        const Zadanie z = std::move(ochered_.front());
        ochered_.pop_front();
        otpravit(z);
    }
}

template <class Posle>
void Uvedomitel::zhdat_otveta(const QDBusPendingCall &vyzov, Posle posle)
{
    ++v_puti_;
    // As a child of this object the watcher dies with it, so posle never runs on a destroyed
    // Uvedomitel.
    auto *nablyudatel = new QDBusPendingCallWatcher(vyzov, this);
    connect(nablyudatel, &QDBusPendingCallWatcher::finished, this,
            [this, posle = std::move(posle)](QDBusPendingCallWatcher *n) mutable {
                --v_puti_;
                // Deferred, since this runs inside the watcher's own signal and posle still reads
                // the answer from it.
                n->deleteLater();
                posle(*n);
            });
}

void Uvedomitel::sprosit_vozmozhnosti()
{
    vopros_idet_ = true;
    zhdat_otveta(svyaz_->asyncCall(vyzov(QStringLiteral("GetCapabilities"))), [this](QDBusPendingCallWatcher &n) {
        vopros_idet_ = false;
        const QDBusPendingReply<QStringList> otvet = n;
        // razmetka_ stays unknown here, so the next task asks again and a service started later is
        // found.
        if (otvet.isError()) {
            // No service now: what waited is not shown later either.
            ochered_.clear();
            return;
        }
        razmetka_ = otvet.value().contains(QStringLiteral("body-markup"));
        dalee();
    });
}

void Uvedomitel::otpravit(const Zadanie &zadanie)
{
    std::visit([this](const auto &z) { otpravit(z); }, zadanie);
}

void Uvedomitel::otpravit(const Pokaz &pokaz)
{
    uint zamenit = 0;
    if (pokaz.mesto != Mesto::svoyo) {
        // The first use of a place creates its entry with id 0, which asks the service for a new
        // notification.
        Pokazannoe &p = pokazannye_[pokaz.mesto];
        // Sent without the id the service has still to give, it would
        // stand beside the one it replaces.
        if (p.v_puti) {
            // Overwrites whatever was parked. If A is in flight and B, then C arrive, B is never
            // sent and C replaces A by its id.
            p.sleduyushchee = pokaz;
            return;
        }
        p.v_puti = true;
        zamenit = p.id;
    }
    QVariantMap podskazki{{QStringLiteral("desktop-entry"), PROGRAMMA}};
    if (!pokaz.kategoriya.isEmpty())
        podskazki.insert(QStringLiteral("category"), pokaz.kategoriya);
    QDBusMessage m = vyzov(QStringLiteral("Notify"));
    // The service expects these arguments in this order and with these types, hence the unsigned
    // id and the explicit qint32; -1 leaves the display time to the service.
    m << PROGRAMMA << zamenit << PROGRAMMA << pokaz.zagolovok
      << (razmetka_.value_or(false) ? dlya_razmetki(pokaz.tekst) : pokaz.tekst) << QStringList() << podskazki
      << qint32(-1);
    zhdat_otveta(svyaz_->asyncCall(m), [this, mesto = pokaz.mesto](QDBusPendingCallWatcher &n) {
        const QDBusPendingReply<uint> otvet = n;
        if (otvet.isError())
            razmetka_.reset(); // the service may have gone: asked again next time
        if (mesto == Mesto::svoyo)
            return;
        Pokazannoe &p = pokazannye_[mesto];
        p.v_puti = false;
        p.id = otvet.isError() ? 0 : otvet.value();
        if (auto s = std::exchange(p.sleduyushchee, std::nullopt)) {
            // Put in front because it is older than what has queued since. It goes through dalee,
            // not straight to otpravit, because after an error the capabilities must be asked
            // again first.
            ochered_.push_front(std::move(*s));
            dalee();
        }
    });
}

void Uvedomitel::otpravit(const Zakrytie &zakrytie)
{
    Pokazannoe &p = pokazannye_[zakrytie.mesto];
    if (p.v_puti) {
        p.sleduyushchee = zakrytie;
        return;
    }
    // Reached when the notification was closed, or its Notify failed, after this task was
    // accepted.
    if (!p.id)
        return;
    QDBusMessage m = vyzov(QStringLiteral("CloseNotification"));
    m << p.id;
    // Cleared without waiting for the answer, so the next Pokaz for this place opens a new
    // notification instead of naming the closed one.
    p.id = 0;
    zhdat_otveta(svyaz_->asyncCall(m), [](QDBusPendingCallWatcher &) {});
}

void Uvedomitel::zakryto(uint id, uint)
{
    // Ids of notifications with Mesto::svoyo are not recorded, so their closing normally matches
    // no entry and changes nothing.
    for (auto &[mesto, p] : pokazannye_)
        if (p.id == id)
            p.id = 0;
}

} // namespace vorelan
