import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import pro.ostrovik.vorelan

// The phone's card at the top of the side panel: its name, how it is
// connected and its battery.
Rectangle {
    id: kartochka
    required property Telefon telefon

    readonly property bool estTelefon: telefon.podklyuchen

    implicitHeight: ryad.implicitHeight + 20
    radius: 6
    color: Tema.palitra.base
    border.color: Tema.prozrachnyy(Tema.palitra.mid, 0.5)

    RowLayout {
        id: ryad
        anchors.fill: parent
        anchors.margins: 10
        spacing: 10

        Rectangle {
            objectName: "kontur"
            Layout.preferredWidth: 26
            Layout.preferredHeight: 46
            radius: 5
            border.width: 2
            border.color: kartochka.estTelefon ? Tema.palitra.text : Tema.palitra.mid
            color: kartochka.estTelefon ? Tema.palitra.highlight : "transparent"
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                objectName: "pervayaStroka"
                Layout.fillWidth: true
                text: kartochka.estTelefon ? kartochka.telefon.imya : qsTr("Нет телефона")
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                color: Tema.palitra.text
            }
            Label {
                objectName: "vtorayaStroka"
                Layout.fillWidth: true
                text: kartochka.estTelefon ? kartochka.telefon.sposob
                      : kartochka.telefon.perepodklyuchenie ? qsTr("Переподключение…") : qsTr("не подключён")
                font.pointSize: Qt.application.font.pointSize - 1
                elide: Text.ElideRight
                color: Tema.priglushennyy
            }
        }

        ToolButton {
            objectName: "otklyuchit"
            // Also stops a reconnection.
            visible: kartochka.estTelefon || kartochka.telefon.perepodklyuchenie
            display: AbstractButton.IconOnly
            icon.name: "media-eject"
            text: qsTr("Отключить")
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Отключить")
            Accessible.name: qsTr("Отключить телефон")
            onClicked: kartochka.telefon.otklyuchit()
        }
    }
}
