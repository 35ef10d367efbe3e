// Parses and sorts a generated `ls -lA` listing of 100,000 entries and makes
// the page's rows of them, the way the Files page does, against the former
// parser with its joined entry texts split again, and again with the English
// translation installed, in alternating rounds: prints the time per 10,000
// entries of each, the median ratios with their spread, whether ours and the
// former give the same entries, what a shown row's size text costs a view,
// and the peak memory.

#include "prezhniy_spisok.h"
#include "spisok.h"
#include "zapisi_papki.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTranslator>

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
// The rows then held their size as text: it is kept beside them.
struct PrezhnieStroki {
    std::vector<ZapisPapki> stroki;
    std::vector<QString> razmery;
};
PrezhnieStroki razobrat_vse_prezhde(const std::string &vyvod)
{
    const auto elementy = prezhniy::razobrat_vyvod(vyvod);
    PrezhnieStroki p;
    p.stroki.reserve(elementy.size());
    p.razmery.reserve(elementy.size());
    for (const auto &e : elementy) {
        const QStringList polya = QString::fromStdString(prezhniy::v_stroku(e)).split(QChar(prezhniy::RAZDELITEL));
        ZapisPapki z;
        z.papka = polya.value(0) == QLatin1String("d");
        z.imya = polya.value(1);
        if (!z.papka)
            z.razmer = e.bayty;
        p.razmery.push_back(polya.value(2));
        z.vremya = polya.value(3);
        z.imya_na_telefone = polya.value(1).toStdString();
        z.tochnoe = e.tochnoe;
        if (e.tochnoe && e.razmer_tochnyy)
            z.bayty = e.bayty;
        p.stroki.push_back(std::move(z));
    }
    return p;
}

// Whether our rows are the former ones: the same fields, the size texts a
// view gets the former texts.
bool te_zhe(std::vector<ZapisPapki> nashi, PrezhnieStroki prezhnie)
{
    if (nashi.size() != prezhnie.stroki.size())
        return false;
    for (size_t i = 0; i < nashi.size(); ++i)
        if (nashi[i] != prezhnie.stroki[i])
            return false;
    ZapisiPapki model;
    model.zadat(std::move(nashi));
    for (int i = 0; i < model.kolichestvo(); ++i)
        if (model.data(model.index(i), ZapisiPapki::Razmer).toString() != prezhnie.razmery[size_t(i)])
            return false;
    return true;
}

// Microseconds per row for the size texts a view asks of `model`, for its
// last `strok` rows (the files: folders come first and show none).
double razmery_na_ekrane(const ZapisiPapki &model, int strok)
{
    const auto nachalo = std::chrono::steady_clock::now();
    qsizetype dlina = 0;
    for (int i = model.kolichestvo() - strok; i < model.kolichestvo(); ++i)
        dlina += model.data(model.index(i), ZapisiPapki::Razmer).toString().size();
    const double t = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - nachalo).count();
    return dlina > 0 ? t / strok : -1;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void napechatat(const char *chto, std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    std::printf("%s: median %.3f (spread %.3f..%.3f, middle half %.3f..%.3f)\n", chto, mediana(v), v.front(),
                v.back(), v[v.size() / 4], v[(3 * v.size()) / 4]);
}

} // namespace

int main(int argc, char *argv[])
{
    // The English translation as the program installs it; the listing makes
    // no text of it, so it must cost nothing there.
    QCoreApplication prilozhenie(argc, argv);
    QTranslator anglijskiy;
    if (!anglijskiy.load(QStringLiteral(":/i18n/vorelan_en.qm"))) {
        std::printf("the English translation is not built in\n");
        return 1;
    }
    const std::string vyvod = sozdat_listing();
    const long pik_do = pik_kib();
    constexpr int RAUNDOV = 15;
    const auto vremya = [](auto &&rabota) {
        const auto nachalo = std::chrono::steady_clock::now();
        rabota();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - nachalo).count();
    };

    // Ours against the former code.
    std::vector<double> nashi, prezhnie, otn;
    size_t zapisey = 0;
    bool odinakovo = true;
    for (int raund = 0; raund < RAUNDOV; ++raund) {
        double t[2] = {0, 0};
        std::vector<ZapisPapki> stroki;
        PrezhnieStroki prezhnie_stroki;
        for (int poryadok = 0; poryadok < 2; ++poryadok) {
            if ((raund + poryadok) % 2 == 0)
                t[0] = vremya([&] { stroki = razobrat_vse(vyvod); });
            else
                t[1] = vremya([&] { prezhnie_stroki = razobrat_vse_prezhde(vyvod); });
        }
        zapisey = stroki.size();
        nashi.push_back(t[0] * 10000.0 / double(zapisey));
        prezhnie.push_back(t[1] * 10000.0 / double(zapisey));
        otn.push_back(t[0] / t[1]);
        // Once: the comparison makes a size text for every row.
        if (raund == 0)
            odinakovo = te_zhe(std::move(stroki), std::move(prezhnie_stroki));
    }

    // Ours with the English translation installed against ours without.
    std::vector<double> s_perevodom, otn_perevoda;
    for (int raund = 0; raund < RAUNDOV; ++raund) {
        double t[2] = {0, 0};
        std::vector<ZapisPapki> stroki[2];
        for (int poryadok = 0; poryadok < 2; ++poryadok) {
            const int s_anglijskim = (raund + poryadok) % 2;
            if (s_anglijskim)
                QCoreApplication::installTranslator(&anglijskiy);
            t[s_anglijskim] = vremya([&] { stroki[s_anglijskim] = razobrat_vse(vyvod); });
            if (s_anglijskim)
                QCoreApplication::removeTranslator(&anglijskiy);
        }
        odinakovo = odinakovo && stroki[0] == stroki[1];
        s_perevodom.push_back(t[1] * 10000.0 / double(zapisey));
        otn_perevoda.push_back(t[1] / t[0]);
    }

    std::vector<double> n = nashi;
    std::sort(n.begin(), n.end());
    std::printf("listing: %zu entries, %.1f MB of ls -lA text, %d rounds, order alternating\n", zapisey,
                double(vyvod.size()) / 1e6, RAUNDOV);
    std::printf("parse + sort + rows per 10,000 entries: ours median %.2f ms (best %.2f, worst %.2f; "
                "target <= 10), former code median %.2f ms; with the English translation installed, "
                "ours median %.2f ms\n",
                mediana(nashi), n.front(), n.back(), mediana(prezhnie), mediana(s_perevodom));
    napechatat("time ratio ours/former", otn);
    napechatat("time ratio ours with the English translation / without", otn_perevoda);
    std::printf("same entries, order, flags and size texts as the former code, and with the English "
                "translation: %s\n",
                odinakovo ? "yes" : "NO");

    // What a view pays instead: one size text per row it shows.
    ZapisiPapki model;
    model.zadat(razobrat_vse(vyvod));
    constexpr int STROK = 10000;
    std::vector<double> bez, s;
    for (int raund = 0; raund < RAUNDOV; ++raund) {
        bez.push_back(razmery_na_ekrane(model, STROK));
        QCoreApplication::installTranslator(&anglijskiy);
        s.push_back(razmery_na_ekrane(model, STROK));
        QCoreApplication::removeTranslator(&anglijskiy);
    }
    std::printf("size text as a view asks for a row: median %.3f us, with the English translation %.3f us\n",
                mediana(bez), mediana(s));
    std::printf("peak memory: %.1f MB (%.1f MB with the listing text alone)\n", double(pik_kib()) / 1024.0,
                double(pik_do) / 1024.0);
    return zapisey == size_t(ZAPISEY) && odinakovo ? 0 : 1;
}
