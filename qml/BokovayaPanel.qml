import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import pro.ostrovik.vorelan

// The side panel: the phone's card and the list of sections.
Rectangle {
    id: panel
    required property Telefon telefon
    required property var razdely
    property int tekushchiy: 0

    color: Tema.palitra.window

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 14

        KartochkaTelefona {
            Layout.fillWidth: true
            telefon: panel.telefon
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Разделы")

            Repeater {
                model: panel.razdely
                delegate: ItemDelegate {
                    required property var modelData
                    required property int index
                    objectName: "razdel" + index
                    Layout.fillWidth: true
                    text: modelData.nazvanie
                    Accessible.name: modelData.nazvanie
                    icon.name: modelData.znachok
                    highlighted: index === panel.tekushchiy
                    // Always clickable: without a phone, a section that needs
                    // one shows the connection page. Only a click changes the
                    // selection, so it survives the phone going and coming back.
                    onClicked: panel.tekushchiy = index
                }
            }
        }

        Item { Layout.fillHeight: true }

        // The interface's language is read at start: a new choice says when
        // it applies.
        ComboBox {
            id: yazyk
            objectName: "yazyk"
            Layout.fillWidth: true
            Accessible.name: qsTr("Язык интерфейса")
            textRole: "tekst"
            valueRole: "znachenie"
            model: ZapomnennyyVybor.varianty.yazyk
            property int priZapuske: -1
            Component.onCompleted: {
                priZapuske = ZapomnennyyVybor.yazyk
                currentIndex = indexOfValue(priZapuske)
            }
            onActivated: ZapomnennyyVybor.yazyk = currentValue
        }
        Label {
            objectName: "yazykPosle"
            Layout.fillWidth: true
            visible: yazyk.priZapuske >= 0 && ZapomnennyyVybor.yazyk !== yazyk.priZapuske
            text: qsTr("Язык сменится при следующем запуске")
            wrapMode: Text.Wrap
            font.pointSize: Qt.application.font.pointSize - 1
            color: Tema.priglushennyy
        }
    }
}
