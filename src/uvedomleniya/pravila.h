#pragma once
// Which event gives which desktop notification: its summary and body, the
// notification it replaces, and whether it is shown at all given the window.
// Plain functions; the texts are Russian, for translation.

#include "sobytie.h"

#include <QString>

#include <variant>

namespace vorelan {

// Where a notification stands: one of its own, or the one notification of
// the phone's connection, which each newer state replaces.
enum class Mesto { svoyo, telefon };

struct Pokaz {
    Mesto mesto = Mesto::svoyo;
    QString zagolovok;
    QString tekst;
    QString kategoriya; // the desktop's category of the event; empty: none

    bool operator==(const Pokaz &) const = default;
};

// The notification at this place says what is no longer so: it goes.
struct Zakrytie {
    Mesto mesto = Mesto::telefon;

    bool operator==(const Zakrytie &) const = default;
};

using Deystvie = std::variant<std::monostate, Pokaz, Zakrytie>;

// What `sobytie` asks of the notifications. Nothing is shown while the
// program's window is active (the window itself tells the user); a change
// of the phone's connection then only takes away the connection's
// notification still shown. A cancelled queue, the first reading of the
// phone, a phone read again without change, or no phone before and after,
// ask nothing.
Deystvie reshit(const Sobytie &sobytie, bool okno_aktivno);

// The body as a service that reads markup in it must get it: "&", "<" and
// ">" as entities, so a file name is shown as it is.
QString dlya_razmetki(const QString &tekst);

} // namespace vorelan
