/*
 * Makes and caches small PNG pictures of phone images, and keeps the queue of rows waiting for
 * them. sdelat_miniatyuru tries the cache, then the thumbnail embedded in a JPEG's head, then a
 * pull of the whole file; the last two both end in sohranit, which scales, writes and trims the
 * cache. OcheredMiniatyur keeps its jobs sorted by row and hands out those near the rows last
 * given to vidimye. It holds no lock of its own.
 */
#include "miniatyury.h"

#include "fayly.h"
#include "ikonki.h"
#include "peredacha_adb.h"
#include "peredachi.h"
#include "exif.h"
#include "perevod.h"
#include "vypolnit_adb.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QTransform>

#include <algorithm>
#include <unistd.h>

namespace vorelan {

namespace {

// Endings of the image kinds that get thumbnails, with the reader's name of
// the format; heic/heif only where a plugin reads them.
constexpr std::pair<std::string_view, std::string_view> FORMATY[] = {
    {"jpg", "jpeg"}, {"jpeg", "jpeg"}, {"png", "png"},   {"webp", "webp"},
    {"gif", "gif"},  {"heic", "heic"}, {"heif", "heif"},
};

} // namespace

bool jpeg_po_imeni(std::string_view imya)
{
    const std::string konec = okonchanie_fayla(imya);
    return konec == "jpg" || konec == "jpeg";
}

bool nuzhna_miniatyura(std::string_view imya, std::optional<std::uint64_t> bayty, const std::set<std::string> &formaty)
{
    // An unknown or zero size gets no thumbnail. The limit is waived for a JPEG because its head
    // alone may do; sdelat_miniatyuru applies it later if the head holds nothing usable.
    if (!bayty || *bayty == 0 || (*bayty > NAIBOLSHE_DLYA_MINIATYURY && !jpeg_po_imeni(imya)))
        return false;
    const std::string konec = okonchanie_fayla(imya);
    // "a.jpeg" and "a.jpg" both lead to the format "jpeg", and that name is looked up in
    // `formaty`. An ending in the table still gives false when the reader lacks its format.
    for (const auto &[okonchanie, format] : FORMATY)
        if (okonchanie == konec)
            return formaty.count(std::string(format)) > 0;
    return false;
}

QImage povernut_po_exif(const QImage &k, int orientaciya)
{
    // 2, 4, 5 and 7 are mirror images; 3, 6 and 8 turned by 180, 90 and 270
    // degrees clockwise; 5 and 7 both.
    QTransform povorot;
    switch (orientaciya) {
    case 3:
        return k.mirrored(true, true);
    case 2:
        return k.mirrored(true, false);
    case 4:
        return k.mirrored(false, true);
    case 5:
        // Mirrored first, then turned: the pixel at (x, y) of a picture w wide goes to (w-1-x, y)
        // and from there to (y, x). The other order would give the result of orientation 7.
        return k.mirrored(true, false).transformed(povorot.rotate(270));
    case 6:
        return k.transformed(povorot.rotate(90));
    case 7:
        return k.mirrored(true, false).transformed(povorot.rotate(90));
    case 8:
        return k.transformed(povorot.rotate(270));
    // Orientation 1 and numbers outside 1 to 8 leave the picture as it is.
    default:
        return k;
    }
}

std::string klyuch_miniatyury(const std::string &seriya, const std::string &put, std::uint64_t bayty,
                              const std::string &data)
{
    // The line breaks keep the fields apart: size 1 with date "23" and size 12 with date "3" would
    // otherwise give the same text.
    const std::string tekst = seriya + "\n" + put + "\n" + std::to_string(bayty) + "\n" + data;
    const QByteArray hesh =
        QCryptographicHash::hash(QByteArrayView(tekst.data(), qsizetype(tekst.size())), QCryptographicHash::Sha256)
            .toHex();
    return hesh.toStdString() + ".png";
}

std::pair<int, int> razmer_miniatyury(int shirina, int vysota, int storona)
{
    if (shirina <= 0 || vysota <= 0)
        return {0, 0};
    if (shirina <= storona && vysota <= storona)
        return {shirina, vysota};
    // Rounded to the nearest pixel, in 64 bits: a phone's panorama may be
    // wider than an int can take times the side.
    if (shirina >= vysota)
        return {storona, int(std::max<std::int64_t>(1, (std::int64_t(vysota) * storona + shirina / 2) / shirina))};
    // A 3000 x 4000 picture at side 64 gives (3000*64 + 2000) / 4000 = 48, so 48 x 64. One of 10 x
    // 5000 gives (640 + 2500) / 5000 = 0, which max lifts to 1, as a picture of no width cannot be
    // decoded.
    return {int(std::max<std::int64_t>(1, (std::int64_t(shirina) * storona + vysota / 2) / vysota)), storona};
}

void OcheredMiniatyur::zadat(std::vector<Zadanie> zadaniya, bool drugaya_papka)
{
    zadaniya_ = std::move(zadaniya);
    // Both vzyat and vernut rely on this order: the first takes the first match as the topmost
    // row, the second searches by halves.
    std::sort(zadaniya_.begin(), zadaniya_.end(),
              [](const Zadanie &a, const Zadanie &b) { return a.stroka < b.stroka; });
    if (drugaya_papka) {
        // The range 0 to -1 is empty, and with pokazano_ false nuzhna refuses every row until
        // vidimye is called for the new folder.
        ot_ = 0;
        do_ = -1;
        pokazano_ = false;
    }
}

void OcheredMiniatyur::vidimye(int ot, int do_stroki)
{
    ot_ = ot;
    do_ = do_stroki;
    pokazano_ = true;
}

// With rows 10 to 19 shown the last row needed is 19 + 10 = 29. Rows above the screen are not
// needed, even those just scrolled past.
bool OcheredMiniatyur::nuzhna(int stroka) const
{
    // The screen below is as long as the one shown.
    return pokazano_ && stroka >= ot_ && stroka <= do_ + (do_ - ot_ + 1);
}

std::optional<OcheredMiniatyur::Zadanie> OcheredMiniatyur::vzyat()
{
    // In row order: the rows shown come before the screen below them.
    const auto it = std::find_if(zadaniya_.begin(), zadaniya_.end(), [this](const Zadanie &z) { return nuzhna(z.stroka); });
    if (it == zadaniya_.end())
        return std::nullopt;
    // Moved out before the erase, which makes the iterator invalid.
    Zadanie z = std::move(*it);
    zadaniya_.erase(it);
    return z;
}

// Puts the job back at its place by row, so it is again the first candidate if its row is still
// the topmost one needed. The job must belong to the listing now held, as nothing here checks it.
void OcheredMiniatyur::vernut(Zadanie zadanie)
{
    const auto mesto = std::lower_bound(zadaniya_.begin(), zadaniya_.end(), zadanie.stroka,
                                        [](const Zadanie &z, int stroka) { return z.stroka < stroka; });
    zadaniya_.insert(mesto, std::move(zadanie));
}

namespace {

// Removes the temporary file whatever way the work ends.
struct UdalitPozzhe {
    std::string put;
    void seychas()
    {
        if (!put.empty())
            ::unlink(put.c_str());
        // The emptied path makes a second call do nothing, so the destructor may follow an early
        // seychas().
        put.clear();
    }
    ~UdalitPozzhe() { seychas(); }
};

} // namespace

namespace {

// The picture made small and stored in the cache under `put`.
Rezultat<Miniatyura> sohranit(QImage kartinka, const std::string &papka_kesha, const std::string &put,
                              const std::string &polnyy_put)
{
    // A reader that cannot scale while decoding gave the whole picture.
    if (kartinka.width() > STORONA_MINIATYURY || kartinka.height() > STORONA_MINIATYURY)
        kartinka = kartinka.scaled(STORONA_MINIATYURY, STORONA_MINIATYURY, Qt::KeepAspectRatio,
                                   Qt::SmoothTransformation);
    // Encoded in memory first: when the encoding fails, no file has been touched in the cache.
    QByteArray png;
    QBuffer bufer(&png);
    bufer.open(QIODevice::WriteOnly);
    if (!kartinka.save(&bufer, "PNG"))
        return oshibka(
            zapolnit(QCoreApplication::translate("faily", "не удалось сохранить миниатюру %1"), polnyy_put));
    if (auto zapis = zapisat_fayl(put, std::string_view(png.constData(), size_t(png.size()))); !zapis)
        return oshibka(zapolnit(QCoreApplication::translate("faily", "не удалось сохранить миниатюру в %1: %2"), put,
                                zapis.oshibka()));
    // Trimmed after the write so that the new thumbnail counts towards the limit. A file that
    // cannot be removed is passed over, and the thumbnail is still returned.
    for (const auto &lishniy : lishnie_v_keshe(fayly_papki(papka_kesha), PREDEL_KESHA_MINIATYUR))
        ::unlink((papka_kesha + "/" + lishniy).c_str());
    return Miniatyura{put, false};
}

// The picture read from `chtec`, decoded at the thumbnail's size where the
// format allows it.
QImage prochitat_malenkoy(QImageReader &chtec)
{
    // The size must be set before read() to have effect. When the header does not tell it, the
    // picture is read whole and sohranit scales it. This is the size before the EXIF turn, which
    // does no harm: a quarter turn swaps two sides that are both within the bound.
    const QSize iskhodnyy = chtec.size();
    if (iskhodnyy.isValid()) {
        const auto [w, h] = razmer_miniatyury(iskhodnyy.width(), iskhodnyy.height(), STORONA_MINIATYURY);
        chtec.setScaledSize(QSize(w, h));
    }
    return chtec.read();
}

} // namespace

Rezultat<Miniatyura> sdelat_miniatyuru(const std::string &papka_kesha, const std::string &klyuch,
                                       const std::string &polnyy_put, std::uint64_t bayty, Ostanovka &ostanovka)
{
    const std::string put = papka_kesha + "/" + klyuch;
    // Setting the time doubles as the test for a cached file: success is a hit, and the phone is
    // not asked at all.
    if (otmetit_vremya(put))
        return Miniatyura{put, true};
    if (auto papka = sozdat_papki(papka_kesha); !papka)
        return oshibka(zapolnit(QCoreApplication::translate("faily", "не удалось создать папку %1: %2"), papka_kesha,
                                papka.oshibka()));

    if (jpeg_po_imeni(polnyy_put)) {
        // The command is parsed by the phone's shell, hence the quoting of the path; the pull
        // below hands its path to adb as an argument of its own.
        const auto golova = vypolnit_peredachu(
            {"shell", "head -c " + std::to_string(GOLOVA_JPEG) + " " + v_kavychkah(polnyy_put)}, ostanovka,
            SHAG_HODA, [](pid_t) {});
        // Tested before `itog`, so a stop is reported as a stop and not as a failed command.
        if (golova.otmeneno)
            return oshibka(zapolnit(QCoreApplication::translate("faily", "остановлено")));
        if (!golova.itog)
            return oshibka(golova.itog.oshibka());
        // Finding no thumbnail, or one that does not decode, is no error: control goes on to the
        // whole file if its size allows.
        if (const auto vstroennaya = miniatyura_iz_exif(golova.bayty)) {
            QImage kartinka;
            // Bytes decoded this way are not turned by a reader, so the orientation found in the
            // head is applied by hand. On the pull path setAutoTransform does the same.
            if (kartinka.loadFromData(QByteArrayView(vstroennaya->jpeg.data(), qsizetype(vstroennaya->jpeg.size())),
                                      "JPEG"))
                return sohranit(povernut_po_exif(kartinka, vstroennaya->orientaciya), papka_kesha, put, polnyy_put);
        }
        // Only JPEGs meet the limit here. For other kinds the caller must have asked
        // nuzhna_miniatyura first, or a file of any size is pulled.
        if (bayty > NAIBOLSHE_DLYA_MINIATYURY)
            return oshibka(zapolnit(
                QCoreApplication::translate("faily", "в файле %1 нет встроенной миниатюры, а целиком он слишком велик"),
                polnyy_put));
    }

    auto vremennyy = sozdat_vremennyy(papka_kesha, "poluchenie");
    if (!vremennyy)
        return oshibka(zapolnit(QCoreApplication::translate("faily", "не удалось создать временный файл в %1: %2"),
                                papka_kesha, vremennyy.oshibka()));
    // From here on each return removes the temporary file, a stop or a failed pull included.
    UdalitPozzhe udalit{*vremennyy};

    const auto ishod =
        vypolnit_peredachu({"pull", polnyy_put, *vremennyy}, ostanovka, SHAG_HODA, [](pid_t) {});
    if (ishod.otmeneno)
        return oshibka(zapolnit(QCoreApplication::translate("faily", "остановлено")));
    if (!ishod.itog)
        return oshibka(ishod.itog.oshibka());
    // `bayty` is the length known before the pull. Another length means a cut transfer or a file
    // changed since, and its picture must not be stored under a key made for the old one.
    if (razmer_fayla(*vremennyy) != bayty)
        return oshibka(zapolnit(QCoreApplication::translate("faily", "файл %1 получен не целиком"), polnyy_put));

    QImageReader chtec(QString::fromStdString(*vremennyy));
    chtec.setAutoTransform(true);
    QImage kartinka = prochitat_malenkoy(chtec);
    if (kartinka.isNull())
        return oshibka(zapolnit(QCoreApplication::translate("faily", "не удалось прочитать изображение %1: %2"),
                                polnyy_put, chtec.errorString()));
    // Gone before the cache is measured: the copy is no part of it.
    chtec.setFileName(QString());
    udalit.seychas();
    return sohranit(std::move(kartinka), papka_kesha, put, polnyy_put);
}

} // namespace vorelan
