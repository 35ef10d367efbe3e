#include "potok_obekta.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtGlobal>

#include <mutex>

namespace vorelan {

PotokObekta::Ishod PotokObekta::v_potok_gui(const std::shared_ptr<PotokObekta> &potok,
                                            Zamykanie zamykanie)
{
    std::shared_lock chtenie(potok->zamok_);
    if (potok->obekt_ == nullptr)
        return Ishod::obekta_net;
    // Posted to the application object rather than to the object itself:
    // Qt discards events of a destroyed receiver silently, and a closure
    // that outlived its object must be reported.
    QCoreApplication *prilozhenie = QCoreApplication::instance();
    if (prilozhenie == nullptr)
        return Ishod::otkazano;
    auto z = std::make_shared<Zamykanie>(std::move(zamykanie));
    const bool prinyato = QMetaObject::invokeMethod(
        prilozhenie,
        [potok, z]() {
            std::shared_lock zamok(potok->zamok_);
            if (potok->obekt_ == nullptr) {
                qWarning("vorelan: a closure could not be called because its object has been destroyed");
                return;
            }
            (*z)(*potok->obekt_);
        },
        Qt::QueuedConnection);
    return prinyato ? Ishod::postavleno : Ishod::otkazano;
}

void PotokObekta::otsoedinit()
{
    std::unique_lock zapis(zamok_);
    obekt_ = nullptr;
}

} // namespace vorelan
