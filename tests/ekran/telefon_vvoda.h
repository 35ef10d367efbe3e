#pragma once
// The test side of the stand-in phone's input tools (telefon_vvoda/): the
// phone's profile, the scripted adb rule that runs its shell for a serial,
// and the journal of what reached uinput and input.

#include "podstavnoy_adb.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace vorelan::test {

struct Profil {
    int sdk = 34;
    bool uinput = true;
    bool input = true;
    int shirina = 1080; // the panel in its natural orientation
    int vysota = 2400;
    int povorot = 0;
    bool dumpsys_novyy = false;
    double zaderzhka_registracii = 0.2;
    bool uinput_ne_poyavlyaetsya = false;
    double zaderzhka_input = 0;
    bool otkaz_input = false;
};

class TelefonVvoda {
public:
    TelefonVvoda(PodstavnoyAdb &adb, const std::string &seriya, const Profil &p) : papka_(adb.papka())
    {
        profil(p);
        nlohmann::json r;
        r["argumenty"] = {"-s", seriya, "shell", "**"};
        r["zapustit"] = {"python3", std::string(TELEFON_VVODA) + "/adb_shell.py", papka_ + "/profil.json", "--"};
        r["s_argumentami"] = true;
        adb.pravilo(r);
    }

    void profil(const Profil &p) const
    {
        nlohmann::json j;
        j["sdk"] = p.sdk;
        j["uinput"] = p.uinput;
        j["input"] = p.input;
        j["panel"] = {p.shirina, p.vysota};
        j["povorot"] = p.povorot;
        j["dumpsys_novyy"] = p.dumpsys_novyy;
        j["zaderzhka_registracii"] = p.zaderzhka_registracii;
        j["uinput_ne_poyavlyaetsya"] = p.uinput_ne_poyavlyaetsya;
        j["zaderzhka_input"] = p.zaderzhka_input;
        j["otkaz_input"] = p.otkaz_input;
        const std::string put = papka_ + "/profil.json";
        std::ofstream(put + ".novyy") << j.dump();
        std::rename((put + ".novyy").c_str(), put.c_str());
    }

    std::vector<nlohmann::json> zhurnal() const
    {
        std::vector<nlohmann::json> vyhod;
        std::ifstream f(papka_ + "/zhurnal_vvoda.jsonl");
        std::string stroka;
        while (std::getline(f, stroka))
            if (!stroka.empty())
                vyhod.push_back(nlohmann::json::parse(stroka));
        return vyhod;
    }

    void ochistit() const { std::ofstream(papka_ + "/zhurnal_vvoda.jsonl", std::ios::trunc); }

    // The journal as short texts, "vniz 540 1200", "tap 540 1200",
    // "keyevent 4", "text abc", "komanda reboot", "oshibka ...": moves in
    // a row as the last of them; uinput's sessions ("register", "konec")
    // only when asked, or those of one session.
    QStringList sobytiya(bool seansy = false, long long seans = 0) const
    {
        QStringList vyhod;
        for (const auto &z : zhurnal()) {
            QString s;
            if (z.contains("oshibka")) {
                s = "oshibka " + QString::fromStdString(z.dump());
            } else if (z.contains("komanda")) {
                s = "komanda " + QString::fromStdString(z["komanda"].get<std::string>());
            } else if (z.contains("uinput")) {
                if (seans != 0 && z["seans"].get<long long>() != seans)
                    continue;
                const QString d = QString::fromStdString(z["uinput"].get<std::string>());
                if (d == "register" || d == "konec") {
                    if (!seansy && seans == 0)
                        continue;
                    s = d;
                } else {
                    s = d + QString(" %1 %2").arg(z["x"].get<int>()).arg(z["y"].get<int>());
                }
            } else if (z.contains("input")) {
                const std::string d = z["input"];
                if (d == "tap")
                    s = QString("tap %1 %2").arg(z["x"].get<int>()).arg(z["y"].get<int>());
                else if (d == "swipe")
                    s = QString("swipe %1 %2 %3 %4")
                            .arg(z["x1"].get<int>())
                            .arg(z["y1"].get<int>())
                            .arg(z["x2"].get<int>())
                            .arg(z["y2"].get<int>());
                else if (d == "keyevent")
                    s = "keyevent " + QString::fromStdString(z["kod"].dump());
                else if (d == "text")
                    s = "text " + QString::fromStdString(z["tekst"].get<std::string>());
                else
                    s = QString::fromStdString(z.dump());
            }
            if (s.startsWith("hod ") && !vyhod.isEmpty() && vyhod.back().startsWith("hod "))
                vyhod.back() = s;
            else
                vyhod << s;
        }
        return vyhod;
    }

    // uinput's sessions (one per process) in the journal, in order.
    std::vector<long long> seansy() const
    {
        std::vector<long long> vyhod;
        for (const auto &z : zhurnal())
            if (z.contains("seans") && std::find(vyhod.begin(), vyhod.end(), z["seans"].get<long long>()) == vyhod.end())
                vyhod.push_back(z["seans"].get<long long>());
        return vyhod;
    }

    // What `input text` typed, all of it.
    QString nabrano() const
    {
        QString vyhod;
        for (const auto &z : zhurnal())
            if (z.contains("input") && z["input"] == "text")
                vyhod += QString::fromStdString(z["tekst"].get<std::string>());
        return vyhod;
    }

private:
    std::string papka_;
};

} // namespace vorelan::test
