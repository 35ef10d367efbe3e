#pragma once
// Runs the `adb` tool as a child process and collects its result.

#include "fd.h"
#include "podprocess.h"
#include "rezultat.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vorelan {

// How long a short command may take before it is killed; nullopt: no limit.
using Srok = std::optional<std::chrono::milliseconds>;
inline constexpr std::chrono::milliseconds SROK_KOMANDY{20000};
inline constexpr Srok BEZ_SROKA = std::nullopt;

// Most output (standard output and error together) a command may print;
// a folder listing of a million entries is about 80 MB.
inline constexpr size_t NAIBOLSHIY_VYVOD_ADB = size_t(256) << 20;

// Runs `adb` (found through PATH) with the arguments as separate process
// arguments, blocks until it ends. Success carries standard output exactly
// as printed; output beyond NAIBOLSHIY_VYVOD_ADB ends the command (killed
// and collected) with an error; failure carries the trimmed standard error, or the trimmed
// standard output when standard error is empty, or the start failure text.
// A command still running after `srok` is killed and collected, and fails
// with the time-out text. Transfers, which may rightly take long, pass
// BEZ_SROKA. Call from worker threads only.
Rezultat<std::string> vypolnit_adb(const std::vector<std::string> &argumenty, Srok srok = SROK_KOMANDY);
// The same, but success carries standard output byte for byte (a PNG from
// "exec-out"), not made into valid UTF-8.
Rezultat<std::string> vypolnit_adb_bayty(const std::vector<std::string> &argumenty, Srok srok = SROK_KOMANDY);

// The failure text of a command killed after `srok`.
std::string tekst_sroka(std::chrono::milliseconds srok);

// The outcome of a finished adb child from its wait status and raw outputs,
// in the words vypolnit_adb gives.
Rezultat<std::string> itog_adb(int status, const std::string &vyvod, const std::string &oshibki);

// One wait on a child's two non-blocking output pipes (the open ones) and
// the descriptor `eshche` (when not -1) for at most `zhdat_ms` (-1: no
// limit); appends what the pipes hold and closes each at its end. Returns
// 1 when `eshche` became readable, 0 otherwise, -1 when poll failed.
int dozhdatsya_vyvoda(Fd &vyvod, Fd &oshibki, std::string &tekst_vyvoda, std::string &tekst_oshibok, int eshche,
                      int zhdat_ms);

// "adb не запустился: " and the reason.
Oshibka ne_zapustilsya(const std::string &prichina);

// Starts `adb` (found through PATH) with the arguments, standard input from
// `vvod` (the null device unless asked), standard output and error on the
// given channels, and SIGPIPE back to its default action. The failure is
// the system's text; `nomer`, when given, receives its number. The child's
// ANDROID_SERIAL is the chosen phone's serial, or unset.
Rezultat<Podprocess> zapustit_adb(const std::vector<std::string> &argumenty, Kanal vyvod, Kanal oshibki,
                                  int *nomer = nullptr, Kanal vvod = Kanal::nol());

// The phone every adb command addresses when it names none with "-s":
// handed to each child as ANDROID_SERIAL. Empty: no phone chosen, the
// variable is removed. Callable from any thread; a command takes the value
// current when it is started.
void vybrat_seriyu(const std::string &seriya);
std::string vybrannaya_seriya();

// One word for a POSIX shell: the text in single quotes, each single quote
// inside turned into '\''.
std::string v_kavychkah(const std::string &tekst);

// How long one shell command made of many paths may grow: far below what
// adb and the phone's shell take, and few commands even for thousands.
inline constexpr std::size_t DLINA_KOMANDY = 32768;

// `nachalo` followed by the words, each quoted, as few commands as
// DLINA_KOMANDY allows (each holds at least one word); none for no words.
std::vector<std::string> komandy_so_slovami(const std::string &nachalo, const std::vector<std::string> &slova);

} // namespace vorelan
