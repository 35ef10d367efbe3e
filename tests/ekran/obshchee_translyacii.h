#pragma once
// Test helpers for broadcasts: the scripted adb rules that start the stand-in
// mirroring server, and a collector of what the streaming threads report.

#include "otchety.h"
#include "podstavnoy_adb.h"

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorelan::test {

inline std::string put_servera() { return PODSTAVNOY_SERVER; }

// Makes `papka` the working folder, holding a stand-in mirroring server file
// in the place beside the source tree where the program looks for it.
inline bool rabotat_s_faylom_servera(const std::string &papka)
{
    std::error_code k;
    std::filesystem::create_directories(papka + "/deploy", k);
    if (k)
        return false;
    std::ofstream(papka + "/deploy/scrcpy-server-v4.1") << "dummy";
    std::filesystem::current_path(papka, k);
    return !k && std::filesystem::is_regular_file("deploy/scrcpy-server-v4.1");
}

// push, forward, the launch (running the stand-in with these options) and
// the tunnel's removal all succeed.
inline void pravila_translyacii(PodstavnoyAdb &adb, const std::vector<std::string> &parametry)
{
    adb.pravilo({"push", "**"}, {});
    adb.pravilo({"forward", "--remove", "tcp:27183"}, {});
    adb.pravilo({"forward", "tcp:27183", "*"}, {});
    nlohmann::json zapusk;
    zapusk["argumenty"] = {"shell", "*"};
    std::vector<std::string> komanda{"python3", put_servera()};
    komanda.insert(komanda.end(), parametry.begin(), parametry.end());
    zapusk["zapustit"] = komanda;
    adb.pravilo(zapusk);
}

// Waits until nothing listens on the tunnel's port any more, so that the
// next stand-in server can take it.
inline bool port_svoboden()
{
    for (int i = 0; i < 600; ++i) {
        int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(27183);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int r = ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::close(s);
        if (r != 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Collects reports; the waits give up after the deadline.
class Sobytiya {
public:
    std::shared_ptr<const Otchety> otchety()
    {
        auto o = std::make_shared<Otchety>();
        o->razmer_pokaza = pokaz;
        o->potok_nachalsya = [this](std::int32_t w, std::int32_t h) {
            std::lock_guard l(m_);
            nachala.emplace_back(w, h);
            cv_.notify_all();
        };
        o->novyy_razmer = [this](std::int32_t w, std::int32_t h) {
            std::lock_guard l(m_);
            razmery.emplace_back(w, h);
            cv_.notify_all();
        };
        o->kadr = [this](Kadr k) {
            std::lock_guard l(m_);
            ++kadrov;
            if (!pervyy_po_razmeru(k.shirina, k.vysota))
                pervye.push_back(kopiya(k));
            posledniy = std::move(k);
            cv_.notify_all();
        };
        o->konec = [this](Gotovo zapis, std::optional<std::string> oshibka) {
            std::lock_guard l(m_);
            konec = true;
            zapis_ok = zapis.uspekh();
            this->oshibka = std::move(oshibka);
            cv_.notify_all();
        };
        return o;
    }

    template <class Usl>
    bool zhdat(Usl usl, std::chrono::seconds srok = std::chrono::seconds(30))
    {
        std::unique_lock l(m_);
        return cv_.wait_for(l, srok, [&] { return usl(*this); });
    }

    // The size the pictures are asked in; empty at first.
    std::shared_ptr<RazmerPokaza> pokaz = std::make_shared<RazmerPokaza>();
    // Guarded by the waits: read after zhdat returned true and the thread ended.
    std::vector<std::pair<int, int>> nachala, razmery;
    std::vector<Kadr> pervye; // the first picture of each size
    Kadr posledniy;
    int kadrov = 0;
    bool konec = false;
    bool zapis_ok = false;
    std::optional<std::string> oshibka;

    static Kadr kopiya(const Kadr &k)
    {
        const std::size_t n = k.bayt();
        Kadr c;
        c.bufer.reset(static_cast<std::uint8_t *>(std::malloc(n)));
        std::memcpy(c.bufer.get(), k.bufer.get(), n);
        c.shirina = k.shirina;
        c.vysota = k.vysota;
        c.ishodnyy = k.ishodnyy;
        return c;
    }

private:
    bool pervyy_po_razmeru(int w, int h) const
    {
        for (const Kadr &k : pervye)
            if (k.shirina == w && k.vysota == h)
                return true;
        return false;
    }
    std::mutex m_;
    std::condition_variable cv_;
};

} // namespace vorelan::test
