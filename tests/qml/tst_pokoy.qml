import QtQuick
import QtQuick.Controls
import QtTest
import pro.ostrovik.vorelan

// The window at rest draws nothing: once start-up work is over, no frame is
// drawn on any page, and a spinner runs only on the page shown while an
// operation is under way. Frames are counted by the window's frameSwapped;
// each case also sees frames drawn for a change, so the count is real.
Item {
    id: scena
    width: 400
    height: 300

TestCase {
    id: test
    name: "Pokoy"
    when: windowShown

    Component { id: sOknom; Main {} }

    function init() {
        podstavnoyAdb.sbrosit()
    }

    function telefonOtvechaet(seriya) {
        podstavnoyAdb.telefonOtvechaet(seriya, 57)
        // The Files page lists the storage: an empty folder.
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["**", "shell", "**"], vyvod: "" }))
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["shell", "**"], vyvod: "" }))
    }

    function kadrovZa(okno, ms) {
        let n = 0
        const schet = function() { ++n }
        okno.frameSwapped.connect(schet)
        wait(ms)
        okno.frameSwapped.disconnect(schet)
        return n
    }

    // The window on a page, its start-up reading over.
    function oknoNa(razdel, sTelefonom) {
        if (sTelefonom)
            telefonOtvechaet("192.168.1.37:5555")
        else
            podstavnoyAdb.pravilo('{"argumenty": ["**"], "vyvod": "List of devices attached\\n"}')
        ZapomnennyyVybor.razdel = razdel
        const o = createTemporaryObject(sOknom, scena)
        verify(o)
        tryVerify(function() { return !o.tekushchiyTelefon.zanyat }, 60000)
        compare(o.tekushchiyTelefon.podklyuchen, sTelefonom)
        const stranicy = findChild(o.contentItem, "stranicy")
        compare(stranicy.currentIndex, sTelefonom ? razdel : 4)
        const faily = findChild(stranicy.children[1], "faily")
        tryVerify(function() { return !faily.zanyat }, 60000)
        // The pairing service listens all along, whatever the page.
        verify(o.tekushchayaSvyaz.ishchem)
        return o
    }

    function test_v_pokoe_data() {
        return [
            { tag: "Обзор", razdel: 0, telefon: true },
            { tag: "Файлы", razdel: 1, telefon: true },
            { tag: "Экран", razdel: 2, telefon: true },
            { tag: "Сопряжение", razdel: 3, telefon: true },
            { tag: "без телефона", razdel: 0, telefon: false }
        ]
    }

    function test_v_pokoe(d) {
        const o = oknoNa(d.razdel, d.telefon)
        wait(1000) // what start-up changed is drawn meanwhile
        compare(kadrovZa(o, 2000), 0)
        o.color = "#204060"
        verify(kadrovZa(o, 500) > 0)
        compare(kadrovZa(o, 2000), 0)
    }

    // The Overview page's spinner runs while the phone is read and only
    // while that page is shown.
    function test_indikator_tolko_na_vidimoy() {
        const o = oknoNa(2, true)
        const t = o.tekushchiyTelefon
        const indikator = findChild(findChild(o.contentItem, "stranicy").children[0], "zanyat")
        t.setZanyat(true)
        verify(!indikator.running)
        wait(500) // the buttons greyed out by the busy phone are drawn
        compare(kadrovZa(o, 2000), 0)

        mouseClick(findChild(o.contentItem, "razdel0"))
        verify(indikator.running)
        verify(kadrovZa(o, 1000) > 10)

        mouseClick(findChild(o.contentItem, "razdel2"))
        verify(!indikator.running)
        wait(500)
        compare(kadrovZa(o, 2000), 0)
        t.setZanyat(false)
    }
}
}
