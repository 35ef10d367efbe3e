#include "zapisi_papki.h"

#include "ikonki.h"

#include <QIcon>

#include <utility>

namespace vorelan {

namespace {

QString latinica(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

} // namespace

int ZapisiPapki::rowCount(const QModelIndex &roditel) const
{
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
    case Razmer:
        return z->razmer;
    case Vremya:
        return z->vremya;
    case Ikonka: {
        // Asked only for the rows a view shows.
        const QString imya = latinica(vid_fayla(z->imya.toStdString(), z->papka).ikonka);
        return QIcon::hasThemeIcon(imya) ? imya : QString();
    }
    case Vid:
        return latinica(vid_fayla(z->imya.toStdString(), z->papka).vid);
    default:
        return {};
    }
}

QHash<int, QByteArray> ZapisiPapki::roleNames() const
{
    return {{Papka, "papka"}, {Imya, "imya"},     {Razmer, "razmer"},
            {Vremya, "vremya"}, {Ikonka, "ikonka"}, {Vid, "vid"}};
}

bool ZapisiPapki::zadat(std::vector<ZapisPapki> zapisi)
{
    if (zapisi == zapisi_)
        return false;
    const bool drugoe_kolichestvo = zapisi.size() != zapisi_.size();
    beginResetModel();
    zapisi_ = std::move(zapisi);
    endResetModel();
    if (drugoe_kolichestvo)
        Q_EMIT kolichestvoChanged();
    return true;
}

} // namespace vorelan
