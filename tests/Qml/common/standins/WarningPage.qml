import QtQuick

// Stand-in for a page the window shows before the main frame (the start-up warning or the error page).
Rectangle {
    color: "#202020"
}
