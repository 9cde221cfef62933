import QtQuick
import "Common/Dialogs"

// The main frame below the title bar: it holds the dashboard, tuning and settings pages.
Rectangle {
    id: baseItem
    objectName: "baseItem"
    color: "#101010"

    // The apply, exception and failure pop-ups of the tuning pages.
    TuningPopups {
        id: tuningPopups
        objectName: "tuningPopups"
        anchors.fill: parent
    }
}
