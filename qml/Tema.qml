pragma Singleton
import QtQuick

// The colours every page draws with: the desktop's own palette and the few
// the program adds to it.
QtObject {
    readonly property SystemPalette palitra: SystemPalette { colorGroup: SystemPalette.Active }
    // Secondary text: captions, hints, quiet news.
    readonly property color priglushennyy: prozrachnyy(palitra.text, 0.6)
    readonly property color oshibka: "#c8392f"
    // A still mark of something that keeps going (the pairing service listens).
    readonly property color zhdyom: "#2e9d57"
    // The screen area around the phone's picture, and its captions.
    readonly property color fonEkrana: "#101214"
    readonly property color podpisEkrana: "#8c959d"
    readonly property color fonPolnogoEkrana: "black"

    // The drawn icons of file kinds (where the icon theme has none): a
    // colour and a sign for each kind the backend names, white on colour.
    readonly property var cvetaVidov: ({ papka: "#e0a526", izobrazhenie: "#3f8fd2", video: "#b04ad0",
                                         zvuk: "#2fa86a", arhiv: "#a0764a", dokument: "#5b6f86" })
    readonly property var znakiVidov: ({ izobrazhenie: "▣", video: "▶", zvuk: "♪", arhiv: "▤", dokument: "≡" })
    readonly property color znakVida: "white"
    function cvetVida(vid) { return cvetaVidov[vid] || priglushennyy }
    function znak(vid) { return znakiVidov[vid] || "" }

    // `cvet` with the opacity `dolya`, for tints and frames over the page.
    function prozrachnyy(cvet, dolya) {
        return Qt.rgba(cvet.r, cvet.g, cvet.b, dolya)
    }
}
