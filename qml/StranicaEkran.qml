import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import pro.ostrovik.vorelan

// The Screen page: the phone's live picture and sound, the controls of the
// broadcast, snapshots and recordings, and the phone's own buttons.
ColumnLayout {
    id: stranica
    // The chosen phone, and whether it is being waited for after it left.
    property string seriya
    property bool perepodklyuchenie
    // The picture alone over the whole window, the window full screen.
    property bool polnyyEkran: false
    property int vidDoPolnogo: Window.Windowed

    function pokazatPolnyyEkran(vkl) {
        const okno = stranica.Window.window
        if (vkl === polnyyEkran || !okno)
            return
        if (vkl) {
            vidDoPolnogo = okno.visibility
            okno.visibility = Window.FullScreen
        } else {
            okno.visibility = vidDoPolnogo
        }
        polnyyEkran = vkl
    }

    spacing: 0

    // One of the phone's buttons: named for screen readers, explained on hover.
    component KnopkaTelefona: Button {
        property string podskazka
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Accessible.name: text
        Accessible.description: podskazka
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: podskazka
    }

    Zagolovok {
        Layout.fillWidth: true
        tekst: qsTr("Экран")
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.topMargin: 12
        spacing: 8

        Button {
            objectName: "glavnaya"
            text: ekran.idyot ? qsTr("Остановить") : qsTr("Начать трансляцию")
            enabled: !ekran.zanyat
            onClicked: ekran.idyot ? ekran.ostanovit() : ekran.nachat()
        }
        Zanyatost {
            objectName: "zanyatost"
            zanyat: ekran.zanyat
            pokazano: stranica.visible
        }
        Label {
            objectName: "taymerZapisi"
            visible: ekran.zapisyvaet
            text: "● " + ekran.chasyZapisi
            color: Tema.oshibka
            font.family: "monospace"
        }
        Label {
            objectName: "svedeniya"
            Layout.fillWidth: true
            text: ekran.idyot && ekran.shirina > 0
                  ? qsTr("%1×%2 · %3 Мбит/с").arg(ekran.shirina).arg(ekran.vysota).arg(ekran.bitreyt) : ""
            color: Tema.priglushennyy
            font.family: "monospace"
            elide: Text.ElideRight
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.margins: 20
        spacing: 20

        Rectangle {
            id: oblast
            objectName: "oblast"
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: Tema.fonEkrana
            radius: 4

            // Moves over the whole window for the full-screen picture.
            Rectangle {
                id: kartina
                objectName: "kartina"
                parent: stranica.polnyyEkran ? stranica.Window.contentItem : oblast
                anchors.fill: parent
                z: stranica.polnyyEkran ? 1000 : 0
                color: stranica.polnyyEkran ? Tema.fonPolnogoEkrana : "transparent"

                // Under the picture: a double click on the bars beside it,
                // or on a picture that does not control the phone, is the
                // full-screen switch; the picture that does takes its own.
                MouseArea {
                    objectName: "polnyyEkranMysh"
                    anchors.fill: parent
                    onDoubleClicked: stranica.pokazatPolnyyEkran(!stranica.polnyyEkran)
                }

                Ekran {
                    id: ekran
                    objectName: "ekran"
                    anchors.centerIn: parent
                    width: vysota > 0 ? Math.min(kartina.width, kartina.height * shirina / vysota) : kartina.width
                    height: vysota > 0 ? Math.min(kartina.height, kartina.width * vysota / shirina) : kartina.height
                    Accessible.role: Accessible.Graphic
                    Accessible.name: qsTr("Экран телефона")
                    seriya: stranica.seriya
                    perepodklyuchenie: stranica.perepodklyuchenie
                    // The choices of the last run; each new choice is kept.
                    razmer: ZapomnennyyVybor.razmer
                    bitreyt: ZapomnennyyVybor.bitreyt
                    onRazmerChanged: ZapomnennyyVybor.razmer = ekran.razmer
                    onBitreytChanged: ZapomnennyyVybor.bitreyt = ekran.bitreyt
                    upravlenie: ZapomnennyyVybor.upravlenie
                }

                Label {
                    objectName: "sostoyanie"
                    anchors.centerIn: parent
                    visible: !ekran.idyot
                    text: ekran.zanyat ? qsTr("Телефон запускает трансляцию") : qsTr("Трансляция не идёт")
                    color: Tema.podpisEkrana
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: false
            Layout.preferredWidth: 220
            Layout.fillHeight: true
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Button {
                    id: knopkaSnimok
                    objectName: "snimok"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: qsTr("Снимок")
                    enabled: ekran.idyot
                    onClicked: ekran.snimok()
                }
                Button {
                    id: knopkaZapis
                    objectName: "zapis"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: ekran.zapisyvaet ? qsTr("Остановить запись") : qsTr("Запись")
                    enabled: ekran.idyot || ekran.zapisyvaet
                    onClicked: ekran.zapisyvaet ? ekran.ostanovit_zapis() : ekran.zapisat()
                }
            }
            Label {
                Layout.topMargin: 8
                text: qsTr("Размер кадра")
                color: Tema.priglushennyy
            }
            ComboBox {
                id: razmer
                objectName: "razmer"
                Layout.fillWidth: true
                Accessible.name: qsTr("Размер кадра")
                enabled: !ekran.zanyat && !ekran.zapisyvaet
                textRole: "tekst"
                valueRole: "znachenie"
                model: ZapomnennyyVybor.varianty.razmer
                Component.onCompleted: currentIndex = indexOfValue(ekran.razmer)
                onActivated: {
                    ekran.razmer = currentValue
                    ekran.perezapustit()
                }
            }
            Label {
                Layout.topMargin: 8
                text: qsTr("Битрейт")
                color: Tema.priglushennyy
            }
            ComboBox {
                id: bitreyt
                objectName: "bitreyt"
                Layout.fillWidth: true
                Accessible.name: qsTr("Битрейт")
                enabled: !ekran.zanyat && !ekran.zapisyvaet
                textRole: "tekst"
                valueRole: "znachenie"
                model: ZapomnennyyVybor.varianty.bitreyt
                Component.onCompleted: currentIndex = indexOfValue(ekran.bitreyt)
                onActivated: {
                    ekran.bitreyt = currentValue
                    ekran.perezapustit()
                }
            }
            Switch {
                objectName: "upravlenie"
                Layout.topMargin: 8
                Layout.fillWidth: true
                text: qsTr("Управлять телефоном")
                checked: ZapomnennyyVybor.upravlenie
                onToggled: ZapomnennyyVybor.upravlenie = checked
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Нажатия, прокрутка и клавиши на картинке идут на телефон")
            }
            // The phone's own buttons, live while the picture controls it.
            GridLayout {
                objectName: "knopkiTelefona"
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 8
                rowSpacing: 8
                enabled: ekran.upravlyaet

                KnopkaTelefona {
                    objectName: "nazad"
                    text: qsTr("Назад")
                    podskazka: qsTr("Кнопка «Назад» телефона (также правая кнопка мыши на картинке)")
                    onClicked: ekran.knopka(Ekran.Nazad)
                }
                KnopkaTelefona {
                    objectName: "domoy"
                    text: qsTr("Домой")
                    podskazka: qsTr("Кнопка «Домой» телефона (также средняя кнопка мыши на картинке)")
                    onClicked: ekran.knopka(Ekran.Domoy)
                }
                KnopkaTelefona {
                    objectName: "nedavnie"
                    text: qsTr("Недавние")
                    podskazka: qsTr("Недавние приложения телефона")
                    onClicked: ekran.knopka(Ekran.Nedavnie)
                }
                KnopkaTelefona {
                    objectName: "pitanie"
                    text: qsTr("Питание")
                    podskazka: qsTr("Кнопка питания телефона: погасить или включить экран")
                    onClicked: ekran.knopka(Ekran.Pitanie)
                }
                KnopkaTelefona {
                    objectName: "gromche"
                    text: qsTr("Громче")
                    podskazka: qsTr("Громкость телефона выше")
                    onClicked: ekran.knopka(Ekran.Gromche)
                }
                KnopkaTelefona {
                    objectName: "tishe"
                    text: qsTr("Тише")
                    podskazka: qsTr("Громкость телефона ниже")
                    onClicked: ekran.knopka(Ekran.Tishe)
                }
            }
            Item { Layout.fillHeight: true }
        }
    }

    // The error does not hide the message: a recording saved when the
    // broadcast broke is still told.
    StrokaSoobshcheniya {
        objectName: "oshibka"
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.bottomMargin: ekran.soobshchenie !== "" ? 4 : 12
        wrapMode: Text.Wrap
        text: ekran.oshibka
        vid: StrokaSoobshcheniya.Oshibka
    }
    StrokaSoobshcheniya {
        objectName: "soobshchenie"
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.bottomMargin: 12
        wrapMode: Text.Wrap
        text: ekran.soobshchenie
    }

    // Keys of this page, live only while it is shown; each does what its
    // button does and only when that button is enabled.
    Shortcut {
        objectName: "klavishaSnimok"
        sequence: "Ctrl+Shift+S"
        enabled: stranica.visible && knopkaSnimok.enabled
        onActivated: knopkaSnimok.clicked()
    }
    Shortcut {
        objectName: "klavishaZapis"
        sequence: "Ctrl+R"
        enabled: stranica.visible && knopkaZapis.enabled
        onActivated: knopkaZapis.clicked()
    }
    Shortcut {
        objectName: "klavishaPolnyyEkran"
        sequence: "F11"
        enabled: stranica.visible
        onActivated: stranica.pokazatPolnyyEkran(!stranica.polnyyEkran)
    }
    Shortcut {
        objectName: "klavishaNazad"
        sequence: "Esc"
        enabled: stranica.polnyyEkran
        onActivated: stranica.pokazatPolnyyEkran(false)
    }
}
