#include "komandy.h"

#include "perevod.h"
#include "vypolnit_adb.h"

#include <QCoreApplication>
#include <QtCore/qnamespace.h>

namespace vorelan {

namespace {

// Linux input event codes (linux/input-event-codes.h) and uinput's ioctl
// numbers (linux/uinput.h) as the tool takes them.
constexpr int EV_SYN = 0, EV_KEY = 1, EV_ABS = 3;
constexpr int SYN_REPORT = 0;
constexpr int BTN_TOUCH = 0x14a;
constexpr int ABS_MT_SLOT = 0x2f, ABS_MT_POSITION_X = 0x35, ABS_MT_POSITION_Y = 0x36, ABS_MT_TRACKING_ID = 0x39;
constexpr int INPUT_PROP_DIRECT = 0x01;
constexpr int UI_SET_EVBIT = 100, UI_SET_KEYBIT = 101, UI_SET_ABSBIT = 103, UI_SET_PROPBIT = 110;
constexpr int SLOTOV = 10;

std::string os(int kod, int maksimum)
{
    return "{\"code\":" + std::to_string(kod) + ",\"info\":{\"flat\":0,\"fuzz\":0,\"maximum\":" +
           std::to_string(maksimum) + ",\"minimum\":0,\"resolution\":0,\"value\":0}}";
}

std::string nastroyka(int tip, std::string_view dannye)
{
    return "{\"type\":" + std::to_string(tip) + ",\"data\":[" + std::string(dannye) + "]}";
}

void sobytie(std::string &s, int tip, int kod, int znachenie)
{
    if (s.back() != '[')
        s += ',';
    s += std::to_string(tip);
    s += ',';
    s += std::to_string(kod);
    s += ',';
    s += std::to_string(znachenie);
}

std::string chislo(int v) { return std::to_string(v); }

} // namespace

int kod_klavishi(int k)
{
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return kod::VVOD;
    case Qt::Key_Backspace: return kod::STERET;
    case Qt::Key_Delete: return kod::UDALIT;
    case Qt::Key_Tab: return kod::TAB;
    case Qt::Key_Escape: return kod::NAZAD;
    case Qt::Key_Up: return kod::VVERH;
    case Qt::Key_Down: return kod::VNIZ;
    case Qt::Key_Left: return kod::VLEVO;
    case Qt::Key_Right: return kod::VPRAVO;
    case Qt::Key_Home: return kod::V_NACHALO;
    case Qt::Key_End: return kod::V_KONEC;
    case Qt::Key_PageUp: return kod::STRANICA_VVERH;
    case Qt::Key_PageDown: return kod::STRANICA_VNIZ;
    default: return 0;
    }
}

std::string uinput_registraciya(std::string_view imya, RazmerEkrana panel)
{
    // The name is ours; it needs no escaping, but nothing else may pass.
    std::string bezopasnoe;
    for (char c : imya)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == ' ')
            bezopasnoe += c;
    return "{\"abs_info\":[" + os(ABS_MT_SLOT, SLOTOV - 1) + ',' + os(ABS_MT_POSITION_X, panel.shirina - 1) + ',' +
           os(ABS_MT_POSITION_Y, panel.vysota - 1) + ',' + os(ABS_MT_TRACKING_ID, 65535) +
           "],\"bus\":\"usb\",\"command\":\"register\",\"configuration\":[" +
           nastroyka(UI_SET_EVBIT, chislo(EV_KEY) + ',' + chislo(EV_ABS)) + ',' +
           nastroyka(UI_SET_KEYBIT, chislo(BTN_TOUCH)) + ',' +
           nastroyka(UI_SET_ABSBIT, chislo(ABS_MT_SLOT) + ',' + chislo(ABS_MT_POSITION_X) + ',' +
                                        chislo(ABS_MT_POSITION_Y) + ',' + chislo(ABS_MT_TRACKING_ID)) +
           ',' + nastroyka(UI_SET_PROPBIT, chislo(INPUT_PROP_DIRECT)) + "],\"id\":" + chislo(ID_UINPUT) +
           ",\"name\":\"" + bezopasnoe + "\",\"pid\":1,\"vid\":4617}";
}

std::string uinput_kasanie(Faza faza, int nomer, TochkaTelefona t)
{
    std::string s = "{\"command\":\"inject\",\"events\":[";
    s.reserve(128);
    sobytie(s, EV_ABS, ABS_MT_SLOT, 0);
    switch (faza) {
    case Faza::vniz:
        sobytie(s, EV_ABS, ABS_MT_TRACKING_ID, nomer & 0xFFFF);
        sobytie(s, EV_ABS, ABS_MT_POSITION_X, t.x);
        sobytie(s, EV_ABS, ABS_MT_POSITION_Y, t.y);
        sobytie(s, EV_KEY, BTN_TOUCH, 1);
        break;
    case Faza::hod:
        sobytie(s, EV_ABS, ABS_MT_POSITION_X, t.x);
        sobytie(s, EV_ABS, ABS_MT_POSITION_Y, t.y);
        break;
    case Faza::vverh:
        sobytie(s, EV_ABS, ABS_MT_TRACKING_ID, -1);
        sobytie(s, EV_KEY, BTN_TOUCH, 0);
        break;
    }
    sobytie(s, EV_SYN, SYN_REPORT, 0);
    s += "],\"id\":";
    s += chislo(ID_UINPUT);
    s += '}';
    return s;
}

std::string input_tap(TochkaTelefona t) { return "input tap " + chislo(t.x) + ' ' + chislo(t.y); }

std::string input_swipe(TochkaTelefona a, TochkaTelefona b, int ms)
{
    return "input swipe " + chislo(a.x) + ' ' + chislo(a.y) + ' ' + chislo(b.x) + ' ' + chislo(b.y) + ' ' + chislo(ms);
}

std::string input_klavisha(int k) { return "input keyevent " + chislo(k); }

Rezultat<std::string> input_tekst(std::string_view tekst)
{
    for (char c : tekst)
        if (c < 0x20 || c > 0x7e)
            return oshibka(zapolnit(QCoreApplication::translate("ekran", TEKST_NE_ASCII)));
    std::string komandy;
    size_t nachalo = 0;
    while (nachalo < tekst.size()) {
        size_t konec = tekst.find("%s", nachalo);
        konec = konec == std::string_view::npos ? tekst.size() : konec + 1;
        if (!komandy.empty())
            komandy += "; ";
        komandy += "input text " + v_kavychkah(std::string(tekst.substr(nachalo, konec - nachalo)));
        nachalo = konec;
    }
    return komandy;
}

} // namespace vorelan
