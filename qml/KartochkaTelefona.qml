import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import pro.ostrovik.vorelan

Rectangle {
    id: kartochka
    required property Telefon telefon
    required property SystemPalette palitra

    readonly property bool estTelefon: telefon.podklyuchen

    implicitHeight: ryad.implicitHeight + 20
    radius: 6
    color: palitra.base
    border.color: Qt.rgba(palitra.mid.r, palitra.mid.g, palitra.mid.b, 0.5)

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
            border.color: kartochka.estTelefon ? kartochka.palitra.text : kartochka.palitra.mid
            color: kartochka.estTelefon ? kartochka.palitra.highlight : "transparent"
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                objectName: "pervayaStroka"
                Layout.fillWidth: true
                text: kartochka.estTelefon ? kartochka.telefon.imya : "Нет телефона"
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                color: kartochka.palitra.text
            }
            Label {
                objectName: "vtorayaStroka"
                Layout.fillWidth: true
                text: kartochka.estTelefon ? kartochka.telefon.sposob
                      : kartochka.telefon.perepodklyuchenie ? "Переподключение…" : "не подключён"
                font.pointSize: Qt.application.font.pointSize - 1
                elide: Text.ElideRight
                color: Qt.rgba(kartochka.palitra.text.r, kartochka.palitra.text.g, kartochka.palitra.text.b, 0.6)
            }
        }

        ToolButton {
            objectName: "otklyuchit"
            // Also stops a reconnection.
            visible: kartochka.estTelefon || kartochka.telefon.perepodklyuchenie
            display: AbstractButton.IconOnly
            icon.name: "media-eject"
            text: "Отключить"
            ToolTip.visible: hovered
            ToolTip.text: "Отключить"
            Accessible.name: "Отключить телефон"
            onClicked: kartochka.telefon.otklyuchit()
        }
    }
}
