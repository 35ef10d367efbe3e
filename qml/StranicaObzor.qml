import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Holds the section's place until its page is built.
Item {
    id: stranica
    required property SystemPalette palitra

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Zagolovok {
            Layout.fillWidth: true
            tekst: "Обзор"
            palitra: stranica.palitra
        }
        Item { Layout.fillHeight: true }
    }
}
