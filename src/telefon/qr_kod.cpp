#include "qr_kod.h"

#include <QPainter>
#include <QQuickWindow>

#include <algorithm>

namespace vorelan {

QrKod::QrKod(QQuickItem *roditel) : QQuickPaintedItem(roditel)
{
    setAntialiasing(false);
}

void QrKod::setTekst(const QString &tekst)
{
    if (tekst == tekst_)
        return;
    tekst_ = tekst;
    matrica_ = {};
    if (!tekst_.isEmpty())
        if (auto m = matrica_qr(tekst_.toStdString()))
            matrica_ = std::move(*m);
    // Six pixels a module unless the layout gives another size.
    const int storona = (matrica_.n + 2 * TIHAYA_ZONA) * 6;
    setImplicitSize(storona, storona);
    Q_EMIT tekstChanged();
    update();
}

void QrKod::paint(QPainter *p)
{
    if (matrica_.n == 0)
        return;
    // Whole device pixels per module, so that no module is blurred.
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const int storona = int(std::min(width(), height()) * dpr);
    const int modul = razmer_modulya(matrica_.n, storona);
    if (modul == 0)
        return;
    const int vsego = (matrica_.n + 2 * TIHAYA_ZONA) * modul;
    p->save();
    p->scale(1 / dpr, 1 / dpr);
    p->setRenderHint(QPainter::Antialiasing, false);
    const int x0 = (int(width() * dpr) - vsego) / 2;
    const int y0 = (int(height() * dpr) - vsego) / 2;
    p->fillRect(x0, y0, vsego, vsego, Qt::white);
    const int nachalo = TIHAYA_ZONA * modul;
    for (int y = 0; y < matrica_.n; ++y)
        for (int x = 0; x < matrica_.n; ++x)
            if (matrica_.temnyy(x, y))
                p->fillRect(x0 + nachalo + x * modul, y0 + nachalo + y * modul, modul, modul, Qt::black);
    p->restore();
}

} // namespace vorelan
