#include "vypolnit_adb.h"

#include "fd.h"
#include "tekst.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace vorelan {

namespace {

struct FileActions {
    posix_spawn_file_actions_t a;
    FileActions() { posix_spawn_file_actions_init(&a); }
    ~FileActions() { posix_spawn_file_actions_destroy(&a); }
};

struct SpawnAttr {
    posix_spawnattr_t a;
    SpawnAttr() { posix_spawnattr_init(&a); }
    ~SpawnAttr() { posix_spawnattr_destroy(&a); }
};

Oshibka ne_zapustilsya(int nomer)
{
    return oshibka("adb не запустился: " + sistemnaya_oshibka(nomer));
}

// Reads both pipes together until both reach their end. False when the two
// together passed the bound: reading stops there and the rest is not taken.
bool vychitat(Fd &vyvod, Fd &oshibki, std::string &tekst_vyvoda, std::string &tekst_oshibok)
{
    fcntl(vyvod.get(), F_SETFL, fcntl(vyvod.get(), F_GETFL) | O_NONBLOCK);
    fcntl(oshibki.get(), F_SETFL, fcntl(oshibki.get(), F_GETFL) | O_NONBLOCK);
    char bufer[65536];
    while (vyvod.otkryt() || oshibki.otkryt()) {
        pollfd p[2];
        int n = 0;
        Fd *kanaly[2];
        std::string *kuda[2];
        if (vyvod.otkryt()) {
            p[n] = {vyvod.get(), POLLIN, 0};
            kanaly[n] = &vyvod;
            kuda[n++] = &tekst_vyvoda;
        }
        if (oshibki.otkryt()) {
            p[n] = {oshibki.get(), POLLIN, 0};
            kanaly[n] = &oshibki;
            kuda[n++] = &tekst_oshibok;
        }
        if (poll(p, n, -1) < 0) {
            if (errno == EINTR)
                continue;
            return true;
        }
        for (int i = 0; i < n; ++i) {
            if (p[i].revents == 0)
                continue;
            for (;;) {
                const ssize_t prochitano = read(kanaly[i]->get(), bufer, sizeof bufer);
                if (prochitano > 0) {
                    kuda[i]->append(bufer, static_cast<size_t>(prochitano));
                    if (tekst_vyvoda.size() + tekst_oshibok.size() > NAIBOLSHIY_VYVOD_ADB)
                        return false;
                    continue;
                }
                if (prochitano < 0 && errno == EINTR)
                    continue;
                if (prochitano < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                    break;
                kanaly[i]->zakryt(); // end of file or a read error
                break;
            }
        }
    }
    return true;
}

} // namespace

Rezultat<std::string> vypolnit_adb(const std::vector<std::string> &argumenty)
{
    int truba_vyvoda[2], truba_oshibok[2];
    if (pipe2(truba_vyvoda, O_CLOEXEC) != 0)
        return ne_zapustilsya(errno);
    Fd vyvod(truba_vyvoda[0]), vyvod_rebenka(truba_vyvoda[1]);
    if (pipe2(truba_oshibok, O_CLOEXEC) != 0)
        return ne_zapustilsya(errno);
    Fd oshibki(truba_oshibok[0]), oshibki_rebenka(truba_oshibok[1]);

    pid_t rebenok = 0;
    const int kod = zapustit_adb(argumenty, vyvod_rebenka.get(), oshibki_rebenka.get(), rebenok);
    if (kod != 0)
        return ne_zapustilsya(kod);
    vyvod_rebenka.zakryt();
    oshibki_rebenka.zakryt();

    std::string syroy_vyvod, syrye_oshibki;
    if (!vychitat(vyvod, oshibki, syroy_vyvod, syrye_oshibki)) {
        // Nothing a command of ours prints comes near the bound: end it
        // rather than hold its output.
        ::kill(rebenok, SIGKILL);
        while (waitpid(rebenok, nullptr, 0) < 0 && errno == EINTR) {
        }
        return oshibka("adb выдал больше " + std::to_string(NAIBOLSHIY_VYVOD_ADB >> 20) +
                       " МБ, команда прервана");
    }

    int status = 0;
    while (waitpid(rebenok, &status, 0) < 0) {
        if (errno != EINTR)
            return ne_zapustilsya(errno);
    }

    std::string tekst_vyvoda = ispravit_utf8(syroy_vyvod);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return tekst_vyvoda;
    std::string tekst_oshibok = obrezat(ispravit_utf8(syrye_oshibki));
    if (!tekst_oshibok.empty())
        return oshibka(std::move(tekst_oshibok));
    return oshibka(obrezat(tekst_vyvoda));
}

int zapustit_adb(const std::vector<std::string> &argumenty, int vyvod, int oshibki, pid_t &rebenok)
{
    FileActions deystviya;
    posix_spawn_file_actions_addopen(&deystviya.a, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (vyvod >= 0)
        posix_spawn_file_actions_adddup2(&deystviya.a, vyvod, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&deystviya.a, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (oshibki >= 0)
        posix_spawn_file_actions_adddup2(&deystviya.a, oshibki, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&deystviya.a, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    SpawnAttr atributy;
    sigset_t po_umolchaniyu;
    sigemptyset(&po_umolchaniyu);
    sigaddset(&po_umolchaniyu, SIGPIPE);
    posix_spawnattr_setsigdefault(&atributy.a, &po_umolchaniyu);
    posix_spawnattr_setflags(&atributy.a, POSIX_SPAWN_SETSIGDEF);

    std::vector<char *> argv;
    argv.reserve(argumenty.size() + 2);
    argv.push_back(const_cast<char *>("adb"));
    for (const auto &a : argumenty)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    return posix_spawnp(&rebenok, "adb", &deystviya.a, &atributy.a, argv.data(), environ);
}

std::string v_kavychkah(const std::string &tekst)
{
    std::string vyhod = "'";
    for (char c : tekst) {
        if (c == '\'')
            vyhod += "'\\''";
        else
            vyhod += c;
    }
    vyhod += '\'';
    return vyhod;
}

} // namespace vorelan
