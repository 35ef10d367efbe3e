#include "fayly.h"

#include "fd.h"
#include "tekst.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vorelan {

bool verno_utf8(std::string_view s) { return ispravit_utf8(s) == s; }

std::string domashnyaya_papka()
{
    if (const char *dom = std::getenv("HOME"); dom && *dom && verno_utf8(dom))
        return dom;
    // Without a usable HOME the account's own home from the password
    // database: a folder every account shares, such as /tmp, would let
    // another account prepare our files for us.
    std::vector<char> bufer(16384);
    passwd zapis{}, *nayden = nullptr;
    if (::getpwuid_r(::geteuid(), &zapis, bufer.data(), bufer.size(), &nayden) == 0 && nayden &&
        nayden->pw_dir && *nayden->pw_dir && verno_utf8(nayden->pw_dir))
        return nayden->pw_dir;
    return "/tmp";
}

std::string papka_nastroek()
{
    std::string osnova = domashnyaya_papka();
    if (!osnova.empty() && osnova.back() != '/')
        osnova += '/';
    return osnova + ".config/vorelan";
}

Rezultat<struct stat> papka_est(const std::string &put)
{
    struct stat st{};
    if (::stat(put.c_str(), &st) != 0)
        return oshibka(sistemnaya_oshibka(errno));
    if (!S_ISDIR(st.st_mode))
        return oshibka(sistemnaya_oshibka(ENOTDIR));
    return st;
}

Gotovo sozdat_papki(const std::string &put)
{
    if (put.empty())
        return gotovo();
    for (std::size_t i = 1; i <= put.size(); ++i) {
        if (i < put.size() && put[i] != '/')
            continue;
        const std::string chast = put.substr(0, i);
        if (::mkdir(chast.c_str(), 0777) == 0)
            continue;
        const int nomer = errno;
        if (nomer != EEXIST)
            return oshibka(sistemnaya_oshibka(nomer));
    }
    struct stat st;
    if (::stat(put.c_str(), &st) != 0)
        return oshibka(sistemnaya_oshibka(errno));
    if (!S_ISDIR(st.st_mode))
        return oshibka(sistemnaya_oshibka(ENOTDIR));
    return gotovo();
}

std::optional<std::string> prochitat_tekst(const std::string &put)
{
    Fd fd(::open(put.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.otkryt())
        return std::nullopt;
    std::string dannye;
    char bufer[4096];
    for (;;) {
        const ssize_t n = ::read(fd.get(), bufer, sizeof bufer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (n == 0)
            break;
        dannye.append(bufer, static_cast<size_t>(n));
    }
    if (!verno_utf8(dannye))
        return std::nullopt;
    return dannye;
}

namespace {

std::string put_s_nomerom(const std::string &papka, const std::string &imya, const std::string &rasshirenie, int nomer)
{
    std::string put = papka + "/" + imya;
    if (nomer > 1)
        put += " (" + std::to_string(nomer) + ")";
    return put + rasshirenie;
}

} // namespace

std::string soedinit(const std::string &put, const std::string &imya)
{
    if (!put.empty() && put.back() == '/')
        return put + imya;
    return put + "/" + imya;
}

std::string imya_fayla(const std::string &put)
{
    const size_t gde = put.rfind('/');
    return gde == std::string::npos ? put : put.substr(gde + 1);
}

std::optional<std::uint64_t> razmer_fayla(const std::string &put)
{
    struct stat st;
    if (::stat(put.c_str(), &st) != 0)
        return std::nullopt;
    return std::uint64_t(st.st_size);
}

// O_EXCL makes the choice safe against a file appearing meanwhile.
SvobodnoeImya zanyat_svobodnoe_imya(const std::string &papka, const std::string &imya, const std::string &rasshirenie)
{
    for (int nomer = 1; nomer <= 1000; ++nomer) {
        std::string put = put_s_nomerom(papka, imya, rasshirenie, nomer);
        int fd = ::open(put.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return {std::move(put), 0};
        }
        if (errno != EEXIST)
            return {put_s_nomerom(papka, imya, rasshirenie, 1), errno};
    }
    return {put_s_nomerom(papka, imya, rasshirenie, 1), EEXIST};
}

std::vector<SvedeniyaFayla> fayly_papki(const std::string &papka)
{
    std::vector<SvedeniyaFayla> fayly;
    Fd fd(::open(papka.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.otkryt())
        return fayly;
    DIR *d = ::fdopendir(fd.get());
    if (!d)
        return fayly;
    fd.otdat(); // closedir closes it now
    while (const dirent *z = ::readdir(d)) {
        struct stat st;
        if (::fstatat(::dirfd(d), z->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        fayly.push_back({z->d_name, std::uint64_t(st.st_size),
                         std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
    }
    ::closedir(d);
    return fayly;
}

Rezultat<std::string> sozdat_vremennyy(const std::string &papka, const std::string &nachalo)
{
    std::string put = papka + "/." + nachalo + "-XXXXXX";
    Fd fd(::mkostemp(put.data(), O_CLOEXEC));
    if (!fd.otkryt())
        return oshibka(sistemnaya_oshibka(errno));
    return put;
}

Gotovo zapisat_fayl(const std::string &put, std::string_view dannye, bool tolko_vladelcu)
{
    static std::atomic<unsigned> schetchik{0};
    Fd fd;
    std::string vremennyy;
    for (int popytka = 0; !fd.otkryt(); ++popytka) {
        vremennyy = put + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(schetchik++);
        fd = Fd(::open(vremennyy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                       tolko_vladelcu ? 0600 : 0666));
        if (!fd.otkryt() && (errno != EEXIST || popytka > 100))
            return oshibka(sistemnaya_oshibka(errno));
    }
    const auto neudacha = [&](int nomer) {
        fd.zakryt();
        ::unlink(vremennyy.c_str());
        return oshibka(sistemnaya_oshibka(nomer));
    };
    if (tolko_vladelcu && ::fchmod(fd.get(), 0600) != 0)
        return neudacha(errno);
    size_t zapisano = 0;
    while (zapisano < dannye.size()) {
        const ssize_t n = ::write(fd.get(), dannye.data() + zapisano, dannye.size() - zapisano);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return neudacha(errno);
        }
        zapisano += static_cast<size_t>(n);
    }
    if (::fsync(fd.get()) != 0)
        return neudacha(errno);
    if (::close(fd.otdat()) != 0)
        return neudacha(errno);
    if (::rename(vremennyy.c_str(), put.c_str()) != 0)
        return neudacha(errno);
    return gotovo();
}

bool otmetit_vremya(const std::string &put) { return ::utimensat(AT_FDCWD, put.c_str(), nullptr, 0) == 0; }

} // namespace vorelan
