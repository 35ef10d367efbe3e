import QtQuick
import QtQuick.Controls
import QtTest
import pro.ostrovik.vorelan

// The main window: start-up reading, title, page choice and the side panel,
// with the scripted adb as the phone.
Item {
    id: scena
    width: 400
    height: 300

TestCase {
    id: test
    name: "Main"
    when: windowShown

    Component { id: sOknom; Main {} }

    function init() {
        podstavnoyAdb.sbrosit()
        ZapomnennyyVybor.razdel = 3 // a window opens on the section of the last one
    }

    // The phone's commands; the Files and Screen pages send their own
    // (without a serial) and are not counted here.
    function komandyTelefona() {
        return podstavnoyAdb.zhurnal().filter(function(k) {
            return ["shell", "push", "pull", "forward"].indexOf(JSON.parse(k)[0]) < 0
        })
    }

    function okno() {
        const o = createTemporaryObject(sOknom, scena)
        verify(o)
        return o
    }

    function test_start_s_telefonom() {
        podstavnoyAdb.telefonOtvechaet("192.168.1.37:5555", 0)
        const o = okno()
        const t = o.tekushchiyTelefon
        const panel = findChild(o.contentItem, "panel")
        const stranicy = findChild(o.contentItem, "stranicy")
        // The reading starts with the window.
        verify(t.zanyat)
        compare(o.title, "vorelan")
        compare(panel.tekushchiy, 3)
        compare(stranicy.currentIndex, 3)
        tryVerify(function() { return !t.zanyat }, 60000)
        compare(t.oshibka, "")
        verify(t.podklyuchen)
        compare(komandyTelefona(), [
            '["devices"]', '["mdns","services"]',
            '["-s","192.168.1.37:5555","shell","getprop","ro.product.model"]',
            '["-s","192.168.1.37:5555","shell","getprop","ro.build.version.emui"]',
            '["-s","192.168.1.37:5555","shell","getprop","ro.build.version.release"]',
            '["-s","192.168.1.37:5555","shell","dumpsys","battery"]',
            JSON.stringify(["-s", "192.168.1.37:5555", "shell", podstavnoyAdb.komandaPodrobnostey()])])
        // Still on the pairing page, now with a phone.
        compare(stranicy.currentIndex, 3)
        compare(o.title, "Сопряжение — vorelan")
        compare(findChild(o.contentItem, "pervayaStroka").text, "ELS-NX9")
        compare(findChild(o.contentItem, "vtorayaStroka").text, "Wi-Fi · 192.168.1.37:5555")

        mouseClick(findChild(o.contentItem, "razdel0"))
        compare(stranicy.currentIndex, 0)
        compare(o.title, "Обзор — vorelan")
        const obzor = stranicy.children[0]
        compare(findChild(obzor, "imya").text, "ELS-NX9")
        compare(findChild(obzor, "versiya").text, "EMUI 14.2.0 · Android 12")
        // The further facts, as name and value side by side.
        const podrobnosti = findChild(obzor, "podrobnosti")
        const teksty = []
        for (let i = 0; i < podrobnosti.count; ++i)
            teksty.push(podrobnosti.itemAt(i).text)
        compare(teksty, ["Устройство", "HUAWEI ELS-NX9", "Android", "12", "Экран", "1080 × 2400, 480 dpi",
                         "Состояние батареи", "заряжается"])
        verify(findChild(obzor, "snimokEkrana").visible)
        compare(findChild(obzor, "sposob").text, "Wi-Fi · 192.168.1.37:5555")
        compare(findChild(obzor, "batareya").text, "0 %")
    }

    function test_bez_telefona() {
        podstavnoyAdb.pravilo('{"argumenty": ["devices"], "vyvod": "List of devices attached\\n\\n"}')
        podstavnoyAdb.pravilo('{"argumenty": ["mdns", "services"], "vyvod": "x _adb-tls-connect._tcp 10.0.0.2:4000\\n"}')
        const o = okno()
        const t = o.tekushchiyTelefon
        const panel = findChild(o.contentItem, "panel")
        const stranicy = findChild(o.contentItem, "stranicy")
        tryVerify(function() { return !t.zanyat }, 60000)
        verify(!t.podklyuchen)
        compare(t.naydennye.gotovyh, 1)
        compare(findChild(o.contentItem, "podklyuchitNaydennyy0").Accessible.name, "Подключить 10.0.0.2:4000")
        compare(o.title, "vorelan")
        compare(stranicy.currentIndex, 3)
        // One click on a section that needs a phone leads to the connection page.
        mouseClick(findChild(o.contentItem, "razdel1"))
        compare(panel.tekushchiy, 1)
        compare(stranicy.currentIndex, 4)
        compare(o.title, "vorelan")
        verify(!findChild(o.contentItem, "otklyuchit").visible)
    }

    function napechatat(tekst) {
        for (let i = 0; i < tekst.length; ++i)
            keyClick(tekst[i])
    }

    function vidimyy(stranica, imya) {
        const obekt = findChild(stranica, imya)
        verify(obekt, imya)
        return obekt
    }

    // A first run without a phone: the user reaches the connection page,
    // types the address and connects.
    function test_pervyy_zapusk_bez_telefona() {
        const s = "192.168.1.37:41253"
        podstavnoyAdb.ustroystva("")
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["devices"], spisok: true }))
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["connect", s], vyvod: "connected to " + s + "\n",
                                               ustroystva: s + "\tdevice\n" }))
        podstavnoyAdb.telefonOtvechaet(s, 0)
        const o = okno()
        const t = o.tekushchiyTelefon
        const stranicy = findChild(o.contentItem, "stranicy")
        tryVerify(function() { return !t.zanyat }, 60000)
        verify(!t.podklyuchen)
        compare(stranicy.currentIndex, 3)

        mouseClick(findChild(o.contentItem, "razdel0"))
        compare(stranicy.currentIndex, 4)
        const net = stranicy.children[4]
        verify(net.visible)
        const pole = vidimyy(net, "poleAdresa")
        mouseClick(pole)
        napechatat(s)
        compare(pole.text, s)
        const knopka = vidimyy(net, "podklyuchit")
        verify(knopka.enabled)
        mouseClick(knopka)
        verify(t.zanyat)
        tryVerify(function() { return !t.zanyat }, 60000)
        compare(t.oshibka, "")
        verify(t.podklyuchen)
        compare(stranicy.currentIndex, 0)
        compare(o.title, "Обзор — vorelan")
        compare(findChild(stranicy.children[0], "sposob").text, "Wi-Fi · " + s)
        compare(podstavnoyAdb.zhurnal().indexOf('["connect","' + s + '"]') >= 0, true)
        // The Files page reads the new phone's folder; that ends here, not in the next case.
        const faily = findChild(stranicy.children[1], "faily")
        tryVerify(function() { return !faily.zanyat }, 60000)
    }

    // A cable phone is switched to Wi-Fi from its overview; the Wi-Fi
    // connection is chosen, and the Files page then talks to it although
    // adb lists both.
    function test_po_kabelyu_s_obzora() {
        const w = "10.0.0.7:5555"
        podstavnoyAdb.ustroystva("U\tdevice\n")
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["devices"], spisok: true }))
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["-s", "U", "tcpip", "5555"], vyvod: "" }))
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["-s", "U", "shell", "ip", "route"],
                                               vyvod: "10.0.0.0/24 dev wlan0 src 10.0.0.7\n" }))
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["connect", w], vyvod: "connected to " + w + "\n",
                                               ustroystva: "U\tdevice\n" + w + "\tdevice\n" }))
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["shell", "**"], seriya: w, vyvod: "" }))
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["shell", "**"], kod: 1,
            oshibki: "adb: error: failed to get feature set: more than one device/emulator\n" }))
        podstavnoyAdb.telefonOtvechaet("U", 0)
        podstavnoyAdb.telefonOtvechaet(w, 0)
        const o = okno()
        const t = o.tekushchiyTelefon
        const stranicy = findChild(o.contentItem, "stranicy")
        tryVerify(function() { return !t.zanyat }, 60000)
        compare(t.sposob, "USB")
        mouseClick(findChild(o.contentItem, "razdel0"))
        compare(stranicy.currentIndex, 0)
        const knopka = vidimyy(stranicy.children[0], "poKabelyu")
        verify(knopka.visible)
        // the page lays its row out when it is next drawn
        waitForRendering(knopka)
        mouseClick(knopka)
        tryVerify(function() { return !t.zanyat }, 60000)
        compare(t.oshibka, "")
        compare(t.sposob, "Wi-Fi · " + w)
        verify(!knopka.visible)

        mouseClick(findChild(o.contentItem, "razdel1"))
        compare(stranicy.currentIndex, 1)
        // The page read its folder when the cable phone was chosen and
        // again when the Wi-Fi one was; a refresh goes there too. (Its free
        // space is read after each listing, from the phone then chosen.)
        const stranica = stranicy.children[1]
        const faily = findChild(stranica, "faily")
        tryVerify(function() { return !faily.zanyat }, 60000)
        compare(faily.oshibka, "")
        const ls = podstavnoyAdb.vseVyzovy().map(function(v, i) { return [v, podstavnoyAdb.serii()[i]] })
                                          .filter(function(p) { return JSON.parse(p[0])[0] === "shell"
                                                                       && JSON.parse(p[0])[1].startsWith("ls ") })
        compare(ls.map(function(p) { return p[1] }), ["U", w])
        const ranshe = podstavnoyAdb.vseVyzovy().length
        mouseClick(findChild(stranica, "obnovit"))
        tryVerify(function() { return !faily.zanyat }, 60000)
        compare(faily.oshibka, "")
        const vyzovy = podstavnoyAdb.vseVyzovy()
        const serii = podstavnoyAdb.serii()
        let shell = 0
        for (let i = ranshe; i < vyzovy.length; ++i) {
            if (JSON.parse(vyzovy[i])[0] === "shell") {
                compare(serii[i], w)
                ++shell
            }
        }
        verify(shell > 0)
    }

    // Two phones listed at start: Files reads nothing before the reading
    // has chosen one, then lists the chosen one without a click. (A text
    // file: a photo's row would go on to read its thumbnail.)
    function test_dva_telefona_pri_starte() {
        const w = "192.168.1.37:5555"
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["shell", "ls -lA '/sdcard'"], seriya: w,
                                               vyvod: "-rw-rw---- 1 root sdcard_rw 5 2024-05-01 10:20 a.txt\n" }))
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["shell", "**"], kod: 1,
            oshibki: "adb: more than one device/emulator\n" }))
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["devices"],
                                               vyvod: "List of devices attached\nU\tdevice\n" + w + "\tdevice\n" }))
        podstavnoyAdb.telefonOtvechaet(w, 0)
        const o = okno()
        const t = o.tekushchiyTelefon
        tryVerify(function() { return t.podklyuchen && !t.zanyat }, 60000)
        compare(t.seriya, w)
        const faily = findChild(findChild(o.contentItem, "stranicy").children[1], "faily")
        tryVerify(function() { return faily.zapisi.kolichestvo === 1 && !faily.zanyat }, 60000)
        compare(faily.oshibka, "")
        const vyzovy = podstavnoyAdb.vseVyzovy()
        const serii = podstavnoyAdb.serii()
        const pervyyLs = vyzovy.indexOf('["shell","ls -lA \'/sdcard\'"]')
        verify(pervyyLs > vyzovy.indexOf('["-s","' + w + '","shell","dumpsys","battery"]'))
        // One listing (the free space is read after it, from the same
        // phone).
        const shell = vyzovy.filter(function(v) { return JSON.parse(v)[0] === "shell" && JSON.parse(v)[1].startsWith("ls ") })
        compare(shell.length, 1, JSON.stringify(vyzovy))
        compare(serii[pervyyLs], w)
    }

    // An .apk dropped on the window (here on the pairing page) is installed
    // on the phone, and the Files page comes forward with how it went.
    function test_prilozhenie_na_okno() {
        podstavnoyAdb.telefonOtvechaet("192.168.1.37:5555", 0)
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["install", "-r", "**"], vyvod: "Performing Streamed Install\nSuccess\n" }))
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["**"], vyvod: "" }))
        const o = okno()
        const t = o.tekushchiyTelefon
        tryVerify(function() { return t.podklyuchen && !t.zanyat }, 60000)
        const stranicy = findChild(o.contentItem, "stranicy")
        const faily = findChild(stranicy.children[1], "faily")
        tryVerify(function() { return !faily.zanyat }, 60000)
        const apk = domashnyayaPapka + "/Игра 2.apk"
        verify(fayly.zapisat(apk, "PK"))
        verify(!peretaskivanie.tyanut(stranicy.children[3], [apk, domashnyayaPapka + "/deploy"]))
        peretaskivanie.uyti()
        verify(peretaskivanie.tyanut(stranicy.children[3], [apk]))
        verify(peretaskivanie.brosit())
        compare(stranicy.currentIndex, 1)
        tryVerify(function() { return !faily.zanyat }, 60000)
        compare(faily.oshibka, "")
        compare(faily.soobshchenie, "Приложение установлено: Игра 2.apk")
        verify(podstavnoyAdb.zhurnal().indexOf(JSON.stringify(["install", "-r", apk])) >= 0)
    }

    // With no phone at all, the Files page sends nothing.
    function test_bez_telefona_faily_molchat() {
        podstavnoyAdb.pravilo('{"argumenty": ["devices"], "vyvod": "List of devices attached\\n\\n"}')
        podstavnoyAdb.pravilo('{"argumenty": ["mdns", "services"], "vyvod": ""}')
        const o = okno()
        const t = o.tekushchiyTelefon
        tryVerify(function() { return !t.zanyat }, 60000)
        // A listing started at all would be over by now or waited for here.
        const faily = findChild(findChild(o.contentItem, "stranicy").children[1], "faily")
        tryVerify(function() { return !faily.zanyat }, 60000)
        compare(faily.oshibka, "")
        compare(podstavnoyAdb.vseVyzovy().filter(function(v) { return JSON.parse(v)[0] === "shell" }), [])
    }

    function test_stranica_sleduet_za_podklyucheniem() {
        podstavnoyAdb.pravilo('{"argumenty": ["**"], "vyvod": "List of devices attached\\n"}')
        const o = okno()
        const t = o.tekushchiyTelefon
        const panel = findChild(o.contentItem, "panel")
        const stranicy = findChild(o.contentItem, "stranicy")
        tryVerify(function() { return !t.zanyat }, 60000)
        t.setPodklyuchen(true)
        const fayly = findChild(o.contentItem, "razdel1")
        mouseClick(fayly)
        compare(stranicy.currentIndex, 1)
        compare(o.title, "Файлы — vorelan")

        t.setPodklyuchen(false)
        compare(stranicy.currentIndex, 4)
        compare(panel.tekushchiy, 1)
        verify(fayly.highlighted)
        verify(fayly.enabled)
        compare(o.title, "vorelan")

        t.setPodklyuchen(true)
        compare(stranicy.currentIndex, 1)
        compare(o.title, "Файлы — vorelan")

        // The pairing page needs no phone.
        mouseClick(findChild(o.contentItem, "razdel3"))
        t.setPodklyuchen(false)
        compare(stranicy.currentIndex, 3)
        compare(o.title, "vorelan")
    }

    function test_otklyuchit_iz_kartochki() {
        podstavnoyAdb.telefonOtvechaet("192.168.1.37:5555", 0)
        podstavnoyAdb.pravilo('{"argumenty": ["disconnect", "192.168.1.37:5555"], "vyvod": "disconnected\\n", "zaderzhka": 0.3}')
        const o = okno()
        const t = o.tekushchiyTelefon
        tryVerify(function() { return !t.zanyat }, 60000)
        verify(t.podklyuchen)
        mouseClick(findChild(o.contentItem, "razdel2"))
        compare(findChild(o.contentItem, "stranicy").currentIndex, 2)
        mouseClick(findChild(o.contentItem, "otklyuchit"))
        verify(!t.podklyuchen)
        compare(findChild(o.contentItem, "stranicy").currentIndex, 4)
        tryVerify(function() { return !t.zanyat }, 60000)
        compare(komandyTelefona()[7], '["disconnect","192.168.1.37:5555"]')
        // The scripted adb still lists the phone, so it comes back.
        verify(t.podklyuchen)
        compare(findChild(o.contentItem, "stranicy").currentIndex, 2)
    }
}
}
