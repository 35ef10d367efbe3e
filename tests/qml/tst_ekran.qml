import QtQuick
import QtQuick.Controls
import QtTest
import pro.ostrovik.vorelan

TestCase {
    id: test
    name: "StranicaEkran"
    when: windowShown
    width: 1200
    height: 900

    Component {
        id: sStranicey
        StranicaEkran { width: 1000; height: 800 }
    }

    Component {
        id: sTelefonom
        StranicaEkran { width: 1000; height: 800; seriya: "telefon" }
    }

    // A page starts with the choices of the last one. The phone's control
    // is off but in its own cases.
    function init() {
        ZapomnennyyVybor.razmer = 1920
        ZapomnennyyVybor.bitreyt = 8
        ZapomnennyyVybor.upravlenie = false
    }
    function cleanup() {
        ZapomnennyyVybor.upravlenie = true
    }

    function put_servera() {
        return decodeURIComponent(Qt.resolvedUrl("../ekran/podstavnoy_server.py").toString().replace("file://", ""))
    }

    function pravila_servera(razmer) {
        if (razmer === undefined)
            podstavnoyAdb.sbrosit()
        podstavnoyAdb.pravilo('{"argumenty": ["push", "**"]}')
        podstavnoyAdb.pravilo('{"argumenty": ["forward", "**"]}')
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["shell", "*"],
            zapustit: ["python3", put_servera(), "--razmer", razmer || "64x48", "--kadrov", "3"] }))
    }

    // The server's launches; control's question to the phone, asked once a
    // broadcast runs, is not one.
    function komandy_zapuska() {
        return podstavnoyAdb.zhurnal().map(JSON.parse)
            .filter(a => a[0] === "shell" && a[1].indexOf(" video_bit_rate=") > 0).map(a => a[1])
    }

    // The clock beside the buttons shows the item's own count while a
    // recording runs, and is cleared with it.
    function test_chasy_zapisi() {
        const s = createTemporaryObject(sStranicey, test)
        const ekran = findChild(s, "ekran")
        const chasy = findChild(s, "taymerZapisi")
        compare(chasy.text, "● ")
        ekran.setZapisyvaet(true)
        compare(chasy.text, "● 0:00")
        tryCompare(chasy, "text", "● 0:01", 3000)
        ekran.setZapisyvaet(false)
        compare(chasy.text, "● ")
    }

    function test_geometriya() {
        const s = createTemporaryObject(sStranicey, test)
        const oblast = findChild(s, "oblast")
        const ekran = findChild(s, "ekran")
        waitForRendering(s)
        // without a picture size the item fills the area
        compare(ekran.width, oblast.width)
        compare(ekran.height, oblast.height)
        // make the area exactly 800 by 600
        s.width += 800 - oblast.width
        s.height += 600 - oblast.height
        tryCompare(oblast, "width", 800)
        tryCompare(oblast, "height", 600)
        ekran.setShirina(1080)
        ekran.setVysota(2400)
        compare(ekran.width, 270)
        compare(ekran.height, 600)
        compare(ekran.x, 265)
        compare(ekran.y, 0)
        ekran.setShirina(2400)
        ekran.setVysota(1080)
        compare(ekran.width, 800)
        compare(ekran.height, 360)
    }

    function test_nachalnoe_sostoyanie() {
        const s = createTemporaryObject(sStranicey, test)
        compare(findChild(s, "glavnaya").text, "Начать трансляцию")
        compare(findChild(s, "sostoyanie").text, "Трансляция не идёт")
        compare(findChild(s, "razmer").currentText, "До 1920 точек")
        compare(findChild(s, "bitreyt").currentText, "8 Мбит/с")
        verify(!findChild(s, "snimok").enabled)
        verify(!findChild(s, "soobshchenie").visible)
    }

    function test_vybor_bez_translyacii() {
        podstavnoyAdb.sbrosit()
        const s = createTemporaryObject(sStranicey, test)
        const bitreyt = findChild(s, "bitreyt")
        bitreyt.currentIndex = 2
        bitreyt.activated(2)
        compare(findChild(s, "ekran").bitreyt, 4)
        verify(!findChild(s, "ekran").zanyat)
        wait(200)
        compare(podstavnoyAdb.zhurnal().length, 0)
    }

    function test_perezapusk_na_novom_bitreyte() {
        pravila_servera()
        const s = createTemporaryObject(sStranicey, test)
        const ekran = findChild(s, "ekran")
        const bitreyt = findChild(s, "bitreyt")
        const glavnaya = findChild(s, "glavnaya")
        waitForRendering(s)
        glavnaya.clicked()
        compare(findChild(s, "sostoyanie").text, "Телефон запускает трансляцию")
        verify(!bitreyt.enabled)
        tryCompare(ekran, "idyot", true, 30000)
        compare(glavnaya.text, "Остановить")
        compare(findChild(s, "svedeniya").text, "64×48 · 8 Мбит/с")

        bitreyt.currentIndex = 1
        bitreyt.activated(1)
        compare(ekran.bitreyt, 16)
        compare(ekran.idyot, false)
        compare(ekran.zanyat, true)
        tryCompare(ekran, "idyot", true, 30000)
        compare(ekran.oshibka, "")
        compare(findChild(s, "svedeniya").text, "64×48 · 16 Мбит/с")
        const komandy = komandy_zapuska()
        compare(komandy.length, 2)
        verify(komandy[0].indexOf(" video_bit_rate=8000000 ") > 0)
        verify(komandy[1].indexOf(" video_bit_rate=16000000 ") > 0)

        glavnaya.clicked()
        tryCompare(ekran, "zanyat", false, 30000)
        compare(ekran.idyot, false)
        compare(ekran.oshibka, "")
        compare(komandy_zapuska().length, 2)
    }

    // The stand-in phone's shell and input tools (tests/ekran/telefon_vvoda)
    // for the serial "telefon": Android 14 with uinput, portrait.
    function telefon_vvoda() {
        const papka = podstavnoyAdb.papka()
        // The journal is the adb folder's, shared by every test file: it starts empty.
        verify(fayly.zapisat(papka + "/zhurnal_vvoda.jsonl", ""))
        verify(fayly.zapisat(papka + "/profil.json", JSON.stringify({ sdk: 34, uinput: true, input: true,
            panel: [1080, 2400], povorot: 0, zaderzhka_registracii: 0.2 })))
        const shell = decodeURIComponent(Qt.resolvedUrl("../ekran/telefon_vvoda/adb_shell.py").toString()
                                         .replace("file://", ""))
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["-s", "telefon", "shell", "**"],
            zapustit: ["python3", shell, papka + "/profil.json", "--"], s_argumentami: true }))
    }
    function vvod() {
        return fayly.prochitat(podstavnoyAdb.papka() + "/zhurnal_vvoda.jsonl").split("\n")
            .filter(s => s !== "").map(JSON.parse)
    }
    // The broadcast of a 108 by 240 picture, the phone under control.
    function upravlyaemyy() {
        ZapomnennyyVybor.upravlenie = true
        podstavnoyAdb.sbrosit()
        telefon_vvoda()
        pravila_servera("108x240")
        const s = createTemporaryObject(sTelefonom, test)
        const ekran = findChild(s, "ekran")
        waitForRendering(s)
        findChild(s, "glavnaya").clicked()
        tryCompare(ekran, "idyot", true, 30000)
        tryCompare(ekran, "upravlyaet", true, 30000)
        return s
    }

    function test_pereklyuchatel_i_knopki() {
        ZapomnennyyVybor.upravlenie = true
        const s = createTemporaryObject(sStranicey, test)
        const pereklyuchatel = findChild(s, "upravlenie")
        compare(pereklyuchatel.text, "Управлять телефоном")
        verify(pereklyuchatel.checked)
        verify(findChild(s, "ekran").upravlenie)
        // Without a broadcast the phone's buttons wait.
        for (const imya of ["nazad", "domoy", "nedavnie", "pitanie", "gromche", "tishe"]) {
            const k = findChild(s, imya)
            verify(!k.enabled, imya)
            verify(k.Accessible.name !== "", imya)
            verify(k.ToolTip.text !== "", imya)
        }
        pereklyuchatel.toggle()
        pereklyuchatel.toggled()
        verify(!ZapomnennyyVybor.upravlenie)
        verify(!findChild(s, "ekran").upravlenie)
    }

    // Each of the page's buttons is the phone's key; the switch off ends
    // control, and the buttons wait again.
    function test_knopki_telefona() {
        const s = upravlyaemyy()
        const ekran = findChild(s, "ekran")
        for (const imya of ["nazad", "domoy", "nedavnie", "pitanie", "gromche", "tishe"]) {
            const k = findChild(s, imya)
            verify(k.enabled, imya)
            k.clicked()
        }
        tryVerify(() => vvod().filter(z => z.input === "keyevent").length === 6, 30000)
        compare(vvod().filter(z => z.input === "keyevent").map(z => z.kod), [4, 3, 187, 26, 24, 25])
        compare(vvod().filter(z => z.oshibka !== undefined), [])

        const pereklyuchatel = findChild(s, "upravlenie")
        pereklyuchatel.toggle()
        pereklyuchatel.toggled()
        compare(ekran.upravlyaet, false)
        verify(!findChild(s, "nazad").enabled)
        verify(ekran.idyot)
        ekran.ostanovit()
        tryCompare(ekran, "zanyat", false, 30000)
    }
}
