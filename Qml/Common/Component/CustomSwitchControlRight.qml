import QtQuick

// CustomSwitchControl with its caption after the options.
CustomSwitchControl {
    bCaptionOnRight: true
}
