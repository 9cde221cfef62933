import QtQuick

// The older style object, made locally by the few items that still use it (the desktop tooltip window).
// New code reads IxuStyle.
QtObject {
    readonly property string strFontFamily: "Segoe UI"
    readonly property int iFontSizeSmall: 12
    readonly property int iFontSizeRegular: 14
    readonly property int iFontSizeMedium: 16
    readonly property int iFontSizeLarge: 24
    readonly property int quickAnimationDuration: 100 // ms
    readonly property int longAnimationDuration: 500 // ms

    // Menus.
    readonly property int iMenuWidth: 200
    readonly property int iMenuHeight: 40
    readonly property int iMenuPadding: 40
    readonly property int iMenuMargin: 20

    // Warning page, as in IxuStyle.
    readonly property int iWarningPageMargin: 48
    readonly property int iWarningButtonHeight: 32
    readonly property int iWarningButtonWidth: 136

    // Controls.
    readonly property color controlTextColor: "#FFFFFF"
    readonly property color controlDisabledTextColor: "#808080"
    readonly property color controlBackgroundColor: "#282828"
    readonly property color controlBorderColor: "#2F2F2F"

    // Sliders.
    readonly property color sliderBaseColor: "#bdbebf"
    readonly property color sliderKnobColor: "#f7c53a"

    // Live status.
    readonly property color liveStatusYellow: "#99FAD12D"
    readonly property color liveStatusRed: "#99FA362D"

    // Components.
    readonly property color componentBackgroundColor: "#202020"
    readonly property color componentColor: "#101010"

    // Menus.
    readonly property color menuColor: "#202020"
    readonly property color menuHoverColor: "#303030"
    readonly property color menuBorderColor: "#242424"
}
