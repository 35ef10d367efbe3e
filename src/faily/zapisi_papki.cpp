/*
 * Turns listed folder entries into rows and serves them to the view by role. zapis_iz makes a row,
 * zadat swaps in a whole listing, and thumbnails are added later, one row at a time. The rows and
 * the thumbnails are two vectors that must keep the same length, since one row number indexes
 * both.
 */
#include "zapisi_papki.h"

#include "ikonki.h"
#include "tekst.h"

#include <QIcon>

#include <utility>

namespace vorelan {

namespace {

QString latinica(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

} // namespace

ZapisPapki zapis_iz(const ElementPapki &e)
{
    ZapisPapki z;
    z.papka = e.papka;
    z.imya = QString::fromStdString(imya_dlya_pokaza(e.imya));
    if (!e.papka)
        z.razmer = e.bayty;
    z.vremya = QString::fromStdString(e.data);
    z.imya_na_telefone = e.imya;
    z.tochnoe = e.tochnoe;
    // Filled only when both the name and the size are exact; razmer above takes the listed size of
    // any entry that is not a folder.
    if (e.tochnoe && e.razmer_tochnyy)
        z.bayty = e.bayty;
    return z;
}

int ZapisiPapki::rowCount(const QModelIndex &roditel) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return roditel.isValid() ? 0 : kolichestvo();
}

const ZapisPapki *ZapisiPapki::stroka(int stroka) const
{
    if (stroka < 0 || stroka >= kolichestvo())
        return nullptr;
    return &zapisi_[size_t(stroka)];
}

QVariant ZapisiPapki::data(const QModelIndex &indeks, int rol) const
{
    const ZapisPapki *z = indeks.parent().isValid() ? nullptr : stroka(indeks.row());
    if (!z)
        return {};
    switch (rol) {
    case Papka:
        return z->papka;
    case Imya:
    case Qt::DisplayRole:
        return z->imya;
    // The size's text and the icon are asked only for the rows a view shows.
    case Razmer:
        return z->razmer ? QString::fromStdString(razmer_tekstom(*z->razmer)) : QString();
    case Vremya:
        return z->vremya;
    case Ikonka: {
        // The kind is found from the phone's own name, not from the shown one, which may have been
        // altered for display.
        const QString imya = latinica(vid_fayla(z->imya_na_telefone, z->papka).ikonka);
        return QIcon::hasThemeIcon(imya) ? imya : QString();
    }
    case Vid:
        return latinica(vid_fayla(z->imya_na_telefone, z->papka).vid);
    case Tochnoe:
        return z->tochnoe;
    case Miniatyura:
        // Needs no bounds check of its own: the row was found above and the vectors are equally
        // long.
        return miniatyury_[size_t(indeks.row())];
    default:
        return {};
    }
}

QHash<int, QByteArray> ZapisiPapki::roleNames() const
{
    return {{Papka, "papka"},   {Imya, "imya"}, {Razmer, "razmer"},   {Vremya, "vremya"},
            {Ikonka, "ikonka"}, {Vid, "vid"},   {Tochnoe, "tochnoe"}, {Miniatyura, "miniatyura"}};
}

bool ZapisiPapki::zadat(std::vector<ZapisPapki> zapisi)
{
    // Stopping here keeps the thumbnails already loaded and spares the view a reset.
    if (zapisi == zapisi_)
        return false;
    // Must be worked out before the move below replaces the old rows.
    const bool drugoe_kolichestvo = zapisi.size() != zapisi_.size();
    beginResetModel();
    zapisi_ = std::move(zapisi);
    // Done before the reset ends, because a view may ask for data as soon as it does.
    miniatyury_.assign(zapisi_.size(), QString());
    endResetModel();
    if (drugoe_kolichestvo)
        Q_EMIT kolichestvoChanged();
    return true;
}

QString ZapisiPapki::miniatyura(int s) const
{
    return stroka(s) ? miniatyury_[size_t(s)] : QString();
}

void ZapisiPapki::zadat_miniatyuru(int s, const QString &adres)
{
    if (!stroka(s) || miniatyury_[size_t(s)] == adres)
        return;
    miniatyury_[size_t(s)] = adres;
    const QModelIndex i = index(s);
    Q_EMIT dataChanged(i, i, {Miniatyura});
}

} // namespace vorelan
