#pragma once
// The four changing operations of the Files page. Each is the body of one
// worker: run the adb command, and on success list the current folder again
// with the operation's message. Blocking.

#include "spisok.h"

#include <string>

namespace vorelan {

// `polnyy_put` is the full phone path, `tekushchaya` the folder shown.
ItogFaylov sozdat_papku(const std::string &polnyy_put, const std::string &tekushchaya);
ItogFaylov udalit(const std::string &polnyy_put, const std::string &tekushchaya, const std::string &imya,
                  bool papka);
ItogFaylov skachat(const std::string &polnyy_put, const std::string &kuda, const std::string &tekushchaya,
                   const std::string &imya);
ItogFaylov otpravit(const std::string &otkuda, const std::string &tekushchaya);

// The part of a local path after its last "/".
std::string imya_fayla(const std::string &put);

} // namespace vorelan
