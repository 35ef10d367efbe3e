// Control's rules as plain functions: the phone's answers to the probe, the
// choice of the tool, the mapping from the item to the phone, and what is
// written to `uinput` and `input`.

#include "komandy.h"
#include "otobrazhenie.h"
#include "zond.h"

#include <nlohmann/json.hpp>

#include <QtTest>

using namespace vorelan;

// Qt's meta-type system must know this type before a test table can have a column of it, as
// povorot_data() does. The macro has to stand at global scope and ahead of the first use.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Ends in a newline, so the marker fills a line of its own as long as the section before it also
// ends in one or is empty.
const char *const R = "@@vorelan\n";

// Joins five sections with four markers in a fixed order. A missing tool is an empty section, not
// a dropped one, so two markers then follow each other and the later sections keep their places.
std::string otvet(const std::string &sdk, const std::string &uinput, const std::string &input, const std::string &wm,
                  const std::string &povorot)
{
    return sdk + R + uinput + R + input + R + wm + R + povorot;
}

// Builds a probe result directly, so the mapping tests don't depend on the parser. The width and
// height are the panel's own, unturned; povorot counts quarter turns from 0 to 3.
Zond zond(int w, int h, int povorot, std::optional<RazmerEkrana> zamena = std::nullopt)
{
    Zond z;
    z.sdk = 34;
    z.uinput = z.input = true;
    z.panel = {w, h};
    z.zamena = zamena;
    z.povorot = povorot;
    return z;
}

QString tekst(const TochkaTelefona &t) { return QString("%1 %2").arg(t.x).arg(t.y); }

} // namespace

// Qt Test runs each private slot and, before it, the slot of the same name ending in _data, whose
// rows feed it. QFETCH finds a column by its name and type, so a renamed or retyped column must
// change in both. Several slots share a name with the function they test and hide it inside the
// class, hence the qualified calls.
class TstUpravlenie : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void zond_data()
    {
        QTest::addColumn<QString>("vyvod");
        QTest::addColumn<bool>("uspekh");
        QTest::addColumn<int>("sdk");
        QTest::addColumn<bool>("uinput");
        QTest::addColumn<bool>("input");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("zamena");
        QTest::addColumn<int>("povorot");
        QTest::addColumn<int>("instrument");

        // The tools travel as plain ints, so the enum needs no meta-type declaration.
        const int U = int(Instrument::uinput), I = int(Instrument::input), N = int(Instrument::net);
        QTest::newRow("android 10, no uinput")
            << QString::fromStdString(otvet("29\n", "", "/system/bin/input\n", "Physical size: 1080x2340\n",
                                            "      SurfaceOrientation: 0\n"))
            << true << 29 << false << true << "1080x2340" << "" << 0 << I;
        // Both rotation sources are present and agree on 1. Version 31 is the lowest in this table
        // for which uinput is chosen.
        QTest::newRow("android 12, landscape")
            << QString::fromStdString(otvet("31\n", "/system/bin/uinput\n", "/system/bin/input\n",
                                            "Physical size: 1080x2400\n",
                                            "      SurfaceOrientation: 1\n    Viewport INTERNAL: displayId=0, "
                                            "orientation=1, logicalFrame=[0, 0, 2400, 1080]\n"))
            << true << 31 << true << true << "1080x2400" << "" << 1 << U;
        // Carriage returns must not end up in the numbers or spoil the match of a tool's path. The
        // override goes to zamena while panel keeps the physical size, and ROTATION_270 becomes 3.
        QTest::newRow("android 14, names, override, CRLF")
            << QString::fromStdString(otvet("34\r\n", "/system/bin/uinput\r\n", "/system/bin/input\r\n",
                                            "Physical size: 1440x3120\r\nOverride size: 1080x2340\r\n",
                                            "    Viewport INTERNAL: displayId=0, uniqueId=local:1, port=0, "
                                            "orientation=ROTATION_270, logicalFrame=[0, 0, 2340, 1080]\r\n"))
            << true << 34 << true << true << "1440x3120" << "1080x2340" << 3 << U;
        // The uinput flag records what the phone has, not what will be used: it is true here, yet
        // the choice falls on input because the version is 30.
        QTest::newRow("uinput on android 11 is not used")
            << QString::fromStdString(otvet("30\n", "/system/bin/uinput\n", "/system/bin/input\n",
                                            "Physical size: 720x1600\n", "  mCurrentOrientation=2\n"))
            << true << 30 << true << true << "720x1600" << "" << 2 << I;
        // Having no tools is still a successful probe; the choice then says net. An empty rotation
        // section reads as 0 instead of failing.
        QTest::newRow("no tools at all")
            << QString::fromStdString(otvet("33\n", "", "", "Physical size: 720x1600\n", ""))
            << true << 33 << false << false << "720x1600" << "" << 0 << N;
        // The last word must match whole: uinputx doesn't count as uinput, while a bare input
        // without a directory does count.
        QTest::newRow("a word that is not the tool")
            << QString::fromStdString(otvet("33\n", "/system/bin/uinputx\n", "input\n", "Physical size: 720x1600\n",
                                            ""))
            << true << 33 << false << true << "720x1600" << "" << 0 << I;
        // An unreadable version becomes 0, which is below the limit for uinput, so input is chosen
        // although both tools are there.
        QTest::newRow("sdk missing: still input")
            << QString::fromStdString(otvet("\n", "/system/bin/uinput\n", "/system/bin/input\n",
                                            "Physical size: 720x1600\n", ""))
            << true << 0 << true << true << "720x1600" << "" << 0 << I;
        // A zero side makes the whole probe fail. In the failing rows the columns after uspekh are
        // only fillers, since zond() returns before fetching them.
        QTest::newRow("no size")
            << QString::fromStdString(otvet("34\n", "", "/system/bin/input\n", "Physical size: 0x1600\n", ""))
            << false << 0 << false << false << "" << "" << 0 << 0;
        QTest::newRow("sections missing") << QString("34\n@@vorelan\n/system/bin/uinput\n") << false << 0 << false
                                          << false << "" << "" << 0 << 0;
        QTest::newRow("adb's own error") << QString("error: device offline\n") << false << 0 << false << false << ""
                                         << "" << 0 << 0;
    }
    void zond()
    {
        QFETCH(QString, vyvod);
        QFETCH(bool, uspekh);
        // The parsed result also goes to vybrat_instrument() below, so each successful row checks
        // the parsing and the choice that rests on it.
        const auto z = razobrat_zond(vyvod.toStdString());
        QCOMPARE(z.uspekh(), uspekh);
        if (!uspekh) {
            QVERIFY(!z.oshibka().empty());
            return;
        }
        QFETCH(int, sdk);
        QFETCH(bool, uinput);
        QFETCH(bool, input);
        QFETCH(QString, panel);
        QFETCH(QString, zamena);
        QFETCH(int, povorot);
        QFETCH(int, instrument);
        QCOMPARE(z->sdk, sdk);
        QCOMPARE(z->uinput, uinput);
        QCOMPARE(z->input, input);
        QCOMPARE(QString("%1x%2").arg(z->panel.shirina).arg(z->panel.vysota), panel);
        // No override is compared as an empty string, matching the empty zamena column.
        QCOMPARE(z->zamena ? QString("%1x%2").arg(z->zamena->shirina).arg(z->zamena->vysota) : QString(), zamena);
        QCOMPARE(z->povorot, povorot);
        QCOMPARE(int(vybrat_instrument(*z)), instrument);
    }

    void povorot_data()
    {
        QTest::addColumn<QString>("vyvod");
        QTest::addColumn<std::optional<int>>("povorot");
        // The order of preference counts, not the order in the text: the viewport line comes first
        // with 3, but SurfaceOrientation gives the answer, 1.
        QTest::newRow("touch screen first") << "    Viewport INTERNAL: orientation=3,\n      SurfaceOrientation: 1\n"
                                            << std::optional<int>(1);
        QTest::newRow("viewport by name") << "    Viewport INTERNAL: displayId=0, orientation=ROTATION_180, x\n"
                                          << std::optional<int>(2);
        // The external viewport's 1 is passed over and the search goes on to mCurrentOrientation,
        // giving 0.
        QTest::newRow("an external viewport is not the display")
            << "    Viewport EXTERNAL: displayId=2, orientation=1,\n  mCurrentOrientation=0\n" << std::optional<int>(0);
        QTest::newRow("out of range") << "      SurfaceOrientation: 4\n" << std::optional<int>();
        // The number is read whole: 12 must not pass as a 1 followed by something else.
        QTest::newRow("two digits") << "      SurfaceOrientation: 12\n" << std::optional<int>();
        // Here nothing found stays an empty optional, so a caller can tell it from a real 0;
        // razobrat_zond() is what turns it into 0.
        QTest::newRow("nothing") << "" << std::optional<int>();
    }
    void povorot()
    {
        QFETCH(QString, vyvod);
        QFETCH(std::optional<int>, povorot);
        QCOMPARE(razobrat_povorot(vyvod.toStdString()), povorot);
    }

    // The name must match to the end of the line. Looking for vorelan-1 fails on both candidates:
    // one goes on with a 2, the other with " x". The last check shows that the name alone on a
    // line, without the number and colon before it, is not a device either.
    void spisok_vvoda()
    {
        const std::string vyvod = "    12: vorelan-12\n  Device 11: vorelan-1 x\n      Classes: TOUCH\n";
        QVERIFY(ustroystvo_v_spiske(vyvod, "vorelan-12"));
        QVERIFY(!ustroystvo_v_spiske(vyvod, "vorelan-1"));
        QVERIFY(!ustroystvo_v_spiske("vorelan-2\n", "vorelan-2"));
    }

    // A refusal is reported as its first line, so the Java stack trace is dropped. No refusal is
    // compared as an empty string, and output that is only a linker warning must give that too.
    void otkaz_data()
    {
        QTest::addColumn<QString>("otvet");
        QTest::addColumn<QString>("prichina");
        QTest::newRow("java") << "Exception in thread \"main\" java.lang.SecurityException: Injecting\n\tat x\n"
                              << "Exception in thread \"main\" java.lang.SecurityException: Injecting";
        QTest::newRow("tool error") << "Error: Unknown command: motionevent\n"
                                    << "Error: Unknown command: motionevent";
        QTest::newRow("no tool") << "/system/bin/sh: input: inaccessible or not found\n"
                                 << "/system/bin/sh: input: inaccessible or not found";
        QTest::newRow("fine") << "" << "";
        QTest::newRow("a linker warning is not a refusal")
            << "WARNING: linker: libx.so: unused DT entry\n" << "";
    }
    void otkaz()
    {
        QFETCH(QString, otvet);
        QFETCH(QString, prichina);
        QCOMPARE(QString::fromStdString(prichina_otkaza(otvet.toStdString()).value_or("")), prichina);
    }

    // An item 300 by 480 with a 108 by 240 picture: the picture is 216 wide
    // from x 42, one item pixel is five of a 1080 by 2400 panel.
    void otobrazhenie_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("povorot");
        QTest::addColumn<QString>("displey"); // empty: on the bars or outside
        QTest::addColumn<QString>("panel");

        // (150 - 42) / 216 is 0.5, and half of 1080 by 2400 is 540 1200. Without a turn or an
        // override, display and panel points are equal.
        QTest::newRow("centre") << 150.0 << 240.0 << 0 << "540 1200" << "540 1200";
        QTest::newRow("top left corner") << 42.0 << 0.0 << 0 << "0 0" << "0 0";
        // The far edge is the fraction 1, which would give 1080 2400; it is held to the last
        // pixel, 1079 2399.
        QTest::newRow("bottom right corner") << 258.0 << 480.0 << 0 << "1079 2399" << "1079 2399";
        // 0.4 of a pixel left of the picture still counts and is pulled to x 0, while a whole
        // pixel below it, in the row "outside", is refused. Vertically 15 * 5 is 75.
        QTest::newRow("half a pixel off the edge") << 41.6 << 15.0 << 0 << "0 75" << "0 75";
        QTest::newRow("left bar") << 20.0 << 240.0 << 0 << "" << "";
        QTest::newRow("right bar") << 280.0 << 100.0 << 0 << "" << "";
        QTest::newRow("outside") << 150.0 << 481.0 << 0 << "" << "";
        QTest::newRow("not a number") << qQNaN() << 10.0 << 0 << "" << "";
        // Turned: the same item now shows a 2400 by 1080 display, the picture
        // 300 wide and 135 high from y 172.5 (one item pixel is eight).
        QTest::newRow("90: top left") << 0.0 << 172.5 << 1 << "0 0" << "1079 0";
        QTest::newRow("90: top right") << 300.0 << 172.5 << 1 << "2399 0" << "1079 2399";
        QTest::newRow("90: bottom left") << 0.0 << 307.5 << 1 << "0 1079" << "0 0";
        QTest::newRow("180: top left") << 42.0 << 0.0 << 2 << "0 0" << "1079 2399";
        // (69 - 42) * 5 is 135 and 60 * 5 is 300. The turn is counted from the last pixel: 1079 -
        // 135 is 944 and 2399 - 300 is 2099. Mirroring the fraction first would give 945 and 2100,
        // one pixel off.
        QTest::newRow("180: a point") << 69.0 << 60.0 << 2 << "135 300" << "944 2099";
        QTest::newRow("270: top left") << 0.0 << 172.5 << 3 << "0 0" << "0 2399";
        // 75 * 8 is 600 and (206.25 - 172.5) * 8 is 270. At three quarter turns the panel's x is
        // the display's y, 270, and its y is 2399 - 600, or 1799.
        QTest::newRow("270: a point") << 75.0 << 206.25 << 3 << "600 270" << "270 1799";
        QTest::newRow("270: bars above") << 10.0 << 100.0 << 3 << "" << "";
    }
    void otobrazhenie()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, povorot);
        QFETCH(QString, displey);
        QFETCH(QString, panel);
        // The global qualifier is needed because the slot zond() hides the helper of that name.
        const Zond z = ::zond(1080, 2400, povorot);
        const RazmerEkrana d = z.displey();
        // A tenth of the display stands for a frame scaled down on its way here: 108 by 240
        // upright, 240 by 108 turned. The mapping needs only its proportions, because the point
        // comes back as fractions.
        const auto t = v_kartinke({x, y}, 300, 480, d.shirina / 10, d.vysota / 10);
        QCOMPARE(t.has_value(), !displey.isEmpty());
        if (!t)
            return;
        QCOMPARE(tekst(na_displee(*t, z)), displey);
        QCOMPARE(tekst(na_paneli(*t, z)), panel);
    }

    // With "wm size" the display has fewer pixels than the panel; the panel's
    // point is the same place.
    void otobrazhenie_s_zamenoy()
    {
        // The display is 2400 by 1080 after the override and the turn, so its middle is 1200 540.
        // On the panel the same fractions are taken of 1440 by 3200: x is 1439 - 720, or 719, and
        // y is 1600.
        const Zond z = ::zond(1440, 3200, 1, RazmerEkrana{1080, 2400});
        QCOMPARE(tekst(na_displee({0.5, 0.5}, z)), QString("1200 540"));
        QCOMPARE(tekst(na_paneli({0.5, 0.5}, z)), QString("719 1600"));
        QCOMPARE(tekst(na_paneli({0, 0}, z)), QString("1439 0"));
        QCOMPARE(tekst(na_paneli({1, 1}, z)), QString("0 3199"));
    }

    // Unlike v_kartinke(), which refuses a point on the bars, this one moves it to the nearest
    // edge of the picture. At x 30, left of the picture's start at 42, the fraction becomes 0, and
    // y 480 is exactly 1.
    void na_krayu_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::newRow("inside") << 150.0 << 120.0 << 0.5 << 0.25;
        QTest::newRow("beyond the right") << 400.0 << 120.0 << 1.0 << 0.25;
        QTest::newRow("above the left") << -5.0 << -30.0 << 0.0 << 0.0;
        QTest::newRow("on the left bar") << 30.0 << 480.0 << 0.0 << 1.0;
    }
    void na_krayu()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, dx);
        QFETCH(double, dy);
        const auto t = vorelan::na_krayu({x, y}, 300, 480, 108, 240);
        QVERIFY(t);
        QCOMPARE(t->x, dx);
        QCOMPARE(t->y, dy);
        // A frame without width has no picture to hold the point to, so the result is empty, not a
        // division by zero.
        QVERIFY(!vorelan::na_krayu({x, y}, 300, 480, 0, 240));
    }

    void uinput_registraciya()
    {
        // The name carries a quote and a brace that could end the JSON string early; they must be
        // gone from the registered name. The ordered parser keeps keys as written, which the check
        // of the first key below depends on.
        const auto j = nlohmann::ordered_json::parse(vorelan::uinput_registraciya("vorelan-3\"}", {1080, 2400}));
        QCOMPARE(j["command"].get<std::string>(), std::string("register"));
        QCOMPARE(j["id"].get<int>(), ID_UINPUT);
        QCOMPARE(j["name"].get<std::string>(), std::string("vorelan-3"));
        std::map<int, std::vector<int>> nastroyki;
        for (const auto &n : j["configuration"]) {
            QCOMPARE(n.begin().key(), std::string("type")); // read in this order by the tool
            nastroyki[n["type"]] = n["data"].get<std::vector<int>>();
        }
        QCOMPARE(j["configuration"][0]["type"].get<int>(), 100); // UI_SET_EVBIT first
        QCOMPARE(nastroyki[100], (std::vector<int>{1, 3}));
        QCOMPARE(nastroyki[101], (std::vector<int>{0x14a}));
        // These are the axis codes that uinput_kasanie() sends, written there in decimal: 47, 53,
        // 54 and 57. The 0x14a above is its 330. An event whose code was not registered would have
        // no effect, so the two must change together.
        QCOMPARE(nastroyki[103], (std::vector<int>{0x2f, 0x35, 0x36, 0x39}));
        QCOMPARE(nastroyki[110], (std::vector<int>{1}));
        std::map<int, std::pair<int, int>> osi;
        for (const auto &a : j["abs_info"])
            osi[a["code"]] = {a["info"]["minimum"], a["info"]["maximum"]};
        // Limits are inclusive, so a panel 1080 wide ends at 1079, the largest x that na_paneli()
        // gives for it.
        QCOMPARE(osi[0x35], std::make_pair(0, 1079));
        QCOMPARE(osi[0x36], std::make_pair(0, 2399));
        QCOMPARE(osi[0x2f].first, 0);
        QVERIFY(osi[0x2f].second >= 0);
        // The range has to hold every touch number after wrapping, and those go up to 65535.
        QVERIFY(osi[0x39].second >= 65535);
    }

    void uinput_kasanie_data()
    {
        QTest::addColumn<int>("faza");
        QTest::addColumn<int>("nomer");
        QTest::addColumn<QString>("sobytiya");
        // Events are flat triples of type, code and value, closed by 0,0,0. Pressing sends the
        // touch number under 57, then the point and 330 set to 1. Moving leaves out the number and
        // 330; lifting sends -1 under 57 and 330 set to 0, with no point.
        QTest::newRow("down") << int(Faza::vniz) << 7 << "3,47,0,3,57,7,3,53,10,3,54,20,1,330,1,0,0,0";
        QTest::newRow("move") << int(Faza::hod) << 7 << "3,47,0,3,53,10,3,54,20,0,0,0";
        QTest::newRow("up") << int(Faza::vverh) << 7 << "3,47,0,3,57,-1,1,330,0,0,0,0";
        // 65538 wraps at 65536 to 2, which stays inside the registered range and can't be mistaken
        // for the -1 of a lifted touch.
        QTest::newRow("ids wrap within the range") << int(Faza::vniz) << 65536 + 2
                                                   << "3,47,0,3,57,2,3,53,10,3,54,20,1,330,1,0,0,0";
    }
    void uinput_kasanie()
    {
        QFETCH(int, faza);
        QFETCH(int, nomer);
        QFETCH(QString, sobytiya);
        const auto j = nlohmann::json::parse(vorelan::uinput_kasanie(Faza(faza), nomer, {10, 20}));
        QCOMPARE(j["command"].get<std::string>(), std::string("inject"));
        QCOMPARE(j["id"].get<int>(), ID_UINPUT);
        QStringList s;
        for (int v : j["events"])
            s << QString::number(v);
        QCOMPARE(s.join(','), sobytiya);
    }

    // The swipe takes its start, its end and then the duration in milliseconds.
    void input_komandy()
    {
        QCOMPARE(QString::fromStdString(input_tap({5, 6})), QString("input tap 5 6"));
        QCOMPARE(QString::fromStdString(input_swipe({1, 2}, {3, 4}, 250)), QString("input swipe 1 2 3 4 250"));
        QCOMPARE(QString::fromStdString(input_klavisha(kod::NAZAD)), QString("input keyevent 4"));
    }

    // What the shell gets for `input text`; that the phone types exactly the
    // text, and runs nothing, is checked on the stand-in phone's real shell.
    void input_tekst_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("komandy"); // empty: refused
        QTest::newRow("word") << "privet" << "input text 'privet'";
        // A quote can't be escaped inside single quotes, so the string is closed, an escaped quote
        // is added and the string is opened again. The shell joins the pieces back into one
        // argument.
        QTest::newRow("quote") << "it's" << "input text 'it'\\''s'";
        // The phone's input text turns %s into a space. Cutting between the two characters leaves
        // neither command with the pair, and the two run one after the other.
        QTest::newRow("percent s cut") << "a%sb" << "input text 'a%'; input text 'sb'";
        // Only the percent sign next to the s matters: the cut comes after the second one, and
        // both stay in the first command.
        QTest::newRow("percent percent s") << "%%s" << "input text '%%'; input text 's'";
        QTest::newRow("percent at the end") << "100%" << "input text '100%'";
        // The text's own quotes become escaped ones, so the part between them stays inside the
        // shell's quotes as characters to type. The empty pairs at both ends come from the text
        // starting and ending with a quote.
        QTest::newRow("a command after a quote")
            << "'; rm -rf /sdcard; '" << "input text ''\\''; rm -rf /sdcard; '\\'''";
        QTest::newRow("command substitution") << "$(reboot)" << "input text '$(reboot)'";
        QTest::newRow("backquotes") << "`id`" << "input text '`id`'";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("emoji") << QString::fromUtf8("ok \xF0\x9F\x98\x80") << "";
        QTest::newRow("cyrillic") << "д" << "";
        // A tab is refused with the same error as the letters outside ASCII, although it is an
        // ASCII character.
        QTest::newRow("tab") << "a\tb" << "";
    }
    void input_tekst()
    {
        QFETCH(QString, tekst);
        QFETCH(QString, komandy);
        // The bytes must be kept in a variable, because the string_view passed on only points into
        // them.
        const QByteArray t = tekst.toUtf8();
        const auto k = vorelan::input_tekst(std::string_view(t.constData(), size_t(t.size())));
        // Two rows kinds have an empty komandy column: refused text, and empty text, which
        // succeeds with no command at all. The second condition keeps the latter out of this
        // branch.
        if (komandy.isEmpty() && !tekst.isEmpty()) {
            QVERIFY(!k);
            QCOMPARE(k.oshibka(), std::string(TEKST_NE_ASCII));
            return;
        }
        QVERIFY(k);
        QCOMPARE(QString::fromStdString(*k), komandy);
    }

    // Each row pairs a Qt key with the Android key code sent for it; 0 means that no key code is
    // sent. Letters give 0 because they go through input_tekst(), and F11 because the program
    // keeps it for itself. Escape gives 4, the same code as kod::NAZAD in input_komandy().
    void klavishi_data()
    {
        QTest::addColumn<int>("qt");
        QTest::addColumn<int>("android");
        QTest::newRow("Enter") << int(Qt::Key_Return) << 66;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 66;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 67;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 112;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 61;
        QTest::newRow("Escape is Back") << int(Qt::Key_Escape) << 4;
        QTest::newRow("Up") << int(Qt::Key_Up) << 19;
        QTest::newRow("Down") << int(Qt::Key_Down) << 20;
        QTest::newRow("Left") << int(Qt::Key_Left) << 21;
        QTest::newRow("Right") << int(Qt::Key_Right) << 22;
        QTest::newRow("Home") << int(Qt::Key_Home) << 122;
        QTest::newRow("End") << int(Qt::Key_End) << 123;
        QTest::newRow("PageUp") << int(Qt::Key_PageUp) << 92;
        QTest::newRow("PageDown") << int(Qt::Key_PageDown) << 93;
        QTest::newRow("a letter is text") << int(Qt::Key_A) << 0;
        QTest::newRow("F11 is the program's") << int(Qt::Key_F11) << 0;
    }
    void klavishi()
    {
        QFETCH(int, qt);
        QFETCH(int, android);
        QCOMPARE(kod_klavishi(qt), android);
    }
};

// Supplies main(), which creates the Qt application and runs the slots. The .moc include must
// follow the class, since a class with Q_OBJECT defined in a .cpp file gets its generated code
// that way.
QTEST_MAIN(TstUpravlenie)
#include "tst_upravlenie.moc"
