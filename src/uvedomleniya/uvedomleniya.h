#pragma once
// The program's desktop notifications: every event the backend objects
// report, judged against the window's state and sent while this lives.

#include "sobytie.h"
#include "uvedomitel.h"

#include <QString>

namespace vorelan {

class Uvedomleniya {
public:
    // `adres_shiny`: the bus to use (empty: the session bus).
    explicit Uvedomleniya(const QString &adres_shiny = {});

    Uvedomitel &uvedomitel() { return uvedomitel_; }

private:
    Uvedomitel uvedomitel_;
    PriyomSobytiy priyom_;
};

} // namespace vorelan
