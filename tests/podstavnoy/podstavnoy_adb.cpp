/*
 * Puts a substitute adb first on PATH, so code that starts adb by name runs it, and exchanges data
 * with it through files in one folder named by an environment variable. Rules and the device list
 * go out as files replaced whole by a rename; calls come back as logs with one JSON value per
 * line. Both classes change the environment of the whole process and put the saved PATH back in
 * their destructors. Objects that overlap in time must therefore be destroyed in reverse order of
 * creation, and processes see the change only if started while the object lives.
 */
#include "podstavnoy_adb.h"

#include "podrobnosti.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vorelan::test {

namespace {

// The non-empty lines of a log that a running process appends to: a last
// line not yet ended by its line break is still being written and is left
// out.
std::vector<std::string> celye_stroki(const std::string &put)
{
    std::ifstream f(put, std::ios::binary);
    // A file that does not exist yet reads as empty text and so gives no lines.
    const std::string tekst((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<std::string> stroki;
    std::size_t nachalo = 0;
    // For "a\n\nb\nc" the start moves 0, 2, 3, 5: "a" and "b" are kept, the empty line is skipped
    // and the unfinished "c" is never reached.
    for (std::size_t konec; (konec = tekst.find('\n', nachalo)) != std::string::npos; nachalo = konec + 1)
        if (konec > nachalo)
            stroki.push_back(tekst.substr(nachalo, konec - nachalo));
    return stroki;
}

} // namespace

PodstavnoyAdb::PodstavnoyAdb()
{
    // Checked before the environment is touched: a constructor that throws gets no destructor call
    // to restore PATH.
    const char *adb = std::getenv("VORELAN_PODSTAVNOY_ADB");
    if (adb == nullptr)
        throw std::runtime_error("VORELAN_PODSTAVNOY_ADB is not set");
    const QString bin = papka_.filePath("bin");
    QDir().mkpath(bin);
    QFile::link(QString::fromLocal8Bit(adb), bin + "/adb");
    const char *path = std::getenv("PATH");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    stary_path_ = path ? path : "";
    setenv("PATH", (bin.toStdString() + ":" + stary_path_).c_str(), 1);
    setenv("VORELAN_ADB_SCENARIY", papka().c_str(), 1);
    zapisat();
}

PodstavnoyAdb::~PodstavnoyAdb()
{
    setenv("PATH", stary_path_.c_str(), 1);
    unsetenv("VORELAN_ADB_SCENARIY");
}

std::string PodstavnoyAdb::papka() const { return papka_.path().toStdString(); }

PodstavnoyAdb &PodstavnoyAdb::pravilo(const std::vector<std::string> &argumenty, const Otvet &otvet)
{
    nlohmann::json p;
    p["argumenty"] = argumenty;
    p["vyvod"] = otvet.vyvod;
    p["oshibki"] = otvet.oshibki;
    p["kod"] = otvet.kod;
    p["zaderzhka"] = otvet.zaderzhka;
    return pravilo(std::move(p));
}

// Rewrites the whole list on each call, so the file on disk keeps up with pravila_ and holds the
// rules in the order they were added.
PodstavnoyAdb &PodstavnoyAdb::pravilo(nlohmann::json p)
{
    pravila_.push_back(std::move(p));
    zapisat();
    return *this;
}

void PodstavnoyAdb::sbrosit()
{
    // An explicit empty array, so that the file holds [] and not null.
    pravila_ = nlohmann::json::array();
    zapisat();
    QFile::remove(papka_.filePath("zhurnal.jsonl"));
    QFile::remove(papka_.filePath("ispolzovano.json"));
    QFile::remove(papka_.filePath("vyzovy.jsonl"));
    QFile::remove(papka_.filePath("ustroystva"));
}

void PodstavnoyAdb::ustroystva(const std::string &spisok) const
{
    const std::string put = papka() + "/ustroystva";
    {
        // The inner block closes the stream, and so flushes it, before the rename; renaming
        // earlier could expose a partly written list.
        std::ofstream f(put + ".novye", std::ios::binary);
        f << spisok;
    }
    std::rename((put + ".novye").c_str(), put.c_str());
}

std::vector<Vyzov> PodstavnoyAdb::vyzovy() const
{
    std::vector<Vyzov> vyhod;
    for (const std::string &stroka : celye_stroki(papka() + "/vyzovy.jsonl")) {
        const auto j = nlohmann::json::parse(stroka);
        Vyzov v;
        v.argumenty = j.at("argumenty").get<std::vector<std::string>>();
        // A null serial leaves the field as Vyzov initialises it; a missing key throws.
        if (!j.at("seriya").is_null())
            v.seriya = j.at("seriya").get<std::string>();
        v.pid = j.at("pid").get<pid_t>();
        vyhod.push_back(std::move(v));
    }
    return vyhod;
}

void PodstavnoyAdb::zapisat() const
{
    // Written whole, then renamed, so a running adb never reads half a file.
    const std::string put = papka() + "/pravila.json";
    {
        std::ofstream f(put + ".novye", std::ios::binary);
        f << pravila_.dump();
    }
    std::rename((put + ".novye").c_str(), put.c_str());
}

std::vector<std::vector<std::string>> PodstavnoyAdb::zhurnal() const
{
    std::vector<std::vector<std::string>> vyhod;
    for (const std::string &stroka : celye_stroki(papka() + "/zhurnal.jsonl"))
        vyhod.push_back(nlohmann::json::parse(stroka).get<std::vector<std::string>>());
    return vyhod;
}

// Linux lists a child under the thread that started it, so the lists of all threads are joined.
std::vector<std::string> deti()
{
    std::vector<std::string> vyhod;
    for (const QString &potok : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f("/proc/self/task/" + potok + "/children");
        // A thread can end between the listing and this open; it is then skipped.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QString &pid : QString::fromLatin1(f.readAll()).split(' ', Qt::SkipEmptyParts))
            vyhod.push_back(pid.toStdString());
    }
    return vyhod;
}

TelefonIzFaylov::TelefonIzFaylov(const QString &zhurnal) : stary_path_(qgetenv("PATH")), zhurnal_(zhurnal)
{
    qputenv("PATH", (QStringLiteral(VORELAN_TELEFON_IZ_FAYLOV) + ":" + QString::fromLocal8Bit(stary_path_)).toLocal8Bit());
    // With an empty log path the variable is left alone, here and in the destructor, and zhurnal()
    // returns no calls.
    if (!zhurnal_.isEmpty())
        qputenv("VORELAN_ZHURNAL_TELEFONA", zhurnal_.toLocal8Bit());
}

TelefonIzFaylov::~TelefonIzFaylov()
{
    qputenv("PATH", stary_path_);
    if (!zhurnal_.isEmpty())
        qunsetenv("VORELAN_ZHURNAL_TELEFONA");
}

std::vector<std::vector<std::string>> TelefonIzFaylov::zhurnal() const
{
    std::vector<std::vector<std::string>> vyzovy;
    for (const std::string &stroka : celye_stroki(zhurnal_.toStdString()))
        vyzovy.push_back(nlohmann::json::parse(stroka).get<std::vector<std::string>>());
    return vyzovy;
}

// Adds one rule per query for this serial. The getprop answers get a line break added, while the
// battery and details texts pass unchanged; empty details add no rule.
void telefon_otvechaet(PodstavnoyAdb &adb, const std::string &seriya, const OtvetyTelefona &otvety,
                       const std::string &podrobnosti)
{
    const auto O = [](std::string vyvod) {
        Otvet o;
        o.vyvod = std::move(vyvod);
        return o;
    };
    adb.pravilo({"-s", seriya, "shell", "getprop", "ro.product.model"}, O(otvety.model + "\n"));
    adb.pravilo({"-s", seriya, "shell", "getprop", "ro.build.version.emui"}, O(otvety.emui + "\n"));
    adb.pravilo({"-s", seriya, "shell", "getprop", "ro.build.version.release"}, O(otvety.android + "\n"));
    adb.pravilo({"-s", seriya, "shell", "dumpsys", "battery"}, O(otvety.batareya));
    if (!podrobnosti.empty())
        adb.pravilo({"-s", seriya, "shell", KOMANDA_PODROBNOSTEY}, O(podrobnosti));
}

} // namespace vorelan::test
