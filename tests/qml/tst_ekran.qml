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

    // A page starts with the choices of the last one.
    function init() {
        ZapomnennyyVybor.razmer = 1920
        ZapomnennyyVybor.bitreyt = 8
    }

    function put_servera() {
        return decodeURIComponent(Qt.resolvedUrl("../ekran/podstavnoy_server.py").toString().replace("file://", ""))
    }

    function pravila_servera() {
        podstavnoyAdb.sbrosit()
        podstavnoyAdb.pravilo('{"argumenty": ["push", "**"]}')
        podstavnoyAdb.pravilo('{"argumenty": ["forward", "**"]}')
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["shell", "*"],
            zapustit: ["python3", put_servera(), "--razmer", "64x48", "--kadrov", "3"] }))
    }

    function komandy_zapuska() {
        return podstavnoyAdb.zhurnal().map(JSON.parse).filter(a => a[0] === "shell").map(a => a[1])
    }

    function test_dlitelnost_data() {
        return [ { tag: "0", s: 0, t: "0:00" }, { tag: "65", s: 65, t: "1:05" },
                 { tag: "3600", s: 3600, t: "60:00" }, { tag: "59", s: 59, t: "0:59" } ]
    }
    function test_dlitelnost(d) {
        const s = createTemporaryObject(sStranicey, test)
        compare(s.dlitelnost(d.s), d.t)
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
        ekran.shirina = 1080
        ekran.vysota = 2400
        compare(ekran.width, 270)
        compare(ekran.height, 600)
        compare(ekran.x, 265)
        compare(ekran.y, 0)
        ekran.shirina = 2400
        ekran.vysota = 1080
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
}
