#include "potok_ekrana.h"

#include "perevod.h"
#include "tekst.h"
#include "vypolnit_adb.h"
#include "zapusk_servera.h"

#include <QCoreApplication>

#include <exception>
#include <new>

namespace vorelan {

void potok_ekrana(std::int32_t razmer, std::int32_t bitreyt, std::shared_ptr<Translyaciya> translyaciya,
                  std::shared_ptr<const Otchety> otchety)
{
    Translyaciya &t = *translyaciya;
    std::optional<std::string> oshibka_translyacii;
    bool tunnel = false;

    try {
        auto s = zapustit_translyaciyu(razmer, bitreyt, t, tunnel);
        if (!s) {
            // Failures of the push, the tunnel and the launch are reported
            // even when stopped; the waits for the server are the stop's.
            if (!tunnel || !t.ostanovlena())
                oshibka_translyacii = s.oshibka();
        } else {
            oshibka_translyacii = vesti_translyaciyu(std::move(s).znachenie(), translyaciya, otchety);
        }
    } catch (const std::bad_alloc &) {
        oshibka_translyacii = zapolnit(QCoreApplication::translate("ekran", "сбой трансляции: не хватило памяти"));
    } catch (const std::exception &e) {
        oshibka_translyacii =
            zapolnit(QCoreApplication::translate("ekran", "сбой трансляции: %1"), po_russki(e.what()));
    }

    if (tunnel)
        (void)vypolnit_adb({"forward", "--remove", "tcp:" + std::to_string(PORT_SERVERA)});

    t.prervat();
    // The end is reported with the recording's result, once the finisher
    // has closed the file.
    t.zavershit_zapis([otchety, oshibka = std::move(oshibka_translyacii)](Gotovo zapis) mutable {
        if (otchety->konec)
            otchety->konec(std::move(zapis), std::move(oshibka));
    });
}

} // namespace vorelan
