#pragma once
// The operations of the Files page that change the phone. Each is the body
// of one worker: run the adb command, and on success list the current folder
// again with the operation's message. Blocking.

#include "peredachi.h"
#include "spisok.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorelan {

// `polnyy_put` is the full phone path, `tekushchaya` the folder shown.
ItogFaylov sozdat_papku(const std::string &polnyy_put, const std::string &tekushchaya);
ItogFaylov udalit(const std::string &polnyy_put, const std::string &tekushchaya, const std::string &imya,
                  bool papka);
// Deletes several entries of `tekushchaya` (full paths) with as few shell
// commands as their length allows; a folder goes with all it holds, a link
// itself and not what it points to.
ItogFaylov udalit_neskolko(const std::vector<std::string> &polnye_puti, const std::string &tekushchaya);
// Sends local files and folders into `tekushchaya` one after another, each
// followed by the media scan. One file alone fails with adb's own words and
// no listing; in a longer queue a failure is noted and the queue goes on.
// A cancel ends the current file (its partial copy removed) and the queue.
ItogFaylov otpravit(const std::vector<std::string> &puti, const std::string &tekushchaya, Ostanovka &ostanovka,
                    const Soobshchit &soobshchit);

// The message of a cancelled transfer, in the interface's language.
std::string tekst_otmeny();

// The end of a queue that left the shown folder `tekushchaya` as it was
// (downloads, installs): one entry alone fails with its own error; else the
// rows stay, with the message `odno` (one entry), `neskolko` (more) or
// tekst_otmeny(), and each failure's text.
ItogFaylov bez_perechteniya(const ItogOcheredi &ochered, std::size_t vsego, const std::string &tekushchaya,
                            const std::string &odno, const std::string &neskolko);

} // namespace vorelan
