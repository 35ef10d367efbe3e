#pragma once
// The interface's texts. Each is written in Russian as a whole sentence,
// with %1, %2... where the parts go, and looked up at the moment it is shown
// through QCoreApplication::translate(<the src/ folder's name>, ...), which
// gives the source text itself when no translation is installed. This fills
// the parts in.

#include <QString>

#include <concepts>
#include <string>
#include <string_view>

namespace vorelan {

namespace detail {

inline QString chast_teksta(const QString &s) { return s; }
inline QString chast_teksta(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline QString chast_teksta(const std::string &s) { return QString::fromStdString(s); }
inline QString chast_teksta(const char *s) { return QString::fromUtf8(s); }
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) QString chast_teksta(T n) { return QString::number(n); }

} // namespace detail

// `shablon` (a looked-up text) with every part in its place, in UTF-8. The
// parts go in at once: a part that itself holds "%2" stays as it is.
template <class... Chasti>
std::string zapolnit(const QString &shablon, const Chasti &...chasti)
{
    if constexpr (sizeof...(Chasti) == 0)
        return shablon.toStdString();
    else
        return shablon.arg(detail::chast_teksta(chasti)...).toStdString();
}

} // namespace vorelan
