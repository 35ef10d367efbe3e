import QtQuick
import QtQuick.Controls
import QtTest
import pro.ostrovik.vorelan

// Keyboard shortcuts, the full-screen picture, Qt's own dialog texts in
// Russian and the accessible names of the controls.
Item {
    id: scena
    width: 1000
    height: 700

TestCase {
    id: test
    name: "Klavishi"
    when: windowShown

    Component {
        id: sFaylami
        StranicaFaily { anchors.fill: parent; seriya: "telefon" }
    }
    Component {
        id: sEkranom
        StranicaEkran { anchors.fill: parent }
    }
    Component {
        id: sEkranomTelefona
        StranicaEkran { anchors.fill: parent; seriya: "telefon" }
    }
    Component {
        id: sObzorom
        StranicaObzor { anchors.fill: parent; telefon: Telefon {} }
    }
    Component { id: sOknom; Main {} }

    function init() {
        podstavnoyAdb.sbrosit()
        ZapomnennyyVybor.razdel = 3
        // Shortcuts act in the active window only.
        scena.Window.window.requestActivate()
        tryVerify(function() { return scena.Window.active }, 10000)
    }

    function cleanup() {
        ZapomnennyyVybor.upravlenie = true
    }

    function pravilo(argumenty, vyvod) {
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: argumenty, vyvod: vyvod || "" }))
    }
    function stroka(prava, imya) {
        return prava + " 1 root sdcard_rw 1536 2024-05-01 10:20 " + imya + "\n"
    }
    function skolko(komanda) {
        return podstavnoyAdb.zhurnal().filter(function(k) { return k === komanda }).length
    }

    // The Files page on /sdcard with a folder and a file listed.
    function stranicaFaylov() {
        pravilo(["shell", "ls -lA '/sdcard'"], "total 8\n" + stroka("drwxrwx--x", "DCIM") + stroka("-rw-rw----", "photo.jpg"))
        pravilo(["shell", "ls -lA '/'"], stroka("drwxr-xr-x", "sdcard"))
        pravilo(["shell", "ls -lA '/sdcard/DCIM'"], stroka("-rw-rw----", "a.jpg"))
        pravilo(["**"], "")
        const s = createTemporaryObject(sFaylami, scena)
        verify(s)
        tryCompare(findChild(s, "faily"), "zanyat", false, 10000)
        compare(findChild(s, "faily").zapisi.kolichestvo, 2)
        return s
    }

    function test_f5_chitaet_papku_snova() {
        const s = stranicaFaylov()
        const f = findChild(s, "faily")
        const ranshe = skolko('["shell","ls -lA \'/sdcard\'"]')
        keyClick(Qt.Key_F5)
        verify(f.zanyat)
        tryCompare(f, "zanyat", false, 10000)
        compare(skolko('["shell","ls -lA \'/sdcard\'"]'), ranshe + 1)
    }

    function test_k_roditelskoy_papke_data() {
        return [ { tag: "Backspace", klavisha: Qt.Key_Backspace, modifikatory: Qt.NoModifier },
                 { tag: "Alt+Up", klavisha: Qt.Key_Up, modifikatory: Qt.AltModifier } ]
    }
    function test_k_roditelskoy_papke(d) {
        const s = stranicaFaylov()
        const f = findChild(s, "faily")
        keyClick(d.klavisha, d.modifikatory)
        tryCompare(f, "zanyat", false, 10000)
        compare(f.put, "/")
        // At the root the key does nothing, as the button is disabled.
        keyClick(d.klavisha, d.modifikatory)
        verify(!f.zanyat)
        compare(skolko('["shell","ls -lA \'/\'"]'), 1)
    }

    function test_delete_sprashivaet_na_russkom() {
        const s = stranicaFaylov()
        const dialog = findChild(s, "dialogUdaleniya")
        // Nothing selected: nothing to ask about.
        keyClick(Qt.Key_Delete)
        verify(!dialog.visible)
        findChild(s, "faily").vybrat(1, Qt.NoModifier)
        keyClick(Qt.Key_Delete)
        tryCompare(dialog, "opened", true, 5000)
        compare(dialog.tekst, "Файл «photo.jpg»")
        // Qt's own button texts come from its Russian translation.
        compare(dialog.standardButton(Dialog.Ok).text, "ОК")
        compare(dialog.standardButton(Dialog.Cancel).text, "Отмена")
        mouseClick(dialog.standardButton(Dialog.Cancel))
        tryCompare(dialog, "visible", false, 5000)
        verify(podstavnoyAdb.zhurnal().every(function(k) {
            const a = JSON.parse(k)
            return a[0] !== "shell" || a[1].indexOf("rm ") !== 0
        }))
    }

    function test_f5_chitaet_telefon_snova() {
        pravilo(["devices"], "List of devices attached\n\n")
        pravilo(["**"], "")
        const s = createTemporaryObject(sObzorom, scena)
        const t = s.telefon
        wait(0)
        keyClick(Qt.Key_F5)
        verify(t.zanyat)
        tryCompare(t, "zanyat", false, 10000)
        compare(skolko('["devices"]'), 1)
    }

    function pravila_servera() {
        const server = decodeURIComponent(Qt.resolvedUrl("../ekran/podstavnoy_server.py").toString().replace("file://", ""))
        pravilo(["push", "**"])
        pravilo(["forward", "**"])
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["shell", "*"],
            zapustit: ["python3", server, "--razmer", "64x48", "--kadrov", "400"] }))
    }

    function test_snimok_i_zapis_s_klaviatury() {
        // The phone's control is not what is tested here.
        ZapomnennyyVybor.upravlenie = false
        pravila_servera()
        const s = createTemporaryObject(sEkranom, scena)
        const ekran = findChild(s, "ekran")
        // Before the broadcast both keys do nothing.
        keySequence("Ctrl+Shift+S")
        keySequence("Ctrl+R")
        compare(ekran.soobshchenie, "")
        verify(!ekran.zapisyvaet)
        findChild(s, "glavnaya").clicked()
        tryCompare(ekran, "idyot", true, 30000)
        tryVerify(function() { return ekran.shirina > 0 }, 30000)
        wait(300) // a picture has arrived

        keySequence("Ctrl+Shift+S")
        tryVerify(function() { return ekran.soobshchenie.indexOf("Снимок сохранён в ") === 0 }, 10000)
        keySequence("Ctrl+R")
        tryCompare(ekran, "zapisyvaet", true, 10000)
        keySequence("Ctrl+R")
        tryCompare(ekran, "zapisyvaet", false, 10000)
        tryVerify(function() { return ekran.soobshchenie.indexOf("Запись сохранена в ") === 0 }, 10000)
        ekran.ostanovit()
        tryCompare(ekran, "zanyat", false, 30000)
    }

    function test_polnyy_ekran_data() {
        return [ { tag: "F11" }, { tag: "dvoynoy shchelchok" } ]
    }
    function test_polnyy_ekran(d) {
        const okno = scena.Window.window
        const s = createTemporaryObject(sEkranom, scena)
        const ekran = findChild(s, "ekran")
        const kartina = findChild(s, "kartina")
        const oblast = findChild(s, "oblast")
        waitForRendering(s)
        ekran.setShirina(1080)
        ekran.setVysota(2400)
        if (d.tag === "F11")
            keyClick(Qt.Key_F11)
        else
            mouseDoubleClickSequence(kartina)
        verify(s.polnyyEkran)
        compare(okno.visibility, Window.FullScreen)
        // The picture alone over the whole window, with the phone's proportions.
        tryCompare(kartina, "width", okno.width)
        tryCompare(kartina, "height", okno.height)
        compare(kartina.parent, okno.contentItem)
        compare(ekran.height, Math.min(okno.height, okno.width * 2400 / 1080))
        compare(ekran.width, Math.min(okno.width, okno.height * 1080 / 2400))
        verify(Math.abs(ekran.width / ekran.height - 1080 / 2400) < 0.01)

        if (d.tag === "F11")
            keyClick(Qt.Key_Escape)
        else
            mouseDoubleClickSequence(kartina)
        verify(!s.polnyyEkran)
        compare(okno.visibility, Window.Windowed)
        compare(kartina.parent, oblast)
        tryCompare(kartina, "width", oblast.width)
        // Esc outside the full-screen picture does nothing.
        keyClick(Qt.Key_Escape)
        verify(!s.polnyyEkran)
    }

    function test_ctrl_q_zakryvaet_okno() {
        pravilo(["**"], "")
        const o = createTemporaryObject(sOknom, scena)
        verify(o)
        o.requestActivate()
        tryCompare(o, "active", true, 10000)
        verify(o.visible)
        keySequence("Ctrl+Q")
        tryCompare(o, "visible", false, 10000)
    }

    function test_u_vseh_knopok_i_spiskov_est_imena() {
        pravilo(["devices"], "List of devices attached\n\n")
        pravilo(["mdns", "services"], "x _adb-tls-connect._tcp 10.0.0.2:4000\n")
        pravilo(["**"], "")
        const o = createTemporaryObject(sOknom, scena)
        tryVerify(function() { return o.tekushchiyTelefon.naydennye.gotovyh === 1 }, 10000)
        const do_ = dostupnost.proverennyh()
        compare(dostupnost.bezImeni(o.contentItem), [])
        // The side panel, the card, the pages' buttons, lists and choice lists.
        verify(dostupnost.proverennyh() - do_ >= 20, dostupnost.proverennyh() - do_)
    }

    // The stand-in phone's shell and input tools (tests/ekran/telefon_vvoda)
    // for the serial "telefon", and the broadcast of a portrait picture with
    // the phone under control.
    function vvod() {
        return fayly.prochitat(podstavnoyAdb.papka() + "/zhurnal_vvoda.jsonl").split("\n")
            .filter(s => s !== "").map(JSON.parse)
    }
    function upravlyaemyy() {
        const papka = podstavnoyAdb.papka()
        // The journal is the adb folder's, shared by every test file: it starts empty.
        verify(fayly.zapisat(papka + "/zhurnal_vvoda.jsonl", ""))
        verify(fayly.zapisat(papka + "/profil.json", JSON.stringify({ sdk: 34, uinput: true, input: true,
            panel: [1080, 2400], povorot: 0, zaderzhka_registracii: 0.2 })))
        const shell = decodeURIComponent(Qt.resolvedUrl("../ekran/telefon_vvoda/adb_shell.py").toString()
                                         .replace("file://", ""))
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["-s", "telefon", "shell", "**"],
            zapustit: ["python3", shell, papka + "/profil.json", "--"], s_argumentami: true }))
        const server = decodeURIComponent(Qt.resolvedUrl("../ekran/podstavnoy_server.py").toString().replace("file://", ""))
        pravilo(["push", "**"])
        pravilo(["forward", "**"])
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["shell", "*"],
            zapustit: ["python3", server, "--razmer", "108x240", "--kadrov", "3"] }))
        const s = createTemporaryObject(sEkranomTelefona, scena)
        const ekran = findChild(s, "ekran")
        waitForRendering(s)
        findChild(s, "glavnaya").clicked()
        tryCompare(ekran, "idyot", true, 30000)
        tryCompare(ekran, "upravlyaet", true, 30000)
        return s
    }

    // While the picture controls the phone a double click on it is the
    // phone's; on the bars beside it, it is still the full-screen switch.
    // Keys on the focused picture go to the phone, the program's own keys
    // stay the program's.
    function test_upravlyaemaya_kartinka() {
        const s = upravlyaemyy()
        const ekran = findChild(s, "ekran")
        const kartina = findChild(s, "kartina")
        mouseDoubleClickSequence(ekran, ekran.width / 2, ekran.height / 2)
        tryVerify(() => vvod().filter(z => z.uinput === "vverh").length === 2, 30000)
        verify(!s.polnyyEkran)
        verify(ekran.activeFocus)
        const do_ = vvod().length
        mouseDoubleClickSequence(kartina, 5, kartina.height / 2)
        verify(s.polnyyEkran)
        // In full screen Esc returns, as always.
        keyClick(Qt.Key_Escape)
        verify(!s.polnyyEkran)
        keyClick(Qt.Key_F11)
        verify(s.polnyyEkran)
        keyClick(Qt.Key_F11)
        verify(!s.polnyyEkran)
        wait(300)
        compare(vvod().length, do_)

        // Outside full screen Esc on the focused picture is the phone's Back.
        ekran.forceActiveFocus()
        keyClick(Qt.Key_Escape)
        keyClick(Qt.Key_A)
        tryVerify(() => vvod().filter(z => z.input !== undefined).length === 2, 30000)
        compare(vvod().filter(z => z.input !== undefined), [{ input: "keyevent", kod: 4 }, { input: "text", tekst: "a" }])
        compare(vvod().filter(z => z.oshibka !== undefined), [])
        ekran.ostanovit()
        tryCompare(ekran, "zanyat", false, 30000)
    }
}
}
