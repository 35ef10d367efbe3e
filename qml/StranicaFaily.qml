import QtCore
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import pro.ostrovik.vorelan

ColumnLayout {
    id: stranica
    required property SystemPalette palitra
    // The chosen phone: its folder is read when it is chosen.
    property string seriya

    readonly property color priglushennyy: Qt.rgba(palitra.text.r, palitra.text.g, palitra.text.b, 0.6)
    // The selected entry's four fields, or null.
    readonly property var vybrannyy: spisok.currentIndex >= 0 && spisok.currentIndex < faily.zapisi.length
                                     ? faily.zapisi[spisok.currentIndex].split("\u0001") : null
    readonly property string papkaZagruzok: mestnyyPut(StandardPaths.writableLocation(StandardPaths.DownloadLocation))

    // A local file URL as a path. The URL text keeps characters such as "%"
    // and "#" percent-encoded, which a path must not.
    function mestnyyPut(url) {
        return decodeURIComponent(url.toString().replace("file://", ""))
    }

    spacing: 0

    Faily {
        id: faily
        objectName: "faily"
        seriya: stranica.seriya
    }

    Zagolovok {
        Layout.fillWidth: true
        tekst: "Файлы"
        palitra: stranica.palitra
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
            text: "Назад"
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
        BusyIndicator {
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            visible: faily.zanyat
            running: faily.zanyat
        }
        Button {
            id: knopkaObnovit
            objectName: "obnovit"
            text: "Обновить"
            enabled: !faily.zanyat
            onClicked: faily.obnovit()
        }
        Button {
            objectName: "papka"
            text: "Папка"
            enabled: !faily.zanyat
            onClicked: dialogPapki.open()
        }
        Button {
            objectName: "otpravit"
            text: "Отправить"
            enabled: !faily.zanyat
            onClicked: vyborFayla.open()
        }
        Button {
            objectName: "skachat"
            text: "Скачать"
            enabled: !faily.zanyat && stranica.vybrannyy !== null && stranica.vybrannyy[0] === "f"
            onClicked: faily.skachat(stranica.vybrannyy[1], stranica.papkaZagruzok)
        }
        Button {
            id: knopkaUdalit
            objectName: "udalit"
            text: "Удалить"
            enabled: !faily.zanyat && stranica.vybrannyy !== null
            onClicked: {
                dialogUdaleniya.imya = stranica.vybrannyy[1]
                dialogUdaleniya.papka = stranica.vybrannyy[0] === "d"
                dialogUdaleniya.open()
            }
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
            text: "Отмена"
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
            onEntered: drag => drag.accepted = drag.hasUrls && !faily.zanyat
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
            color: Qt.rgba(stranica.palitra.highlight.r, stranica.palitra.highlight.g, stranica.palitra.highlight.b, 0.15)
            border.color: stranica.palitra.highlight
            border.width: 2
        }

        ListView {
            id: spisok
            objectName: "spisok"
            anchors.fill: parent
            clip: true
            model: faily.zapisi
            currentIndex: -1
            Accessible.name: "Содержимое папки " + faily.put
            // A new listing may hold another entry at the selected row.
            onModelChanged: currentIndex = -1
            ScrollBar.vertical: ScrollBar {}

            delegate: ItemDelegate {
                id: stroka
                required property string modelData
                required property int index
                readonly property var polya: modelData.split("\u0001")

                width: ListView.view.width
                highlighted: ListView.isCurrentItem
                Accessible.name: (polya[0] === "d" ? "Папка " : "Файл ") + polya[1]
                onClicked: spisok.currentIndex = index
                onDoubleClicked: {
                    if (polya[0] === "d")
                        faily.otkryt(polya[1])
                }

                contentItem: RowLayout {
                    spacing: 10
                    Label {
                        text: stroka.polya[0] === "d" ? "▸" : "·"
                        color: stranica.palitra.highlight
                        font.weight: Font.DemiBold
                    }
                    Label {
                        Layout.fillWidth: true
                        text: stroka.polya[1]
                        elide: Text.ElideRight
                    }
                    Label {
                        text: stroka.polya[2]
                        color: stranica.priglushennyy
                    }
                    Label {
                        text: stroka.polya[3]
                        color: stranica.priglushennyy
                    }
                }
            }
        }
    }

    Label {
        objectName: "sostoyanie"
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.bottomMargin: 12
        text: faily.oshibka !== "" ? faily.oshibka : faily.soobshchenie
        visible: text !== ""
        color: faily.oshibka !== "" ? "#c8392f" : stranica.priglushennyy
        wrapMode: Text.WordWrap
    }

    FileDialog {
        id: vyborFayla
        objectName: "vyborFayla"
        title: "Отправить на телефон"
        fileMode: FileDialog.OpenFiles
        onAccepted: faily.otpravit_fayly(selectedFiles)
    }

    Dialog {
        id: dialogPapki
        objectName: "dialogPapki"
        title: "Новая папка"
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
            placeholderText: "имя папки"
            Accessible.name: "Имя папки"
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
        objectName: "klavishaUdalit"
        sequence: StandardKey.Delete
        enabled: stranica.visible && knopkaUdalit.enabled
        onActivated: knopkaUdalit.clicked()
    }

    Dialog {
        id: dialogUdaleniya
        objectName: "dialogUdaleniya"
        property string imya: ""
        property bool papka: false
        readonly property string tekst: (papka ? "Папка «" : "Файл «") + imya + "» и всё внутри"

        title: "Удалить с телефона"
        anchors.centerIn: Overlay.overlay
        modal: true
        width: 440
        standardButtons: Dialog.Ok | Dialog.Cancel
        onAccepted: faily.udalit(imya, papka)

        Label {
            id: nadpisUdaleniya
            width: dialogUdaleniya.availableWidth
            text: dialogUdaleniya.tekst
            wrapMode: Text.WordWrap
        }
    }
}
