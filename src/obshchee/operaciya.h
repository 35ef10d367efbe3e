#pragma once
// The usual operation of a backend object: one at a time, work on a detached
// worker with copies of its inputs, the outcome applied on the GUI thread.

#include "potok_obekta.h"
#include "rezultat.h"
#include "tekst.h"
#include "zapusk_potoka.h"

#include <QString>

#include <type_traits>
#include <utility>

namespace vorelan {

template <class T>
concept S_soobshcheniem = requires(T &o) { o.setSoobshchenie(QString()); };

inline QString v_qstring(const std::string &tekst) { return QString::fromStdString(tekst); }

// `rabota` runs on the worker and returns a Rezultat<V>; `primenit(obekt, V)`
// runs on the GUI thread only on success. Returns false when the call was
// dropped because an operation is already running.
template <class Obekt, class Rabota, class Primenit>
bool obychnaya_operaciya(Obekt &obekt, Rabota rabota, Primenit primenit)
{
    if (obekt.zanyat())
        return false;
    obekt.setZanyat(true);
    obekt.setOshibka(QString());
    if constexpr (S_soobshcheniem<Obekt>)
        obekt.setSoobshchenie(QString());

    const Gotovo zapushchen = zapustit_otdelno([potok = obekt.potok(), rabota = std::move(rabota),
                                                primenit = std::move(primenit)]() mutable {
        auto itog = rabota();
        PotokObekta::v_potok_gui_k<Obekt>(
            potok, [itog = std::move(itog), primenit = std::move(primenit)](Obekt &o) mutable {
                o.setZanyat(false);
                if (!itog.uspekh())
                    o.setOshibka(v_qstring(itog.oshibka()));
                else
                    primenit(o, std::move(itog).znachenie());
            });
    });
    if (!zapushchen) {
        obekt.setZanyat(false);
        obekt.setOshibka(v_qstring(zapushchen.oshibka()));
    }
    return true;
}

} // namespace vorelan
