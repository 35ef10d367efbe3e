import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import pro.ostrovik.vorelan

ApplicationWindow {
    id: okno
    width: 1120
    height: 740
    minimumWidth: 720
    minimumHeight: 480
    visible: true
    title: "vorelan"

    readonly property int razdelSvyazi: 3
    property SystemPalette sistemnayaPalitra: SystemPalette { colorGroup: SystemPalette.Active }

    color: sistemnayaPalitra.window

    StackLayout {
        anchors.fill: parent
        currentIndex: okno.razdelSvyazi
        StranicaObzor { palitra: okno.sistemnayaPalitra }
        StranicaFaily { palitra: okno.sistemnayaPalitra }
        StranicaEkran { palitra: okno.sistemnayaPalitra }
        StranicaSopryazhenie { palitra: okno.sistemnayaPalitra }
        NetTelefona { palitra: okno.sistemnayaPalitra }
    }
}
