pragma Singleton
import QtQuick

// The colours every page draws with: the desktop's own palette and the two
// the program adds to it.
QtObject {
    readonly property SystemPalette palitra: SystemPalette { colorGroup: SystemPalette.Active }
    // Secondary text: captions, hints, quiet news.
    readonly property color priglushennyy: Qt.rgba(palitra.text.r, palitra.text.g, palitra.text.b, 0.6)
    readonly property color oshibka: "#c8392f"
}
