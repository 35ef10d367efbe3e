#pragma once
// Runs the `adb` tool as a child process and collects its result.

#include "rezultat.h"

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vorelan {

// Most output (standard output and error together) a command may print;
// a folder listing of a million entries is about 80 MB.
inline constexpr size_t NAIBOLSHIY_VYVOD_ADB = size_t(256) << 20;

// Runs `adb` (found through PATH) with the arguments as separate process
// arguments, blocks until it ends. Success carries standard output exactly
// as printed; output beyond NAIBOLSHIY_VYVOD_ADB ends the command (killed
// and collected) with an error; failure carries the trimmed standard error, or the trimmed
// standard output when standard error is empty, or the start failure text.
// Call from worker threads only.
Rezultat<std::string> vypolnit_adb(const std::vector<std::string> &argumenty);

// Starts `adb` (found through PATH) with the arguments, standard input from
// the null device, standard output and error on the given descriptors (-1:
// the null device) and SIGPIPE back to its default action. Returns 0 and the
// child's pid, or the error number of the failure. The caller collects the child.
int zapustit_adb(const std::vector<std::string> &argumenty, int vyvod, int oshibki, pid_t &rebenok);

// One word for a POSIX shell: the text in single quotes, each single quote
// inside turned into '\''.
std::string v_kavychkah(const std::string &tekst);

} // namespace vorelan
