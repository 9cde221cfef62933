import QtQuick

// Stand-in for the card page of the same name: the main frame's tests need only its place and its size.
Rectangle {
    objectName: "systemMetricsPage"
    width: parent ? parent.width : 800
    height: 1400
    color: "#101010"
}
