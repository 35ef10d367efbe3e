// Control of the phone from the screen item: the mouse, the wheel and the
// keys on the picture become touches and keys on the phone through the
// broadcast's control channel. The item only maps and forwards; the channel
// does the rest on its own thread.
#include "ekran.h"

#include "komandy.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vorelan {

namespace {

// One notch of the wheel moves the finger by an eighth of the picture.
constexpr double SHAG_PROKRUTKI = 0.125;

int kod_knopki(Ekran::Knopka k)
{
    switch (k) {
    case Ekran::Nazad: return kod::NAZAD;
    case Ekran::Domoy: return kod::DOMOY;
    case Ekran::Nedavnie: return kod::NEDAVNIE;
    case Ekran::Pitanie: return kod::PITANIE;
    case Ekran::Gromche: return kod::GROMCHE;
    case Ekran::Tishe: return kod::TISHE;
    }
    return 0;
}

// Whole characters, so that one beyond the 16-bit range is one.
bool pechatnyy(const QString &t)
{
    const QList<uint> znaki = t.toUcs4();
    return !znaki.isEmpty() && std::all_of(znaki.begin(), znaki.end(), [](uint c) { return QChar::isPrint(char32_t(c)); });
}

} // namespace

void Ekran::obnovit_upravlenie()
{
    const bool nuzhno = upravlenie() && idyot();
    if (nuzhno == bool(kanal_))
        return;
    kasaetsya_ = false;
    ++nomer_kanala_;
    if (!nuzhno) {
        kanal_.reset(); // lifts what is down, ends the control processes
        setUpravlyaet(false);
        return;
    }
    KanalUpravleniya::Parametry p;
    p.seriya = seriya_translyacii_.toStdString();
    const QQuickWindow *okno = window();
    const qreal chastota = okno && okno->screen() ? okno->screen()->refreshRate() : 60;
    p.kadr = std::chrono::nanoseconds(static_cast<long long>(1e9 / std::clamp<qreal>(chastota, 24, 240)));
    KanalUpravleniya::Otchety o;
    o.sostoyanie = [potok = potok(), nomer = nomer_kanala_](bool rabotaet, std::string prichina) {
        PotokObekta::v_potok_gui_k<Ekran>(potok, [nomer, rabotaet, t = QString::fromStdString(prichina)](Ekran &e) {
            e.sostoyanie_upravleniya(nomer, rabotaet, t);
        });
    };
    o.zapisano = pri_zapisi_;
    auto kanal = KanalUpravleniya::zapustit(std::move(p), std::move(o));
    if (!kanal) {
        setSoobshchenie(QCoreApplication::translate("ekran", "Управление телефоном недоступно: %1")
                            .arg(QString::fromStdString(kanal.oshibka())));
        return;
    }
    kanal_ = std::move(*kanal);
}

void Ekran::sostoyanie_upravleniya(int nomer, bool rabotaet, const QString &prichina)
{
    if (nomer != nomer_kanala_ || !kanal_)
        return;
    setUpravlyaet(rabotaet);
    if (!prichina.isEmpty())
        setSoobshchenie(prichina);
}

std::optional<Tochka> Ekran::v_kartinke(QPointF t) const
{
    return vorelan::v_kartinke({t.x(), t.y()}, width(), height(), shirina(), vysota());
}

void Ekran::otpustit_vse()
{
    kasaetsya_ = false;
    if (kanal_)
        kanal_->otpustit_vse();
}

void Ekran::knopka(Knopka k)
{
    if (kanal_ && upravlyaet())
        kanal_->klavisha(kod_knopki(k));
}

void Ekran::mousePressEvent(QMouseEvent *s)
{
    if (!kanal_ || !upravlyaet()) {
        s->ignore();
        return;
    }
    switch (s->button()) {
    case Qt::RightButton:
        kanal_->klavisha(kod::NAZAD);
        break;
    case Qt::MiddleButton:
        kanal_->klavisha(kod::DOMOY);
        break;
    case Qt::LeftButton: {
        // The bars beside the picture are not the phone's.
        const auto t = v_kartinke(s->position());
        if (!t) {
            s->ignore();
            return;
        }
        forceActiveFocus(Qt::MouseFocusReason);
        if (kasaetsya_)
            kanal_->otpustit_vse();
        kanal_->nazhat(*t);
        kasaetsya_ = true;
        break;
    }
    default:
        s->ignore();
        return;
    }
    s->accept();
}

void Ekran::mouseMoveEvent(QMouseEvent *s)
{
    if (!kasaetsya_ || !kanal_)
        return;
    if (const auto t = v_kartinke(s->position())) {
        kanal_->dvinut(*t);
        return;
    }
    // Leaving the picture ends the drag at its edge.
    if (const auto k = na_krayu({s->position().x(), s->position().y()}, width(), height(), shirina(), vysota()))
        kanal_->otpustit(*k);
    else
        kanal_->otpustit_vse();
    kasaetsya_ = false;
}

void Ekran::mouseReleaseEvent(QMouseEvent *s)
{
    if (s->button() != Qt::LeftButton || !kasaetsya_ || !kanal_)
        return;
    kasaetsya_ = false;
    if (const auto k = na_krayu({s->position().x(), s->position().y()}, width(), height(), shirina(), vysota()))
        kanal_->otpustit(*k);
    else
        kanal_->otpustit_vse();
}

// The second press of a double click has come as a press already; the
// double click itself stays here, so that it is the phone's.
void Ekran::mouseDoubleClickEvent(QMouseEvent *s)
{
    if (!kanal_ || !upravlyaet() || !v_kartinke(s->position()))
        s->ignore();
}

void Ekran::mouseUngrabEvent() { otpustit_vse(); }

void Ekran::wheelEvent(QWheelEvent *s)
{
    const auto t = kanal_ && upravlyaet() ? v_kartinke(s->position()) : std::nullopt;
    if (!t) {
        s->ignore();
        return;
    }
    // Turned away from the user the wheel shows what is above: the finger
    // moves down.
    const QPoint ugol = s->angleDelta();
    kanal_->prokrutit(*t, ugol.x() / 120.0 * SHAG_PROKRUTKI, ugol.y() / 120.0 * SHAG_PROKRUTKI);
}

void Ekran::keyPressEvent(QKeyEvent *s)
{
    // Keys with Ctrl, Alt or Meta are the program's.
    if (!kanal_ || !upravlyaet() || (s->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        s->ignore();
        return;
    }
    if (const int k = kod_klavishi(s->key())) {
        kanal_->klavisha(k);
        return;
    }
    const QString t = s->text();
    if (!pechatnyy(t)) {
        s->ignore();
        return;
    }
    const QByteArray utf8 = t.toUtf8();
    if (input_tekst(std::string_view(utf8.constData(), size_t(utf8.size()))))
        kanal_->tekst(utf8.toStdString());
    else
        setSoobshchenie(QCoreApplication::translate("ekran", TEKST_NE_ASCII));
}

void Ekran::focusOutEvent(QFocusEvent *s)
{
    otpustit_vse();
    ElementKartinki::focusOutEvent(s);
}

} // namespace vorelan
