#pragma once
// The shown folder's entries as a list model for the page's view: one row
// per entry, its fields as roles. A new listing replaces the rows in one
// reset, so a view of any length makes delegates only for what it shows.

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace vorelan {

// One entry as the page shows it.
struct ZapisPapki {
    bool papka = false;
    QString imya;
    QString razmer; // as text, empty for a folder
    QString vremya; // date and time of the last change, as listed

    bool operator==(const ZapisPapki &) const = default;
};

class ZapisiPapki : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int kolichestvo READ kolichestvo NOTIFY kolichestvoChanged)
public:
    // `ikonka`: the desktop icon theme's name for the entry, or empty when
    // the theme has none; `vid`: its kind for the drawn icon.
    enum Rol { Papka = Qt::UserRole + 1, Imya, Razmer, Vremya, Ikonka, Vid };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &roditel = {}) const override;
    QVariant data(const QModelIndex &indeks, int rol) const override;
    QHash<int, QByteArray> roleNames() const override;

    int kolichestvo() const { return int(zapisi_.size()); }
    const std::vector<ZapisPapki> &zapisi() const { return zapisi_; }
    // The row `stroka`, or nothing past the ends.
    const ZapisPapki *stroka(int stroka) const;
    // Replaces every row; the same rows again change nothing and tell no one.
    // Returns whether the rows changed.
    bool zadat(std::vector<ZapisPapki> zapisi);

Q_SIGNALS:
    void kolichestvoChanged();

private:
    std::vector<ZapisPapki> zapisi_;
};

} // namespace vorelan
