#include "tekst.h"

#include "perevod.h"

#include <QCoreApplication>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace vorelan {

namespace {

// The system's errors that a user of this program may meet.
struct OpisanieOshibki {
    int nomer;
    const char *tekst;
};
constexpr OpisanieOshibki OPISANIYA[] = {
    {EPERM, QT_TRANSLATE_NOOP("obshchee", "Операция не позволена")},
    {ENOENT, QT_TRANSLATE_NOOP("obshchee", "Нет такого файла или папки")},
    {ESRCH, QT_TRANSLATE_NOOP("obshchee", "Нет такого процесса")},
    {EINTR, QT_TRANSLATE_NOOP("obshchee", "Системный вызов прерван")},
    {EIO, QT_TRANSLATE_NOOP("obshchee", "Ошибка ввода-вывода")},
    {ENXIO, QT_TRANSLATE_NOOP("obshchee", "Нет такого устройства или адреса")},
    {E2BIG, QT_TRANSLATE_NOOP("obshchee", "Слишком длинный список аргументов")},
    {ENOEXEC, QT_TRANSLATE_NOOP("obshchee", "Неверный формат исполняемого файла")},
    {EBADF, QT_TRANSLATE_NOOP("obshchee", "Неверный дескриптор файла")},
    {ECHILD, QT_TRANSLATE_NOOP("obshchee", "Нет дочерних процессов")},
    {EAGAIN, QT_TRANSLATE_NOOP("obshchee", "Ресурс временно недоступен")},
    {ENOMEM, QT_TRANSLATE_NOOP("obshchee", "Не хватает памяти")},
    {EACCES, QT_TRANSLATE_NOOP("obshchee", "Отказано в доступе")},
    {EFAULT, QT_TRANSLATE_NOOP("obshchee", "Неверный адрес")},
    {EBUSY, QT_TRANSLATE_NOOP("obshchee", "Устройство или ресурс занято")},
    {EEXIST, QT_TRANSLATE_NOOP("obshchee", "Файл уже существует")},
    {EXDEV, QT_TRANSLATE_NOOP("obshchee", "Ссылка между разными устройствами")},
    {ENODEV, QT_TRANSLATE_NOOP("obshchee", "Нет такого устройства")},
    {ENOTDIR, QT_TRANSLATE_NOOP("obshchee", "Это не папка")},
    {EISDIR, QT_TRANSLATE_NOOP("obshchee", "Это папка")},
    {EINVAL, QT_TRANSLATE_NOOP("obshchee", "Недопустимый аргумент")},
    {ENFILE, QT_TRANSLATE_NOOP("obshchee", "Слишком много открытых файлов в системе")},
    {EMFILE, QT_TRANSLATE_NOOP("obshchee", "Слишком много открытых файлов")},
    {ETXTBSY, QT_TRANSLATE_NOOP("obshchee", "Исполняемый файл занят")},
    {EFBIG, QT_TRANSLATE_NOOP("obshchee", "Файл слишком велик")},
    {ENOSPC, QT_TRANSLATE_NOOP("obshchee", "Нет места на устройстве")},
    {ESPIPE, QT_TRANSLATE_NOOP("obshchee", "Недопустимое смещение")},
    {EROFS, QT_TRANSLATE_NOOP("obshchee", "Файловая система только для чтения")},
    {EMLINK, QT_TRANSLATE_NOOP("obshchee", "Слишком много ссылок")},
    {EPIPE, QT_TRANSLATE_NOOP("obshchee", "Канал закрыт с другой стороны")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("obshchee", "Слишком длинное имя файла")},
    {ENOTEMPTY, QT_TRANSLATE_NOOP("obshchee", "Папка не пуста")},
    {ELOOP, QT_TRANSLATE_NOOP("obshchee", "Слишком много уровней символических ссылок")},
    {EPROTO, QT_TRANSLATE_NOOP("obshchee", "Ошибка протокола")},
    {EOVERFLOW, QT_TRANSLATE_NOOP("obshchee", "Значение слишком велико")},
    {EILSEQ, QT_TRANSLATE_NOOP("obshchee", "Недопустимая последовательность байтов")},
    {ENOTSOCK, QT_TRANSLATE_NOOP("obshchee", "Это не сокет")},
    {EOPNOTSUPP, QT_TRANSLATE_NOOP("obshchee", "Операция не поддерживается")},
    {EADDRINUSE, QT_TRANSLATE_NOOP("obshchee", "Адрес уже используется")},
    {EADDRNOTAVAIL, QT_TRANSLATE_NOOP("obshchee", "Адрес недоступен")},
    {ENETDOWN, QT_TRANSLATE_NOOP("obshchee", "Сеть не работает")},
    {ENETUNREACH, QT_TRANSLATE_NOOP("obshchee", "Сеть недоступна")},
    {ECONNABORTED, QT_TRANSLATE_NOOP("obshchee", "Соединение прервано")},
    {ECONNRESET, QT_TRANSLATE_NOOP("obshchee", "Соединение сброшено другой стороной")},
    {ENOBUFS, QT_TRANSLATE_NOOP("obshchee", "Нет места в буфере")},
    {ENOTCONN, QT_TRANSLATE_NOOP("obshchee", "Нет соединения")},
    {ETIMEDOUT, QT_TRANSLATE_NOOP("obshchee", "Время ожидания соединения истекло")},
    {ECONNREFUSED, QT_TRANSLATE_NOOP("obshchee", "В соединении отказано")},
    {EHOSTUNREACH, QT_TRANSLATE_NOOP("obshchee", "Нет пути до узла")},
    {EDQUOT, QT_TRANSLATE_NOOP("obshchee", "Превышена дисковая квота")},
};

// Phrases of adb, the phone's shell and toybox, and the TLS library, with
// their Russian. A phrase about the phone's state stands for the whole
// message (adb surrounds it with advice in English); the others replace
// just themselves, so that a path or an address before them stays. Longer
// ones come first where one holds another.
struct Perevod {
    std::string_view angliyskiy;
    const char *russkiy;
    bool celikom;
};
constexpr Perevod PEREVODY[] = {
    {"more than one device/emulator", QT_TRANSLATE_NOOP("obshchee", "подключено больше одного телефона"), true},
    {"no devices/emulators found", QT_TRANSLATE_NOOP("obshchee", "телефон не найден"), true},
    {"device unauthorized", QT_TRANSLATE_NOOP("obshchee", "телефон не разрешил отладку с этого компьютера"), true},
    {"device offline", QT_TRANSLATE_NOOP("obshchee", "телефон не отвечает"), true},
    {"device still authorizing", QT_TRANSLATE_NOOP("obshchee", "телефон ещё решает, разрешить ли отладку"), true},
    {"error: closed", QT_TRANSLATE_NOOP("obshchee", "телефон отключился"), true},
    {"incorrect pairing code", QT_TRANSLATE_NOOP("obshchee", "неверный код сопряжения"), true},
    {"error: no such device", QT_TRANSLATE_NOOP("obshchee", "нет такого телефона"), false},
    {"Unable to start pairing client", QT_TRANSLATE_NOOP("obshchee", "не удалось начать сопряжение"), true},
    {"Wrong password or connection was dropped",
     QT_TRANSLATE_NOOP("obshchee", "неверный код или соединение оборвалось"), true},
    {"adb: error: ", "adb: ", false},
    {"failed to stat remote object", QT_TRANSLATE_NOOP("obshchee", "на телефоне не найден объект"), false},
    {"remote object", QT_TRANSLATE_NOOP("obshchee", "объект на телефоне"), false},
    {"does not exist", QT_TRANSLATE_NOOP("obshchee", "не существует"), false},
    {"failed to copy", QT_TRANSLATE_NOOP("obshchee", "не удалось скопировать"), false},
    {"failed to create directory", QT_TRANSLATE_NOOP("obshchee", "не удалось создать папку"), false},
    {"couldn't create file", QT_TRANSLATE_NOOP("obshchee", "не удалось создать файл"), false},
    {"cannot stat", QT_TRANSLATE_NOOP("obshchee", "не удалось открыть"), false},
    {"' to '", QT_TRANSLATE_NOOP("obshchee", "' в '"), false},
    {": remote ", ": ", false},
    {"failed to connect to", QT_TRANSLATE_NOOP("obshchee", "не удалось подключиться к"), false},
    {"cannot connect to", QT_TRANSLATE_NOOP("obshchee", "не удалось подключиться к"), false},
    {"Connection refused", QT_TRANSLATE_NOOP("obshchee", "в соединении отказано"), false},
    {"Connection reset by peer", QT_TRANSLATE_NOOP("obshchee", "соединение сброшено другой стороной"), false},
    {"Connection timed out", QT_TRANSLATE_NOOP("obshchee", "время ожидания соединения истекло"), false},
    {"No route to host", QT_TRANSLATE_NOOP("obshchee", "нет пути до узла"), false},
    {"Network is unreachable", QT_TRANSLATE_NOOP("obshchee", "сеть недоступна"), false},
    {"No such file or directory", QT_TRANSLATE_NOOP("obshchee", "нет такого файла или папки"), false},
    {"Resource temporarily unavailable", QT_TRANSLATE_NOOP("obshchee", "ресурс временно недоступен"), false},
    {"Permission denied", QT_TRANSLATE_NOOP("obshchee", "отказано в доступе"), false},
    {"Not a directory", QT_TRANSLATE_NOOP("obshchee", "это не папка"), false},
    {"Is a directory", QT_TRANSLATE_NOOP("obshchee", "это папка"), false},
    {"Directory not empty", QT_TRANSLATE_NOOP("obshchee", "папка не пуста"), false},
    {"File exists", QT_TRANSLATE_NOOP("obshchee", "файл уже существует"), false},
    {"No space left on device", QT_TRANSLATE_NOOP("obshchee", "нет места на устройстве"), false},
    {"Read-only file system", QT_TRANSLATE_NOOP("obshchee", "файловая система только для чтения"), false},
    {"Operation not permitted", QT_TRANSLATE_NOOP("obshchee", "операция не позволена"), false},
    {"File name too long", QT_TRANSLATE_NOOP("obshchee", "слишком длинное имя файла"), false},
    {"unexpected eof while reading", QT_TRANSLATE_NOOP("obshchee", "соединение оборвалось посреди данных"), false},
    {"wrong version number", QT_TRANSLATE_NOOP("obshchee", "собеседник говорит не по TLS"), false},
    {"http request", QT_TRANSLATE_NOOP("obshchee", "собеседник прислал запрос HTTP вместо TLS"), false},
    {"no shared cipher", QT_TRANSLATE_NOOP("obshchee", "нет общего способа шифрования"), false},
    {"unsupported protocol", QT_TRANSLATE_NOOP("obshchee", "версия TLS не поддерживается"), false},
    {"peer did not return a certificate", QT_TRANSLATE_NOOP("obshchee", "телефон не предъявил сертификат"), false},
    {"sslv3 alert certificate unknown", QT_TRANSLATE_NOOP("obshchee", "телефон не принял сертификат компьютера"),
     false},
    {"tlsv1 alert unknown ca", QT_TRANSLATE_NOOP("obshchee", "телефон не принял сертификат компьютера"), false},
    {"tlsv13 alert certificate required", QT_TRANSLATE_NOOP("obshchee", "нужен сертификат телефона"), false},
    {"record layer failure", QT_TRANSLATE_NOOP("obshchee", "сбой уровня записей TLS"), false},
    {"decryption failed or bad record mac", QT_TRANSLATE_NOOP("obshchee", "данные TLS повреждены"), false},
    {"bad record mac", QT_TRANSLATE_NOOP("obshchee", "данные TLS повреждены"), false},
    {"packet length too long", QT_TRANSLATE_NOOP("obshchee", "слишком длинная запись TLS"), false},
};

} // namespace

std::string sistemnaya_oshibka(int nomer)
{
    for (const auto &o : OPISANIYA)
        if (o.nomer == nomer)
            return QCoreApplication::translate("obshchee", o.tekst).toStdString() + " (" + std::to_string(nomer) + ")";
    return zapolnit(QCoreApplication::translate("obshchee", "системная ошибка (%1)"), nomer);
}

std::string po_russki(std::string_view prichina)
{
    std::string vyhod(prichina);
    for (const auto &p : PEREVODY) {
        // A phrase that starts or ends with a letter counts only as a whole
        // word there, not inside a longer one.
        const auto bukva = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
        const bool bukva_v_nachale = bukva(p.angliyskiy.front());
        const bool bukva_v_konce = bukva(p.angliyskiy.back());
        for (size_t i = vyhod.find(p.angliyskiy); i != std::string::npos; i = vyhod.find(p.angliyskiy, i)) {
            const size_t konec = i + p.angliyskiy.size();
            if ((bukva_v_nachale && i != 0 && bukva(vyhod[i - 1])) ||
                (bukva_v_konce && konec < vyhod.size() && bukva(vyhod[konec]))) {
                i = konec;
                continue;
            }
            const std::string perevod = QCoreApplication::translate("obshchee", p.russkiy).toStdString();
            if (p.celikom)
                return perevod;
            vyhod.replace(i, p.angliyskiy.size(), perevod);
            i += perevod.size();
        }
    }
    return vyhod;
}

namespace {

constexpr std::string_view zamena = "\xEF\xBF\xBD";

// The code point starting at i: its length in bytes and whether it is valid.
// An invalid one spans its maximal ill-formed subpart (a lead byte and the
// continuation bytes that still fit it), which is replaced as one error.
struct Kusok {
    size_t dlina;
    bool veren;
};

Kusok razobrat(std::string_view s, size_t i)
{
    const auto c = static_cast<uint8_t>(s[i]);
    if (c < 0x80)
        return {1, true};
    size_t n;
    uint8_t nizh = 0x80, verkh = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) nizh = 0xA0;
        if (c == 0xED) verkh = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) nizh = 0x90;
        if (c == 0xF4) verkh = 0x8F;
    } else {
        return {1, false};
    }
    size_t k = 1;
    while (k < n && i + k < s.size()) {
        const auto b = static_cast<uint8_t>(s[i + k]);
        if (k == 1 ? (b < nizh || b > verkh) : (b & 0xC0) != 0x80)
            break;
        ++k;
    }
    return {k, k == n};
}

} // namespace

size_t dlina_probela_vne_ascii(std::string_view s, size_t i)
{
    const auto c = static_cast<uint8_t>(s[i]);
    // Every white space outside ASCII begins with one of these bytes.
    if (c != 0xC2 && c != 0xE1 && c != 0xE2 && c != 0xE3)
        return 0;
    const auto est = [&](std::string_view p) { return s.substr(i, p.size()) == p; };
    static constexpr std::string_view mnogobaytnye[] = {
        "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\xA8", "\xE2\x80\xA9",
        "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
    };
    for (auto p : mnogobaytnye)
        if (est(p))
            return p.size();
    // U+2000..U+200A
    if (i + 2 < s.size() && c == 0xE2 && static_cast<uint8_t>(s[i + 1]) == 0x80 &&
        static_cast<uint8_t>(s[i + 2]) >= 0x80 && static_cast<uint8_t>(s[i + 2]) <= 0x8A)
        return 3;
    return 0;
}

std::string ispravit_utf8(std::string_view s)
{
    std::string vyhod;
    vyhod.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const Kusok k = razobrat(s, i);
        if (k.veren)
            vyhod.append(s.substr(i, k.dlina));
        else
            vyhod.append(zamena);
        i += k.dlina;
    }
    return vyhod;
}

std::string obrezat(std::string_view s)
{
    size_t nachalo = 0;
    while (nachalo < s.size()) {
        const size_t n = dlina_probela(s, nachalo);
        if (n == 0)
            break;
        nachalo += n;
    }
    size_t konec = s.size();
    while (konec > nachalo) {
        // Step back to the start of the last code point.
        size_t k = konec - 1;
        while (k > nachalo && (static_cast<uint8_t>(s[k]) & 0xC0) == 0x80)
            --k;
        if (dlina_probela(s, k) != konec - k)
            break;
        konec = k;
    }
    return std::string(s.substr(nachalo, konec - nachalo));
}

bool nachinaetsya_s(std::string_view tekst, std::string_view nachalo)
{
    return tekst.substr(0, nachalo.size()) == nachalo;
}

std::vector<Stroka> stroki_s_koncami(std::string_view tekst)
{
    std::vector<Stroka> vyhod;
    size_t nachalo = 0;
    while (nachalo < tekst.size()) {
        size_t konec = tekst.find('\n', nachalo);
        if (konec == std::string_view::npos) {
            vyhod.push_back({tekst.substr(nachalo), false, false});
            break;
        }
        Stroka s{tekst.substr(nachalo, konec - nachalo), true, false};
        if (!s.tekst.empty() && s.tekst.back() == '\r') {
            s.tekst.remove_suffix(1);
            s.bez_cr = true;
        }
        vyhod.push_back(s);
        nachalo = konec + 1;
    }
    return vyhod;
}

std::optional<std::string> PriemStrok::vzyat()
{
    const size_t lf = bufer_.find('\n', prosmotreno_);
    if (lf == std::string::npos) {
        prosmotreno_ = bufer_.size();
        return std::nullopt;
    }
    std::string stroka = bufer_.substr(0, lf);
    bufer_.erase(0, lf + 1);
    prosmotreno_ = 0;
    return stroka;
}

std::vector<std::string_view> stroki(std::string_view tekst)
{
    std::vector<std::string_view> vyhod;
    for (const Stroka &s : stroki_s_koncami(tekst))
        vyhod.push_back(s.tekst);
    return vyhod;
}

std::vector<std::string_view> slova(std::string_view tekst)
{
    std::vector<std::string_view> vyhod;
    size_t i = 0, nachalo = 0;
    while (i < tekst.size()) {
        const size_t n = dlina_probela(tekst, i);
        if (n == 0) {
            ++i;
            continue;
        }
        if (i > nachalo)
            vyhod.push_back(tekst.substr(nachalo, i - nachalo));
        i += n;
        nachalo = i;
    }
    if (i > nachalo)
        vyhod.push_back(tekst.substr(nachalo, i - nachalo));
    return vyhod;
}

std::optional<std::uint64_t> chislo_64(std::string_view tekst)
{
    std::uint64_t z = 0;
    const auto [konec, oshibka] = std::from_chars(tekst.data(), tekst.data() + tekst.size(), z);
    if (tekst.empty() || tekst.front() == '-' || oshibka != std::errc() || konec != tekst.data() + tekst.size())
        return std::nullopt;
    return z;
}

std::optional<StrokaDf> stroka_df(std::string_view stroka)
{
    const auto s = slova(stroka);
    const auto v_bayty = [](std::uint64_t blokov) {
        constexpr std::uint64_t MAKS = std::numeric_limits<std::uint64_t>::max();
        return blokov > MAKS / 1024 ? MAKS : blokov * 1024;
    };
    for (size_t i = 3; i < s.size(); ++i) {
        const std::string_view procent = s[i];
        if (procent.size() < 2 || procent.back() != '%' || !chislo_64(procent.substr(0, procent.size() - 1)))
            continue;
        const auto vsego = chislo_64(s[i - 3]), zanyato = chislo_64(s[i - 2]), svobodno = chislo_64(s[i - 1]);
        if (vsego && zanyato && svobodno)
            return StrokaDf{v_bayty(*vsego), v_bayty(*zanyato), v_bayty(*svobodno)};
    }
    return std::nullopt;
}

std::optional<std::int32_t> celoe_32(std::string_view tekst)
{
    bool minus = false;
    if (!tekst.empty() && (tekst[0] == '+' || tekst[0] == '-')) {
        minus = tekst[0] == '-';
        tekst.remove_prefix(1);
    }
    if (tekst.empty())
        return std::nullopt;
    // Accumulated as a magnitude; the negative range is one larger.
    const std::int64_t predel = minus ? -std::int64_t(std::numeric_limits<std::int32_t>::min())
                                 : std::int64_t(std::numeric_limits<std::int32_t>::max());
    std::int64_t znachenie = 0;
    for (char c : tekst) {
        if (c < '0' || c > '9')
            return std::nullopt;
        znachenie = znachenie * 10 + (c - '0');
        if (znachenie > predel)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(minus ? -znachenie : znachenie);
}

std::string vremya_tekstom(double sekund)
{
    const auto vse = static_cast<long long>(std::ceil(std::max(sekund, 0.0)));
    const long long chasy = vse / 3600, minuty = vse / 60 % 60, sek = vse % 60;
    char bufer[64];
    if (chasy > 0)
        std::snprintf(bufer, sizeof bufer, "%lld:%02lld:%02lld", chasy, minuty, sek);
    else
        std::snprintf(bufer, sizeof bufer, "%lld:%02lld", minuty, sek);
    return bufer;
}

std::string razmer_tekstom(std::uint64_t bayty)
{
    double znachenie = static_cast<double>(bayty);
    int znakov = 0;
    const char *shablon = QT_TRANSLATE_NOOP("obshchee", "%1 Б");
    if (bayty >= (std::uint64_t{1} << 30)) {
        znachenie /= 1073741824.0;
        znakov = 1;
        shablon = QT_TRANSLATE_NOOP("obshchee", "%1 ГБ");
    } else if (bayty >= (std::uint64_t{1} << 20)) {
        znachenie /= 1048576.0;
        znakov = 1;
        shablon = QT_TRANSLATE_NOOP("obshchee", "%1 МБ");
    } else if (bayty >= 1024) {
        znachenie /= 1024.0;
        shablon = QT_TRANSLATE_NOOP("obshchee", "%1 КБ");
    }
    // to_chars rounds the exact binary value to nearest, ties to even, and
    // never consults the locale.
    char bufer[64];
    const auto itog = std::to_chars(bufer, bufer + sizeof bufer, znachenie, std::chars_format::fixed, znakov);
    return zapolnit(QCoreApplication::translate("obshchee", shablon), std::string_view(bufer, itog.ptr - bufer));
}

} // namespace vorelan
