#pragma once
// The handle through which worker threads hand results back to a backend
// object on the GUI thread.

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <shared_mutex>

namespace vorelan {

class PotokObekta {
public:
    enum class Ishod { postavleno, obekta_net, otkazano };
    using Zamykanie = std::function<void(QObject &)>;

    explicit PotokObekta(QObject *obekt) : obekt_(obekt) {}

    // Callable from any thread. Queues the closure to run on the GUI thread
    // with the object; a closure whose object is gone is dropped unrun.
    static Ishod v_potok_gui(const std::shared_ptr<PotokObekta> &potok, Zamykanie zamykanie);

    template <class T, class F>
    static Ishod v_potok_gui_k(const std::shared_ptr<PotokObekta> &potok, F zamykanie)
    {
        return v_potok_gui(potok, [z = std::move(zamykanie)](QObject &o) mutable {
            z(static_cast<T &>(o));
        });
    }

    // Called by the object's destructor on the GUI thread: from now on no
    // closure reaches it, whichever thread posted it.
    void otsoedinit();

private:
    std::shared_mutex zamok_;
    QObject *obekt_;
};

// Held by each backend object: creates its PotokObekta and detaches it
// when the object goes.
class DerzhatelPotoka {
public:
    explicit DerzhatelPotoka(QObject *obekt) : potok_(std::make_shared<PotokObekta>(obekt)) {}
    ~DerzhatelPotoka() { potok_->otsoedinit(); }
    DerzhatelPotoka(const DerzhatelPotoka &) = delete;
    DerzhatelPotoka &operator=(const DerzhatelPotoka &) = delete;

    const std::shared_ptr<PotokObekta> &potok() const { return potok_; }

private:
    std::shared_ptr<PotokObekta> potok_;
};

} // namespace vorelan
