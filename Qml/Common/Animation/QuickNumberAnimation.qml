import QtQuick

// The short number animation of every control: 200 ms, eased in and out.
NumberAnimation {
    duration: 200
    easing.type: Easing.InOutCubic
}
