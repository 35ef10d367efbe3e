import QtQuick
import QtTest

// Window geometry, section, frame size, bit rate, the control switch and
// the interface's language survive a restart: each start is the program's window in a QML engine of
// its own.
TestCase {
    id: test
    name: "ZapomnennyyVybor"

    readonly property string fayl: domashnyayaPapka + "/.config/vorelan/vybor.ini"

    function init() {
        podstavnoyAdb.sbrosit()
        podstavnoyAdb.pravilo('{"argumenty": ["**"], "vyvod": ""}')
        fayly.udalit(fayl)
    }
    function cleanup() {
        drugoyDvizhok.ostanovit()
        fayly.udalit(fayl)
    }

    function zapustit() {
        const o = drugoyDvizhok.zapustit()
        verify(o)
        tryCompare(o, "visible", true)
        return o
    }
    function element(o, imya) {
        const e = findChild(o.contentItem, imya)
        verify(e, imya)
        return e
    }

    function test_posle_perezapuska() {
        let o = zapustit()
        // The first start: the defaults.
        compare(o.width, 1120)
        compare(o.height, 740)
        compare(element(o, "panel").tekushchiy, 3)
        compare(element(o, "razmer").currentText, "До 1920 точек")
        compare(element(o, "bitreyt").currentText, "8 Мбит/с")
        verify(element(o, "upravlenie").checked)
        verify(element(o, "ekran").upravlenie)

        // The offscreen platform reports no geometry change of its own, so
        // what is tested is the window's last geometry, kept as it goes.
        o.width = 900
        o.height = 600
        o.x = 37
        o.y = 21
        tryCompare(o, "width", 900)
        tryCompare(o, "height", 600)
        tryCompare(o, "x", 37)
        tryCompare(o, "y", 21)
        element(o, "panel").tekushchiy = 1
        const razmer = element(o, "razmer")
        razmer.currentIndex = 2
        razmer.activated(2)
        const bitreyt = element(o, "bitreyt")
        bitreyt.currentIndex = 1
        bitreyt.activated(1)
        const upravlenie = element(o, "upravlenie")
        upravlenie.toggle()
        upravlenie.toggled()
        verify(!element(o, "ekran").upravlenie)
        drugoyDvizhok.ostanovit()

        // On disk, not only in memory.
        const tekst = fayly.prochitat(fayl)
        for (const stroka of ["razdel=1", "razmer=1280", "bitreyt=16", "upravlenie=0", "shirina=900", "vysota=600",
                              "x=37", "y=21"])
            verify(tekst.indexOf(stroka) >= 0, stroka + " in " + tekst)

        o = zapustit()
        compare(o.width, 900)
        compare(o.height, 600)
        compare(o.x, 37)
        compare(o.y, 21)
        compare(element(o, "panel").tekushchiy, 1)
        compare(element(o, "razmer").currentText, "До 1280 точек")
        compare(element(o, "bitreyt").currentText, "16 Мбит/с")
        compare(element(o, "ekran").razmer, 1280)
        compare(element(o, "ekran").bitreyt, 16)
        verify(!element(o, "upravlenie").checked)
        verify(!element(o, "ekran").upravlenie)
    }

    // The side panel's language list: the system's first, then each
    // language by its own name. A choice is kept and, read only at start,
    // says that it applies from the next one; going back to the language
    // of this start takes the note away.
    function test_yazyk() {
        let o = zapustit()
        const yazyk = element(o, "yazyk")
        const posle = element(o, "yazykPosle")
        compare(yazyk.count, 3)
        compare(yazyk.currentText, "Как в системе")
        compare(yazyk.textAt(1), "Русский")
        compare(yazyk.textAt(2), "English")
        verify(!posle.visible)
        yazyk.currentIndex = 2
        yazyk.activated(2)
        verify(posle.visible)
        compare(posle.text, "Язык сменится при следующем запуске")
        yazyk.currentIndex = 0
        yazyk.activated(0)
        verify(!posle.visible)
        yazyk.currentIndex = 2
        yazyk.activated(2)
        drugoyDvizhok.ostanovit()
        verify(fayly.prochitat(fayl).indexOf("yazyk=2") >= 0, fayly.prochitat(fayl))

        o = zapustit()
        compare(element(o, "yazyk").currentText, "English")
        verify(!element(o, "yazykPosle").visible)
    }

    // A file that cannot be read, or holds nonsense, means the defaults.
    function test_plohoy_fayl_data() {
        return [
            { tag: "papka vmesto fayla", papka: true, tekst: "" },
            { tag: "ne ini", papka: false, tekst: "\u0000\u00ff[[[=\n===\n" },
            { tag: "vne predelov", papka: false,
              tekst: "[General]\nrazdel=7\nyazyk=9\n[ekran]\nrazmer=777\nbitreyt=-8\nupravlenie=2\n[okno]\nshirina=10\nvysota=abc\nx=99999\ny=5\n" }
        ]
    }
    function test_plohoy_fayl(d) {
        if (d.papka)
            verify(fayly.zapisat(fayl + "/vnutri", ""))
        else
            verify(fayly.zapisat(fayl, d.tekst))
        const o = zapustit()
        compare(o.width, 1120)
        compare(o.height, 740)
        compare(element(o, "panel").tekushchiy, 3)
        compare(element(o, "razmer").currentText, "До 1920 точек")
        compare(element(o, "bitreyt").currentText, "8 Мбит/с")
        compare(element(o, "ekran").razmer, 1920)
        verify(element(o, "upravlenie").checked)
        compare(element(o, "yazyk").currentText, "Как в системе")
        verify(o.x !== 99999)
    }
}
