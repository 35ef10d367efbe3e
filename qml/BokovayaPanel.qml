import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Item {
    id: panel
    required property var razdely
    required property SystemPalette palitra
    property int tekushchiy: 0
}
