#pragma once
// A value or the text of what went wrong. Errors cross module boundaries as
// values of this type, never as exceptions.

#include <string>
#include <utility>
#include <variant>

namespace vorelan {

struct Oshibka {
    std::string tekst;
};

inline Oshibka oshibka(std::string tekst) { return Oshibka{std::move(tekst)}; }

template <class T>
class Rezultat {
public:
    Rezultat(T znachenie) : dannye_(std::in_place_index<0>, std::move(znachenie)) {}
    Rezultat(Oshibka o) : dannye_(std::in_place_index<1>, std::move(o)) {}

    bool uspekh() const { return dannye_.index() == 0; }
    explicit operator bool() const { return uspekh(); }

    T &znachenie() & { return std::get<0>(dannye_); }
    const T &znachenie() const & { return std::get<0>(dannye_); }
    T &&znachenie() && { return std::get<0>(std::move(dannye_)); }
    T *operator->() { return &std::get<0>(dannye_); }
    const T *operator->() const { return &std::get<0>(dannye_); }
    T &operator*() & { return std::get<0>(dannye_); }
    const T &operator*() const & { return std::get<0>(dannye_); }

    const std::string &oshibka() const { return std::get<1>(dannye_).tekst; }

private:
    std::variant<T, Oshibka> dannye_;
};

// For operations whose success carries nothing.
struct Nichego {
    bool operator==(const Nichego &) const = default;
};
using Gotovo = Rezultat<Nichego>;
inline Gotovo gotovo() { return Nichego{}; }

} // namespace vorelan
