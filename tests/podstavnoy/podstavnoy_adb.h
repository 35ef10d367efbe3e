#pragma once
// Test side of the scripted adb: sets the answers per argument list and reads
// back the argument lists the program issued, in order.

#include <nlohmann/json.hpp>

#include <QTemporaryDir>

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vorelan::test {

struct Otvet {
    std::string vyvod;
    std::string oshibki;
    int kod = 0;
    double zaderzhka = 0;
};

// One call as the scripted adb saw it.
struct Vyzov {
    std::vector<std::string> argumenty;
    std::optional<std::string> seriya; // ANDROID_SERIAL, if set
    pid_t pid = 0;
};

class PodstavnoyAdb {
public:
    // Puts the scripted adb first on PATH for this process and its children.
    PodstavnoyAdb();
    ~PodstavnoyAdb();

    // Adds a rule; "*" matches one word, a final "**" any rest.
    PodstavnoyAdb &pravilo(const std::vector<std::string> &argumenty, const Otvet &otvet);
    // Adds a rule given as JSON (see tests/podstavnoy/adb for the keys).
    PodstavnoyAdb &pravilo(nlohmann::json pravilo);
    void sbrosit(); // forget rules and the log

    // The device list that "slezhenie" rules stream; written whole.
    void ustroystva(const std::string &spisok) const;

    std::vector<std::vector<std::string>> zhurnal() const;
    std::vector<Vyzov> vyzovy() const; // every call, track-devices included
    std::string papka() const;

private:
    void zapisat() const;
    QTemporaryDir papka_;
    nlohmann::json pravila_ = nlohmann::json::array();
    std::string stary_path_;
};

// What a phone tells when it is connected: the questions the program asks
// the phone with serial `seriya`, answered.
struct OtvetyTelefona {
    std::string model;
    std::string emui;    // the maker's system version, empty on other phones
    std::string android;
    std::string batareya; // `dumpsys battery` output
};
// `podrobnosti`: the output of the Overview's facts command; empty: no answer.
void telefon_otvechaet(PodstavnoyAdb &adb, const std::string &seriya, const OtvetyTelefona &otvety,
                       const std::string &podrobnosti = {});

// The pids of this process's children, running or not yet collected.
std::vector<std::string> deti();

// The phone made of this machine's own files (tests/faily/telefon) first on
// PATH while it lives. With a log, every call it answers is appended there,
// one JSON array of arguments a line.
class TelefonIzFaylov {
public:
    explicit TelefonIzFaylov(const QString &zhurnal = {});
    ~TelefonIzFaylov();
    TelefonIzFaylov(const TelefonIzFaylov &) = delete;
    TelefonIzFaylov &operator=(const TelefonIzFaylov &) = delete;

    // The calls logged so far.
    std::vector<std::vector<std::string>> zhurnal() const;

private:
    QByteArray stary_path_;
    QString zhurnal_;
};

} // namespace vorelan::test
