import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import pro.ostrovik.vorelan

// The Overview page: the connected phone's name, system, connection,
// battery and further facts, and a screenshot without a broadcast.
Item {
    id: stranica
    required property Telefon telefon

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Zagolovok {
            Layout.fillWidth: true
            tekst: qsTr("Обзор")
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 20
            Layout.alignment: Qt.AlignTop
            spacing: 16

            Label {
                objectName: "imya"
                Layout.fillWidth: true
                text: stranica.telefon.imya
                font.pointSize: Qt.application.font.pointSize + 6
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                color: Tema.palitra.text
            }

            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 22
                rowSpacing: 9

                Label { text: qsTr("Система"); color: Tema.priglushennyy }
                Label {
                    objectName: "versiya"
                    Layout.fillWidth: true
                    text: stranica.telefon.versiya
                    elide: Text.ElideRight
                    color: Tema.palitra.text
                }
                Label { text: qsTr("Подключение"); color: Tema.priglushennyy }
                Label {
                    objectName: "sposob"
                    Layout.fillWidth: true
                    text: stranica.telefon.sposob
                    elide: Text.ElideRight
                    color: Tema.palitra.text
                }
                Label { text: qsTr("Батарея"); color: Tema.priglushennyy }
                Label {
                    objectName: "batareya"
                    Layout.fillWidth: true
                    // -1 means the charge could not be read.
                    text: stranica.telefon.batareya >= 0 ? stranica.telefon.batareya + " %" : "—"
                    color: Tema.palitra.text
                }
                // Further facts as the phone told them: name, value, name, value...
                Repeater {
                    objectName: "podrobnosti"
                    model: stranica.telefon.podrobnosti
                    Label {
                        Layout.fillWidth: index % 2 === 1
                        text: modelData
                        elide: Text.ElideRight
                        color: index % 2 === 1 ? Tema.palitra.text : Tema.priglushennyy
                    }
                }
            }

            RowLayout {
                spacing: 8
                Button {
                    id: knopkaObnovit
                    objectName: "obnovit"
                    text: qsTr("Обновить")
                    enabled: !stranica.telefon.zanyat
                    onClicked: stranica.telefon.obnovit()
                }
                // A cable phone is switched to Wi-Fi from here; afterwards the
                // Wi-Fi connection is the chosen one.
                Button {
                    objectName: "poKabelyu"
                    text: qsTr("Включить Wi-Fi по кабелю")
                    visible: stranica.telefon.poUsb
                    enabled: !stranica.telefon.zanyat
                    onClicked: stranica.telefon.po_kabelyu()
                }
                Button {
                    objectName: "snimokEkrana"
                    text: qsTr("Снимок экрана")
                    visible: stranica.telefon.podklyuchen
                    enabled: !stranica.telefon.zanyat
                    onClicked: stranica.telefon.snimok_ekrana()
                }
                Zanyatost {
                    objectName: "zanyat"
                    zanyat: stranica.telefon.zanyat
                    pokazano: stranica.visible
                }
            }

            StrokaSoobshcheniya {
                objectName: "oshibka"
                text: stranica.telefon.oshibka
                vid: StrokaSoobshcheniya.Oshibka
            }
            StrokaSoobshcheniya {
                objectName: "soobshchenie"
                text: stranica.telefon.soobshchenie
                vid: StrokaSoobshcheniya.Obychnaya
            }

            Item { Layout.fillHeight: true }
        }
    }

    Shortcut {
        objectName: "klavishaObnovit"
        sequence: "F5"
        enabled: stranica.visible && knopkaObnovit.enabled
        onActivated: stranica.telefon.obnovit()
    }
}
