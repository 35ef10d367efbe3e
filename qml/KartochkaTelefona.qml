import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Item {
    id: kartochka
    required property SystemPalette palitra
}
