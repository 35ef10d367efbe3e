#include "naydennye.h"

#include <algorithm>
#include <utility>

namespace vorelan {

int NaydennyeTelefony::rowCount(const QModelIndex &roditel) const
{
    return roditel.isValid() ? 0 : int(stroki_.size());
}

QVariant NaydennyeTelefony::data(const QModelIndex &indeks, int rol) const
{
    if (indeks.parent().isValid() || indeks.row() < 0 || indeks.row() >= rowCount())
        return {};
    const NaydennyyTelefon &t = stroki_[size_t(indeks.row())];
    switch (rol) {
    case Imya:
    case Qt::DisplayRole:
        return t.imya;
    case Adres:
        return t.adres;
    case Gotov:
        return t.gotov;
    case Podskazka:
        return t.podskazka;
    default:
        return {};
    }
}

QHash<int, QByteArray> NaydennyeTelefony::roleNames() const
{
    return {{Imya, "imya"}, {Adres, "adres"}, {Gotov, "gotov"}, {Podskazka, "podskazka"}};
}

int NaydennyeTelefony::gotovyh() const
{
    return int(std::count_if(stroki_.begin(), stroki_.end(), [](const NaydennyyTelefon &t) { return t.gotov; }));
}

void NaydennyeTelefony::zadat(std::vector<NaydennyyTelefon> gotovye, std::vector<NaydennyyTelefon> negotovye)
{
    for (auto &t : negotovye)
        t.gotov = false;
    gotovye.insert(gotovye.end(), std::make_move_iterator(negotovye.begin()), std::make_move_iterator(negotovye.end()));
    if (gotovye == stroki_)
        return;
    beginResetModel();
    stroki_ = std::move(gotovye);
    endResetModel();
    Q_EMIT izmenilis();
}

} // namespace vorelan
