#pragma once
// The entries a search found, as a list model for the page's view of them.

#include "spisok.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace vorelan {

class NaydennyeZapisi : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int kolichestvo READ kolichestvo NOTIFY kolichestvoChanged)
public:
    // `imya` and `gde` (its folder) as shown; `papka` for a folder;
    // `tochnoe` false where the search could not carry the path exactly;
    // `opisanie` the entry in words for a screen reader.
    enum Rol { Imya = Qt::UserRole + 1, Gde, Papka, Tochnoe, Opisanie };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &roditel = {}) const override;
    QVariant data(const QModelIndex &indeks, int rol) const override;
    QHash<int, QByteArray> roleNames() const override;

    int kolichestvo() const { return int(naydeno_.size()); }
    const Naydennoe *stroka(int stroka) const;
    void zadat(std::vector<Naydennoe> naydeno);

Q_SIGNALS:
    void kolichestvoChanged();

private:
    std::vector<Naydennoe> naydeno_;
};

} // namespace vorelan
