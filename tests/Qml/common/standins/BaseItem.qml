import QtQuick

// Stand-in for the program's main frame: the chrome shows its navigation once a file of this name loaded.
Rectangle {
    objectName: "baseItemStandIn"
    color: "#101010"
}
