#pragma once
// The listing parser as it was before it was made faster (bench only).

#include "spisok.h"

namespace prezhniy {

// Separator of the former entry text's four fields.
inline constexpr char RAZDELITEL = '\x01';

std::optional<vorelan::ElementPapki> razobrat_stroku(std::string_view stroka);
std::vector<vorelan::ElementPapki> razobrat_vyvod(std::string_view vyvod);
std::string v_stroku(const vorelan::ElementPapki &element);
std::string razmer_tekstom(std::uint64_t bayty);
std::string v_nizhniy_registr(std::string_view tekst);

} // namespace prezhniy
