#pragma once
// Putting the mirroring server on the phone, starting it and connecting to it
// through the adb tunnel.

#include "fd.h"
#include "ostanovka.h"
#include "potok_video.h"
#include "rezultat.h"
#include "translyaciya.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorelan {

constexpr int PORT_SERVERA = 27183;
inline constexpr const char *SERVER_NA_TELEFONE = "/data/local/tmp/vorelan-scrcpy-server.jar";

// The broadcast number: pid * 0x1E3779B1 (mod 2^32), low 31 bits.
std::uint32_t id_seansa(std::uint32_t pid);
// As 8 lower-case hexadecimal digits.
std::string id_seansa_tekst(std::uint32_t id);

// The first of "/usr/share/vorelan/scrcpy-server" and (from the working
// folder) "deploy/scrcpy-server-v4.1" that exists. When neither does, a
// Russian text naming the file and both places, so the user learns what to
// do before anything is sent to the phone.
Rezultat<std::string> fayl_servera();

// The command text the phone's shell runs to start the server.
std::string komanda_servera(std::uint32_t id, std::int32_t razmer, std::int32_t bitreyt);

// Starts "adb shell <komanda>" with all three standard streams on /dev/null
// and leaves it running; a detached waiter collects it when it ends.
Gotovo zapustit_server(const std::string &komanda);

// Connects the video socket: up to 100 attempts 100 ms apart; an attempt
// counts once the server's first byte arrived. A stop ends the waits for
// that byte and between the attempts at once.
Rezultat<Fd> podklyuchit_video(Ostanovka &ostanovka);
Rezultat<Fd> podklyuchit_zvuk();

// Connects the video socket (waiting for the server) and the audio socket
// through the tunnel, and registers both for the stop.
Rezultat<Soedinenie> podklyuchit(Translyaciya &translyaciya);

// Pushes the server, opens the tunnel, launches the server and connects.
// `tunnel` becomes true once the tunnel was opened and the server launched:
// from then on the tunnel must be removed at the end.
Rezultat<Soedinenie> zapustit_translyaciyu(std::int32_t razmer, std::int32_t bitreyt,
                                           Translyaciya &translyaciya, bool &tunnel);

} // namespace vorelan
