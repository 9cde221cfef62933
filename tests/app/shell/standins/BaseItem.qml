import QtQuick

// Stand-in for the main frame, which has tests of its own: the root page only loads it.
Rectangle {
    objectName: "baseItem"
    color: "#101010"
}
