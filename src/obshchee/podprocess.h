#pragma once
// A child process owned like a descriptor. It is started from a list of
// arguments, never through a shell, with pipes or a socket on its standard
// streams as the caller asks. Its owner signals and collects it; whatever is
// still running when the owner goes is killed and collected by the
// destructor, so no path leaves a zombie or an open descriptor behind.

#include "fd.h"
#include "rezultat.h"

#include <csignal>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vorelan {

// Where one standard stream of a child goes.
struct Kanal {
    enum class Vid { nol, truba, soket, deskriptor };
    Vid vid = Vid::nol;
    int fd = -1;

    // The null device.
    static Kanal nol() { return {}; }
    // A pipe; the parent holds the other end.
    static Kanal truba() { return {Vid::truba, -1}; }
    // One end of a local stream socket pair, the parent holding the other:
    // unlike a pipe, the parent's end can be shut down to end a blocked read.
    static Kanal soket() { return {Vid::soket, -1}; }
    // The caller's descriptor, duplicated onto the stream (the caller keeps
    // its own); -1 is the null device.
    static Kanal deskriptor(int fd) { return fd >= 0 ? Kanal{Vid::deskriptor, fd} : Kanal{}; }
};

struct Zapusk {
    // The program first: found through PATH unless it holds a "/".
    std::vector<std::string> argumenty;
    Kanal vvod, vyvod, oshibki;
    // The child's whole environment, "NAME=value" each; nothing: ours.
    std::optional<std::vector<std::string>> okruzhenie;
};

class Podprocess {
public:
    // Starts the child, with SIGPIPE back to its default action in it. The
    // parent's ends of the channels are blocking and closed on exec, so no
    // other child inherits them. A failure is the system's text of the
    // error; `nomer`, when given, receives its number.
    static Rezultat<Podprocess> zapustit(const Zapusk &zapusk, int *nomer = nullptr);

    Podprocess() = default;
    Podprocess(Podprocess &&o) noexcept;
    Podprocess &operator=(Podprocess &&o) noexcept;
    Podprocess(const Podprocess &) = delete;
    Podprocess &operator=(const Podprocess &) = delete;
    // Kills (SIGKILL, which cannot be ignored) and collects a child not yet
    // collected, then closes the channels.
    ~Podprocess();

    // The child's pid while it is not collected, so that it cannot be
    // reused for another process; -1 afterwards.
    pid_t pid() const { return pid_; }
    bool idet() const { return pid_ > 0; }

    // The parent's ends of the channels asked for as pipes or sockets.
    Fd &vvod() { return vvod_; }
    Fd &vyvod() { return vyvod_; }
    Fd &oshibki() { return oshibki_; }

    // Sends the signal to the child; false once it is collected.
    bool signal(int nomer = SIGKILL);
    // Waits for the child to end and collects it: its wait status, or the
    // system's text of the failure. Once collected, the same status again;
    // with no child of its own (never started, given up) a failure.
    Rezultat<int> dozhdatsya();
    // Gives the child up: its pid, which the caller now collects.
    pid_t otdat();

private:
    void ubit_i_sobrat();

    pid_t pid_ = -1;
    bool sobran_ = false;
    int status_ = 0;
    Fd vvod_, vyvod_, oshibki_;
};

} // namespace vorelan
