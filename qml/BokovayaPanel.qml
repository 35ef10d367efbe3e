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
            Accessible.name: "Разделы"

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
    }
}
