import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import pro.ostrovik.vorelan

// The connection page: connect by address and code, by cable, one of the
// phones found, or by the pairing QR code.
Item {
    id: stranica
    required property Telefon telefon

    // The form's width, the gap beside the QR code, the page's side margins
    // together, the QR column's text width and the step numbers' size.
    readonly property int shirinaFormy: 460
    readonly property int promezhutok: 40
    readonly property int polya: 48
    readonly property int shirinaQr: 260
    readonly property int razmerNomera: 22

    readonly property var shagi: [
        { nazvanie: qsTr("Режим разработчика"), put: qsTr("Настройки → О телефоне → «Номер сборки» 7 раз") },
        { nazvanie: qsTr("Беспроводная отладка"), put: qsTr("Настройки → Система и обновления → Для разработчиков") },
        { nazvanie: qsTr("Подключение по коду"), put: qsTr("адрес с портом и код появятся на экране телефона") }
    ]

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Zagolovok {
            Layout.fillWidth: true
            tekst: qsTr("Телефон не подключён")
        }

        Item {
            id: oblast
            Layout.fillWidth: true
            Layout.fillHeight: true

            // The QR code stands beside the form where there is room, under it otherwise.
            GridLayout {
                anchors.centerIn: parent
                columns: oblast.width >= stranica.shirinaFormy + stranica.promezhutok + blokQr.implicitWidth + stranica.polya ? 2 : 1
                columnSpacing: stranica.promezhutok
                rowSpacing: 18

                ColumnLayout {
                    Layout.preferredWidth: Math.min(stranica.shirinaFormy, oblast.width - stranica.polya)
                    Layout.alignment: Qt.AlignTop
                    spacing: 18

                    Label {
                        Layout.fillWidth: true
                        text: qsTr("Подключите телефон по Wi-Fi")
                        font.pointSize: Qt.application.font.pointSize + 6
                        font.weight: Font.DemiBold
                        wrapMode: Text.Wrap
                        color: Tema.palitra.text
                    }

                    Repeater {
                        model: stranica.shagi
                        delegate: RowLayout {
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            spacing: 10

                            Rectangle {
                                Layout.preferredWidth: stranica.razmerNomera
                                Layout.preferredHeight: stranica.razmerNomera
                                Layout.alignment: Qt.AlignTop
                                radius: stranica.razmerNomera / 2
                                color: Tema.palitra.highlight
                                Label {
                                    anchors.centerIn: parent
                                    text: index + 1
                                    font.weight: Font.DemiBold
                                    color: Tema.palitra.highlightedText
                                }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                Label {
                                    Layout.fillWidth: true
                                    text: modelData.nazvanie
                                    wrapMode: Text.Wrap
                                    color: Tema.palitra.text
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: modelData.put
                                    wrapMode: Text.Wrap
                                    color: Tema.priglushennyy
                                }
                            }
                        }
                    }

                    GridLayout {
                        Layout.fillWidth: true
                        columns: 2
                        columnSpacing: 10
                        rowSpacing: 8

                        Label { text: qsTr("Адрес и порт"); color: Tema.palitra.text }
                        TextField {
                            id: poleAdresa
                            objectName: "poleAdresa"
                            Layout.fillWidth: true
                            placeholderText: "192.168.1.37:41253"
                            Accessible.name: qsTr("Адрес и порт")
                            enabled: !stranica.telefon.zanyat
                        }
                        Label { text: qsTr("Код"); color: Tema.palitra.text }
                        TextField {
                            id: poleKoda
                            objectName: "poleKoda"
                            Layout.fillWidth: true
                            placeholderText: qsTr("шесть цифр")
                            Accessible.name: qsTr("Код")
                            inputMethodHints: Qt.ImhDigitsOnly
                            enabled: !stranica.telefon.zanyat
                        }
                    }

                    RowLayout {
                        spacing: 8
                        Button {
                            objectName: "podklyuchit"
                            text: qsTr("Подключить")
                            enabled: !stranica.telefon.zanyat && poleAdresa.text !== ""
                            // The texts go on exactly as typed.
                            onClicked: stranica.telefon.podklyuchit_ili_sopryach(poleAdresa.text, poleKoda.text)
                        }
                        Button {
                            objectName: "iskat"
                            text: qsTr("Искать в сети")
                            enabled: !stranica.telefon.zanyat
                            onClicked: stranica.telefon.obnovit()
                        }
                        Button {
                            objectName: "poKabelyu"
                            text: qsTr("Включить Wi-Fi по кабелю")
                            enabled: !stranica.telefon.zanyat
                            onClicked: stranica.telefon.po_kabelyu()
                        }
                        Zanyatost {
                            objectName: "zanyat"
                            zanyat: stranica.telefon.zanyat
                            pokazano: stranica.visible
                        }
                    }

                    // The phones found on the network come first in the list,
                    // then those adb cannot use yet.
                    ColumnLayout {
                        objectName: "naydennye"
                        Layout.fillWidth: true
                        spacing: 4
                        visible: stranica.telefon.naydennye.gotovyh > 0
                        Accessible.role: Accessible.List
                        Accessible.name: qsTr("Найдены в сети")

                        Label { text: qsTr("Найдены в сети"); color: Tema.priglushennyy }
                        Repeater {
                            model: stranica.telefon.naydennye
                            delegate: RowLayout {
                                required property string imya
                                required property string adres
                                required property bool gotov
                                required property int index
                                Layout.fillWidth: true
                                spacing: 8
                                visible: gotov
                                Label {
                                    Layout.fillWidth: true
                                    text: imya !== "" ? imya + " · " + adres : adres
                                    elide: Text.ElideRight
                                    color: Tema.palitra.text
                                }
                                Button {
                                    objectName: "podklyuchitNaydennyy" + index
                                    text: qsTr("Подключить")
                                    Accessible.name: qsTr("Подключить %1").arg(adres)
                                    enabled: !stranica.telefon.zanyat
                                    onClicked: stranica.telefon.podklyuchit(adres)
                                }
                            }
                        }
                    }

                    ColumnLayout {
                        objectName: "nedostupnye"
                        Layout.fillWidth: true
                        spacing: 4
                        visible: stranica.telefon.naydennye.negotovyh > 0
                        Accessible.role: Accessible.List
                        Accessible.name: qsTr("Телефоны, которые adb пока не может использовать")

                        Label { text: qsTr("Не готовы"); color: Tema.priglushennyy }
                        Repeater {
                            model: stranica.telefon.naydennye
                            delegate: Label {
                                required property string imya
                                required property string podskazka
                                required property bool gotov
                                Layout.fillWidth: true
                                visible: !gotov
                                text: imya + " — " + podskazka
                                wrapMode: Text.Wrap
                                color: Tema.palitra.text
                            }
                        }
                    }

                    StrokaSoobshcheniya {
                        objectName: "poiskVSeti"
                        text: stranica.telefon.poiskVSeti
                    }

                    StrokaSoobshcheniya {
                        objectName: "soobshchenie"
                        text: stranica.telefon.soobshchenie
                        vid: StrokaSoobshcheniya.Obychnaya
                    }

                    StrokaSoobshcheniya {
                        objectName: "oshibka"
                        text: stranica.telefon.oshibka
                        vid: StrokaSoobshcheniya.Oshibka
                    }
                }

                ColumnLayout {
                    id: blokQr
                    objectName: "blokQr"
                    Layout.alignment: Qt.AlignTop | Qt.AlignHCenter
                    spacing: 8
                    visible: stranica.telefon.qr.tekst !== "" || stranica.telefon.qr.bezAvahi

                    Label {
                        text: qsTr("Или по QR-коду")
                        font.weight: Font.DemiBold
                        color: Tema.palitra.text
                    }
                    // A phone finds the code's service only through Avahi.
                    Label {
                        objectName: "qrBezAvahi"
                        Layout.maximumWidth: stranica.shirinaQr
                        visible: stranica.telefon.qr.bezAvahi
                        text: qsTr("Для сопряжения по QR-коду нужна служба avahi-daemon: установите и запустите её "
                                   + "(sudo systemctl enable --now avahi-daemon), и здесь появится код.")
                        wrapMode: Text.Wrap
                        color: Tema.priglushennyy
                    }
                    QrKod {
                        objectName: "qrKod"
                        visible: stranica.telefon.qr.tekst !== ""
                        Layout.preferredWidth: implicitWidth
                        Layout.preferredHeight: implicitHeight
                        tekst: stranica.telefon.qr.tekst
                        Accessible.role: Accessible.Graphic
                        Accessible.name: qsTr("QR-код для сопряжения")
                    }
                    Label {
                        Layout.maximumWidth: stranica.shirinaQr
                        visible: stranica.telefon.qr.tekst !== ""
                        text: qsTr("Беспроводная отладка → «Подключить устройство с помощью QR-кода»")
                        wrapMode: Text.Wrap
                        color: Tema.priglushennyy
                    }
                    StrokaSoobshcheniya {
                        Layout.maximumWidth: stranica.shirinaQr
                        text: stranica.telefon.qr.oshibka
                        vid: StrokaSoobshcheniya.Oshibka
                    }
                }
            }
        }
    }

    // A code is offered only while the page can be seen, a new one each time.
    onVisibleChanged: visible ? telefon.novyy_qr() : telefon.ubrat_qr()
    Component.onCompleted: if (visible) telefon.novyy_qr()

    Connections {
        target: stranica.telefon
        // Paired, port unknown: the host stays, the port is typed after it,
        // and the next click connects rather than pairs again.
        function onNuzhenPort(hozyain) {
            poleAdresa.text = hozyain + ":"
            poleKoda.text = ""
            poleAdresa.forceActiveFocus()
        }
    }
}
