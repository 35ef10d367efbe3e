// Parses and sorts a generated `ls -lA` listing of 100,000 entries and makes
// the page's rows of them, the way the Files page does, against the former
// parser with its joined entry texts split again, in alternating rounds:
// prints the time per 10,000 entries of both, their median ratio with its
// spread, whether both give the same entries, and the peak memory.

#include "prezhniy_spisok.h"
#include "spisok.h"
#include "zapisi_papki.h"

#include <QStringList>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace vorelan;

namespace {

constexpr int ZAPISEY = 100000;

long pik_kib()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

// A phone folder's listing: files, folders and links in ls order, with
// Latin, Cyrillic and mixed-case names of typical lengths.
std::string sozdat_listing()
{
    std::mt19937 sluchay(12345);
    static const char *osnovy[] = {"IMG_", "VID_", "Документ ", "Screenshot_", "Ёлка ", "notes-", "Фото ", "README"};
    static const char *rasshireniya[] = {".jpg", ".mp4", ".pdf", ".txt", "", ".apk"};
    std::vector<std::string> imena;
    imena.reserve(ZAPISEY);
    for (int i = 0; i < ZAPISEY; ++i)
        imena.push_back(std::string(osnovy[sluchay() % 8]) + std::to_string(sluchay() % 100000000) + "_" +
                        std::to_string(i) + rasshireniya[sluchay() % 6]);
    std::sort(imena.begin(), imena.end());
    std::string vyvod = "total 123456\n";
    vyvod.reserve(size_t(ZAPISEY) * 80);
    for (const auto &imya : imena) {
        const unsigned vid = sluchay() % 10;
        if (vid == 0)
            vyvod += "drwxrwx--x 2 u0_a123 media_rw 3452 2024-05-01 10:20 " + imya + "\n";
        else if (vid == 1)
            vyvod += "lrwxrwxrwx 1 root root 21 2024-01-01 12:00 " + imya + " -> /storage/self/primary\n";
        else
            vyvod += "-rw-rw---- 1 u0_a123 media_rw " + std::to_string(sluchay() % 4000000000u) +
                     " 2023-11-30 23:59 " + imya + "\n";
    }
    return vyvod;
}

// One parse as the Files page does it now: records, then the rows.
std::vector<ZapisPapki> razobrat_vse(const std::string &vyvod)
{
    const auto elementy = razobrat_vyvod(vyvod);
    std::vector<ZapisPapki> stroki;
    stroki.reserve(elementy.size());
    for (const auto &e : elementy)
        stroki.push_back(zapis_iz(e));
    return stroki;
}

// As the page did before: records, texts joined with U+0001, split again.
std::vector<ZapisPapki> razobrat_vse_prezhde(const std::string &vyvod)
{
    const auto elementy = prezhniy::razobrat_vyvod(vyvod);
    std::vector<ZapisPapki> stroki;
    stroki.reserve(elementy.size());
    for (const auto &e : elementy) {
        const QStringList polya = QString::fromStdString(prezhniy::v_stroku(e)).split(QChar(prezhniy::RAZDELITEL));
        ZapisPapki z;
        z.papka = polya.value(0) == QLatin1String("d");
        z.imya = polya.value(1);
        z.razmer = polya.value(2);
        z.vremya = polya.value(3);
        z.imya_na_telefone = polya.value(1).toStdString();
        z.tochnoe = e.tochnoe;
        if (e.tochnoe && e.razmer_tochnyy)
            z.bayty = e.bayty;
        stroki.push_back(std::move(z));
    }
    return stroki;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main()
{
    const std::string vyvod = sozdat_listing();
    const long pik_do = pik_kib();
    constexpr int RAUNDOV = 15;
    std::vector<double> nashi, prezhnie, otn;
    size_t zapisey = 0;
    bool odinakovo = true;
    for (int raund = 0; raund < RAUNDOV; ++raund) {
        double t[2] = {0, 0};
        std::vector<ZapisPapki> stroki[2];
        for (int poryadok = 0; poryadok < 2; ++poryadok) {
            const int kto = (raund + poryadok) % 2; // 0 ours, 1 the former code
            const auto nachalo = std::chrono::steady_clock::now();
            if (kto == 0)
                stroki[0] = razobrat_vse(vyvod);
            else
                stroki[1] = razobrat_vse_prezhde(vyvod);
            t[kto] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - nachalo).count();
        }
        odinakovo = odinakovo && stroki[0] == stroki[1];
        zapisey = stroki[0].size();
        nashi.push_back(t[0] * 10000.0 / double(zapisey));
        prezhnie.push_back(t[1] * 10000.0 / double(zapisey));
        otn.push_back(t[0] / t[1]);
    }
    std::vector<double> s = otn, n = nashi;
    std::sort(s.begin(), s.end());
    std::sort(n.begin(), n.end());
    std::printf("listing: %zu entries, %.1f MB of ls -lA text, %d rounds, order alternating\n", zapisey,
                double(vyvod.size()) / 1e6, RAUNDOV);
    std::printf("parse + sort + rows per 10,000 entries: ours median %.2f ms (best %.2f, worst %.2f; "
                "target <= 10), former code median %.2f ms\n",
                mediana(nashi), n.front(), n.back(), mediana(prezhnie));
    std::printf("time ratio ours/former: median %.3f (spread %.3f..%.3f, middle half %.3f..%.3f)\n", mediana(otn),
                s.front(), s.back(), s[s.size() / 4], s[(3 * s.size()) / 4]);
    std::printf("same entries, order and flags as the former code: %s\n", odinakovo ? "yes" : "NO");
    std::printf("peak memory: %.1f MB (%.1f MB with the listing text alone)\n", double(pik_kib()) / 1024.0,
                double(pik_do) / 1024.0);
    return zapisey == size_t(ZAPISEY) && odinakovo ? 0 : 1;
}
