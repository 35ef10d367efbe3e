pragma Singleton
import QtQuick

// The colours every page draws with: the desktop's own palette and the two
// the program adds to it.
QtObject {
    readonly property SystemPalette palitra: SystemPalette { colorGroup: SystemPalette.Active }
    // Secondary text: captions, hints, quiet news.
    readonly property color priglushennyy: prozrachnyy(palitra.text, 0.6)
    readonly property color oshibka: "#c8392f"

    // `cvet` with the opacity `dolya`, for tints and frames over the page.
    function prozrachnyy(cvet, dolya) {
        return Qt.rgba(cvet.r, cvet.g, cvet.b, dolya)
    }
}
