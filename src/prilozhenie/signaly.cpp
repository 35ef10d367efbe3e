#include "signaly.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace vorelan {

namespace {

constexpr int SIGNALY[] = {SIGTERM, SIGINT, SIGHUP};

// Read by the handler: only lock-free atomics.
std::atomic<int> konec_kanala{-1};
std::atomic<bool> vyhod_idyot{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

extern "C" void pri_signale(int nomer)
{
    if (vyhod_idyot.exchange(true)) {
        // Asked again while ending: end now, by this signal's own default action.
        struct sigaction umolchanie {};
        umolchanie.sa_handler = SIG_DFL;
        sigemptyset(&umolchanie.sa_mask);
        ::sigaction(nomer, &umolchanie, nullptr);
        ::raise(nomer);
        return;
    }
    const int sokhranennaya = errno;
    const unsigned char bayt = static_cast<unsigned char>(nomer);
    const int fd = konec_kanala.load();
    if (fd >= 0)
        (void)!::write(fd, &bayt, 1);
    errno = sokhranennaya;
}

} // namespace

VyhodPoSignalu::VyhodPoSignalu()
{
    int kanal[2];
    if (::pipe2(kanal, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // without the pipe the signals keep their default action
    chtenie_ = Fd(kanal[0]);
    zapis_ = Fd(kanal[1]);
    konec_kanala.store(zapis_.get());

    uvedomitel_ = new QSocketNotifier(chtenie_.get(), QSocketNotifier::Read, this);
    connect(uvedomitel_, &QSocketNotifier::activated, this, [this] {
        unsigned char bayt;
        while (::read(chtenie_.get(), &bayt, 1) > 0) {
        }
        QCoreApplication::exit(0);
    });

    struct sigaction deystvie {};
    deystvie.sa_handler = pri_signale;
    sigemptyset(&deystvie.sa_mask);
    for (int s : SIGNALY)
        sigaddset(&deystvie.sa_mask, s); // one handler at a time: the first one counts
    deystvie.sa_flags = SA_RESTART;
    for (int s : SIGNALY)
        ::sigaction(s, &deystvie, nullptr);
}

// The handlers stay: a signal now ends the process at once.
VyhodPoSignalu::~VyhodPoSignalu()
{
    nachat_vyhod();
    konec_kanala.store(-1);
}

void VyhodPoSignalu::nachat_vyhod()
{
    vyhod_idyot.store(true);
}

} // namespace vorelan
