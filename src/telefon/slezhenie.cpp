#include "slezhenie.h"

#include "sroki.h"
#include "vypolnit_adb.h"
#include "zapusk_potoka.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace vorelan {

Slezhenie::Slezhenie(Priemnik priemnik) : priemnik_(std::move(priemnik))
{
    // Without a thread there is no watch; the phone is then seen on a refresh.
    if (auto potok = zapustit_potok([this] { rabota(); }))
        potok_ = std::move(*potok);
}

Slezhenie::~Slezhenie()
{
    ostanovka_.ostanovit();
    if (potok_.joinable())
        potok_.join();
}

bool Slezhenie::spat(std::chrono::seconds skolko) { return !ostanovka_.zhdat(skolko); }

void Slezhenie::rabota()
{
    auto pauza = PAUZA;
    for (;;) {
        if (ostanovka_.ostanovleno())
            return;
        bool soobshchil = false;
        // A socket rather than a pipe carries the child's output, so that
        // the stop can shut it down and end a blocked read.
        if (auto rebenok = zapustit_adb({"track-devices"}, Kanal::soket(), Kanal::nol())) {
            const int vyvod = rebenok->vyvod().get();
            if (!ostanovka_.zaregistrirovat(vyvod))
                return;
            soobshchil = chitat(vyvod);
            rebenok->signal(SIGKILL);
            (void)rebenok->dozhdatsya();
            ostanovka_.snyat(vyvod);
        }
        pauza = soobshchil ? PAUZA : udvoit(pauza, PAUZA_MAKS);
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
        const ssize_t n = ::read(vyvod, kusok, sizeof kusok);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return soobshchil; // the child ended, or the watch stopped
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
