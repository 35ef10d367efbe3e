import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import pro.ostrovik.vorelan

// A page's line of news: shown only while it has a text, in the colour of
// its kind.
Label {
    enum Vid { Priglushennaya, Obychnaya, Oshibka }
    property int vid: StrokaSoobshcheniya.Priglushennaya

    Layout.fillWidth: true
    visible: text !== ""
    wrapMode: Text.WordWrap
    color: vid === StrokaSoobshcheniya.Oshibka ? Tema.oshibka
           : vid === StrokaSoobshcheniya.Obychnaya ? Tema.palitra.text : Tema.priglushennyy
}
