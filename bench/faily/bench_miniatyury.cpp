// Thumbnails of a camera folder: 500 photos of 4 MB with embedded EXIF
// thumbnails on a phone made of local files, 14 rows on screen. Prints what
// the first screen costs: the files the phone was asked for, the bytes it
// sent (a head read counts its bytes, a pull the whole file), and the time
// until the rows shown and the screen below have their thumbnails; then the
// same after a scroll. For comparison, the bytes of pulling every photo whole.
//
// Run inside scripts/v_seti.sh, like everything that starts adb.

#include "faily.h"
#include "foto.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace vorelan;

namespace {

constexpr int FOTO = 500;
constexpr int NA_EKRANE = 14;
constexpr qint64 RAZMER_FOTO = 4 << 20;

// Runs the event loop until `gotovo` or `ms` have passed.
template <class F>
bool dozhdatsya(F gotovo, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!gotovo()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

int s_miniatyuroy(Faily &f)
{
    int n = 0;
    for (int i = 0; i < f.zapisi()->kolichestvo(); ++i)
        n += !f.zapisi()->miniatyura(i).isEmpty();
    return n;
}

// What the phone sent for the calls logged from line `s` on: the files
// asked for and their bytes.
struct Peredano {
    int faylov = 0;
    qint64 bayt = 0;
};
Peredano poschitat(const QString &zhurnal, int s)
{
    QFile f(zhurnal);
    Peredano p;
    if (!f.open(QIODevice::ReadOnly))
        return p;
    const QList<QByteArray> stroki = f.readAll().split('\n');
    for (int i = s; i < stroki.size(); ++i) {
        if (stroki[i].isEmpty())
            continue;
        const auto a = nlohmann::json::parse(stroki[i].toStdString()).get<std::vector<std::string>>();
        if (a.size() == 2 && a[0] == "shell" && a[1].rfind("head -c ", 0) == 0) {
            ++p.faylov;
            p.bayt += std::min<qint64>(std::stoll(a[1].substr(8)), RAZMER_FOTO);
        } else if (!a.empty() && a[0] == "pull") {
            ++p.faylov;
            p.bayt += RAZMER_FOTO;
        }
    }
    return p;
}

int strok(const QString &zhurnal)
{
    QFile f(zhurnal);
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir telefon, kesh, zhurnaly;
    qputenv("XDG_CACHE_HOME", kesh.path().toUtf8());
    const QString zhurnal = zhurnaly.path() + "/telefon.jsonl";
    qputenv("VORELAN_ZHURNAL_TELEFONA", zhurnal.toUtf8());
    qputenv("PATH", QByteArray(VORELAN_TELEFON_ADB) + ":" + qgetenv("PATH"));

    const QByteArray foto = test::foto_s_exif(test::uznavaemaya_kartinka(1600, 1200),
                                              test::uznavaemaya_kartinka(160, 120), 1);
    for (int i = 0; i < FOTO; ++i) {
        QFile f(telefon.path() + QString::asprintf("/IMG_2024%04d.jpg", i));
        if (!f.open(QIODevice::WriteOnly) || f.write(foto) != foto.size() || !f.resize(RAZMER_FOTO)) {
            std::fprintf(stderr, "cannot write the photos under %s\n", qPrintable(telefon.path()));
            return 1;
        }
    }
    std::printf("%d photos of %.1f MB (a %lld-byte JPEG with an EXIF thumbnail, the rest sparse), %d rows on screen\n",
                FOTO, double(RAZMER_FOTO) / (1 << 20), static_cast<long long>(foto.size()), NA_EKRANE);

    Faily f;
    f.setPut(telefon.path());
    f.setSeriya("A");
    if (!dozhdatsya([&] { return !f.zanyat() && f.zapisi()->kolichestvo() == FOTO; }, 60000)) {
        std::fprintf(stderr, "the folder was not listed: %s\n", qPrintable(f.oshibka()));
        return 1;
    }
    bool ok = true;
    for (const int ot : {0, 300}) {
        const int s = strok(zhurnal);
        QElapsedTimer t;
        t.start();
        const int bylo = s_miniatyuroy(f);
        f.vidimye_stroki(ot, ot + NA_EKRANE - 1);
        const bool ekran = dozhdatsya([&] {
            for (int i = ot; i < ot + NA_EKRANE; ++i)
                if (f.zapisi()->miniatyura(i).isEmpty())
                    return false;
            return true;
        }, 120000);
        const qint64 na_ekrane_ms = t.elapsed();
        const bool vse = dozhdatsya([&] { return s_miniatyuroy(f) - bylo >= 2 * NA_EKRANE && !f.miniatyura_idet(); },
                                    120000);
        const qint64 vse_ms = t.elapsed();
        // Anything asked for after the two screens would show here.
        dozhdatsya([] { return false; }, 500);
        const Peredano p = poschitat(zhurnal, s);
        ok = ok && ekran && vse;
        std::printf("rows %d..%d shown: %d files asked, %.2f MB sent (target <= 2 MB); the rows shown in %lld ms, "
                    "with the screen below in %lld ms\n",
                    ot, ot + NA_EKRANE - 1, p.faylov, double(p.bayt) / (1 << 20), static_cast<long long>(na_ekrane_ms),
                    static_cast<long long>(vse_ms));
        ok = ok && p.bayt <= (2 << 20);
    }
    std::printf("every photo pulled whole instead: %d files, %.0f MB\n", FOTO,
                double(RAZMER_FOTO) * FOTO / (1 << 20));
    return ok ? 0 : 1;
}
