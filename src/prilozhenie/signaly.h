#pragma once
// SIGTERM, SIGINT and SIGHUP end the program the way closing the window does.

#include "fd.h"

#include <QObject>

class QSocketNotifier;

namespace vorelan {

// While it exists, each of the three signals makes the event loop return
// with code 0. The handler does nothing but write the signal's number into a
// pipe; the loop reads it. A signal that arrives once an exit is under way
// (after the first signal, or after nachat_vyhod) ends the process at once.
class VyhodPoSignalu : public QObject {
    Q_OBJECT
public:
    VyhodPoSignalu(); // needs the application object
    ~VyhodPoSignalu() override;

    // The event loop has returned: from now on a signal ends the process at once.
    static void nachat_vyhod();

private:
    Fd chtenie_;
    Fd zapis_;
    QSocketNotifier *uvedomitel_ = nullptr;
};

} // namespace vorelan
