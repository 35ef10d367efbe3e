#include "pravila.h"

#include <QCoreApplication>

namespace vorelan {

namespace {

QString t(const char *tekst) { return QCoreApplication::translate("uvedomleniya", tekst); }
QString q(const std::string &tekst) { return QString::fromStdString(tekst); }

Deystvie pokaz(const KonecPeredachi &k)
{
    if (k.otmeneno)
        return {};
    const bool skachivanie = k.vid == KonecPeredachi::Vid::skachivanie;
    if (k.oshibka)
        return Pokaz{Mesto::svoyo, skachivanie ? t("Скачивание не удалось") : t("Отправка не удалась"), q(*k.oshibka),
                     QStringLiteral("transfer.error")};
    if (!k.oshibki.empty())
        return Pokaz{Mesto::svoyo,
                     skachivanie ? t("Скачивание завершено с ошибками") : t("Отправка завершена с ошибками"),
                     q(k.soobshchenie) + '\n' + q(k.oshibki), QStringLiteral("transfer.error")};
    return Pokaz{Mesto::svoyo, skachivanie ? t("Скачивание завершено") : t("Отправка завершена"), q(k.soobshchenie),
                 QStringLiteral("transfer.complete")};
}

Deystvie pokaz(const KonecZapisi &k)
{
    switch (k.ishod) {
    case KonecZapisi::Ishod::sohranena:
        return Pokaz{Mesto::svoyo, t("Запись экрана сохранена"), t("В папке %1").arg(q(k.papka)), {}};
    case KonecZapisi::Ishod::ne_sohranena:
        return Pokaz{Mesto::svoyo, t("Запись экрана не сохранилась"), q(k.oshibka), {}};
    case KonecZapisi::Ishod::prervana:
        return Pokaz{Mesto::svoyo, t("Запись экрана прервана"), q(k.oshibka), {}};
    }
    return {};
}

// The phone as the card names it: its name, or its serial without one.
QString imya(const SostoyanieTelefona &s) { return q(s.imya.empty() ? s.seriya : s.imya); }

QString opisanie(const SostoyanieTelefona &s)
{
    return s.sposob.empty() ? imya(s) : t("%1 · %2").arg(imya(s), q(s.sposob));
}

Deystvie pokaz(const SmenaTelefona &s)
{
    if (!s.bylo)
        return {};
    const SostoyanieTelefona &bylo = *s.bylo;
    if (s.stalo.podklyuchen) {
        if (bylo.podklyuchen && bylo.seriya == s.stalo.seriya)
            return {};
        const bool vernulsya = !s.perepodklyuchenie.empty() && s.perepodklyuchenie == s.stalo.seriya;
        return Pokaz{Mesto::telefon, vernulsya ? t("Телефон снова подключён") : t("Телефон подключён"),
                     opisanie(s.stalo), QStringLiteral("device.added")};
    }
    if (!bylo.podklyuchen)
        return {};
    const bool ishchem = !s.perepodklyuchenie.empty() && s.perepodklyuchenie == bylo.seriya;
    return Pokaz{Mesto::telefon, t("Связь с телефоном потеряна"),
                 (ishchem ? t("%1: идёт переподключение") : t("%1 больше не подключён")).arg(imya(bylo)),
                 QStringLiteral("device.removed")};
}

} // namespace

Deystvie reshit(const Sobytie &sobytie, bool okno_aktivno)
{
    Deystvie d = std::visit([](const auto &s) { return pokaz(s); }, sobytie);
    const Pokaz *p = std::get_if<Pokaz>(&d);
    if (!okno_aktivno || !p)
        return d;
    if (p->mesto == Mesto::svoyo)
        return {};
    return Zakrytie{p->mesto};
}

QString dlya_razmetki(const QString &tekst)
{
    QString vyhod;
    vyhod.reserve(tekst.size());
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
