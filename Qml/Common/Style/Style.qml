pragma Singleton
import QtQuick

// The one look of every page: fonts, sizes, colours and spacing. `main` registers this file as the
// singleton `IxuStyle` (module "IxuStyle" 1.0); pages read it and never write it.
QtObject {
    // Fonts. These families are substituted at start-up on systems that lack them, so pages always
    // name these four.
    readonly property string regularFontName: "Segoe UI"
    readonly property string boldFontName: "Segoe UI Semibold"
    readonly property string zh_TWFontName: "Microsoft JhengHei"
    readonly property string zh_CNFontName: "Microsoft YaHei"

    // Bar and layout sizes (pixels).
    readonly property int titleBarHeight: 32
    readonly property int navBarHeight: 56
    readonly property int sideNavBarWidth: 78
    readonly property int componentTitleBarHeight: 50
    readonly property int componentDetailsBarHeight: 42
    readonly property int defaultButtonHeight: 48
    readonly property int rowHeight: 56
    readonly property int iconButtonSize: 24
    readonly property int pageColumnMargin: 64
    readonly property int regularMargin: 16
    readonly property int verticalLayoutMargin: 6
    readonly property int pageMargin: 16
    readonly property int componentMargin: 36
    readonly property int defaultPannelBorder: 1
    readonly property int defaultPannelBigBorder: 2
    readonly property int defaultAnimationDuration: 50 // ms

    // Named colours.
    readonly property color white: "#FFFFFF"
    readonly property color black: "#000000"
    readonly property color black16: "#101010"
    readonly property color black24: "#181818"
    readonly property color black32: "#202020"
    readonly property color black40: "#282828"
    readonly property color black45: "#2D2D2D"
    readonly property color black48: "#303030"
    readonly property color black53: "#353535"
    readonly property color grey: "#808080"
    readonly property color darkGrey: "#404040"
    readonly property color darkGrey96: "#606060"
    readonly property color lightGrey: "#c0c0c0"
    readonly property color ruby: "#dd0031"
    readonly property color darkRuby: "#9B111E"
    readonly property color green: "#54ab11"
    readonly property color brightBlue: "#139eff"
    readonly property color proBlue: "#0041DD"
    readonly property color greyButtonColor: "#505050"
    readonly property color tooltipColor: "#f8212325"
    readonly property color borderGrey: "#2F2F2F"
    readonly property color borderIconRect: "#636363"
    readonly property color iconButtonDescriptionText: "#9B9B9B"
    readonly property color iconButtonDescriptionTextHover: "#C81225"
    readonly property color yellow: "#ffcc30"
    readonly property color purple: "#ff12ff"
    readonly property color lightBlue: "#129eff"
    readonly property color orange: "#F26522"
    readonly property color rawYellow: "#FFCC30"
    readonly property color blueColor: "#2172EC"
    readonly property color ssCPU: "#f65f07"
    readonly property color highlightColor: "#20808080"
    readonly property color highlightColorDark: "#80000000"
    readonly property color lightWhite: "#1affffff"
    readonly property color commonColor: "#EE2527"
    readonly property color popupBgColor: "#77000000"

    // Text colours and opacities.
    readonly property color settingsDescriptionTextColor: "#A0A0A0"
    readonly property color disabledTextColor: "#C0C0C0"
    readonly property color lightGrayColor: "#f8c0c0c0"
    readonly property color lightColor: "#f8ffffff"
    readonly property color lightColorHover: "#f8dfdfdf"
    readonly property color hoverColor: "#20ffffff"
    readonly property color transparentColor: "transparent"
    readonly property color strMenuBorderColor: "#242424"
    readonly property color strRedColor: "#DD0333"
    readonly property real dTextOpacity: 0.6
    readonly property real opacityDisabled: 0.25
    readonly property real opacityNormal: 0.5
    readonly property real opacityDefault: 1.0

    // Text sizes in pixels. The numbered names are historical: textSize48 is 44 and textSize64 is 58.
    readonly property int textSizeSmaller: 11
    readonly property int textSizeSmall: 12
    readonly property int textSizeMedium: 13
    readonly property int textSizeRegular: 14
    readonly property int textSize16: 16
    readonly property int textSize18: 18
    readonly property int textSizeLarger: 20
    readonly property int textSizeLarge: 24
    readonly property int textSizeHuge: 26
    readonly property int textSizeHuger: 30
    readonly property int textSize48: 44
    readonly property int textSize64: 58
    readonly property int textSizePerfMetric: 66

    // Menus.
    readonly property int iMenuWidth: 200
    readonly property int iMenuHeight: 32
    readonly property int iMenuHeightMargin: 8
    readonly property int iMenuPadding: 16
    readonly property int iMenuImgHeight: 16

    // Warning page.
    readonly property int iWarningPageMargin: 48
    readonly property int iWarningButtonHeight: 32
    readonly property int iWarningButtonWidth: 136

    // Main page.
    readonly property int iMainPageSTDMargin: 32
    readonly property int iMainPageNormalMargin: 16
    readonly property int iMainPageSmallMargin: 4
    readonly property int iMainPageNavButtonHeight: 48
    readonly property int iProfileOptionButtonHeight: 24
    readonly property int iProfileOptionIconHeight: 12
    readonly property int iCpuMetricsCoresControlHeight: 32
    readonly property int iMenuControlSize: 32
    readonly property int iMenuIconSize: 24

    // Cores section and inputs.
    readonly property int iCoresImageSize: 32
    readonly property int iCoresControlMargin: 8
    readonly property int iCoresColMargin: 8
    readonly property int iCoresRowMargin: 8
    readonly property int iTextInputWidth: 48
    readonly property int iTextInputHeight: 28
    readonly property int iSpinBoxWidth: 84
    // Added to a voltage box that shows more decimals.
    readonly property int iSpinBoxUnitAdditionalWidth: 16
    readonly property int iSpinBoxIconWidth: 20
    readonly property real dSpinBoxIconHeight: 12.5

    // Key-value rows.
    readonly property int iKeyControlWidth: 256
    readonly property int iKeyControlHeight: 32
    readonly property int iKeyControlHeightTwoLines: 56
    readonly property int iKeyControlHeightThreeLines: 77
    readonly property int iKeyControlMargin: 33
    // A memory setting row of the tuning page, and the least of it its name takes: a wider row gives the
    // name the rest.
    readonly property int iMemorySettingWidth: 420
    readonly property int iMemorySettingNameWidth: 170

    // Pop-ups.
    readonly property int dialogHorizontalMargin: 32
    readonly property int dialogVerticalMargin: 16
    readonly property int dialogContentSpacing: 16
    readonly property int dialogIconWidth: 16
    readonly property int dialogIconHeight: 16

    // Layout: a page lays its panels out in as many columns of at least this width as fit.
    readonly property int iLayoutMinColumnWidth: 500
    function getLayoutColumns(width) {
        return Math.floor(width / iLayoutMinColumnWidth)
    }

    // The three kinds of text in a pop-up (CustomDialogText).
    enum DialogTextType {
        TITLE,
        PRIMARY,
        SECONDARY
    }

    // Object names for UI automation only when the window controller asked for them.
    readonly property bool enableUIAutomation: typeof enableUIAutomationFlag !== "undefined" ? !!enableUIAutomationFlag
                                                                                             : false

    // Titles of the pages of the shared navigation, by page key.
    readonly property var navText: ({
            "dashboard": qsTr("Home"),
            "gaming": qsTr("Gaming"),
            "ostrev": qsTr("Record & Stream"),
            "performance": qsTr("Performance"),
            "settings": qsTr("Settings"),
            "notifications": qsTr("Notifications"),
            "browser": qsTr("Browser"),
            "applications": qsTr("Applications"),
            "creator": qsTr("Create & Game")
        })
}
