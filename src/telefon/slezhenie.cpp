#include "slezhenie.h"

#include "fd.h"
#include "vypolnit_adb.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace vorelan {

Slezhenie::Slezhenie(Priemnik priemnik) : priemnik_(std::move(priemnik))
{
    // Without a way to wake the thread there is no watch.
    if (pipe2(budilnik_, O_CLOEXEC) != 0) {
        budilnik_[0] = budilnik_[1] = -1;
        return;
    }
    try {
        potok_ = std::thread([this] { rabota(); });
    } catch (const std::system_error &) {
    }
}

Slezhenie::~Slezhenie()
{
    ostanovka_.ostanovit();
    if (budilnik_[1] >= 0)
        (void)!::write(budilnik_[1], "x", 1);
    if (potok_.joinable())
        potok_.join();
    for (int fd : budilnik_)
        if (fd >= 0)
            ::close(fd);
}

bool Slezhenie::spat(std::chrono::seconds skolko) { return !ostanovka_.zhdat(skolko); }

void Slezhenie::rabota()
{
    auto pauza = PAUZA;
    for (;;) {
        if (ostanovka_.ostanovleno())
            return;
        bool soobshchil = false;
        int truba[2];
        if (pipe2(truba, O_CLOEXEC) == 0) {
            Fd vyvod(truba[0]), vyvod_rebenka(truba[1]);
            pid_t rebenok = 0;
            if (zapustit_adb({"track-devices"}, vyvod_rebenka.get(), -1, rebenok) == 0) {
                vyvod_rebenka.zakryt();
                soobshchil = chitat(vyvod.get());
                // Not yet collected, so the pid is still ours to signal.
                ::kill(rebenok, SIGKILL);
                int status;
                while (::waitpid(rebenok, &status, 0) < 0 && errno == EINTR) {
                }
            }
        }
        pauza = soobshchil ? PAUZA : std::min(pauza * 2, PAUZA_MAKS);
        if (!spat(soobshchil ? PAUZA : pauza))
            return;
    }
}

bool Slezhenie::chitat(int vyvod)
{
    bool soobshchil = false;
    std::string bufer;
    char kusok[4096];
    for (;;) {
        pollfd p[2] = {{vyvod, POLLIN, 0}, {budilnik_[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return soobshchil;
        }
        if (p[1].revents != 0)
            return soobshchil; // stopping
        const ssize_t n = ::read(vyvod, kusok, sizeof kusok);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return soobshchil; // the child ended
        bufer.append(kusok, size_t(n));
        const auto razobrano = soobshcheniya_slezheniya(bufer);
        if (!razobrano)
            return soobshchil; // not adb's stream: start afresh
        for (const auto &spisok : razobrano->spiski) {
            priemnik_(ustroystva_bez_zagolovka(spisok));
            soobshchil = true;
        }
        bufer.erase(0, razobrano->dlina);
    }
}

} // namespace vorelan
