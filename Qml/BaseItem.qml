import QtQuick

// The main frame below the title bar: it holds the dashboard, tuning and settings pages.
Rectangle {
    id: baseItem
    objectName: "baseItem"
    color: "#101010"
}
