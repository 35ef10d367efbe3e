#include "podprocess.h"

#include "tekst.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char **environ;

namespace vorelan {

namespace {

struct DeystviyaFaylov {
    posix_spawn_file_actions_t a;
    DeystviyaFaylov() { posix_spawn_file_actions_init(&a); }
    ~DeystviyaFaylov() { posix_spawn_file_actions_destroy(&a); }
};

struct AtributyZapuska {
    posix_spawnattr_t a;
    AtributyZapuska() { posix_spawnattr_init(&a); }
    ~AtributyZapuska() { posix_spawnattr_destroy(&a); }
};

// The two ends of one channel: the parent's and the child's, both closed on
// exec (the spawn's dup2 clears that flag on the child's standard stream
// only). Returns the error number, 0 on success.
int otkryt_kanal(const Kanal &kanal, bool chitaet_rebenok, Fd &roditelya, Fd &rebenka)
{
    int para[2];
    if (kanal.vid == Kanal::Vid::truba) {
        if (::pipe2(para, O_CLOEXEC) != 0)
            return errno;
        roditelya = Fd(para[chitaet_rebenok ? 1 : 0]);
        rebenka = Fd(para[chitaet_rebenok ? 0 : 1]);
    } else if (kanal.vid == Kanal::Vid::soket) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, para) != 0)
            return errno;
        roditelya = Fd(para[0]);
        rebenka = Fd(para[1]);
    }
    return 0;
}

void napravit(DeystviyaFaylov &d, const Kanal &kanal, const Fd &rebenka, int potok)
{
    switch (kanal.vid) {
    case Kanal::Vid::nol:
        posix_spawn_file_actions_addopen(&d.a, potok, "/dev/null", potok == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
        break;
    case Kanal::Vid::truba:
    case Kanal::Vid::soket:
        posix_spawn_file_actions_adddup2(&d.a, rebenka.get(), potok);
        break;
    case Kanal::Vid::deskriptor:
        posix_spawn_file_actions_adddup2(&d.a, kanal.fd, potok);
        break;
    }
}

Oshibka neudacha(int kod, int *nomer)
{
    if (nomer)
        *nomer = kod;
    return oshibka(sistemnaya_oshibka(kod));
}

} // namespace

Rezultat<Podprocess> Podprocess::zapustit(const Zapusk &zapusk, int *nomer)
{
    if (zapusk.argumenty.empty())
        return neudacha(EINVAL, nomer);
    Podprocess p;
    Fd vvod_rebenka, vyvod_rebenka, oshibki_rebenka;
    if (int kod = otkryt_kanal(zapusk.vvod, true, p.vvod_, vvod_rebenka); kod != 0)
        return neudacha(kod, nomer);
    if (int kod = otkryt_kanal(zapusk.vyvod, false, p.vyvod_, vyvod_rebenka); kod != 0)
        return neudacha(kod, nomer);
    if (int kod = otkryt_kanal(zapusk.oshibki, false, p.oshibki_, oshibki_rebenka); kod != 0)
        return neudacha(kod, nomer);

    DeystviyaFaylov deystviya;
    napravit(deystviya, zapusk.vvod, vvod_rebenka, STDIN_FILENO);
    napravit(deystviya, zapusk.vyvod, vyvod_rebenka, STDOUT_FILENO);
    napravit(deystviya, zapusk.oshibki, oshibki_rebenka, STDERR_FILENO);

    AtributyZapuska atributy;
    sigset_t po_umolchaniyu;
    sigemptyset(&po_umolchaniyu);
    sigaddset(&po_umolchaniyu, SIGPIPE);
    posix_spawnattr_setsigdefault(&atributy.a, &po_umolchaniyu);
    posix_spawnattr_setflags(&atributy.a, POSIX_SPAWN_SETSIGDEF);

    std::vector<char *> argv;
    argv.reserve(zapusk.argumenty.size() + 1);
    for (const auto &a : zapusk.argumenty)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char *> env;
    if (zapusk.okruzhenie) {
        env.reserve(zapusk.okruzhenie->size() + 1);
        for (const auto &e : *zapusk.okruzhenie)
            env.push_back(const_cast<char *>(e.c_str()));
        env.push_back(nullptr);
    }

    pid_t pid = -1;
    const int kod = posix_spawnp(&pid, argv[0], &deystviya.a, &atributy.a, argv.data(),
                                 zapusk.okruzhenie ? env.data() : environ);
    if (kod != 0)
        return neudacha(kod, nomer);
    p.pid_ = pid;
    return p;
}

Podprocess::Podprocess(Podprocess &&o) noexcept
    : pid_(std::exchange(o.pid_, -1)), sobran_(o.sobran_), status_(o.status_), vvod_(std::move(o.vvod_)), vyvod_(std::move(o.vyvod_)),
      oshibki_(std::move(o.oshibki_))
{
}

Podprocess &Podprocess::operator=(Podprocess &&o) noexcept
{
    if (this != &o) {
        ubit_i_sobrat();
        pid_ = std::exchange(o.pid_, -1);
        sobran_ = o.sobran_;
        status_ = o.status_;
        vvod_ = std::move(o.vvod_);
        vyvod_ = std::move(o.vyvod_);
        oshibki_ = std::move(o.oshibki_);
    }
    return *this;
}

Podprocess::~Podprocess() { ubit_i_sobrat(); }

void Podprocess::ubit_i_sobrat()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        (void)dozhdatsya();
    }
    // A failed wait leaves nothing that can be collected again.
    pid_ = -1;
    vvod_.zakryt();
    vyvod_.zakryt();
    oshibki_.zakryt();
}

bool Podprocess::signal(int nomer)
{
    // Not yet collected, so the pid is still this child's.
    return pid_ > 0 && ::kill(pid_, nomer) == 0;
}

Rezultat<int> Podprocess::dozhdatsya()
{
    if (pid_ <= 0) {
        if (sobran_)
            return status_;
        return oshibka(sistemnaya_oshibka(ECHILD));
    }
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR)
            return oshibka(sistemnaya_oshibka(errno));
    }
    pid_ = -1;
    sobran_ = true;
    status_ = status;
    return status;
}

pid_t Podprocess::otdat() { return std::exchange(pid_, -1); }

} // namespace vorelan
