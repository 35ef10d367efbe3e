/*
 * Keeps local copies of phone files for opening, each in a folder of its own named by its key.
 * kopiya_dlya_otkrytiya returns a copy whose size matches, or else clears the folder, downloads
 * the file, makes it read-only and has urezat trim the rest. The folder's modification time is the
 * record of last use that the trimming goes by.
 */
#include "otkrytie.h"

#include "fayly.h"
#include "operacii.h"
#include "perevod.h"

#include <QCoreApplication>
#include <QCryptographicHash>

#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace vorelan {

namespace fs = std::filesystem;

namespace {

// Each kept file's folder: its name, what its files take, and when it was
// last opened (the folder's time).
std::vector<SvedeniyaFayla> papki_kesha(const std::string &kesh)
{
    std::vector<SvedeniyaFayla> papki;
    std::error_code kod;
    // With the error codes nothing is thrown: a missing cache gives an empty list, and an error
    // midway ends the loop with what was gathered.
    for (fs::directory_iterator it(kesh, kod), konec; !kod && it != konec; it.increment(kod)) {
        std::error_code k;
        // is_directory follows links, so a link to a folder needs the second test to be left out.
        if (!it->is_directory(k) || it->is_symlink(k))
            continue;
        const std::string put = it->path().string();
        struct stat st;
        if (::lstat(put.c_str(), &st) != 0)
            continue;
        std::uint64_t bayty = 0;
        for (const auto &f : fayly_papki(put))
            bayty += f.bayty;
        // Time in nanoseconds: 2 s and 5 ns become 2000000005.
        papki.push_back({it->path().filename().string(), bayty,
                         std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
    }
    return papki;
}

void urezat(const std::string &kesh, const std::string &krome, std::uint64_t predel)
{
    std::vector<SvedeniyaFayla> papki = papki_kesha(kesh);
    std::uint64_t svoya = 0;
    std::erase_if(papki, [&](const SvedeniyaFayla &p) {
        if (p.imya != krome)
            return false;
        svoya = p.bayty;
        return true;
    });
    // The folder just opened is out of the list and its size comes off the limit: of 100 with 30
    // its own, the others may keep 70. If it takes 120 alone, they get 0 and it still stays.
    for (const auto &lishnyaya : lishnie_v_keshe(std::move(papki), predel > svoya ? predel - svoya : 0)) {
        std::error_code kod;
        // Read-only files go with their folder, whose own bits allow it.
        fs::remove_all(kesh + "/" + lishnyaya, kod);
    }
}

} // namespace

std::string klyuch_otkrytogo(const std::string &seriya, const std::string &put, std::optional<std::uint64_t> bayty,
                             const std::string &data)
{
    // "?" cannot equal a number, so an unknown size never shares the text of a known one.
    const std::string tekst = seriya + "\n" + put + "\n" + (bayty ? std::to_string(*bayty) : "?") + "\n" + data;
    return QCryptographicHash::hash(QByteArrayView(tekst.data(), qsizetype(tekst.size())), QCryptographicHash::Sha256)
        .toHex()
        .left(32)
        .toStdString();
}

Rezultat<std::string> kopiya_dlya_otkrytiya(const std::string &kesh, const std::string &klyuch,
                                            const std::string &polnyy_put, const std::string &imya,
                                            std::optional<std::uint64_t> bayty, std::uint64_t predel,
                                            Ostanovka &ostanovka, const Soobshchit &soobshchit)
{
    const std::string papka = kesh + "/" + klyuch, put = papka + "/" + imya;
    // Only an exact size tells that the copy is whole and unchanged.
    struct stat st;
    // lstat does not follow links, so a link in the file's place is no hit. The folder's time is
    // set last, only for a matching copy; if that fails, the file is fetched again.
    if (bayty && ::lstat(put.c_str(), &st) == 0 && S_ISREG(st.st_mode) && std::uint64_t(st.st_size) == *bayty &&
        otmetit_vremya(papka))
        return put;
    std::error_code kod;
    fs::remove_all(papka, kod);
    if (auto sozdana = sozdat_papki(papka); !sozdana)
        return oshibka(zapolnit(QCoreApplication::translate("faily", "не удалось создать папку %1: %2"),
                                sokratit_put(papka), sozdana.oshibka()));
    const ItogPeredachi itog = skachat_fayl(polnyy_put, papka, imya, bayty, ostanovka, soobshchit);
    if (itog.konec != ItogPeredachi::gotovo) {
        // The folder goes too, so that no partial copy is left to count in the cache.
        fs::remove_all(papka, kod);
        return oshibka(itog.konec == ItogPeredachi::otmeneno ? tekst_otmeny() : itog.tekst);
    }
    const std::string gotovyy = papka + "/" + itog.imya;
    ::chmod(gotovyy.c_str(), 0444);
    // Only now is the new folder's size known, which urezat takes off the limit.
    urezat(kesh, klyuch, predel);
    return gotovyy;
}

} // namespace vorelan
