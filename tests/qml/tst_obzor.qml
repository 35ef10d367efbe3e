import QtQuick
import QtQuick.Controls
import QtTest
import pro.ostrovik.vorelan

// The overview and connection pages, the phone card and the side panel,
// over a real Telefon and the scripted adb.
Item {
    id: scena
    width: 1000
    height: 800

TestCase {
    id: test
    name: "StranicyTelefona"
    when: windowShown

    // The desktop palette the pages are drawn in, to compare against.
    SystemPalette { id: sistemnaya; colorGroup: SystemPalette.Active }

    // Each page with its own Telefon, declared after it so that the page
    // goes first when the pair is destroyed.
    Component {
        id: sObzorom
        Item {
            readonly property alias stranica: stranica
            readonly property alias telefon: telefon
            StranicaObzor { id: stranica; width: 800; height: 600; telefon: telefon }
            Telefon { id: telefon }
        }
    }
    Component {
        id: sNetTelefona
        Item {
            readonly property alias stranica: stranica
            readonly property alias telefon: telefon
            NetTelefona { id: stranica; width: 800; height: 800; telefon: telefon }
            Telefon { id: telefon }
        }
    }
    Component {
        id: sKartochkoy
        Item {
            readonly property alias stranica: stranica
            readonly property alias telefon: telefon
            KartochkaTelefona { id: stranica; width: 212; telefon: telefon }
            Telefon { id: telefon }
        }
    }
    Component {
        id: sPanelyu
        Item {
            readonly property alias stranica: stranica
            readonly property alias telefon: telefon
            BokovayaPanel {
                id: stranica
                width: 232; height: 600
                telefon: telefon
                tekushchiy: 3
                razdely: [
                    { nazvanie: "Обзор", znachok: "smartphone" },
                    { nazvanie: "Файлы", znachok: "folder" },
                    { nazvanie: "Экран", znachok: "video-display" },
                    { nazvanie: "Сопряжение", znachok: "network-wireless", bezTelefona: true }
                ]
            }
            Telefon { id: telefon }
        }
    }

    function init() {
        podstavnoyAdb.sbrosit()
    }

    function zhdatSvobodnyy(t) {
        tryVerify(function() { return !t.zanyat }, 60000)
    }

    function test_batareya_data() {
        return [
            { tag: "unknown", batareya: -1, tekst: "—" },
            { tag: "zero read from the phone", batareya: 0, tekst: "0 %" },
            { tag: "full", batareya: 100, tekst: "100 %" }
        ]
    }
    function test_batareya(d) {
        const para = createTemporaryObject(sObzorom, scena)
        const t = para.telefon
        const s = para.stranica
        t.setBatareya(d.batareya)
        compare(findChild(s, "batareya").text, d.tekst)
    }

    function test_obzor_poka_zanyat() {
        const para = createTemporaryObject(sObzorom, scena)
        const t = para.telefon
        const s = para.stranica
        const knopka = findChild(s, "obnovit")
        const indikator = findChild(s, "zanyat")
        verify(knopka.enabled)
        verify(!indikator.visible)
        t.setZanyat(true)
        verify(!knopka.enabled)
        verify(indikator.visible && indikator.running)
    }

    function test_obzor_obnovlyaet() {
        podstavnoyAdb.pravilo('{"argumenty": ["devices"], "vyvod": "List of devices attached\\nR58M\\tdevice\\n"}')
        podstavnoyAdb.pravilo('{"argumenty": ["mdns", "services"], "kod": 1}')
        podstavnoyAdb.pravilo('{"argumenty": ["-s", "R58M", "shell", "getprop", "ro.product.model"], "vyvod": "Pixel 7\\n"}')
        podstavnoyAdb.pravilo('{"argumenty": ["-s", "R58M", "shell", "getprop", "ro.build.version.release"], "vyvod": "14\\n"}')
        podstavnoyAdb.pravilo('{"argumenty": ["-s", "R58M", "shell", "**"], "vyvod": ""}')
        const para = createTemporaryObject(sObzorom, scena)
        const t = para.telefon
        const s = para.stranica
        mouseClick(findChild(s, "obnovit"))
        verify(t.zanyat)
        zhdatSvobodnyy(t)
        compare(findChild(s, "imya").text, "Pixel 7")
        compare(findChild(s, "versiya").text, "Android 14")
        compare(findChild(s, "sposob").text, "USB")
        compare(findChild(s, "batareya").text, "—")
        verify(!findChild(s, "oshibka").visible)
    }

    function test_oshibka_krasnaya() {
        const para = createTemporaryObject(sObzorom, scena)
        const t = para.telefon
        const s = para.stranica
        const stroka = findChild(s, "oshibka")
        verify(!stroka.visible)
        t.setOshibka("error: device offline")
        verify(stroka.visible)
        compare(stroka.text, "error: device offline")
        compare(stroka.color, Qt.color("#c8392f"))
    }

    function test_podklyuchit_ili_sopryach_data() {
        return [
            { tag: "address only connects", adres: "192.168.1.37:41253", kod: "",
              komanda: '["connect","192.168.1.37:41253"]', adresPosle: "192.168.1.37:41253", kodPosle: "" },
            // Paired, but no phone came up: the host stays for the port to be typed.
            { tag: "address and code pair", adres: "192.168.1.37:37099", kod: "482913",
              komanda: '["pair","192.168.1.37:37099","482913"]', adresPosle: "192.168.1.37:", kodPosle: "" },
            { tag: "texts as typed, one argument each", adres: " 10.0.0.1:5 ; reboot", kod: "12 34",
              komanda: '["pair"," 10.0.0.1:5 ; reboot","12 34"]', adresPosle: " 10.0.0.1:", kodPosle: "" }
        ]
    }
    function test_podklyuchit_ili_sopryach(d) {
        podstavnoyAdb.pravilo('{"argumenty": ["devices"], "vyvod": "List of devices attached\\n\\n"}')
        podstavnoyAdb.pravilo('{"argumenty": ["**"], "vyvod": ""}')
        const para = createTemporaryObject(sNetTelefona, scena)
        const t = para.telefon
        const s = para.stranica
        findChild(s, "poleAdresa").text = d.adres
        findChild(s, "poleKoda").text = d.kod
        mouseClick(findChild(s, "podklyuchit"))
        zhdatSvobodnyy(t)
        compare(t.oshibka, "")
        const zhurnal = podstavnoyAdb.zhurnal()
        compare(zhurnal[0], d.komanda)
        // A fresh reading follows, and nothing else.
        compare(zhurnal.slice(1), ['["devices"]', '["mdns","services"]'])
        compare(findChild(s, "poleAdresa").text, d.adresPosle)
        compare(findChild(s, "poleKoda").text, d.kodPosle)
        compare(findChild(s, "soobshchenie").visible, d.kod !== "")
    }

    // Without Avahi no phone could find a QR code's service: the panel says
    // what is missing instead of showing a code.
    function test_qr_bez_avahi() {
        const para = createTemporaryObject(sNetTelefona, scena)
        const s = para.stranica
        tryVerify(() => para.telefon.qr.bezAvahi, 5000)
        verify(findChild(s, "blokQr").visible)
        verify(!findChild(s, "qrKod").visible)
        const poyasnenie = findChild(s, "qrBezAvahi")
        verify(poyasnenie.visible)
        verify(poyasnenie.text.indexOf("avahi-daemon") >= 0)
        compare(para.telefon.qr.tekst, "")
    }

    function test_podklyuchit_bez_adresa() {
        const para = createTemporaryObject(sNetTelefona, scena)
        const t = para.telefon
        const s = para.stranica
        const knopka = findChild(s, "podklyuchit")
        findChild(s, "poleKoda").text = "123456"
        verify(!knopka.enabled)
        findChild(s, "poleAdresa").text = "a:1"
        verify(knopka.enabled)
    }

    readonly property string dvaServisa: "a _adb-tls-connect._tcp 10.0.0.2:4000\nb _adb-tls-connect._tcp 10.0.0.3:4001\n"

    function test_vse_otklyucheno_poka_zanyat() {
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["devices"], vyvod: "List of devices attached\n\n" }))
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["mdns", "services"], vyvod: dvaServisa }))
        const para = createTemporaryObject(sNetTelefona, scena)
        const t = para.telefon
        const s = para.stranica
        mouseClick(findChild(s, "iskat"))
        tryVerify(() => !t.zanyat && t.naydennye.gotovyh === 2, 10000)
        findChild(s, "poleAdresa").text = "a:1"
        const elementy = ["poleAdresa", "poleKoda", "podklyuchit", "iskat", "poKabelyu",
                          "podklyuchitNaydennyy0", "podklyuchitNaydennyy1"]
        for (const imya of elementy)
            verify(findChild(s, imya).enabled, imya)
        verify(!findChild(s, "zanyat").visible)
        t.setZanyat(true)
        for (const imya of elementy)
            verify(!findChild(s, imya).enabled, imya)
        verify(findChild(s, "zanyat").visible && findChild(s, "zanyat").running)
    }

    function test_naydennye() {
        podstavnoyAdb.pravilo('{"argumenty": ["connect", "*"], "vyvod": "failed to connect to \'10.0.0.3:4001\': Connection refused\\n"}')
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["devices"], vyvod: "List of devices attached\nR58M\tunauthorized\n\n" }))
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["mdns", "services"], vyvod: dvaServisa }))
        const para = createTemporaryObject(sNetTelefona, scena)
        const t = para.telefon
        const s = para.stranica
        const blok = findChild(s, "naydennye")
        verify(!blok.visible)
        mouseClick(findChild(s, "iskat"))
        tryVerify(() => !t.zanyat && blok.visible, 10000)
        compare(findChild(s, "podklyuchitNaydennyy1").Accessible.name, "Подключить 10.0.0.3:4001")
        verify(findChild(s, "nedostupnye").visible)
        mouseClick(findChild(s, "podklyuchitNaydennyy1"))
        zhdatSvobodnyy(t)
        verify(podstavnoyAdb.zhurnal().indexOf('["connect","10.0.0.3:4001"]') >= 0)
        const stroka = findChild(s, "oshibka")
        verify(stroka.visible)
        compare(stroka.text, "не удалось подключиться к '10.0.0.3:4001': в соединении отказано")
        // A search that finds nothing empties the list.
        podstavnoyAdb.sbrosit()
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["devices"], vyvod: "List of devices attached\n\n" }))
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["mdns", "services"], vyvod: "" }))
        mouseClick(findChild(s, "iskat"))
        tryVerify(() => !t.zanyat && !blok.visible, 10000)
    }

    function test_oshibka_ochishchaetsya_sleduyushchey_operaciey() {
        podstavnoyAdb.pravilo('{"argumenty": ["devices"], "oshibki": "adb: сбой\\n", "kod": 1, "zaderzhka": 0.5}')
        const para = createTemporaryObject(sNetTelefona, scena)
        const t = para.telefon
        const s = para.stranica
        mouseClick(findChild(s, "iskat"))
        zhdatSvobodnyy(t)
        const stroka = findChild(s, "oshibka")
        compare(stroka.text, "adb: сбой")
        verify(stroka.visible)
        mouseClick(findChild(s, "poKabelyu"))
        verify(t.zanyat)
        verify(!stroka.visible)
        zhdatSvobodnyy(t)
        compare(stroka.text, "adb: сбой")
    }

    function test_kartochka() {
        const para = createTemporaryObject(sKartochkoy, scena)
        const t = para.telefon
        const k = para.stranica
        compare(findChild(k, "pervayaStroka").text, "Нет телефона")
        compare(findChild(k, "vtorayaStroka").text, "не подключён")
        verify(!findChild(k, "otklyuchit").visible)
        compare(findChild(k, "kontur").color, Qt.color("transparent"))
        t.setImya("Очень длинное имя телефона, которое не помещается в карточку")
        t.setSposob("Wi-Fi · 192.168.1.37:5555")
        t.setPodklyuchen(true)
        compare(findChild(k, "pervayaStroka").text, t.imya)
        verify(findChild(k, "pervayaStroka").truncated)
        compare(findChild(k, "vtorayaStroka").text, "Wi-Fi · 192.168.1.37:5555")
        compare(findChild(k, "kontur").color, sistemnaya.highlight)
        const knopka = findChild(k, "otklyuchit")
        verify(knopka.visible)
        // The eject button stays usable while an operation runs.
        t.setZanyat(true)
        verify(knopka.enabled)
        mouseClick(knopka)
        verify(!t.podklyuchen)
        verify(!knopka.visible)
        compare(podstavnoyAdb.zhurnal(), [])
    }

    function test_panel_sohranyaet_vybor() {
        const para = createTemporaryObject(sPanelyu, scena)
        const t = para.telefon
        const p = para.stranica
        const fayly = findChild(p, "razdel1")
        // Every section can be chosen without a phone (it then leads to
        // the connection page).
        for (let i = 0; i < 4; ++i)
            verify(findChild(p, "razdel" + i).enabled, i)
        mouseClick(fayly)
        compare(p.tekushchiy, 1)
        verify(fayly.highlighted)
        t.setPodklyuchen(true)
        verify(fayly.highlighted)
        t.setPodklyuchen(false)
        verify(fayly.enabled)
        verify(fayly.highlighted)
        compare(p.tekushchiy, 1)
    }

    function test_kartochka_perepodklyuchenie() {
        const para = createTemporaryObject(sKartochkoy, scena)
        const t = para.telefon
        const k = para.stranica
        t.setPerepodklyuchenie(true)
        compare(findChild(k, "pervayaStroka").text, "Нет телефона")
        compare(findChild(k, "vtorayaStroka").text, "Переподключение…")
        // The eject button is how the user gives the phone up.
        const knopka = findChild(k, "otklyuchit")
        verify(knopka.visible)
        mouseClick(knopka)
        verify(!t.perepodklyuchenie)
        compare(findChild(k, "vtorayaStroka").text, "не подключён")
        verify(!knopka.visible)
        zhdatSvobodnyy(t)
        // A phone shown meanwhile keeps its own label.
        t.setPerepodklyuchenie(true)
        t.setSposob("USB")
        t.setPodklyuchen(true)
        compare(findChild(k, "vtorayaStroka").text, "USB")
    }

    // Only a phone on a cable is offered the switch to Wi-Fi.
    function test_obzor_po_kabelyu_data() {
        return [
            { tag: "cable phone", seriya: "R58M", sposob: "USB", vidna: true },
            { tag: "network phone", seriya: "192.168.1.37:5555", sposob: "Wi-Fi · 192.168.1.37:5555", vidna: false },
            { tag: "found by adb", seriya: "adb-R58M-Xy._adb-tls-connect._tcp",
              sposob: "Wi-Fi · adb-R58M-Xy._adb-tls-connect._tcp", vidna: false }
        ]
    }
    function test_obzor_po_kabelyu(d) {
        podstavnoyAdb.telefonOtvechaet(d.seriya, 50)
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["-s", d.seriya, "**"], vyvod: "" }))
        const para = createTemporaryObject(sObzorom, scena)
        const t = para.telefon
        const s = para.stranica
        const knopka = findChild(s, "poKabelyu")
        verify(!knopka.visible)
        mouseClick(findChild(s, "obnovit"))
        zhdatSvobodnyy(t)
        verify(t.podklyuchen)
        compare(t.sposob, d.sposob)
        compare(knopka.visible, d.vidna)
        if (!d.vidna)
            return
        podstavnoyAdb.sbrosit()
        podstavnoyAdb.pravilo('{"argumenty": ["devices"], "oshibki": "adb: сбой\\n", "kod": 1, "zaderzhka": 0.3}')
        compare(knopka.text, "Включить Wi-Fi по кабелю")
        verify(knopka.enabled)
        mouseClick(knopka)
        verify(t.zanyat)
        verify(!knopka.enabled)
        verify(findChild(s, "zanyat").visible)
        zhdatSvobodnyy(t)
        compare(findChild(s, "oshibka").text, "adb: сбой")
        compare(podstavnoyAdb.zhurnal(), ['["devices"]'])
    }
}
}
