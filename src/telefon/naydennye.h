#pragma once
// The phones the connection page offers, as one list model: those found on
// the network and ready to connect first, then those adb lists but cannot
// use yet, each with a hint of what to do. A row per phone, its fields as
// roles; a new list replaces the rows in one reset.

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace vorelan {

struct NaydennyyTelefon {
    QString imya;      // what to call the phone; may be empty
    QString adres;     // host:port to connect; empty when not ready
    bool gotov = true; // can be connected; else `podskazka` says why not
    QString podskazka;

    bool operator==(const NaydennyyTelefon &) const = default;
};

class NaydennyeTelefony : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int gotovyh READ gotovyh NOTIFY izmenilis)
    Q_PROPERTY(int negotovyh READ negotovyh NOTIFY izmenilis)
public:
    enum Rol { Imya = Qt::UserRole + 1, Adres, Gotov, Podskazka };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &roditel = {}) const override;
    QVariant data(const QModelIndex &indeks, int rol) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<NaydennyyTelefon> &stroki() const { return stroki_; }
    int gotovyh() const;
    int negotovyh() const { return int(stroki_.size()) - gotovyh(); }
    // The ready phones, then the others; the same rows again change nothing.
    void zadat(std::vector<NaydennyyTelefon> gotovye, std::vector<NaydennyyTelefon> negotovye);

Q_SIGNALS:
    void izmenilis();

private:
    std::vector<NaydennyyTelefon> stroki_;
};

} // namespace vorelan
