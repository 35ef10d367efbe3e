/*
 * Serves a vector of search results to a view as a flat list model. data gets its row through
 * stroka, which answers null outside the range, and words the entry for the role asked; zadat
 * swaps the whole vector inside a model reset.
 */
#include "naydennye.h"

#include <QCoreApplication>

namespace vorelan {

// A valid parent is a row, and rows have no children.
int NaydennyeZapisi::rowCount(const QModelIndex &roditel) const { return roditel.isValid() ? 0 : kolichestvo(); }

// The pointer leads into the vector and is good only until the next zadat.
const Naydennoe *NaydennyeZapisi::stroka(int stroka) const
{
    return stroka >= 0 && stroka < kolichestvo() ? &naydeno_[size_t(stroka)] : nullptr;
}

QVariant NaydennyeZapisi::data(const QModelIndex &indeks, int rol) const
{
    const Naydennoe *n = indeks.parent().isValid() ? nullptr : stroka(indeks.row());
    if (!n)
        return {};
    switch (rol) {
    case Imya:
    case Qt::DisplayRole:
        return QString::fromStdString(imya_dlya_pokaza(n->imya));
    case Gde:
        return QString::fromStdString(imya_dlya_pokaza(n->papka));
    case Papka:
        return n->papka_li;
    case Tochnoe:
        return n->tochnoe;
    case Opisanie: {
        // Both at once: a name holding "%2" must stay that name.
        const QString imya = QString::fromStdString(imya_dlya_pokaza(n->imya));
        const QString gde = QString::fromStdString(imya_dlya_pokaza(n->papka));
        return (n->papka_li ? QCoreApplication::translate("faily", "Папка %1 в %2")
                            : QCoreApplication::translate("faily", "Файл %1 в %2"))
            .arg(imya, gde);
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> NaydennyeZapisi::roleNames() const
{
    return {{Imya, "imya"}, {Gde, "gde"}, {Papka, "papka"}, {Tochnoe, "tochnoe"}, {Opisanie, "opisanie"}};
}

void NaydennyeZapisi::zadat(std::vector<Naydennoe> naydeno)
{
    // Compared before the move empties the argument. The signal waits until the reset is over, so
    // that its listeners read the new count; an equal count sends none.
    const bool drugoe = naydeno.size() != naydeno_.size();
    beginResetModel();
    naydeno_ = std::move(naydeno);
    endResetModel();
    if (drugoe)
        Q_EMIT kolichestvoChanged();
}

} // namespace vorelan
