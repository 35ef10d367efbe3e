#pragma once
// A QR code drawn crisp: whole pixels per module, dark on white, with the
// quiet zone around it.

#include "qr.h"

#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vorelan {

class QrKod : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(QrKod)
    Q_PROPERTY(QString tekst READ tekst WRITE setTekst NOTIFY tekstChanged)
public:
    explicit QrKod(QQuickItem *roditel = nullptr);

    const QString &tekst() const { return tekst_; }
    void setTekst(const QString &tekst);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void tekstChanged();

private:
    QString tekst_;
    MatricaQr matrica_; // empty when there is nothing to draw
};

} // namespace vorelan
