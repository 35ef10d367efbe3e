// Parses and sorts a generated `ls -lA` listing of 100,000 entries, the way
// the Files page does, and prints the time per 10,000 entries and the peak
// memory of the process.

#include "spisok.h"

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

} // namespace

int main()
{
    const std::string vyvod = sozdat_listing();
    const long pik_do = pik_kib();
    std::vector<double> vremena;
    size_t zapisey = 0;
    for (int prohod = 0; prohod < 7; ++prohod) {
        const auto nachalo = std::chrono::steady_clock::now();
        const auto elementy = razobrat_vyvod(vyvod);
        std::vector<std::string> teksty;
        teksty.reserve(elementy.size());
        for (const auto &e : elementy)
            teksty.push_back(v_stroku(e));
        const auto konec = std::chrono::steady_clock::now();
        vremena.push_back(std::chrono::duration<double, std::milli>(konec - nachalo).count());
        zapisey = teksty.size();
    }
    std::sort(vremena.begin(), vremena.end());
    const double mediana = vremena[vremena.size() / 2];
    const double na_10000 = mediana * 10000.0 / double(zapisey);
    std::printf("listing: %zu entries, %.1f MB of ls -lA text\n", zapisey, double(vyvod.size()) / 1e6);
    std::printf("parse + sort + entry texts: median %.1f ms for all, %.2f ms per 10,000 entries "
                "(best %.2f, worst %.2f; target < 20)\n",
                mediana, na_10000, vremena.front() * 10000.0 / double(zapisey),
                vremena.back() * 10000.0 / double(zapisey));
    std::printf("peak memory: %.1f MB (%.1f MB with the listing text alone)\n", double(pik_kib()) / 1024.0,
                double(pik_do) / 1024.0);
    return zapisey == size_t(ZAPISEY) ? 0 : 1;
}
