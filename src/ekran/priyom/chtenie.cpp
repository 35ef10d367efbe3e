#include "chtenie.h"

#include "perevod.h"
#include "tekst.h"

#include <QCoreApplication>

#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace vorelan {

Rezultat<std::vector<std::uint8_t>> prochitat_rovno(int fd, std::size_t n)
{
    std::vector<std::uint8_t> bufer(n);
    std::size_t est = 0;
    while (est < n) {
        // What arrived is acknowledged at once. A delayed acknowledgement
        // holds up a sender that waits for one before its next small write
        // (Nagle's rule): on loopback a picture then waited up to 30 ms.
        // The kernel goes back to delaying by itself, so it is asked before
        // every receive; a socket that is not TCP refuses, which is harmless.
        const int srazu = 1;
        (void)::setsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &srazu, sizeof srazu);
        const ssize_t r = ::recv(fd, bufer.data() + est, n - est, 0);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return oshibka(
                zapolnit(QCoreApplication::translate("ekran", "поток оборвался: %1"), sistemnaya_oshibka(errno)));
        }
        if (r == 0)
            return oshibka(zapolnit(QCoreApplication::translate(
                "ekran", "поток оборвался: соединение закрылось раньше, чем пришли все данные")));
        est += static_cast<std::size_t>(r);
    }
    return bufer;
}

Rezultat<std::uint32_t> prochitat_chislo(int fd)
{
    auto b = prochitat_rovno(fd, 4);
    if (!b)
        return oshibka(b.oshibka());
    return chislo_be32(b->data());
}

std::string imya_telefona(const std::vector<std::uint8_t> &pole)
{
    std::size_t dlina = 0;
    while (dlina < pole.size() && pole[dlina] != 0)
        ++dlina;
    return ispravit_utf8(std::string_view(reinterpret_cast<const char *>(pole.data()), dlina));
}

// Needs 12 readable bytes at p. In the first 8, bit 63 marks a size header, bit 62 a configuration
// and bit 61 a key frame; the lower 61 bits are the time. So 0x20000000000003E8 is a key frame
// with pts 1000.
ZagolovokPaketa razobrat_zagolovok(const std::uint8_t *p)
{
    const std::uint64_t f = (std::uint64_t(chislo_be32(p)) << 32) | chislo_be32(p + 4);
    ZagolovokPaketa z;
    if (f >> 63) {
        z.shirina = static_cast<std::int32_t>(chislo_be32(p + 4));
        z.vysota = static_cast<std::int32_t>(chislo_be32(p + 8));
        z.vid = (z.shirina > 0 && z.vysota > 0) ? ZagolovokPaketa::Vid::razmer
                                                : ZagolovokPaketa::Vid::neveren;
        return z;
    }
    z.razmer = chislo_be32(p + 8);
    // Checked here so that callers can allocate the payload buffer from this length; 16777216
    // itself is accepted.
    if (z.razmer == 0 || z.razmer > NAIBOLSHIY_PAKET) {
        z.vid = ZagolovokPaketa::Vid::neveren;
        return z;
    }
    if ((f >> 62) & 1) {
        z.vid = ZagolovokPaketa::Vid::konfig;
        return z;
    }
    z.vid = ZagolovokPaketa::Vid::media;
    z.pts = static_cast<std::int64_t>(f & ((std::uint64_t(1) << 61) - 1));
    z.klyuchevoy = (f >> 61) & 1;
    return z;
}

} // namespace vorelan
