#pragma once
// Rules over the phones' network services (DNS-SD): which entry the
// connection page shows for each phone, which service answers a pairing
// QR code, where a paired or moved phone can be connected, what name an
// address had. Pure functions over plain data.

#include "razbor.h"
#include "rezultat.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorelan {

inline constexpr std::string_view TIP_PODKLYUCHENIYA = "_adb-tls-connect._tcp";
inline constexpr std::string_view TIP_SOPRYAZHENIYA = "_adb-tls-pairing._tcp";
inline constexpr std::string_view TIP_STARYY = "_adb._tcp"; // adb over TCP without TLS

// One resolved service.
struct Servis {
    std::string imya;   // instance name: "adb-R58M123-Ab1cD2"
    std::string tip;    // one of the three types above
    std::string hozyain; // host name as published: "Android-2.local"
    std::string adres;  // IPv4 address text
    uint16_t port = 0;
    bool operator==(const Servis &) const = default;
};

// "169.254.77.2:37123".
std::string adres_servisa(const Servis &s);

// The phone's serial number that adb puts in its service names
// ("adb-<serial>-<suffix>"), or empty.
std::string seriya_iz_imeni(std::string_view imya);

// One row of the found list.
struct Naydennyy {
    std::string imya;  // what to call the phone; may be empty
    std::string adres; // host:port to connect
    bool operator==(const Naydennyy &) const = default;
};

// The found list: each phone once, whether it publishes one service or
// several (a connection and a plain TCP one, or the same name twice).
// Connection services come before plain ones; phones already in the
// device list (same host:port, or a serial number known for one of them)
// are left out. Order: as the services came.
std::vector<Naydennyy> naydennye_iz_servisov(const std::vector<Servis> &servisy,
                                             const std::vector<Ustroystvo> &ustroystva,
                                             const std::vector<std::string> &nomera);

// The host part of "host:port" (an IPv6 address in brackets loses them);
// the whole text when there is no port.
std::string hozyain_adresa(std::string_view adres);

// The connection service of the phone at `hozyain` (an address or a host
// name), the first one listed.
std::optional<Servis> servis_podklyucheniya(const std::vector<Servis> &servisy, std::string_view hozyain);

// The pairing service published under `imya` (the name a QR code gave).
std::optional<Servis> servis_sopryazheniya(const std::vector<Servis> &servisy, std::string_view imya);

// A phone that adb lost at `staryy` (host:port) and that now publishes its
// connection service on another port: matched by the service name it had
// (`imya`, may be empty) or by the host.
std::optional<Servis> novyy_port(const std::vector<Servis> &servisy, std::string_view staryy,
                                 std::string_view imya);

// The names services gave the phones' addresses (host:port -> instance
// name), kept so that a phone that moves to another port is known by its old
// service's name. Learns the connection services of `servisy`; a cache that
// grew past `predel` entries starts anew with them.
void zapomnit_imena(std::map<std::string, std::string> &imena, const std::vector<Servis> &servisy,
                    std::size_t predel);

} // namespace vorelan
