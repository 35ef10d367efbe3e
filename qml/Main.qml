import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import pro.ostrovik.vorelan

// The window: the side panel with its sections, the page of the chosen
// section, and what the program remembers of both between runs.
ApplicationWindow {
    id: okno
    // The size of the last run (1120 by 740 the first time).
    width: ZapomnennyyVybor.okno_shirina
    height: ZapomnennyyVybor.okno_vysota
    minimumWidth: 720
    minimumHeight: 480
    visible: true
    title: tekushchiyTelefon.podklyuchen ? razdely[panel.tekushchiy].nazvanie + " — vorelan" : "vorelan"

    readonly property int razdelSvyazi: ZapomnennyyVybor.razdelSvyazi
    readonly property var razdely: ZapomnennyyVybor.razdely
    readonly property Telefon tekushchiyTelefon: Telefon {}
    readonly property Svyaz tekushchayaSvyaz: Svyaz {}
    color: Tema.palitra.window

    Component.onCompleted: {
        if (ZapomnennyyVybor.est_polozhenie) {
            x = ZapomnennyyVybor.okno_x
            y = ZapomnennyyVybor.okno_y
        }
        if (ZapomnennyyVybor.okno_razvernuto)
            visibility = Window.Maximized
        tekushchiyTelefon.obnovit()
        tekushchayaSvyaz.zapustit()
    }

    // Only a plain window's geometry is kept: a maximised or full-screen
    // window would come back at that size unmaximised.
    function zapomnitOkno() {
        if (okno.visibility === Window.Windowed) {
            ZapomnennyyVybor.okno_shirina = okno.width
            ZapomnennyyVybor.okno_vysota = okno.height
            ZapomnennyyVybor.okno_x = okno.x
            ZapomnennyyVybor.okno_y = okno.y
        }
        if (okno.visibility === Window.Windowed || okno.visibility === Window.Maximized)
            ZapomnennyyVybor.okno_razvernuto = okno.visibility === Window.Maximized
    }
    onWidthChanged: zapomnitOkno()
    onHeightChanged: zapomnitOkno()
    onXChanged: zapomnitOkno()
    onYChanged: zapomnitOkno()
    onVisibilityChanged: zapomnitOkno()
    Component.onDestruction: zapomnitOkno()

    Shortcut {
        objectName: "vyhod"
        sequence: "Ctrl+Q"
        onActivated: okno.close()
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
            tekushchiy: ZapomnennyyVybor.razdel
            onTekushchiyChanged: ZapomnennyyVybor.razdel = tekushchiy
        }

        Rectangle {
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            color: Tema.palitra.mid
            opacity: 0.4
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: Tema.palitra.base

            // An .apk dropped anywhere on the window is installed, and the
            // Files page, which shows how it goes, comes forward.
            DropArea {
                id: priyomPrilozheniy
                objectName: "priyomPrilozheniy"
                anchors.fill: parent
                onEntered: drag => drag.accepted = okno.tekushchiyTelefon.podklyuchen
                                                   && stranicaFaily.mozhnoUstanovit(drag.urls)
                onDropped: drop => {
                    panel.tekushchiy = okno.razdely.findIndex((r, i) => stranicy.children[i] === stranicaFaily)
                    stranicaFaily.ustanovit(drop.urls)
                    drop.accept(Qt.CopyAction)
                }
            }

            StackLayout {
                id: stranicy
                objectName: "stranicy"
                anchors.fill: parent
                // Sections that need a phone lead to the connection page without one.
                currentIndex: okno.tekushchiyTelefon.podklyuchen || panel.tekushchiy === okno.razdelSvyazi
                              ? panel.tekushchiy : okno.razdely.length

                StranicaObzor { telefon: okno.tekushchiyTelefon }
                StranicaFaily {
                    id: stranicaFaily
                    seriya: okno.tekushchiyTelefon.seriya
                }
                StranicaEkran {
                    seriya: okno.tekushchiyTelefon.seriya
                    perepodklyuchenie: okno.tekushchiyTelefon.perepodklyuchenie
                }
                StranicaSopryazhenie { svyaz: okno.tekushchayaSvyaz }
                NetTelefona { telefon: okno.tekushchiyTelefon }
            }
        }
    }
}
