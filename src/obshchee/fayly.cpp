/*
 * Wraps the system's file calls for the rest of the program: finding folders, reading and writing
 * whole files, claiming free names and trimming a cache. Failures come back as values, either an
 * error text, an empty optional or a shorter list. Creating and moving under a free name share one
 * loop, zanyat_svobodnoe_imya, which tries numbered names through a callback that claims a path
 * and returns 0 or an errno value. Claiming and checking are one step there, so two programs
 * cannot settle on the same name.
 */
#include "fayly.h"

#include "fd.h"
#include "perevod.h"
#include "tekst.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace vorelan {

// Repairing valid text changes nothing, so an equal result means the bytes were valid.
bool verno_utf8(std::string_view s) { return ispravit_utf8(s) == s; }

std::string domashnyaya_papka()
{
    if (const char *dom = std::getenv("HOME"); dom && *dom && verno_utf8(dom))
        return dom;
    // Without a usable HOME the account's own home from the password
    // database: a folder every account shares, such as /tmp, would let
    // another account prepare our files for us.
    std::vector<char> bufer(16384);
    // The found record's strings point into bufer, so the path is copied into the returned string
    // while the buffer still lives.
    passwd zapis{}, *nayden = nullptr;
    // A return of 0 does not mean an account was found; a missing one is shown by a null nayden.
    if (::getpwuid_r(::geteuid(), &zapis, bufer.data(), bufer.size(), &nayden) == 0 && nayden &&
        nayden->pw_dir && *nayden->pw_dir && verno_utf8(nayden->pw_dir))
        return nayden->pw_dir;
    return "/tmp";
}

Rezultat<struct stat> papka_est(const std::string &put)
{
    struct stat st{};
    // stat follows links, so a link to a folder counts as a folder.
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
    // Makes each leading part in turn: "/a/b" tries "/a" and then "/a/b". Starting at 1 skips the
    // leading slash, which would give an empty part.
    for (std::size_t i = 1; i <= put.size(); ++i) {
        if (i < put.size() && put[i] != '/')
            continue;
        const std::string chast = put.substr(0, i);
        if (::mkdir(chast.c_str(), 0777) == 0)
            continue;
        const int nomer = errno;
        // An existing name is no failure here, but it may be a file; the check after the loop
        // catches that for the full path.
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
            // A signal interrupted the read before any data came; the same read is tried again.
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (n == 0)
            break;
        dannye.append(bufer, static_cast<size_t>(n));
    }
    // Checked on the whole text, since a character may be split between two reads. An empty file
    // gives an empty string, not nothing.
    if (!verno_utf8(dannye))
        return std::nullopt;
    return dannye;
}

std::string soedinit(const std::string &put, const std::string &imya)
{
    if (!put.empty() && put.back() == '/')
        return put + imya;
    return put + "/" + imya;
}

std::string imya_fayla(const std::string &put)
{
    const size_t gde = put.rfind('/');
    // A path that ends in a slash gives an empty name.
    return gde == std::string::npos ? put : put.substr(gde + 1);
}

std::optional<std::uint64_t> razmer_fayla(const std::string &put)
{
    struct stat st;
    if (::stat(put.c_str(), &st) != 0)
        return std::nullopt;
    return std::uint64_t(st.st_size);
}

namespace {

// Bytes of `s` that end at a character's boundary, at most `n`.
std::size_t granica_utf8(std::string_view s, std::size_t n)
{
    if (n >= s.size())
        return s.size();
    // Steps back while the byte at the cut continues a character. For two Cyrillic letters, four
    // bytes, a limit of 3 becomes 2, so the second letter is dropped whole. The size test above
    // keeps s[n] within the text.
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

// A shorter name the usual file systems take where names are limited
// further (encrypted home folders).
constexpr std::size_t KOROTKOE_IMYA_FAYLA = 143;

} // namespace

std::string imya_s_nomerom(std::string_view imya, int nomer, bool s_rasshireniem, std::size_t predel)
{
    std::string_view osnova = imya, rasshirenie;
    if (s_rasshireniem) {
        // The last dot after the first character: ".bashrc" has no ending.
        const std::size_t tochka = imya.rfind('.');
        if (tochka != std::string_view::npos && tochka > 0) {
            osnova = imya.substr(0, tochka);
            rasshirenie = imya.substr(tochka);
        }
    }
    // The first try has no number: "a.txt", then "a (2).txt", then "a (3).txt".
    const std::string nomer_tekstom = nomer > 1 ? " (" + std::to_string(nomer) + ")" : std::string();
    // An ending that leaves no room for a stem belongs to the stem.
    if (rasshirenie.size() + nomer_tekstom.size() >= predel) {
        osnova = imya;
        rasshirenie = {};
    }
    // Only the stem is shortened, so the number and the ending survive. With a limit of 143, "
    // (2)" and ".txt" leave 135 bytes for it. The comparison keeps the unsigned subtraction from
    // wrapping.
    const std::size_t mesto = predel > rasshirenie.size() + nomer_tekstom.size()
                                  ? predel - rasshirenie.size() - nomer_tekstom.size()
                                  : 0;
    std::string vyhod(osnova.substr(0, granica_utf8(osnova, mesto)));
    vyhod += nomer_tekstom;
    vyhod += rasshirenie;
    return vyhod;
}

Rezultat<std::string> zanyat_svobodnoe_imya(const std::string &papka, const std::string &imya, bool s_rasshireniem,
                                            const ZanyatImya &zanyat)
{
    std::size_t predel = NAIBOLSHEE_IMYA_FAYLA;
    // The number is advanced only at the end of the body, because a name that is too long is
    // retried with the same number.
    for (int nomer = 1; nomer <= PREDEL_SVOBODNYH_IMEN;) {
        const std::string put = soedinit(papka, imya_s_nomerom(imya, nomer, s_rasshireniem, predel));
        const int kod = zanyat(put);
        if (kod == 0)
            return put;
        // Can happen once per call: after the limit drops, the second condition is false and the
        // same error ends the search.
        if (kod == ENAMETOOLONG && predel > KOROTKOE_IMYA_FAYLA) {
            predel = KOROTKOE_IMYA_FAYLA;
            continue;
        }
        // Only a taken name is worth another number; any other error, such as a full disk, would
        // repeat, so it ends the search.
        if (kod != EEXIST)
            return oshibka(zapolnit(QCoreApplication::translate("obshchee", "не удалось сохранить %1: %2"), put,
                                    sistemnaya_oshibka(kod)));
        ++nomer;
    }
    return oshibka(zapolnit(QCoreApplication::translate("obshchee", "В папке %1 заняты все имена от «%2» до «%3»"),
                            papka, imya_s_nomerom(imya, 1, s_rasshireniem),
                            imya_s_nomerom(imya, PREDEL_SVOBODNYH_IMEN, s_rasshireniem)));
}

std::optional<std::uint64_t> svobodno_na_diske(const std::string &put)
{
    struct statvfs st;
    if (::statvfs(put.c_str(), &st) != 0)
        return std::nullopt;
    // Counts the blocks open to ordinary users, leaving out those reserved for root. The cast
    // comes first so that the product is computed in 64 bits.
    return std::uint64_t(st.f_bavail) * st.f_frsize;
}

// O_EXCL makes the choice safe against a file appearing meanwhile.
Rezultat<std::string> sozdat_pod_svobodnym_imenem(const std::string &papka, const std::string &imya)
{
    return zanyat_svobodnoe_imya(papka, imya, true, [](const std::string &put) {
        const int fd = ::open(put.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            return errno;
        ::close(fd);
        return 0;
    });
}

Rezultat<std::string> perenesti_pod_svobodnym_imenem(const std::string &otkuda, const std::string &papka,
                                                     const std::string &imya, bool s_rasshireniem)
{
    struct stat st;
    // lstat looks at a link itself, so a link is moved as a link. It also reports a missing source
    // before any name is tried.
    if (::lstat(otkuda.c_str(), &st) != 0)
        return oshibka(zapolnit(QCoreApplication::translate("obshchee", "не удалось сохранить %1: %2"),
                                soedinit(papka, imya), sistemnaya_oshibka(errno)));
    const bool papka_li = S_ISDIR(st.st_mode);
    return zanyat_svobodnoe_imya(papka, imya, s_rasshireniem, [&](const std::string &kuda) {
        if (::renameat2(AT_FDCWD, otkuda.c_str(), AT_FDCWD, kuda.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        // A taken name comes back as EEXIST and moves the caller on to the next number; EINVAL
        // alone leads to the fallback below.
        if (errno != EINVAL)
            return errno;
        // A file system without the no-replace rename: a new link fails
        // where a name is taken; a folder first claims its name with an
        // empty folder of its own, which the rename then replaces.
        if (!papka_li) {
            if (::link(otkuda.c_str(), kuda.c_str()) != 0)
                return errno;
            ::unlink(otkuda.c_str());
            return 0;
        }
        if (::mkdir(kuda.c_str(), 0700) != 0)
            return errno;
        if (::rename(otkuda.c_str(), kuda.c_str()) != 0) {
            // Saved before rmdir, which may overwrite errno.
            const int nomer = errno;
            ::rmdir(kuda.c_str());
            return nomer;
        }
        return 0;
    });
}

std::vector<SvedeniyaFayla> fayly_papki(const std::string &papka)
{
    std::vector<SvedeniyaFayla> fayly;
    Fd fd(::open(papka.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.otkryt())
        return fayly;
    // Until this succeeds Fd owns the descriptor and closes it on the early return; afterwards the
    // directory stream does.
    DIR *d = ::fdopendir(fd.get());
    if (!d)
        return fayly;
    fd.otdat(); // closedir closes it now
    while (const dirent *z = ::readdir(d)) {
        struct stat st;
        // Links are not followed, so they are skipped along with folders, including "." and "..".
        // A file that vanished since it was listed is skipped too.
        if (::fstatat(::dirfd(d), z->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        fayly.push_back({z->d_name, std::uint64_t(st.st_size),
                         std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
    }
    ::closedir(d);
    return fayly;
}

std::vector<std::string> lishnie_v_keshe(std::vector<SvedeniyaFayla> fayly, std::uint64_t predel)
{
    // Oldest first, with the name settling equal times so that the order is the same on every run.
    std::sort(fayly.begin(), fayly.end(), [](const SvedeniyaFayla &a, const SvedeniyaFayla &b) {
        return a.vremya_ns != b.vremya_ns ? a.vremya_ns < b.vremya_ns : a.imya < b.imya;
    });
    std::uint64_t vsego = 0;
    for (const auto &f : fayly)
        vsego += f.bayty;
    std::vector<std::string> lishnie;
    for (const auto &f : fayly) {
        // Stops as soon as the rest fits. Sizes 4, 3, 5 with a limit of 8 total 12; dropping the
        // oldest leaves 8, so one name is returned. Nothing is deleted here.
        if (vsego <= predel)
            break;
        lishnie.push_back(f.imya);
        vsego -= f.bayty;
    }
    return lishnie;
}

Rezultat<std::string> sozdat_vremennyy(const std::string &papka, const std::string &nachalo)
{
    std::string put = papka + "/." + nachalo + "-XXXXXX";
    // Replaces the X's in put itself, so put then holds the real name. The descriptor is closed on
    // return but the file stays, and the caller must remove it.
    Fd fd(::mkostemp(put.data(), O_CLOEXEC));
    if (!fd.otkryt())
        return oshibka(sistemnaya_oshibka(errno));
    return put;
}

Gotovo zapisat_fayl(const std::string &put, std::string_view dannye, bool tolko_vladelcu)
{
    // Shared by all threads; together with the process id it gives each attempt its own name.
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
    // Takes the error as a value, since closing and unlinking may change errno.
    const auto neudacha = [&](int nomer) {
        fd.zakryt();
        ::unlink(vremennyy.c_str());
        return oshibka(sistemnaya_oshibka(nomer));
    };
    // Sets the mode exactly, whatever the umask took away when the file was created.
    if (tolko_vladelcu && ::fchmod(fd.get(), 0600) != 0)
        return neudacha(errno);
    size_t zapisano = 0;
    // One write may take only part of the data, so the loop goes on from where it stopped.
    while (zapisano < dannye.size()) {
        const ssize_t n = ::write(fd.get(), dannye.data() + zapisano, dannye.size() - zapisano);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return neudacha(errno);
        }
        zapisano += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an incomplete file.
    if (::fsync(fd.get()) != 0)
        return neudacha(errno);
    // Closing can report a late write error, so it is checked. The descriptor is released from fd
    // first, or it would be closed twice.
    if (::close(fd.otdat()) != 0)
        return neudacha(errno);
    // The temporary file lies in the same folder, so the rename replaces the target in one step: a
    // reader sees the old content or the new, never a part.
    if (::rename(vremennyy.c_str(), put.c_str()) != 0)
        return neudacha(errno);
    return gotovo();
}

std::string sokratit_put(const std::string &put)
{
    const char *dom = std::getenv("HOME");
    const std::size_t dlina = dom ? std::strlen(dom) : 0;
    // "/home/u2" is not inside "/home/u".
    if (dlina == 0 || !verno_utf8(dom) || !nachinaetsya_s(put, dom) || (put.size() > dlina && put[dlina] != '/'))
        return put;
    // With a home of "/home/u", "/home/u/a" becomes "~/a" and the home itself becomes "~".
    return "~" + put.substr(dlina);
}

// A null time pointer sets both the access and the change time to now.
bool otmetit_vremya(const std::string &put) { return ::utimensat(AT_FDCWD, put.c_str(), nullptr, 0) == 0; }

void VremennyyPut::ubrat()
{
    if (put_.empty())
        return;
    std::error_code kod; // what cannot be removed stays; nothing to tell
    std::filesystem::remove_all(put_, kod);
    // Clearing the path makes a second call do nothing.
    put_.clear();
}

} // namespace vorelan
