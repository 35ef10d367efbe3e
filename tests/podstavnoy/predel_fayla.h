#pragma once
// A size limit for the files this process writes, while the object lives or
// until snyat: a write beyond it fails (EFBIG; SIGXFSZ is ignored so that it
// does not end the process), as on a file system that refuses to grow the
// file. Children started meanwhile inherit it.

#include <csignal>
#include <sys/resource.h>

namespace vorelan::test {

class PredelFayla {
public:
    explicit PredelFayla(rlim_t bayt)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        if (::getrlimit(RLIMIT_FSIZE, &prezhniy_) != 0)
            return;
        rlimit novyy = prezhniy_;
        novyy.rlim_cur = bayt;
        ustanovlen_ = ::setrlimit(RLIMIT_FSIZE, &novyy) == 0;
    }
    ~PredelFayla() { snyat(); }
    PredelFayla(const PredelFayla &) = delete;
    PredelFayla &operator=(const PredelFayla &) = delete;

    bool ustanovlen() const { return ustanovlen_; }
    // The former limit back; false when it could not be restored.
    bool snyat()
    {
        if (!ustanovlen_)
            return true;
        ustanovlen_ = false;
        return ::setrlimit(RLIMIT_FSIZE, &prezhniy_) == 0;
    }

private:
    rlimit prezhniy_{};
    bool ustanovlen_ = false;
};

} // namespace vorelan::test
