import QtQuick
import QtQuick.Controls.Basic
import IXUCommonModel 1.0
import IxuStyle 1.0
import "../Component"

// The frame of the main window: background, title bar (logo, title, page navigation, update button,
// "Launch..." menu, window buttons) and the content area with its loader. The base window places it over
// the whole window and wires the maximise and close buttons; the chrome wires the rest itself.
//
//   window              the base window (its dpi, visibility, caption rectangles, isPopupOpen and page
//                       numbers); the chrome's own window by default
//   title               the window title shown in the title bar
//   dpi                 the window's scale, for the caption rectangles (device pixels)
//   minButton, maxButton, closeButton, metricsButton, tuningButton, settingsButton, downloadInstallerButton,
//   contentArea, loaderComponent, titleBar   the parts, for the base window to wire and show
//   navButtonsVisible   the navigation row is shown (from the moment "BaseItem.qml" has loaded)
//   discardPopup        the discard confirmation: switchTab(page) asks before leaving a page with unapplied
//                       changes; handleDiscardAndTabSwitch(page) discards and switches without asking
//   commonModel, settingsModel   CommonModel and SettingsModel, taken up when the main frame has loaded
//                       (they are registered after the window exists)
//   urlOpener           opens a web address (the default browser)
//   requestPage(page)   a navigation click: 1 dashboard, 2 tuning, 3 settings
Item {
    id: chrome

    property var window: Window.window
    property string title: window && window.title !== undefined ? window.title : ""
    property real dpi: window && window.dpi !== undefined && window.dpi > 0 ? window.dpi : 1.0
    property alias minButton: minButton
    property alias maxButton: maxButton
    property alias closeButton: closeButton
    property alias metricsButton: metricsButton
    property alias tuningButton: tuningButton
    property alias settingsButton: settingsButton
    property alias downloadInstallerButton: downloadInstallerButton
    property alias contentArea: contentArea
    property alias loaderComponent: contentLoader
    property alias titleBar: titleBar
    property alias navButtonsVisible: navRow.visible
    property var discardPopup: null
    property var commonModel: null
    property var settingsModel: null
    property var urlOpener: function (url) {
        return Qt.openUrlExternally(url)
    }
    readonly property alias logo: logo
    readonly property alias navRow: navRow
    readonly property alias rightRow: rightRow
    readonly property alias launchButton: launchButton
    readonly property alias launchMenu: launchMenu
    readonly property alias valmorSoftwareItem: valmorSoftwareItem

    readonly property string strMakerUrl: "https://www.valmor.example/"
    readonly property string strHelpUrl: "https://www.valmor.example/tunemark/user-guide/"
    readonly property int iTitleBarHeight: 48
    readonly property int iPageMetrics: pageNumber("iPageSelectedMetrics", 1)
    readonly property int iPageTuning: pageNumber("iPageSelectedTuning", 2)
    readonly property int iPageSettings: pageNumber("iPageSelectedSettings", 3)
    readonly property bool bMaximized: window ? window.visibility === Window.Maximized
                                                || window.visibility === Window.FullScreen : false
    property bool bValmorSoftwareInstalled: false

    function pageNumber(name, fallback) {
        return window && window[name] !== undefined ? window[name] : fallback
    }
    function attachModels() {
        commonModel = CommonModel
        settingsModel = SettingsModel
    }
    function settingsApplyPending() {
        return settingsModel !== null && !!settingsModel.bApplyRequired
    }
    // What would be lost by leaving for `page`: the dashboard leaves both kinds of change behind, the
    // tuning page keeps tuning changes, the settings page keeps settings changes.
    function hasUnsavedChanges(page) {
        if (page === iPageMetrics)
            return !!commonModel.bComponentModified || settingsApplyPending()
        if (page === iPageTuning)
            return settingsApplyPending()
        if (page === iPageSettings)
            return !!commonModel.bComponentModified
        return false
    }
    function handleDiscardAndTabSwitch(page) {
        if (discardPopup)
            discardPopup.handleDiscardAndTabSwitch(page)
        else
            commonModel.handleTabSwitch(page)
    }
    function requestPage(page) {
        if (!commonModel || page === commonModel.iSelectedPage)
            return
        if (!hasUnsavedChanges(page))
            commonModel.handleTabSwitch(page)
        else if (commonModel.bDontShowDiscardPopUp || !discardPopup)
            handleDiscardAndTabSwitch(page)
        else
            discardPopup.switchTab(page)
    }
    // The native window tells dragging from clicking by these rectangles, in device pixels.
    function bindCaptionRects() {
        if (!window || window.captionRect === undefined)
            return
        window.captionRect = Qt.binding(function () {
            return Qt.rect((chrome.x + titleBar.x) * chrome.dpi, (chrome.y + titleBar.y) * chrome.dpi,
                           titleBar.width * chrome.dpi, titleBar.height * chrome.dpi)
        })
        window.captionButtonRect = Qt.binding(function () {
            return chrome.deviceRect(rightRow, rightRow.width)
        })
        window.captionLogoRect = Qt.binding(function () {
            return chrome.deviceRect(logo, logo.width)
        })
        window.captionOptionRect = Qt.binding(function () {
            return chrome.deviceRect(navRow, navRow.visible ? navRow.width : 0)
        })
    }
    function deviceRect(item, width) {
        return Qt.rect((chrome.x + titleBar.x + item.x) * dpi, (chrome.y + titleBar.y + item.y) * dpi, width * dpi,
                       item.height * dpi)
    }

    anchors.fill: parent

    // 1. Background.
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: IxuStyle.black
    }

    // 2. Title bar.
    Rectangle {
        id: titleBar
        width: parent.width
        height: chrome.iTitleBarHeight
        color: IxuStyle.black24
        Component.onCompleted: chrome.bindCaptionRects()

        Image {
            id: logo
            width: 48
            height: 48
            source: "qrc:/Img/app-logo.png"
            fillMode: Image.PreserveAspectFit
            MouseArea {
                id: logoArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: chrome.urlOpener(chrome.strMakerUrl)
            }
            CustomToolTip {
                text: chrome.strMakerUrl
                bTriggered: logoArea.containsMouse
                y: logo.height
            }
        }
        BaseText {
            id: titleText
            anchors.left: logo.right
            anchors.leftMargin: 16
            height: parent.height
            text: chrome.title
            bBold: true
            iTextSize: IxuStyle.textSize16
            textColor: IxuStyle.lightColor
        }

        // 3. Navigation row: hidden until the main frame has loaded.
        Row {
            id: navRow
            anchors.left: titleText.right
            anchors.leftMargin: 24
            height: parent.height
            visible: false
            NavigationIconButton {
                id: metricsButton
                height: navRow.height
                displayText: qsTr("Dashboard")
                strIcon: "qrc:/Img/dashboard-icon.png"
                strIconSelected: "qrc:/Img/dashboard-icon-selected.png"
                iIconSize: 22
                visible: false
                highlighted: chrome.commonModel !== null && (!!chrome.commonModel.bAppStateMetrics
                                                             || !!chrome.commonModel.bAppStateStressTest
                                                             || !!chrome.commonModel.bAppStateAutomaticCpuCurveOptimizer
                                                             || !!chrome.commonModel.bAppStateManualCpuCurveOptimizer)
                onClicked: chrome.requestPage(chrome.iPageMetrics)
            }
            NavigationIconButton {
                id: tuningButton
                height: navRow.height
                displayText: qsTr("Tuning")
                strIcon: "qrc:/Img/tuning-icon.png"
                strIconSelected: "qrc:/Img/tuning-icon-selected.png"
                iIconSize: 22
                visible: false
                highlighted: chrome.commonModel !== null && !!chrome.commonModel.bAppStateTuning
                bShowChangeMarker: chrome.commonModel !== null && !!chrome.commonModel.bAnyHardwareModified
                onClicked: chrome.requestPage(chrome.iPageTuning)
            }
            NavigationIconButton {
                id: settingsButton
                height: navRow.height
                displayText: qsTr("Settings")
                strIcon: "qrc:/Img/settings-icon.png"
                strIconSelected: "qrc:/Img/settings-icon-selected.png"
                iIconSize: 19
                visible: false
                highlighted: chrome.commonModel !== null && !!chrome.commonModel.bAppStateSettings
                onClicked: chrome.requestPage(chrome.iPageSettings)
            }
        }

        // 4. Right-hand row.
        Row {
            id: rightRow
            anchors.right: parent.right
            height: parent.height
            spacing: 10
            IconButton {
                id: downloadInstallerButton
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                strIcon: "qrc:/Img/update-available.png"
                iIconSize: 20
                hoverColor: IxuStyle.black40
                strToolTipText: qsTr("Latest installer is available")
                visible: false
                onClicked: {
                    if (chrome.commonModel)
                        chrome.commonModel.appSettingsSelectedMenuIndex = 1
                    settingsButton.clicked()
                }
            }
            StandardButton {
                id: launchButton
                anchors.verticalCenter: parent.verticalCenter
                width: 54
                height: 28
                displayText: qsTr("Launch...")
                iTextSize: IxuStyle.textSizeSmaller
                iTextPadding: 2
                backgroundColor: IxuStyle.black40
                hoverColor: IxuStyle.black53
                textColor: IxuStyle.lightGrey
                onClicked: launchMenu.visible ? launchMenu.close() : launchMenu.popup(launchButton, launchButton.width
                                                                                        - launchMenu.width,
                                                                                        launchButton.height)
            }
            Row {
                height: parent.height
                IconButton {
                    id: minButton
                    width: chrome.iTitleBarHeight
                    height: chrome.iTitleBarHeight
                    strIcon: "qrc:/Img/minimize-icon.png"
                    iIconSize: 16
                    hoverColor: IxuStyle.black40
                    accessibleName: qsTr("Minimize")
                    onClicked: {
                        if (!chrome.window)
                            return
                        if (typeof chrome.window.setScreenState === "function")
                            chrome.window.setScreenState(Qt.WindowMinimized)
                        else
                            chrome.window.showMinimized()
                    }
                }
                IconButton {
                    id: maxButton
                    width: chrome.iTitleBarHeight
                    height: chrome.iTitleBarHeight
                    strIcon: chrome.bMaximized ? "qrc:/Img/restore-icon.png" : "qrc:/Img/maximize-icon.png"
                    iIconSize: 16
                    hoverColor: IxuStyle.black40
                    displayText: chrome.bMaximized ? qsTr("Restore Down") : qsTr("Maximize")
                    strToolTipText: displayText
                }
                IconButton {
                    id: closeButton
                    width: chrome.iTitleBarHeight
                    height: chrome.iTitleBarHeight
                    strIcon: "qrc:/Img/exit-icon.png"
                    iIconSize: 20
                    hoverColor: IxuStyle.black40
                    accessibleName: qsTr("Close")
                }
            }
        }
    }

    // The launch menu: the installed-tool entry takes room only while the tool is installed, which is
    // asked each time the menu opens.
    CustomMenu {
        id: launchMenu
        iMinWidth: 230
        onAboutToShow: chrome.bValmorSoftwareInstalled = chrome.commonModel !== null
                       && !!chrome.commonModel.bIsValmorSoftwareToolInstalled()
        CustomMenuItem {
            text: qsTr("Help")
            iItemHeight: 40
            onTriggered: {
                chrome.urlOpener(chrome.strHelpUrl)
                if (chrome.commonModel)
                    chrome.commonModel.logCorvidHelpFileClicked()
            }
        }
        CustomMenuItem {
            text: qsTr("Valmor Bug Report Tool")
            iItemHeight: 40
            onTriggered: if (chrome.commonModel) chrome.commonModel.bRunBugReportTool()
        }
        CustomMenuItem {
            id: valmorSoftwareItem
            text: qsTr("Valmor Software")
            iItemHeight: 40
            bCollapsed: !chrome.bValmorSoftwareInstalled
            onTriggered: if (chrome.commonModel) chrome.commonModel.bRunValmorSoftwareTool()
        }
    }

    // 5. Content.
    Rectangle {
        id: contentArea
        anchors.top: titleBar.bottom
        anchors.topMargin: 2
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        color: IxuStyle.borderGrey
        Loader {
            id: contentLoader
            anchors.fill: parent
            asynchronous: true
            onLoaded: {
                if (String(source).endsWith("BaseItem.qml")) {
                    navRow.visible = true
                    metricsButton.visible = true
                    tuningButton.visible = true
                    settingsButton.visible = true
                    if (!chrome.commonModel)
                        chrome.attachModels()
                }
            }
        }
    }
}
