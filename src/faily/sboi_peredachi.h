#pragma once
// What a user reads when a download or a send fails: the file or folder by
// its name and the reason in the interface's language. adb's own words are read for the
// reason; its progress lines and the hidden names of partial copies never
// reach the text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorelan {

struct SboyPeredachi {
    bool skachivanie = true; // else a send
    bool papka = false;      // a whole folder
    std::string imya;        // as the user knows it
    std::string fayl;        // in a folder: the file it was on, when known
    // adb's words as it printed them (error output, else standard output);
    // empty when the reason is already known.
    std::string slova_adb;
    // The reason, in the interface's language, when it did not come from adb.
    std::string prichina;
    // Downloads: the local folder (shown with "~"), the bytes the transfer
    // needed and the bytes free there after the failure.
    std::string mestnaya_papka;
    std::optional<std::uint64_t> nuzhno;
    std::optional<std::uint64_t> svobodno;
    // Hidden paths that may stand in adb's words, and what to show instead.
    std::vector<std::pair<std::string, std::string>> zameny;
};

// "Файл «a.txt» не скачан: на диске не хватает места (нужно 2.0 МБ,
// свободно 1.0 МБ)", "Папка «DCIM» не скачана (файл «x.jpg»): ...".
std::string tekst_sboya(const SboyPeredachi &sboy);

// adb's words without its progress lines ("[ 12%] /sdcard/x: 40%") and the
// blank lines around them.
std::string bez_progressa(std::string_view slova);

} // namespace vorelan
