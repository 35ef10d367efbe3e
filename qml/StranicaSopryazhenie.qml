import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import pro.ostrovik.vorelan

// The pairing page: the phones paired with the maker's app, and the question
// asked when a new one asks to pair.
Item {
    id: stranica
    required property Svyaz svyaz

    readonly property bool sprashivaem: svyaz.kod !== ""

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Zagolovok {
            Layout.fillWidth: true
            tekst: qsTr("Сопряжение")
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 20
            Layout.alignment: Qt.AlignTop
            spacing: 16

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Label {
                    objectName: "sostoyanie"
                    Layout.fillWidth: true
                    text: stranica.svyaz.sostoyanie
                    font.pointSize: Qt.application.font.pointSize + 4
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    color: Tema.palitra.text
                }
                // Listening lasts the whole run: a still mark, not a spinner,
                // so that the window draws nothing while it waits.
                Rectangle {
                    objectName: "indikator"
                    Layout.preferredWidth: 10
                    Layout.preferredHeight: 10
                    radius: 5
                    color: Tema.zhdyom
                    visible: stranica.svyaz.ishchem && !stranica.sprashivaem
                    Accessible.role: Accessible.Indicator
                    Accessible.name: qsTr("Ждём телефон в сети")
                }
            }

            Label {
                objectName: "podskazka"
                Layout.fillWidth: true
                visible: !stranica.sprashivaem
                text: qsTr("Откройте vorelan на телефоне. Оба устройства должны быть в одной сети Wi-Fi.")
                color: Tema.priglushennyy
                wrapMode: Text.Wrap
            }

            Rectangle {
                id: korobka
                objectName: "korobkaKoda"
                Layout.fillWidth: true
                Layout.topMargin: 8
                visible: stranica.sprashivaem
                radius: 10
                color: Tema.prozrachnyy(Tema.palitra.highlight, 0.08)
                border.width: 1
                border.color: Tema.prozrachnyy(Tema.palitra.highlight, 0.35)
                implicitHeight: soderzhimoe.implicitHeight + 32

                ColumnLayout {
                    id: soderzhimoe
                    anchors.centerIn: parent
                    width: korobka.width - 32
                    spacing: 12

                    Label {
                        objectName: "imyaTelefona"
                        Layout.fillWidth: true
                        text: stranica.svyaz.telefon
                        font.weight: Font.DemiBold
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        color: Tema.palitra.text
                    }
                    Label {
                        objectName: "kod"
                        Layout.fillWidth: true
                        text: stranica.svyaz.kod
                        font.family: "monospace"
                        font.pointSize: Qt.application.font.pointSize + 16
                        font.weight: Font.DemiBold
                        font.letterSpacing: 6
                        horizontalAlignment: Text.AlignHCenter
                        color: Tema.palitra.text
                    }
                    Label {
                        Layout.fillWidth: true
                        text: qsTr("Такой же код показан на телефоне. Совпадает — подтвердите.")
                        color: Tema.priglushennyy
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                    RowLayout {
                        Layout.alignment: Qt.AlignHCenter
                        spacing: 8
                        Button {
                            objectName: "neMoy"
                            text: qsTr("Не мой")
                            onClicked: stranica.svyaz.otklonit()
                        }
                        Button {
                            objectName: "etoMoy"
                            text: qsTr("Это мой телефон")
                            highlighted: true
                            onClicked: stranica.svyaz.podtverdit()
                        }
                    }
                }
            }

            Label {
                objectName: "podpisSpiska"
                Layout.topMargin: 12
                visible: spisok.count > 0
                text: qsTr("Сопряжённые телефоны")
                color: Tema.priglushennyy
            }

            ListView {
                id: spisok
                objectName: "spisok"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, 180)
                visible: count > 0
                clip: true
                model: stranica.svyaz.sopryazhennye
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Сопряжённые телефоны")
                delegate: RowLayout {
                    required property string modelData
                    required property int index
                    width: ListView.view.width
                    spacing: 8
                    Label {
                        Layout.fillWidth: true
                        text: modelData
                        elide: Text.ElideRight
                        color: Tema.palitra.text
                    }
                    Button {
                        objectName: "otklyuchit" + index
                        text: qsTr("Отключить")
                        Accessible.name: qsTr("Отключить %1").arg(modelData)
                        flat: true
                        onClicked: stranica.svyaz.zabyt(index)
                    }
                }
            }

            StrokaSoobshcheniya {
                objectName: "oshibka"
                text: stranica.svyaz.oshibka
                vid: StrokaSoobshcheniya.Oshibka
                wrapMode: Text.Wrap
            }

            Item { Layout.fillHeight: true }
        }
    }
}
