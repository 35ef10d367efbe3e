import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A page's busy spinner: shown while `zanyat`, spinning only while the page
// is shown, since a hidden spinner keeps the window drawing.
BusyIndicator {
    property bool zanyat: false
    property bool pokazano: true
    implicitWidth: 22
    implicitHeight: 22
    Layout.preferredWidth: implicitWidth
    Layout.preferredHeight: implicitHeight
    visible: zanyat
    running: zanyat && pokazano
}
