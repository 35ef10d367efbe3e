import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Dialogs
import QtQuick.Layouts
import pro.ostrovik.vorelan

// The Files page: one phone folder as a list, with the operations on the
// selected rows and the transfers in both directions.
ColumnLayout {
    id: stranica
    // The chosen phone: its folder is read when it is chosen.
    property string seriya

    readonly property int vybrano: faily.vybrannye.length
    readonly property url papkaZagruzok: faily.papkaZagruzok

    // Apps dropped anywhere on the window come here to be installed.
    function mozhnoUstanovit(adresa) {
        return !faily.zanyat && faily.tolko_prilozheniya(adresa)
    }
    function ustanovit(adresa) {
        faily.ustanovit_fayly(adresa)
    }

    spacing: 0

    Faily {
        id: faily
        objectName: "faily"
        seriya: stranica.seriya
        pokazat_mesto: true
    }

    Zagolovok {
        Layout.fillWidth: true
        tekst: qsTr("Файлы")
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.topMargin: 12
        spacing: 8

        Button {
            id: knopkaNazad
            objectName: "nazad"
            text: qsTr("Назад")
            enabled: !faily.zanyat && faily.put !== "/"
            onClicked: faily.naverkh()
        }
        Label {
            objectName: "put"
            Layout.fillWidth: true
            text: faily.put
            font.family: "monospace"
            elide: Text.ElideMiddle
        }
        Label {
            objectName: "mesto"
            text: faily.mesto
            color: Tema.priglushennyy
            visible: text !== ""
        }
        Zanyatost {
            zanyat: faily.zanyat
            pokazano: stranica.visible
        }
        Button {
            id: knopkaObnovit
            objectName: "obnovit"
            text: qsTr("Обновить")
            enabled: !faily.zanyat
            onClicked: faily.obnovit()
        }
    }

    // The operations; they wrap onto a second line in a narrow window.
    Flow {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.topMargin: 8
        spacing: 8

        Button {
            objectName: "papka"
            text: qsTr("Папка")
            enabled: !faily.zanyat
            onClicked: dialogPapki.open()
        }
        Button {
            objectName: "otpravit"
            text: qsTr("Отправить")
            enabled: !faily.zanyat
            onClicked: vyborFayla.open()
        }
        Button {
            objectName: "skachat"
            text: qsTr("Скачать")
            enabled: !faily.zanyat && stranica.vybrano > 0
            onClicked: faily.skachat_vybrannoe(stranica.papkaZagruzok)
        }
        Button {
            id: knopkaPereimenovat
            objectName: "pereimenovat"
            text: qsTr("Переименовать")
            enabled: !faily.zanyat && stranica.vybrano === 1 && faily.pereimenuemaya < 0
            onClicked: faily.nachat_pereimenovanie()
        }
        Button {
            id: knopkaVyrezat
            objectName: "vyrezat"
            text: qsTr("Вырезать")
            enabled: !faily.zanyat && stranica.vybrano > 0
            onClicked: faily.vyrezat()
        }
        Button {
            id: knopkaKopirovat
            objectName: "kopirovat"
            text: qsTr("Копировать")
            enabled: !faily.zanyat && stranica.vybrano > 0
            onClicked: faily.kopirovat()
        }
        Button {
            id: knopkaVstavit
            objectName: "vstavit"
            text: qsTr("Вставить")
            enabled: !faily.zanyat && faily.v_bufere > 0
            onClicked: faily.vstavit()
        }
        Button {
            objectName: "ustanovit"
            text: qsTr("Установить приложение")
            enabled: !faily.zanyat
            // The selected .apk on the phone, or one chosen on this computer.
            onClicked: {
                if (!faily.ustanovit_vybrannoe())
                    vyborPrilozheniya.open()
            }
        }
        Button {
            id: knopkaUdalit
            objectName: "udalit"
            text: qsTr("Удалить")
            enabled: !faily.zanyat && stranica.vybrano > 0
            onClicked: {
                dialogUdaleniya.tekst = faily.vopros_udaleniya()
                dialogUdaleniya.open()
            }
        }
    }

    // The filter narrows the shown folder as it is typed; "Искать глубже"
    // looks for the same text in every folder below.
    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.topMargin: 8
        spacing: 8

        TextField {
            id: poleFiltra
            objectName: "filtr"
            Layout.fillWidth: true
            placeholderText: qsTr("Фильтр по имени")
            Accessible.name: qsTr("Фильтр по имени")
            text: faily.filtr
            onTextEdited: faily.filtr = text
            Keys.onEscapePressed: {
                faily.filtr = ""
                spisok.forceActiveFocus()
            }
            Keys.onReturnPressed: knopkaIskat.clicked()
            Keys.onEnterPressed: knopkaIskat.clicked()
        }
        Button {
            id: knopkaIskat
            objectName: "iskat"
            text: qsTr("Искать глубже")
            enabled: !faily.zanyat && faily.filtr !== ""
            onClicked: if (enabled) faily.iskat_glubzhe()
        }
        Button {
            objectName: "zakrytPoisk"
            text: qsTr("Закрыть поиск")
            visible: faily.poisk
            onClicked: faily.zakryt_poisk()
        }
    }

    // The running download or send: its progress and a way to stop it.
    RowLayout {
        objectName: "peredacha"
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.topMargin: 12
        spacing: 8
        visible: faily.peredacha

        ProgressBar {
            objectName: "progress"
            Layout.preferredWidth: 200
            from: 0
            to: 1000
            value: Math.max(faily.progress, 0)
            indeterminate: faily.progress < 0
        }
        Label {
            objectName: "hod"
            Layout.fillWidth: true
            text: faily.hod
            elide: Text.ElideMiddle
        }
        Button {
            objectName: "otmena"
            text: qsTr("Отмена")
            onClicked: faily.otmenit()
        }
    }

    Frame {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.margins: 20
        padding: 1

        // Files and folders dropped from the desktop go into the shown folder.
        DropArea {
            id: priyom
            objectName: "priyom"
            anchors.fill: parent
            z: 1
            // Apps alone are left to the window, which installs them.
            onEntered: drag => drag.accepted = drag.hasUrls && !faily.zanyat && !faily.tolko_prilozheniya(drag.urls)
            onDropped: drop => {
                faily.otpravit_fayly(drop.urls)
                drop.accept(Qt.CopyAction)
            }
        }
        Rectangle {
            objectName: "podsvetka"
            anchors.fill: parent
            z: 2
            visible: priyom.containsDrag
            color: Tema.prozrachnyy(Tema.palitra.highlight, 0.15)
            border.color: Tema.palitra.highlight
            border.width: 2
        }

        // What a search found, in place of the folder: a double click or
        // Enter opens a result's folder with it selected.
        ListView {
            id: spisokPoiska
            objectName: "spisokPoiska"
            anchors.fill: parent
            clip: true
            visible: faily.poisk
            model: faily.naydennye
            currentIndex: -1
            highlightMoveDuration: 0
            Accessible.name: qsTr("Найденное")
            ScrollBar.vertical: ScrollBar {}
            Keys.onReturnPressed: faily.otkryt_naydennoe(currentIndex)
            Keys.onEnterPressed: faily.otkryt_naydennoe(currentIndex)
            Keys.onEscapePressed: faily.zakryt_poisk()
            onVisibleChanged: if (visible) forceActiveFocus()
            delegate: ItemDelegate {
                id: naydennoe
                required property int index
                required property string imya
                required property string gde
                required property bool papka
                required property bool tochnoe
                required property string opisanie
                width: ListView.view.width
                highlighted: ListView.isCurrentItem
                Accessible.name: opisanie
                onClicked: {
                    spisokPoiska.currentIndex = index
                    spisokPoiska.forceActiveFocus()
                }
                onDoubleClicked: faily.otkryt_naydennoe(index)
                contentItem: RowLayout {
                    spacing: 10
                    Label {
                        text: naydennoe.papka ? "▸" : "·"
                        color: Tema.palitra.highlight
                        font.weight: Font.DemiBold
                    }
                    Label {
                        text: naydennoe.imya
                        font.italic: !naydennoe.tochnoe
                        elide: Text.ElideRight
                        Layout.maximumWidth: naydennoe.width / 2
                    }
                    Label {
                        Layout.fillWidth: true
                        text: naydennoe.gde
                        color: Tema.priglushennyy
                        font.family: "monospace"
                        elide: Text.ElideMiddle
                    }
                }
            }
        }

        ListView {
            id: spisok
            objectName: "spisok"
            anchors.fill: parent
            clip: true
            visible: !faily.poisk
            // A drag of the selection under way, and the folder row under it (-1: none).
            property bool tashchim: false
            property int cel: -1
            model: faily.zapisi
            // The focus row and the selection live in the backend, which
            // clears them for a new listing; the view follows its focus row.
            currentIndex: -1
            Connections {
                target: faily.zapisi
                function onModelReset() {
                    spisok.currentIndex = faily.tekushchaya
                    Qt.callLater(spisok.soobshchitVidimye)
                }
            }
            onContentYChanged: Qt.callLater(soobshchitVidimye)
            onHeightChanged: Qt.callLater(soobshchitVidimye)
            // Thumbnails are fetched for the rows on screen first.
            function soobshchitVidimye() {
                if (count === 0)
                    return
                forceLayout()
                const ot = indexAt(0, contentY)
                const doStroki = indexAt(0, contentY + height - 1)
                faily.vidimye_stroki(Math.max(ot, 0), doStroki < 0 ? count - 1 : doStroki)
            }
            Connections {
                target: faily
                function onTekushchayaChanged() { spisok.currentIndex = faily.tekushchaya }
            }
            keyNavigationEnabled: false
            // The view jumps to the focus row: travelling there at the
            // highlight's pace took minutes in a long folder.
            highlightMoveDuration: 0
            highlightResizeDuration: 0
            focus: true
            Accessible.name: qsTr("Содержимое папки %1").arg(faily.put)
            ScrollBar.vertical: ScrollBar {}

            // Rows that fit on screen, as the view lays them out.
            function strokNaEkrane() {
                const verkh = indexAt(0, contentY), niz = indexAt(0, contentY + height - 1)
                return verkh < 0 ? 1 : (niz < 0 ? count : niz + 1) - verkh
            }
            Keys.onPressed: event => {
                event.accepted = faily.klavisha(event.key, event.modifiers, strokNaEkrane())
            }

            delegate: ItemDelegate {
                id: stroka
                required property int index
                required property bool papka
                required property string imya
                required property string razmer
                required property string vremya
                required property string ikonka
                required property string vid
                required property bool tochnoe
                required property string miniatyura

                width: ListView.view.width
                highlighted: faily.vybrannye.indexOf(index) >= 0 || (spisok.cel >= 0 && spisok.cel === index)
                Accessible.name: (papka ? qsTr("Папка %1") : qsTr("Файл %1")).arg(imya)
                Accessible.description: tochnoe ? "" : stroka.neTochnoe
                // Said where a name cannot be read exactly from the phone's listing.
                readonly property string neTochnoe: qsTr("Имя нельзя точно прочитать из списка телефона: действия с ним недоступны")
                ToolTip.visible: !tochnoe && hovered
                ToolTip.text: neTochnoe

                // Clicks with Ctrl and Shift, which the delegate's own signals
                // do not carry, and dragging the selection onto a folder row.
                // A row not yet selected is selected when pressed, so that it
                // can be dragged at once; a click on a selected one acts on
                // release, when it is known that no drag came.
                MouseArea {
                    id: mysh
                    anchors.fill: parent
                    // The list would take the drag for scrolling.
                    preventStealing: true
                    property bool vybranaNazhatiem: false
                    property point nachalo
                    onPressed: mouse => {
                        nachalo = Qt.point(mouse.x, mouse.y)
                        vybranaNazhatiem = !stroka.highlighted
                        if (vybranaNazhatiem)
                            faily.vybrat(stroka.index, mouse.modifiers)
                        spisok.forceActiveFocus()
                    }
                    onPositionChanged: mouse => {
                        if (!spisok.tashchim && Math.abs(mouse.y - nachalo.y) + Math.abs(mouse.x - nachalo.x) < 12)
                            return
                        spisok.tashchim = !faily.zanyat && stranica.vybrano > 0
                        const tochka = mapToItem(spisok.contentItem, mouse.x, mouse.y)
                        const nad = spisok.indexAt(tochka.x, tochka.y)
                        spisok.cel = nad >= 0 && spisok.itemAtIndex(nad).papka && faily.vybrannye.indexOf(nad) < 0 ? nad : -1
                        const naStranice = mapToItem(stranica, mouse.x, mouse.y)
                        ten.x = naStranice.x + 14
                        ten.y = naStranice.y + 6
                    }
                    onReleased: mouse => {
                        if (spisok.tashchim && spisok.cel >= 0)
                            faily.peretashchit(spisok.cel, (mouse.modifiers & Qt.ControlModifier) !== 0)
                        else if (!spisok.tashchim && !vybranaNazhatiem)
                            faily.vybrat(stroka.index, mouse.modifiers)
                        spisok.tashchim = false
                        spisok.cel = -1
                    }
                    onCanceled: {
                        spisok.tashchim = false
                        spisok.cel = -1
                    }
                    onDoubleClicked: faily.otkryt_stroku(stroka.index)
                }

                contentItem: RowLayout {
                    spacing: 10
                    // The desktop theme's icon, or a drawn one when it has none.
                    // An image's thumbnail takes the icon's place once it has come.
                    Item {
                        objectName: "ikonka"
                        readonly property string imya: stroka.ikonka
                        readonly property string vid: stroka.vid
                        readonly property bool estMiniatyura: miniatyura.status === Image.Ready
                        implicitWidth: 32
                        implicitHeight: 32
                        Image {
                            id: miniatyura
                            objectName: "miniatyura"
                            anchors.fill: parent
                            source: stroka.miniatyura
                            fillMode: Image.PreserveAspectFit
                            asynchronous: true
                            cache: false
                        }
                        IconImage {
                            anchors.centerIn: parent
                            width: 20
                            height: 20
                            visible: parent.imya !== "" && !parent.estMiniatyura
                            name: parent.imya
                            sourceSize: Qt.size(20, 20)
                        }
                        Rectangle {
                            objectName: "risunok"
                            anchors.centerIn: parent
                            visible: parent.imya === "" && !parent.estMiniatyura
                            width: parent.vid === "papka" ? 18 : 14
                            height: parent.vid === "papka" ? 14 : 18
                            radius: 2
                            color: Tema.cvetVida(parent.vid)
                            Label {
                                anchors.centerIn: parent
                                text: Tema.znak(parent.parent.vid)
                                color: Tema.znakVida
                                font.pixelSize: 10
                            }
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        visible: !redaktor.visible
                        text: stroka.imya
                        elide: Text.ElideRight
                        font.italic: !stroka.tochnoe
                    }
                    // The name edited in place (F2): Enter gives it, Escape
                    // or a click elsewhere leaves it as it was.
                    TextField {
                        id: redaktor
                        objectName: "redaktorImeni"
                        Layout.fillWidth: true
                        // A row being let go has the index -1, which is no row.
                        visible: faily.pereimenuemaya >= 0 && faily.pereimenuemaya === stroka.index
                        Accessible.name: qsTr("Новое имя")
                        onVisibleChanged: {
                            if (!visible)
                                return
                            text = stroka.imya
                            forceActiveFocus()
                            // The name without its ending, as file managers select it.
                            const tochka = stroka.papka ? -1 : text.lastIndexOf(".")
                            select(0, tochka > 0 ? tochka : text.length)
                        }
                        Keys.onReturnPressed: faily.pereimenovat(text)
                        Keys.onEnterPressed: faily.pereimenovat(text)
                        Keys.onEscapePressed: {
                            faily.otmenit_pereimenovanie()
                            spisok.forceActiveFocus()
                        }
                        onActiveFocusChanged: {
                            if (!activeFocus && visible)
                                faily.otmenit_pereimenovanie()
                        }
                    }
                    Label {
                        objectName: "netochnoe"
                        visible: !stroka.tochnoe
                        text: "⚠"
                        color: Tema.oshibka
                    }
                    Label {
                        text: stroka.razmer
                        color: Tema.priglushennyy
                    }
                    Label {
                        text: stroka.vremya
                        color: Tema.priglushennyy
                    }
                }
            }
        }

        Label {
            objectName: "pusto"
            anchors.centerIn: parent
            text: faily.filtr !== "" ? qsTr("Ничего не подходит под фильтр") : qsTr("Папка пуста")
            color: Tema.priglushennyy
            visible: faily.prochitano && spisok.count === 0 && !faily.poisk
        }
    }

    // What is dragged, beside the pointer.
    Rectangle {
        id: ten
        objectName: "ten"
        parent: stranica
        visible: spisok.tashchim
        z: 10
        width: nadpisTeni.implicitWidth + 16
        height: nadpisTeni.implicitHeight + 8
        radius: 4
        color: Tema.palitra.highlight
        Label {
            id: nadpisTeni
            anchors.centerIn: parent
            color: Tema.palitra.highlightedText
            text: spisok.cel >= 0 ? qsTr("%n эл. — в папку; Ctrl: копировать", "", stranica.vybrano)
                                  : qsTr("%n эл.", "", stranica.vybrano)
        }
    }

    StrokaSoobshcheniya {
        objectName: "sostoyanie"
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.bottomMargin: 12
        text: faily.oshibka !== "" ? faily.oshibka : faily.soobshchenie
        vid: faily.oshibka !== "" ? StrokaSoobshcheniya.Oshibka : StrokaSoobshcheniya.Priglushennaya
    }

    FileDialog {
        id: vyborFayla
        objectName: "vyborFayla"
        title: qsTr("Отправить на телефон")
        fileMode: FileDialog.OpenFiles
        onAccepted: faily.otpravit_fayly(selectedFiles)
    }

    FileDialog {
        id: vyborPrilozheniya
        objectName: "vyborPrilozheniya"
        title: qsTr("Установить приложение на телефон")
        nameFilters: [qsTr("Приложения Android (*.apk *.APK)")]
        fileMode: FileDialog.OpenFiles
        onAccepted: faily.ustanovit_fayly(selectedFiles)
    }

    Dialog {
        id: dialogPapki
        objectName: "dialogPapki"
        title: qsTr("Новая папка")
        anchors.centerIn: Overlay.overlay
        modal: true
        standardButtons: Dialog.Ok | Dialog.Cancel
        onAboutToShow: poleImeni.text = ""
        onAccepted: {
            if (poleImeni.text !== "")
                faily.sozdat_papku(poleImeni.text)
        }

        TextField {
            id: poleImeni
            objectName: "poleImeni"
            implicitWidth: 260
            placeholderText: qsTr("имя папки")
            Accessible.name: qsTr("Имя папки")
        }
    }

    // Keys of this page, live only while it is shown; each does what its
    // button does and only when that button is enabled.
    Shortcut {
        objectName: "klavishaObnovit"
        sequence: "F5"
        enabled: stranica.visible && knopkaObnovit.enabled
        onActivated: faily.obnovit()
    }
    Shortcut {
        objectName: "klavishaNazad"
        sequences: ["Backspace", "Alt+Up"]
        enabled: stranica.visible && knopkaNazad.enabled
        onActivated: faily.naverkh()
    }
    Shortcut {
        objectName: "klavishaVse"
        sequence: StandardKey.SelectAll
        enabled: stranica.visible && !dialogPapki.visible
        onActivated: faily.vybrat_vse()
    }
    Shortcut {
        objectName: "klavishaUdalit"
        // Every key the desktop binds to deleting (Del, and Ctrl+D on some).
        sequences: [StandardKey.Delete]
        enabled: stranica.visible && knopkaUdalit.enabled
        onActivated: knopkaUdalit.clicked()
    }

    Shortcut {
        objectName: "klavishaPereimenovat"
        sequence: "F2"
        enabled: stranica.visible && knopkaPereimenovat.enabled
        onActivated: faily.nachat_pereimenovanie()
    }
    Shortcut {
        objectName: "klavishaVyrezat"
        sequences: [StandardKey.Cut]
        enabled: stranica.visible && knopkaVyrezat.enabled
        onActivated: faily.vyrezat()
    }
    Shortcut {
        objectName: "klavishaKopirovat"
        sequences: [StandardKey.Copy]
        enabled: stranica.visible && knopkaKopirovat.enabled
        onActivated: faily.kopirovat()
    }
    Shortcut {
        objectName: "klavishaVstavit"
        sequences: [StandardKey.Paste]
        enabled: stranica.visible && knopkaVstavit.enabled
        onActivated: faily.vstavit()
    }

    // A paste or drag that brings names the target has: asked once.
    Dialog {
        id: dialogVstavki
        objectName: "dialogVstavki"
        title: qsTr("Такие имена уже есть")
        anchors.centerIn: Overlay.overlay
        modal: true
        width: 460
        Connections {
            target: faily
            function onVopros_vstavkiChanged() {
                if (faily.vopros_vstavki !== "")
                    dialogVstavki.open()
                else
                    dialogVstavki.close()
            }
        }
        // Escape or a click beside it: nothing is pasted.
        onClosed: {
            if (faily.vopros_vstavki !== "")
                faily.otvetit_na_vopros(0)
        }
        Label {
            width: dialogVstavki.availableWidth
            text: faily.vopros_vstavki
            wrapMode: Text.WordWrap
        }
        footer: DialogButtonBox {
            Button {
                objectName: "propustit"
                DialogButtonBox.buttonRole: DialogButtonBox.ActionRole
                text: qsTr("Пропустить")
                onClicked: faily.otvetit_na_vopros(1)
            }
            Button {
                objectName: "sohranitOba"
                DialogButtonBox.buttonRole: DialogButtonBox.ActionRole
                text: qsTr("Сохранить обе")
                onClicked: faily.otvetit_na_vopros(2)
            }
            Button {
                objectName: "otmenaVstavki"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                text: qsTr("Отмена")
                onClicked: faily.otvetit_na_vopros(0)
            }
        }
    }

    Dialog {
        id: dialogUdaleniya
        objectName: "dialogUdaleniya"
        property string tekst: ""

        title: qsTr("Удалить с телефона")
        anchors.centerIn: Overlay.overlay
        modal: true
        width: 440
        standardButtons: Dialog.Ok | Dialog.Cancel
        onAccepted: faily.udalit_vybrannoe()

        Label {
            id: nadpisUdaleniya
            width: dialogUdaleniya.availableWidth
            text: dialogUdaleniya.tekst
            wrapMode: Text.WordWrap
        }
    }
}
