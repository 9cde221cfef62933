import QtQuick

// The short fade of every control: 200 ms, eased in and out, run on the render thread.
OpacityAnimator {
    duration: 200
    easing.type: Easing.InOutCubic
}
