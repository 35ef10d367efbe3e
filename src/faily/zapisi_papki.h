#pragma once
// The shown folder's entries as a list model for the page's view: one row
// per entry record, its fields as roles. A new listing replaces the rows in
// one reset, so a view of any length makes delegates only for what it shows.

#include "spisok.h"

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorelan {

// One entry as the page shows it and as operations address it.
struct ZapisPapki {
    bool papka = false;
    QString imya;   // as shown
    QString vremya; // date and time of the last change, as listed
    // The listed size, none for a folder. Its text is made when a view asks
    // for the row, in the language then spoken: a listing of any length
    // costs no lookup of a translation.
    std::optional<std::uint64_t> razmer;
    // The name's bytes as the phone's commands need them.
    std::string imya_na_telefone;
    // False when the listing could not carry the name exactly: no
    // operation may address it.
    bool tochnoe = true;
    // The exact size of a regular file (downloads check against it).
    std::optional<std::uint64_t> bayty;

    bool operator==(const ZapisPapki &) const = default;
};

// The row of a listed entry.
ZapisPapki zapis_iz(const ElementPapki &element);

class ZapisiPapki : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int kolichestvo READ kolichestvo NOTIFY kolichestvoChanged)
public:
    // `ikonka`: the desktop icon theme's name for the entry, or empty when
    // the theme has none; `vid`: its kind for the drawn icon; `miniatyura`:
    // the file URL of an image's thumbnail once it has come, else empty.
    enum Rol { Papka = Qt::UserRole + 1, Imya, Razmer, Vremya, Ikonka, Vid, Tochnoe, Miniatyura };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &roditel = {}) const override;
    QVariant data(const QModelIndex &indeks, int rol) const override;
    QHash<int, QByteArray> roleNames() const override;

    int kolichestvo() const { return int(zapisi_.size()); }
    const std::vector<ZapisPapki> &zapisi() const { return zapisi_; }
    // The row `stroka`, or nothing past the ends.
    const ZapisPapki *stroka(int stroka) const;
    // Replaces every row (their thumbnails go too); the same rows again
    // change nothing and tell no one. Returns whether the rows changed.
    bool zadat(std::vector<ZapisPapki> zapisi);

    QString miniatyura(int stroka) const;
    void zadat_miniatyuru(int stroka, const QString &adres);

Q_SIGNALS:
    void kolichestvoChanged();

private:
    std::vector<ZapisPapki> zapisi_;
    std::vector<QString> miniatyury_; // by row
};

} // namespace vorelan
