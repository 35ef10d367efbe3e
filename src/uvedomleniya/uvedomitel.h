#pragma once
// The sender of desktop notifications: the freedesktop notification service
// on the session bus, asked only asynchronously. The bus is joined on a
// thread of its own, so neither an absent nor a silent bus holds the GUI
// thread up; without a bus or a service nothing is shown and nothing is
// kept for later.

#include "potok_obekta.h"
#include "pravila.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <variant>

class QDBusPendingCall;
class QDBusPendingCallWatcher;

namespace vorelan {

class Uvedomitel : public QObject {
    Q_OBJECT
public:
    // Joins the bus at `adres` (empty: the session bus).
    explicit Uvedomitel(const QString &adres = {}, QObject *roditel = nullptr);
    ~Uvedomitel() override;

    void vypolnit(const Deystvie &deystvie);

    // Calls sent and not yet answered, and the joining while it lasts: 0
    // once everything asked has been answered or dropped.
    int ozhidaet() const;
    // The service's id of the notification shown at `mesto`, as far as its
    // answers and signals tell; 0: none.
    uint pokazano(Mesto mesto) const;

    const std::shared_ptr<PotokObekta> &potok() const { return derzhatel_.potok(); }

private Q_SLOTS:
    // The service's NotificationClosed: that one is no longer shown.
    void zakryto(uint id, uint prichina);

private:
    using Zadanie = std::variant<Pokaz, Zakrytie>;
    // The notification of a place that newer ones replace.
    struct Pokazannoe {
        uint id = 0;         // the service's id; 0: none shown
        bool v_puti = false; // its Notify is not answered yet
        std::optional<Zadanie> sleduyushchee; // what waits for that answer
    };
    struct Uhod;

    void podklyuchena(const QDBusConnection &shina);
    void dalee();
    void sprosit_vozmozhnosti();
    void otpravit(const Zadanie &zadanie);
    void otpravit(const Pokaz &pokaz);
    void otpravit(const Zakrytie &zakrytie);
    template <class Posle>
    void zhdat_otveta(const QDBusPendingCall &vyzov, Posle posle);

    enum class Shina { podklyuchaetsya, net, est };
    const QString imya_; // of this bus connection, ours alone
    Shina shina_ = Shina::podklyuchaetsya;
    std::optional<QDBusConnection> svyaz_;
    std::optional<bool> razmetka_; // the service reads markup in bodies; unknown until asked
    bool vopros_idet_ = false;
    std::deque<Zadanie> ochered_; // waiting for the bus or the service's answer
    std::map<Mesto, Pokazannoe> pokazannye_;
    int v_puti_ = 0;
    std::shared_ptr<Uhod> uhod_;
    DerzhatelPotoka derzhatel_{this};
};

} // namespace vorelan
