import QtQuick
import QtQuick.Window

// The least a Qt Quick program with live text does: one window, a few texts and a one-second timer that
// changes one of them, so it draws one frame a second as the real program's refresh does.
Window {
    width: 1328
    height: 728
    visible: true
    color: "#101010"
    title: "Floor"

    property int ticks: 0

    Timer {
        interval: 1000
        running: true
        repeat: true
        onTriggered: ticks += 1
    }
    Column {
        anchors.centerIn: parent
        spacing: 12
        Text { text: "Floor"; color: "white"; font.pixelSize: 28 }
        Text { text: "A minimal Qt Quick program"; color: "#c0c0c0"; font.pixelSize: 16 }
        Text { objectName: "tickText"; text: "Tick " + ticks; color: "#c0c0c0"; font.pixelSize: 16 }
    }
}
