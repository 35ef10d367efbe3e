import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import pro.ostrovik.vorelan

// A page's heading: its title in large type over a thin line.
Item {
    id: zagolovok
    required property string tekst

    implicitHeight: 54

    Label {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        verticalAlignment: Text.AlignVCenter
        text: zagolovok.tekst
        font.pointSize: Qt.application.font.pointSize + 4
        font.weight: Font.DemiBold
        elide: Text.ElideRight
        color: Tema.palitra.text
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Tema.palitra.mid
        opacity: 0.3
    }
}
