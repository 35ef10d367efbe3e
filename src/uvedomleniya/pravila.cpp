/*
 * Chooses by overload: reshit visits the event, the pokaz for the record it holds picks the texts
 * and the place, and reshit then weighs that result against the window. An empty Deystvie means
 * the event asks nothing, whatever the window. Nothing is kept between calls: what depends on the
 * past, such as the phone's former state, comes inside the event.
 */
#include "pravila.h"

#include <QCoreApplication>

namespace vorelan {

namespace {

// A text marked with QT_TRANSLATE_NOOP, looked up.
QString t(const char *tekst) { return QCoreApplication::translate("uvedomleniya", tekst); }
QString q(const std::string &tekst) { return QString::fromStdString(tekst); }

Deystvie pokaz(const KonecPeredachi &k)
{
    if (k.otmeneno)
        return {};
    const bool skachivanie = k.vid == KonecPeredachi::Vid::skachivanie;
    // Tests that the optional is set, not that it has text, so an empty reason still counts as a
    // failure. It comes first: a queue that also lists failed entries is reported as failed as a
    // whole.
    if (k.oshibka) {
        const QString zagolovok = skachivanie ? t(QT_TRANSLATE_NOOP("uvedomleniya", "Скачивание не удалось"))
                                              : t(QT_TRANSLATE_NOOP("uvedomleniya", "Отправка не удалась"));
        return Pokaz{Mesto::svoyo, zagolovok, q(*k.oshibka), QStringLiteral("transfer.error")};
    }
    if (!k.oshibki.empty()) {
        const QString zagolovok = skachivanie
                                      ? t(QT_TRANSLATE_NOOP("uvedomleniya", "Скачивание завершено с ошибками"))
                                      : t(QT_TRANSLATE_NOOP("uvedomleniya", "Отправка завершена с ошибками"));
        return Pokaz{Mesto::svoyo, zagolovok, q(k.soobshchenie) + '\n' + q(k.oshibki), QStringLiteral("transfer.error")};
    }
    const QString zagolovok = skachivanie ? t(QT_TRANSLATE_NOOP("uvedomleniya", "Скачивание завершено"))
                                          : t(QT_TRANSLATE_NOOP("uvedomleniya", "Отправка завершена"));
    return Pokaz{Mesto::svoyo, zagolovok, q(k.soobshchenie), QStringLiteral("transfer.complete")};
}

Deystvie pokaz(const KonecZapisi &k)
{
    switch (k.ishod) {
    case KonecZapisi::Ishod::sohranena:
        return Pokaz{Mesto::svoyo, t(QT_TRANSLATE_NOOP("uvedomleniya", "Запись экрана сохранена")),
                     t(QT_TRANSLATE_NOOP("uvedomleniya", "В папке %1")).arg(q(k.papka)), {}};
    case KonecZapisi::Ishod::ne_sohranena:
        return Pokaz{Mesto::svoyo, t(QT_TRANSLATE_NOOP("uvedomleniya", "Запись экрана не сохранилась")),
                     q(k.oshibka), {}};
    case KonecZapisi::Ishod::prervana:
        return Pokaz{Mesto::svoyo, t(QT_TRANSLATE_NOOP("uvedomleniya", "Запись экрана прервана")), q(k.oshibka), {}};
    }
    return {};
}

// The phone as the card names it: its name, or its serial without one.
QString imya(const SostoyanieTelefona &s) { return q(s.imya.empty() ? s.seriya : s.imya); }

QString opisanie(const SostoyanieTelefona &s)
{
    // One arg call fills both places, so a "%2" inside the phone's name stays as text, where
    // chained calls would replace it. Serial A1 with no name, over USB, gives "A1 · USB".
    return s.sposob.empty() ? imya(s) : QStringLiteral("%1 · %2").arg(imya(s), q(s.sposob));
}

Deystvie pokaz(const SmenaTelefona &s)
{
    if (!s.bylo)
        return {};
    const SostoyanieTelefona &bylo = *s.bylo;
    if (s.stalo.podklyuchen) {
        // Only the serial is compared: a new name or way of connecting is no news, while a
        // different serial is announced as a connected phone.
        if (bylo.podklyuchen && bylo.seriya == s.stalo.seriya)
            return {};
        // An empty string means no reconnection, so it must not match a phone whose serial is
        // empty too.
        const bool vernulsya = !s.perepodklyuchenie.empty() && s.perepodklyuchenie == s.stalo.seriya;
        const QString zagolovok = vernulsya ? t(QT_TRANSLATE_NOOP("uvedomleniya", "Телефон снова подключён"))
                                           : t(QT_TRANSLATE_NOOP("uvedomleniya", "Телефон подключён"));
        return Pokaz{Mesto::telefon, zagolovok, opisanie(s.stalo), QStringLiteral("device.added")};
    }
    if (!bylo.podklyuchen)
        return {};
    const bool ishchem = !s.perepodklyuchenie.empty() && s.perepodklyuchenie == bylo.seriya;
    const QString tekst = ishchem ? t(QT_TRANSLATE_NOOP("uvedomleniya", "%1: идёт переподключение"))
                                  : t(QT_TRANSLATE_NOOP("uvedomleniya", "%1 больше не подключён"));
    return Pokaz{Mesto::telefon, t(QT_TRANSLATE_NOOP("uvedomleniya", "Связь с телефоном потеряна")),
                 tekst.arg(imya(bylo)), QStringLiteral("device.removed")};
}

} // namespace

Deystvie reshit(const Sobytie &sobytie, bool okno_aktivno)
{
    Deystvie d = std::visit([](const auto &s) { return pokaz(s); }, sobytie);
    const Pokaz *p = std::get_if<Pokaz>(&d);
    if (!okno_aktivno || !p)
        return d;
    // Example: a phone that comes back while the window is active yields a Zakrytie, which removes
    // an earlier "connection lost" instead of announcing the return.
    if (p->mesto == Mesto::svoyo)
        return {};
    return Zakrytie{p->mesto};
}

QString dlya_razmetki(const QString &tekst)
{
    QString vyhod;
    vyhod.reserve(tekst.size());
    // A single pass over the source never escapes the ampersand of an entity it has just written.
    for (const QChar c : tekst) {
        if (c == u'&')
            vyhod += QStringLiteral("&amp;");
        else if (c == u'<')
            vyhod += QStringLiteral("&lt;");
        else if (c == u'>')
            vyhod += QStringLiteral("&gt;");
        else
            vyhod += c;
    }
    return vyhod;
}

} // namespace vorelan
