import QtQuick
import QtTest
import pro.ostrovik.vorelan

Item {
    id: scena
    width: 900
    height: 600

TestCase {
    id: test
    name: "StranicaFaily"
    when: windowShown

    // The desktop palette the pages are drawn in, to compare against.
    SystemPalette { id: sistemnaya; colorGroup: SystemPalette.Active }

    Component {
        id: sStranicey
        StranicaFaily { anchors.fill: parent; seriya: "telefon" }
    }

    function stroka(prava, imya) {
        return prava + " 1 root sdcard_rw 1536 2024-05-01 10:20 " + imya + "\n"
    }
    readonly property string listingSdcard: "total 8\n" + stroka("drwxrwx--x", "DCIM") + stroka("-rw-rw----", "photo.jpg")

    // The scripted adb's calls, without the thumbnails' head reads and pulls
    // into the cache (they come whenever an image is on screen) and the
    // free-space readings (after every operation, in their own time).
    function miniatyura(k) {
        const a = JSON.parse(k)
        return (a[0] === "pull" && a.length === 3 && a[2].indexOf("/vorelan/miniatyury/") >= 0)
            || (a[0] === "shell" && a.length === 2 && a[1].startsWith("head -c 65536 "))
    }
    function mesto(k) {
        const a = JSON.parse(k)
        return a[0] === "shell" && a.length === 2 && a[1].startsWith("df -k -- ")
    }
    function komandy() {
        return podstavnoyAdb.zhurnal().filter(k => !miniatyura(k) && !mesto(k))
    }
    // A command with the random ending of a partial copy's name taken off.
    function bezSluchaynogo(k) {
        return k.replace(/\.chast-[A-Za-z0-9]{6}"/, '.chast"')
    }

    function pravilo(argumenty, vyvod, kod, oshibki) {
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: argumenty, vyvod: vyvod || "", kod: kod || 0,
                                               oshibki: oshibki || "" }))
    }

    // The page opened on /sdcard with a folder and a file listed.
    function otkryt() {
        podstavnoyAdb.sbrosit()
        pravilo(["shell", "ls -lA '/sdcard'"], listingSdcard)
        pravilo(["shell", "ls -lA '/'"], stroka("drwxr-xr-x", "sdcard"))
        pravilo(["shell", "ls -lA '/sdcard/DCIM'"], stroka("-rw-rw----", "a.jpg"))
        // Downloads write the listing's 1536 bytes.
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["pull", "**"], peredacha: { razmer: 1536 } }))
        pravilo(["**"], "")
        const s = createTemporaryObject(sStranicey, scena)
        verify(s)
        const f = findChild(s, "faily")
        verify(f)
        tryCompare(f, "zanyat", false, 10000)
        compare(f.zapisi.kolichestvo, 2)
        compare(komandy(), ['["shell","ls -lA \'/sdcard\'"]'])
        return s
    }
    function knopka(s, imya) { return findChild(s, imya) }
    function vybrat(s, nomer) { findChild(s, "faily").vybrat(nomer, Qt.NoModifier) }
    function stroka_spiska(s, nomer) {
        const spisok = findChild(s, "spisok")
        spisok.forceLayout()
        return spisok.itemAtIndex(nomer)
    }

    function test_nazad_zakryt_v_korne() {
        const s = otkryt()
        const f = findChild(s, "faily")
        const nazad = knopka(s, "nazad")
        compare(f.put, "/sdcard")
        verify(nazad.enabled)
        mouseClick(nazad)
        verify(!nazad.enabled) // busy
        tryCompare(f, "zanyat", false, 10000)
        compare(f.put, "/")
        verify(!nazad.enabled)
        compare(findChild(s, "put").text, "/")
    }

    function test_skachat() {
        const s = otkryt()
        const f = findChild(s, "faily")
        const skachat = knopka(s, "skachat")
        const udalit = knopka(s, "udalit")
        compare(findChild(s, "spisok").currentIndex, -1)
        verify(!skachat.enabled)
        verify(!udalit.enabled)
        mouseClick(stroka_spiska(s, 0)) // DCIM, a folder
        compare(findChild(s, "spisok").currentIndex, 0)
        verify(skachat.enabled)
        verify(udalit.enabled)
        mouseClick(stroka_spiska(s, 1)) // photo.jpg
        verify(skachat.enabled)
        mouseClick(skachat)
        tryCompare(f, "zanyat", false, 10000)
        const zagruzki = domashnyayaPapka + "/Downloads"
        compare(bezSluchaynogo(komandy()[1]), JSON.stringify(["pull", "-a", "/sdcard/photo.jpg", zagruzki + "/.photo.jpg.chast"]))
        compare(f.soobshchenie, "Скачано в " + zagruzki + ": photo.jpg")
        // The same listing again: the selection still names the same entry.
        compare(findChild(s, "spisok").currentIndex, 1)
    }

    function test_dialog_udaleniya() {
        const s = otkryt()
        const f = findChild(s, "faily")
        const dialog = findChild(s, "dialogUdaleniya")
        vybrat(s, 1)
        mouseClick(knopka(s, "udalit"))
        tryCompare(dialog, "opened", true)
        compare(dialog.title, "Удалить с телефона")
        compare(dialog.tekst, "Файл «photo.jpg»")
        dialog.reject()
        tryCompare(dialog, "visible", false)
        compare(komandy().length, 1)

        vybrat(s, 0)
        mouseClick(knopka(s, "udalit"))
        tryCompare(dialog, "opened", true)
        compare(dialog.tekst, "Папка «DCIM» и всё внутри")
        podstavnoyAdb.sbrosit()
        pravilo(["shell", "ls -lA '/sdcard'"], stroka("-rw-rw----", "photo.jpg"))
        pravilo(["**"], "")
        dialog.accept()
        tryCompare(f, "zanyat", false, 10000)
        compare(komandy()[0], JSON.stringify(["shell", "rm -rf '/sdcard/DCIM'"]))
        compare(f.soobshchenie, "Удалено: DCIM")
        // Another listing: nothing stays selected, so nothing else gets deleted.
        compare(f.zapisi.kolichestvo, 1)
        compare(findChild(s, "spisok").currentIndex, -1)
        verify(!knopka(s, "udalit").enabled)
        const sostoyanie = findChild(s, "sostoyanie")
        verify(sostoyanie.visible)
        compare(sostoyanie.text, "Удалено: DCIM")
        verify(Qt.colorEqual(sostoyanie.color, Qt.rgba(sistemnaya.text.r, sistemnaya.text.g, sistemnaya.text.b, 0.6)))
    }

    // Ctrl and Shift with the mouse, Ctrl+A and the arrows select as in a
    // file manager; the rows show it, and the delete question counts them.
    function test_neskolko() {
        podstavnoyAdb.sbrosit()
        let listing = "total 8\n"
        for (let i = 0; i < 6; ++i)
            listing += stroka("-rw-rw----", "f" + i + ".jpg")
        pravilo(["shell", "ls -lA '/sdcard'"], listing)
        pravilo(["**"], "")
        const s = createTemporaryObject(sStranicey, scena)
        const f = findChild(s, "faily")
        tryCompare(f, "zanyat", false, 10000)
        compare(f.zapisi.kolichestvo, 6)
        const spisok = findChild(s, "spisok")
        mouseClick(stroka_spiska(s, 1))
        mouseClick(stroka_spiska(s, 3), undefined, undefined, Qt.LeftButton, Qt.ControlModifier)
        compare(f.vybrannye, [1, 3])
        mouseClick(stroka_spiska(s, 5), undefined, undefined, Qt.LeftButton, Qt.ShiftModifier)
        compare(f.vybrannye, [3, 4, 5])
        verify(stroka_spiska(s, 4).highlighted)
        verify(!stroka_spiska(s, 1).highlighted)
        compare(spisok.currentIndex, 5)
        verify(spisok.activeFocus)
        keyClick(Qt.Key_Up, Qt.ShiftModifier)
        compare(f.vybrannye, [3, 4])
        keyClick(Qt.Key_Home)
        compare(f.vybrannye, [0])
        keyClick(Qt.Key_A, Qt.ControlModifier)
        compare(f.vybrannye, [0, 1, 2, 3, 4, 5])
        mouseClick(knopka(s, "udalit"))
        const dialog = findChild(s, "dialogUdaleniya")
        tryCompare(dialog, "opened", true)
        compare(dialog.tekst, "Выбрано 6 элементов: удалить их, папки — со всем, что внутри")
        dialog.reject()
        tryCompare(dialog, "visible", false)
        compare(komandy().length, 1)
    }

    // An empty folder says so; a folder that could not be read does not.
    function test_pustaya_papka() {
        podstavnoyAdb.sbrosit()
        pravilo(["shell", "ls -lA '/sdcard'"], "ls: /sdcard: Permission denied\n", 1)
        pravilo(["shell", "ls -lA '/'"], stroka("drwxr-xr-x", "Пусто"))
        pravilo(["shell", "ls -lA '/Пусто'"], "total 0\n")
        const s = createTemporaryObject(sStranicey, scena)
        const f = findChild(s, "faily")
        tryCompare(f, "zanyat", false, 10000)
        const pusto = findChild(s, "pusto")
        verify(!pusto.visible)
        f.naverkh()
        tryCompare(f, "zanyat", false, 10000)
        compare(f.put, "/")
        verify(!pusto.visible)
        f.otkryt_stroku(0)
        tryCompare(f, "zanyat", false, 10000)
        compare(f.put, "/Пусто")
        verify(pusto.visible)
        compare(pusto.text, "Папка пуста")
    }

    // A double click on a file opens it on the desktop from the cache of
    // opened files, the same file a second time without fetching it again;
    // on a folder it opens the folder in the list.
    function test_dvoynoy_shchelchok() {
        const s = otkryt()
        const f = findChild(s, "faily")
        const bylo = otkryvatel.adresa().length
        mouseDoubleClickSequence(stroka_spiska(s, 1)) // a file
        tryCompare(f, "zanyat", false, 10000)
        compare(f.oshibka, "")
        compare(f.soobshchenie, "Открыто: photo.jpg")
        compare(f.put, "/sdcard")
        const adresa = otkryvatel.adresa()
        compare(adresa.length, bylo + 1)
        const kesh = "file://" + domashnyayaPapka + "/.cache/vorelan/otkrytye/"
        verify(adresa[bylo].startsWith(kesh) && adresa[bylo].endsWith("/photo.jpg"), adresa[bylo])
        compare(JSON.parse(komandy()[1])[0], "pull")
        compare(JSON.parse(komandy()[1])[2], "/sdcard/photo.jpg")
        keyClick(Qt.Key_Return) // the focused row again: from the cache
        tryCompare(f, "zanyat", false, 10000)
        compare(otkryvatel.adresa().length, bylo + 2)
        compare(otkryvatel.adresa()[bylo + 1], adresa[bylo])
        compare(komandy().length, 2)
        mouseDoubleClickSequence(stroka_spiska(s, 0)) // a folder
        tryCompare(f, "zanyat", false, 10000)
        compare(komandy()[2], JSON.stringify(["shell", "ls -lA '/sdcard/DCIM'"]))
        compare(f.put, "/sdcard/DCIM")
        compare(f.zapisi.kolichestvo, 1)
    }

    function test_stroka_sostoyaniya() {
        const s = otkryt()
        const f = findChild(s, "faily")
        const sostoyanie = findChild(s, "sostoyanie")
        verify(!sostoyanie.visible)
        podstavnoyAdb.sbrosit()
        pravilo(["**"], "", 1, "ls: /sdcard: Permission denied\n")
        mouseClick(knopka(s, "obnovit"))
        tryCompare(f, "zanyat", false, 10000)
        compare(sostoyanie.text, "ls: /sdcard: отказано в доступе")
        verify(sostoyanie.visible)
        verify(Qt.colorEqual(sostoyanie.color, "#c8392f"))
        compare(f.zapisi.kolichestvo, 2) // the old list stays
    }

    function test_novaya_papka() {
        const s = otkryt()
        const f = findChild(s, "faily")
        const dialog = findChild(s, "dialogPapki")
        const pole = findChild(s, "poleImeni")
        mouseClick(knopka(s, "papka"))
        tryCompare(dialog, "opened", true)
        compare(dialog.title, "Новая папка")
        compare(pole.placeholderText, "имя папки")
        pole.text = "it's"
        dialog.accept()
        tryCompare(f, "zanyat", false, 10000)
        compare(komandy()[1], JSON.stringify(["shell", "mkdir -p '/sdcard/it'\\''s'"]))
        // Opened again: empty, and an empty name does nothing.
        mouseClick(knopka(s, "papka"))
        tryCompare(dialog, "opened", true)
        compare(pole.text, "")
        dialog.accept()
        wait(100)
        verify(!f.zanyat)
        compare(komandy().length, 3)
    }

    function test_otpravit() {
        const s = otkryt()
        const f = findChild(s, "faily")
        const dialog = findChild(s, "vyborFayla")
        const fayl = Qt.resolvedUrl("tst_faily.qml")
        verify(fayl.toString().startsWith("file:///"))
        dialog.currentFolder = Qt.resolvedUrl(".")
        dialog.selectedFile = fayl
        mouseClick(knopka(s, "otpravit"))
        tryCompare(dialog, "visible", true)
        compare(dialog.title, "Отправить на телефон")
        wait(200)
        dialog.accept()
        tryCompare(f, "zanyat", false, 10000)
        const put = fayl.toString().substring(7)
        const zhurnal = komandy()
        compare(zhurnal[1], JSON.stringify(["push", put, "/sdcard/tst_faily.qml"]))
        compare(zhurnal[2], JSON.stringify(["shell", "am broadcast -a android.intent.action.MEDIA_SCANNER_SCAN_FILE -d file://'/sdcard/tst_faily.qml'"]))
        compare(f.soobshchenie, "Отправлено: tst_faily.qml")
    }

    // A slow download shows its bar, text and "Отмена"; cancelling leaves
    // nothing in Downloads. A drop is refused while it runs.
    function test_peredacha_i_otmena() {
        const s = otkryt()
        const f = findChild(s, "faily")
        const stroka = findChild(s, "peredacha")
        verify(!stroka.visible)
        podstavnoyAdb.sbrosit()
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["pull", "**"],
                                               peredacha: { razmer: 64 << 20, kusok: 65536, pauza: 0.1 } }))
        pravilo(["shell", "ls -lA '/sdcard'"], listingSdcard)
        vybrat(s, 1)
        mouseClick(knopka(s, "skachat"))
        verify(stroka.visible)
        verify(!knopka(s, "obnovit").enabled)
        tryVerify(() => findChild(s, "progress").value > 0, 30000)
        verify(!findChild(s, "progress").indeterminate)
        verify(findChild(s, "hod").text.startsWith("photo.jpg — "))
        verify(!peretaskivanie.tyanut(findChild(s, "priyom"), [domashnyayaPapka]))
        verify(!findChild(s, "podsvetka").visible)
        const otmena = knopka(s, "otmena")
        compare(otmena.text, "Отмена")
        mouseClick(otmena)
        tryCompare(f, "zanyat", false, 30000)
        compare(f.soobshchenie, "Отменено")
        verify(!stroka.visible)
        const zagruzki = domashnyayaPapka + "/Downloads"
        compare(fayly.spisok(zagruzki), [])
        // A download leaves the phone's folder as it was: it is not read again.
        compare(komandy().map(bezSluchaynogo), [JSON.stringify(["pull", "-a", "/sdcard/photo.jpg", zagruzki + "/.photo.jpg.chast"])])
    }

    // Two files and a folder dropped from the file manager go into the
    // shown folder, the folder with what it holds; the page lights up
    // while they are dragged over it.
    function test_peretaskivanie() {
        const s = otkryt()
        const f = findChild(s, "faily")
        const papka = domashnyayaPapka + "/brosok"
        verify(fayly.zapisat(papka + "/a.txt", "aaa"))
        verify(fayly.zapisat(papka + "/b b.txt", "bb"))
        verify(fayly.zapisat(papka + "/Фото/c.jpg", "c"))
        verify(fayly.zapisat(papka + "/Фото/2024/d.jpg", "d"))
        const podsvetka = findChild(s, "podsvetka")
        verify(!podsvetka.visible)
        verify(peretaskivanie.tyanut(findChild(s, "priyom"), [papka + "/a.txt", papka + "/b b.txt", papka + "/Фото"]))
        verify(podsvetka.visible)
        verify(peretaskivanie.brosit())
        verify(!podsvetka.visible)
        tryCompare(f, "zanyat", false, 30000)
        compare(f.oshibka, "")
        compare(f.soobshchenie, "Отправлено: 4 из 4")
        const skan = put => JSON.stringify(["shell", "am broadcast -a android.intent.action.MEDIA_SCANNER_SCAN_FILE -d file://'" + put + "'"])
        compare(komandy(), [
            '["shell","ls -lA \'/sdcard\'"]',
            JSON.stringify(["shell", "mkdir -p '/sdcard/Фото' '/sdcard/Фото/2024'"]),
            JSON.stringify(["push", papka + "/a.txt", "/sdcard/a.txt"]), skan("/sdcard/a.txt"),
            JSON.stringify(["push", papka + "/b b.txt", "/sdcard/b b.txt"]), skan("/sdcard/b b.txt"),
            JSON.stringify(["push", papka + "/Фото/2024/d.jpg", "/sdcard/Фото/2024/d.jpg"]), skan("/sdcard/Фото/2024/d.jpg"),
            JSON.stringify(["push", papka + "/Фото/c.jpg", "/sdcard/Фото/c.jpg"]), skan("/sdcard/Фото/c.jpg"),
            '["shell","ls -lA \'/sdcard\'"]'])
    }

    // An image on screen shows its thumbnail in place of the icon, after
    // one pull into the cache.
    function test_miniatyura() {
        podstavnoyAdb.sbrosit()
        const kartinka = domashnyayaPapka + "/kartinka.png"
        const bayty = fayly.kartinka(kartinka, 300, 200)
        verify(bayty > 0)
        pravilo(["shell", "ls -lA '/sdcard'"], "-rw-rw---- 1 root sdcard_rw " + bayty + " 2024-05-01 10:20 kartinka.png\n"
                + stroka("-rw-rw----", "tekst.txt"))
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["pull", "**"], peredacha: { iz: kartinka } }))
        const s = createTemporaryObject(sStranicey, scena)
        const f = findChild(s, "faily")
        tryCompare(f, "zanyat", false, 10000)
        const ikonka = findChild(stroka_spiska(s, 0), "ikonka")
        tryVerify(() => findChild(ikonka, "miniatyura").status === Image.Ready, 30000)
        compare(findChild(ikonka, "miniatyura").sourceSize, Qt.size(64, 43))
        verify(!findChild(ikonka, "risunok").visible)
        compare(findChild(findChild(stroka_spiska(s, 1), "ikonka"), "miniatyura").status, Image.Null)
        const vytyanuto = podstavnoyAdb.zhurnal().filter(miniatyura)
        compare(vytyanuto.length, 1)
        compare(JSON.parse(vytyanuto[0])[1], "/sdcard/kartinka.png")
        compare(komandy(), ['["shell","ls -lA \'/sdcard\'"]'])
    }

    // A key press drawn: the first frame after it must already show what
    // `viden` asks, and the window rests after that frame. Frames are
    // counted, not timed.
    function klavishaSrazu(spisok, klavisha, viden) {
        wait(300) // what came before the key is drawn meanwhile
        const okno = spisok.Window.window
        let kadrov = 0
        let vidnoSrazu = false
        const schet = function() {
            if (kadrov++ === 0)
                vidnoSrazu = viden()
        }
        okno.frameSwapped.connect(schet)
        keyClick(klavisha)
        tryVerify(() => kadrov > 0, 5000)
        verify(vidnoSrazu, "shown on the first frame")
        wait(300)
        const bylo = kadrov
        wait(1000)
        okno.frameSwapped.disconnect(schet)
        compare(kadrov, bylo)
        verify(!spisok.moving)
    }

    // A folder of 20,000 entries: the view makes rows only for what is on
    // screen, at the top and after a jump to the end; the keyboard moves
    // through the whole list at once, the view with it.
    function test_dvadcat_tysyach() {
        podstavnoyAdb.sbrosit()
        const stroki = []
        for (let i = 0; i < 20000; ++i)
            stroki.push(stroka("-rw-rw----", "IMG_" + (100000 + i) + ".txt"))
        pravilo(["shell", "ls -lA '/sdcard'"], "total 40000\n" + stroki.join(""))
        pravilo(["**"], "")
        const s = createTemporaryObject(sStranicey, scena)
        const f = findChild(s, "faily")
        tryCompare(f, "zanyat", false, 30000)
        const spisok = findChild(s, "spisok")
        compare(spisok.count, 20000)
        const strok = () => {
            let n = 0
            const deti = spisok.contentItem.children
            for (let i = 0; i < deti.length; ++i)
                n += deti[i].visible && deti[i].imya !== undefined ? 1 : 0
            return n
        }
        verify(strok() > 0 && strok() < 60, "rows made: " + strok())
        spisok.forceActiveFocus()
        klavishaSrazu(spisok, Qt.Key_End,
                      () => spisok.indexAt(10, spisok.contentY + spisok.height - 2) === spisok.count - 1)
        compare(f.tekushchaya, 19999)
        spisok.forceLayout()
        verify(spisok.itemAtIndex(19999))
        verify(!spisok.itemAtIndex(0))
        verify(strok() > 0 && strok() < 60, "rows made: " + strok())
        keyClick(Qt.Key_PageUp)
        verify(f.tekushchaya < 19999 && f.tekushchaya > 19900)
        verify(spisok.itemAtIndex(f.tekushchaya))
        klavishaSrazu(spisok, Qt.Key_Home, () => spisok.indexAt(10, spisok.contentY + 1) === 0)
        compare(f.tekushchaya, 0)
    }

    // F2 opens the selected row's name for editing with the name before
    // its ending selected; Escape leaves it; Enter gives the typed name.
    function test_pereimenovanie() {
        const s = otkryt()
        const f = findChild(s, "faily")
        vybrat(s, 1)
        keyClick(Qt.Key_F2)
        const redaktor = findChild(stroka_spiska(s, 1), "redaktorImeni")
        verify(redaktor.visible)
        verify(redaktor.activeFocus)
        compare(redaktor.selectedText, "photo")
        keyClick(Qt.Key_Escape)
        verify(!redaktor.visible)
        compare(f.pereimenuemaya, -1)
        mouseClick(knopka(s, "pereimenovat"))
        verify(redaktor.visible)
        redaktor.selectAll()
        keyClick(Qt.Key_Delete)
        for (const c of "it's")
            keyClick(c)
        keyClick(Qt.Key_Return)
        tryCompare(f, "zanyat", false, 10000)
        const k = JSON.parse(komandy()[1])
        compare(k[0], "shell")
        verify(k[1].startsWith("if [ -e '/sdcard/it'\\''s' ]"), k[1])
        verify(k[1].indexOf("mv -n -- '/sdcard/photo.jpg' '/sdcard/it'\\''s'") > 0, k[1])
        compare(f.soobshchenie, "Переименовано: «photo.jpg» → «it's»")
    }

    // Ctrl+X on a row, another folder, Ctrl+V: one move into it.
    function test_vyrezat_i_vstavit() {
        const s = otkryt()
        const f = findChild(s, "faily")
        vybrat(s, 1)
        verify(!knopka(s, "vstavit").enabled)
        findChild(s, "spisok").forceActiveFocus()
        keyClick(Qt.Key_X, Qt.ControlModifier)
        compare(f.v_bufere, 1)
        verify(f.bufer_vyrezan)
        verify(knopka(s, "vstavit").enabled)
        mouseDoubleClickSequence(stroka_spiska(s, 0))
        tryCompare(f, "put", "/sdcard/DCIM", 10000)
        tryCompare(f, "zanyat", false, 10000)
        keyClick(Qt.Key_V, Qt.ControlModifier)
        tryCompare(f, "zanyat", false, 10000)
        const k = komandy()
        compare(k[2], JSON.stringify(["shell", "ls -lA '/sdcard/DCIM'"]))
        verify(JSON.parse(k[3])[1].indexOf("vorelan_k mv -n -- '/sdcard/photo.jpg' '/sdcard/DCIM/'") > 0, k[3])
        compare(k[4], JSON.stringify(["shell", "ls -lA '/sdcard/DCIM'"]))
        compare(k.length, 5)
        compare(f.soobshchenie, "Перемещено: photo.jpg")
        compare(f.v_bufere, 0)
    }

    // Rows dragged onto a folder row move there; with Ctrl held at the
    // drop, they are copied. The folder under the pointer lights up.
    function test_peretaskivanie_na_papku() {
        for (const ctrl of [false, true]) {
            const s = otkryt()
            const f = findChild(s, "faily")
            const spisok = findChild(s, "spisok")
            const foto = stroka_spiska(s, 1), dcim = stroka_spiska(s, 0)
            mousePress(foto, 40, foto.height / 2)
            for (let i = 1; i <= 5; ++i)
                mouseMove(foto, 40 + i, foto.height / 2 - i * dcim.height / 5)
            verify(findChild(s, "ten").visible)
            compare(spisok.cel, 0)
            verify(dcim.highlighted)
            mouseRelease(dcim, 45, dcim.height / 2, Qt.LeftButton, ctrl ? Qt.ControlModifier : Qt.NoModifier)
            verify(!findChild(s, "ten").visible)
            tryCompare(f, "zanyat", false, 10000)
            const k = komandy()
            compare(k[1], JSON.stringify(["shell", "ls -lA '/sdcard/DCIM'"]))
            const instrument = ctrl ? "cp -an" : "mv -n"
            verify(JSON.parse(k[k.length - 2])[1].indexOf("vorelan_k " + instrument + " -- '/sdcard/photo.jpg' '/sdcard/DCIM/'") > 0,
                   k[k.length - 2])
            compare(f.soobshchenie, (ctrl ? "Скопировано: " : "Перемещено: ") + "photo.jpg")
        }
    }

    // A paste that meets a taken name asks once; "Сохранить обе" gives the
    // new one a free name, "Отмена" pastes nothing.
    function test_vopros_vstavki() {
        const s = otkryt()
        const f = findChild(s, "faily")
        const dialog = findChild(s, "dialogVstavki")
        vybrat(s, 1)
        f.kopirovat()
        podstavnoyAdb.sbrosit()
        pravilo(["shell", "ls -lA '/sdcard'"], listingSdcard)
        pravilo(["shell", "ls -lA '/sdcard/DCIM'"], stroka("-rw-rw----", "photo.jpg"))
        pravilo(["**"], "")
        f.otkryt_stroku(0)
        tryCompare(f, "zanyat", false, 10000)
        for (const otvet of ["otmenaVstavki", "sohranitOba"]) {
            f.vstavit()
            tryCompare(dialog, "opened", true, 10000)
            compare(dialog.title, "Такие имена уже есть")
            compare(f.vopros_vstavki, "В папке «DCIM» уже есть «photo.jpg». Пропустить их или сохранить обе копии, дав новым имена с номером?")
            const bylo = komandy().length
            mouseClick(findChild(dialog, otvet))
            tryCompare(dialog, "visible", false, 5000)
            tryCompare(f, "zanyat", false, 10000)
            if (otvet === "otmenaVstavki") {
                compare(komandy().length, bylo)
                compare(f.vopros_vstavki, "")
            }
        }
        const k = komandy()
        verify(JSON.parse(k[k.length - 2])[1].indexOf("vorelan_k cp -an -- '/sdcard/photo.jpg' '/sdcard/DCIM/photo (2).jpg'") > 0,
               k[k.length - 2])
        compare(f.soobshchenie, "Скопировано: photo (2).jpg")
    }

    // "Установить приложение" installs the selected .apk of the phone, or
    // with none asks for one on this computer; a drop of apps alone is
    // left to the window.
    function test_ustanovit_prilozhenie() {
        podstavnoyAdb.sbrosit()
        pravilo(["shell", "ls -lA '/sdcard'"], stroka("-rw-rw----", "Игра.apk") + stroka("-rw-rw----", "photo.jpg"))
        pravilo(["shell", "pm install -r '/sdcard/Игра.apk'"], "",  1, "Failure [INSTALL_FAILED_OLDER_SDK: Requires newer sdk version #34 (current version is #30)]\n")
        pravilo(["**"], "")
        const s = createTemporaryObject(sStranicey, scena)
        const f = findChild(s, "faily")
        tryCompare(f, "zanyat", false, 10000)
        const dialog = findChild(s, "vyborPrilozheniya")
        vybrat(s, 1)
        mouseClick(knopka(s, "ustanovit"))
        verify(f.peredacha)
        compare(findChild(s, "hod").text, "Установка: Игра.apk")
        tryCompare(f, "zanyat", false, 10000)
        compare(findChild(s, "sostoyanie").text, "Приложение «Игра.apk» не установлено: приложению нужна более новая версия Android")
        verify(!dialog.visible)
        vybrat(s, 0)
        mouseClick(knopka(s, "ustanovit"))
        tryCompare(dialog, "visible", true)
        compare(dialog.title, "Установить приложение на телефон")
        dialog.reject()
        tryCompare(dialog, "visible", false)
        const apk = domashnyayaPapka + "/a.apk"
        verify(fayly.zapisat(apk, "PK"))
        verify(!peretaskivanie.tyanut(findChild(s, "priyom"), [apk]))
        peretaskivanie.uyti()
        verify(peretaskivanie.tyanut(findChild(s, "priyom"), [apk, domashnyayaPapka + "/deploy"]))
        peretaskivanie.uyti()
    }

    // Typing in the filter narrows the list at once, Escape clears it;
    // "Искать глубже" (or Enter in the field) lists what the phone's find
    // found below, and a double click on a result opens its folder with it
    // selected.
    function test_filtr_i_poisk() {
        const s = otkryt()
        const f = findChild(s, "faily")
        const spisok = findChild(s, "spisok")
        const pole = findChild(s, "filtr")
        compare(pole.placeholderText, "Фильтр по имени")
        verify(!knopka(s, "iskat").enabled)
        mouseClick(pole)
        for (const c of "PHO")
            keyClick(c)
        compare(f.filtr, "PHO")
        compare(spisok.count, 1)
        compare(findChild(stroka_spiska(s, 0), "ikonka").parent.children[1].text, "photo.jpg")
        keyClick(Qt.Key_Escape)
        compare(f.filtr, "")
        compare(spisok.count, 2)
        mouseClick(pole)
        keyClick("i")
        compare(spisok.count, 1) // DCIM
        podstavnoyAdb.sbrosit()
        pravilo(["shell", "ls -lA '/sdcard'"], listingSdcard)
        pravilo(["shell", "ls -lA '/sdcard/DCIM'"], stroka("-rw-rw----", "a.jpg"))
        podstavnoyAdb.pravilo(JSON.stringify({ argumenty: ["shell", "*"],
            vyvod: "/sdcard/DCIM\nvorelan-fayly\n/sdcard/DCIM/a.jpg\n/sdcard/Android/data/x/a b.txt\n" }))
        keyClick(Qt.Key_Return)
        tryCompare(f, "zanyat", false, 10000)
        compare(komandy()[0], JSON.stringify(["shell", "find '/sdcard/' -mindepth 1 -iname '*i*' -type d -print 2>/dev/null | head -n 2001; echo vorelan-fayly; find '/sdcard/' -mindepth 1 -iname '*i*' ! -type d -print 2>/dev/null | head -n 2001"]))
        const rezultaty = findChild(s, "spisokPoiska")
        verify(rezultaty.visible)
        verify(!spisok.visible)
        compare(rezultaty.count, 3)
        compare(f.soobshchenie, "По «i» найдено: 3")
        rezultaty.forceLayout()
        compare(rezultaty.itemAtIndex(0).imya, "DCIM")
        compare(rezultaty.itemAtIndex(1).gde, "/sdcard/Android/data/x")
        compare(rezultaty.itemAtIndex(2).imya, "a.jpg")
        compare(rezultaty.itemAtIndex(2).gde, "/sdcard/DCIM")
        mouseDoubleClickSequence(rezultaty.itemAtIndex(2))
        tryCompare(f, "zanyat", false, 10000)
        compare(f.put, "/sdcard/DCIM")
        verify(!rezultaty.visible)
        verify(spisok.visible)
        compare(f.filtr, "")
        compare(f.vybrannye, [0])
    }

    // Downloads go to the desktop's download folder, handed over as its URL.
    function test_papka_zagruzok() {
        const s = otkryt()
        compare(s.papkaZagruzok.toString(), "file://" + domashnyayaPapka + "/Downloads")
    }
}
}
