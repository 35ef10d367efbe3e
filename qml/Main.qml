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
    title: tekushchiyTelefon.podklyuchen ? razdely[panel.tekushchiy].nazvanie + " — vorelan" : "vorelan"

    readonly property int razdelSvyazi: 3
    readonly property var razdely: [
        { nazvanie: "Обзор", znachok: "smartphone" },
        { nazvanie: "Файлы", znachok: "folder" },
        { nazvanie: "Экран", znachok: "video-display" },
        { nazvanie: "Сопряжение", znachok: "network-wireless", bezTelefona: true }
    ]
    readonly property Telefon tekushchiyTelefon: Telefon {}
    readonly property Svyaz tekushchayaSvyaz: Svyaz {}
    property SystemPalette sistemnayaPalitra: SystemPalette { colorGroup: SystemPalette.Active }

    color: sistemnayaPalitra.window

    Component.onCompleted: {
        tekushchiyTelefon.obnovit()
        tekushchayaSvyaz.zapustit()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        BokovayaPanel {
            id: panel
            objectName: "panel"
            Layout.preferredWidth: 232
            Layout.fillHeight: true
            telefon: okno.tekushchiyTelefon
            razdely: okno.razdely
            palitra: okno.sistemnayaPalitra
            tekushchiy: okno.razdelSvyazi
        }

        Rectangle {
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            color: okno.sistemnayaPalitra.mid
            opacity: 0.4
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: okno.sistemnayaPalitra.base

            StackLayout {
                id: stranicy
                objectName: "stranicy"
                anchors.fill: parent
                // Sections that need a phone lead to the connection page without one.
                currentIndex: okno.tekushchiyTelefon.podklyuchen || panel.tekushchiy === okno.razdelSvyazi
                              ? panel.tekushchiy : 4

                StranicaObzor { telefon: okno.tekushchiyTelefon; palitra: okno.sistemnayaPalitra }
                StranicaFaily { palitra: okno.sistemnayaPalitra }
                StranicaEkran { palitra: okno.sistemnayaPalitra }
                StranicaSopryazhenie { svyaz: okno.tekushchayaSvyaz; palitra: okno.sistemnayaPalitra }
                NetTelefona { telefon: okno.tekushchiyTelefon; palitra: okno.sistemnayaPalitra }
            }
        }
    }
}
