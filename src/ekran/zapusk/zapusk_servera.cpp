#include "zapusk_servera.h"

#include "chtenie.h"
#include "perevod.h"
#include "tekst.h"
#include "vypolnit_adb.h"
#include "zapusk_potoka.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace vorelan {

std::uint32_t id_seansa(std::uint32_t pid) { return (pid * 0x1E3779B1u) & 0x7FFFFFFFu; }

std::string id_seansa_tekst(std::uint32_t id)
{
    char tekst[9];
    std::snprintf(tekst, sizeof tekst, "%08x", id);
    return tekst;
}

Rezultat<std::string> fayl_servera()
{
    static const char *const kandidaty[] = {"/usr/share/vorelan/scrcpy-server",
                                            "deploy/scrcpy-server-v4.1"};
    for (const char *k : kandidaty) {
        struct stat st;
        if (::stat(k, &st) == 0)
            return std::string(k);
    }
    // The second place as a full path: the working folder means nothing to the user.
    std::error_code oshibka_papki;
    const std::filesystem::path rabochaya = std::filesystem::current_path(oshibka_papki);
    const std::string vtoroe = oshibka_papki ? kandidaty[1] : (rabochaya / kandidaty[1]).string();
    return oshibka(zapolnit(
        QCoreApplication::translate(
            "ekran", "нет файла сервера трансляции (scrcpy-server версии 4.1): программа ищет его в %1 и в %2"),
        kandidaty[0], vtoroe));
}

std::string komanda_servera(std::uint32_t id, std::int32_t razmer, std::int32_t bitreyt)
{
    const std::int64_t bity = std::int64_t(bitreyt > 1 ? bitreyt : 1) * 1000000;
    return std::string("CLASSPATH=") + SERVER_NA_TELEFONE +
           " app_process / com.genymobile.scrcpy.Server 4.1 scid=" + id_seansa_tekst(id) +
           " log_level=error audio=true control=false max_size=" +
           std::to_string(razmer > 0 ? razmer : 0) + " video_bit_rate=" + std::to_string(bity) +
           " cleanup=true tunnel_forward=true";
}

namespace {

// What a start stopped on the way ends with.
std::string ostanovlena() { return zapolnit(QCoreApplication::translate("ekran", "трансляция остановлена")); }

Rezultat<Fd> soedinitsya()
{
    Fd s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!s.otkryt())
        return oshibka(sistemnaya_oshibka(errno));
    sockaddr_in adres{};
    adres.sin_family = AF_INET;
    adres.sin_port = htons(PORT_SERVERA);
    adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    while (::connect(s.get(), reinterpret_cast<const sockaddr *>(&adres), sizeof adres) < 0) {
        if (errno != EINTR)
            return oshibka(sistemnaya_oshibka(errno));
    }
    return s;
}

// Waits for the server's first byte, with the socket listed for a stop, so
// that a server that accepts and stays silent cannot hold a stop up.
enum class PervyyBayt { prishel, net, ostanovka };
PervyyBayt zhdat_pervyy_bayt(int fd, Ostanovka &ostanovka)
{
    if (!ostanovka.zaregistrirovat(fd))
        return PervyyBayt::ostanovka;
    const bool prishel = prochitat_rovno(fd, 1).uspekh();
    ostanovka.snyat(fd);
    if (ostanovka.ostanovleno())
        return PervyyBayt::ostanovka;
    return prishel ? PervyyBayt::prishel : PervyyBayt::net;
}

} // namespace

Gotovo zapustit_server(const std::string &komanda)
{
    auto server = zapustit_adb({"shell", komanda}, Kanal::nol(), Kanal::nol());
    if (!server)
        return oshibka(
            zapolnit(QCoreApplication::translate("ekran", "сервер трансляции не запустился: %1"), server.oshibka()));
    // The server runs as long as the phone keeps it; its process is
    // collected when it ends so that it does not linger as a finished child.
    auto process = std::make_shared<Podprocess>(std::move(*server));
    if (!zapustit_otdelno([process] { (void)process->dozhdatsya(); }))
        (void)process->otdat(); // nobody to collect it, but the server keeps running
    return gotovo();
}

Rezultat<Fd> podklyuchit_video(Ostanovka &ostanovka)
{
    std::string poslednyaya;
    for (int popytka = 0; popytka < 100; ++popytka) {
        if (ostanovka.ostanovleno())
            return oshibka(ostanovlena());
        auto s = soedinitsya();
        if (!s) {
            poslednyaya = s.oshibka();
        } else {
            const PervyyBayt bayt = zhdat_pervyy_bayt(s->get(), ostanovka);
            if (bayt == PervyyBayt::prishel)
                return std::move(s).znachenie();
            if (bayt == PervyyBayt::ostanovka)
                return oshibka(ostanovlena());
            poslednyaya = zapolnit(QCoreApplication::translate("ekran", "сервер ещё не готов"));
        }
        if (ostanovka.zhdat(std::chrono::milliseconds(100)))
            return oshibka(ostanovlena());
    }
    return oshibka(zapolnit(QCoreApplication::translate("ekran", "телефон не отдал поток: %1"), poslednyaya));
}

Rezultat<Fd> podklyuchit_zvuk()
{
    auto s = soedinitsya();
    if (!s)
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "телефон не отдал звук: %1"), s.oshibka()));
    return s;
}

Rezultat<Soedinenie> podklyuchit(Translyaciya &t)
{
    auto v = podklyuchit_video(t.ostanovka());
    if (!v)
        return oshibka(v.oshibka());
    Soedinenie s;
    s.video = std::move(v).znachenie();
    if (!t.zapomnit_soket(s.video.get()))
        return oshibka(ostanovlena());
    auto a = podklyuchit_zvuk();
    if (!a)
        return oshibka(a.oshibka()); // the video socket closes with `s`
    s.zvuk = std::move(a).znachenie();
    if (!t.zapomnit_soket(s.zvuk.get()))
        return oshibka(ostanovlena());
    return s;
}

Rezultat<Soedinenie> zapustit_translyaciyu(std::int32_t razmer, std::int32_t bitreyt, Translyaciya &t, bool &tunnel)
{
    const auto fayl = fayl_servera();
    if (!fayl)
        return oshibka(fayl.oshibka());
    if (auto r = vypolnit_adb({"push", *fayl, SERVER_NA_TELEFONE}, BEZ_SROKA); !r)
        return oshibka(r.oshibka());
    const std::uint32_t id = id_seansa(static_cast<std::uint32_t>(::getpid()));
    if (auto r = vypolnit_adb({"forward", "tcp:" + std::to_string(PORT_SERVERA),
                               "localabstract:scrcpy_" + id_seansa_tekst(id)});
        !r)
        return oshibka(r.oshibka());
    if (auto r = zapustit_server(komanda_servera(id, razmer, bitreyt)); !r)
        return oshibka(r.oshibka());
    tunnel = true;
    return podklyuchit(t);
}

} // namespace vorelan
