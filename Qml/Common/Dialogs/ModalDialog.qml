import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import IxuStyle 1.0
import "../Component"
import "../Component/ControlSupport.js" as ControlSupport

// The modal pop-up every dialog of the program is built on: a header (title, full-screen and close
// buttons), optional header content, the scrolling content declared inside it, an additional line, a
// warning line, the "Don't show this dialog again" check and a row of buttons.
// While it is open the window's isPopupOpen is set (so Alt+F4 closes the pop-up, not the window).
//
//   dialogTitle, showDialogHeader (true), closeButtonVisible (true), fullscreenButtonVisible (false)
//   dialogWidth (600), dialogVMargin (64), dialogHMargin (64): its width, and its distance from the window's
//                         edges in full screen and for the content height
//   bShowFullScreen       fill the window less the margins (toggled by the full-screen button)
//   dialogButtons         captions, left to right; dialogButtonsAccessibleName their accessible names
//   dialogButtonColor (ruby), strButtonTextColor (white), dialogMainButtonIndex (0), dialogMainButtonColor,
//   dialogMainButtonActive (true): the main button is drawn in the accent colour and may be disabled
//   bEnableRightButton (true), bIsRightButtonGradient: the last button's state, and its gradient (pages
//                         bind it to the system card being the selected hardware)
//   bDisableButtonsExceptCancel: only button 1 (the one that closes) stays usable
//   bShowAdditionalContent, additionalTextContent, additionalTextIcon: a line under the content
//   bShowWarning, warningText, warningIcon, warningTextColor: a warning line
//   bDontShowThisDialogVisible, bDontShowThisDialogChecked: the "Don't show this dialog again" check
//   dialogContentHeader   a Component shown above the scrolling content
//   backgroundBlur (true) blur the window behind it where shader effects run
//   iMaxContentHeight (300); iContentHeight (read-only): the most the content may take before it scrolls
//   clickedButton         the last button clicked (-1 on each opening, and for the close button)
//   clickButton(index)    as a click on that button
// Signals
//   modalDialogButtonClicked(int index)   a button (index), the close button or a request to close
//                                         all pop-ups (-1; 0 for a dialog with one button). Button 1 closes
//   popupFullscreenChanged(), escapeKeyPressed() (then the close button acts), enterKeyPressed()
Popup {
    id: dialog

    property string dialogTitle: ""
    property int dialogWidth: 600
    property int dialogVMargin: 64
    property int dialogHMargin: 64
    property var dialogButtons: []
    property var dialogButtonsAccessibleName: []
    property color dialogButtonColor: IxuStyle.ruby
    property color strButtonTextColor: IxuStyle.white
    property int dialogMainButtonIndex: 0
    property color dialogMainButtonColor: dialogButtonColor
    property bool dialogMainButtonActive: true
    property bool backgroundBlur: true
    property bool closeButtonVisible: true
    property bool fullscreenButtonVisible: false
    property bool showDialogHeader: true
    property bool bEnableRightButton: true
    property bool bDisableButtonsExceptCancel: false
    property bool bShowFullScreen: false
    property bool bIsRightButtonGradient: false
    property bool bShowAdditionalContent: false
    property string additionalTextContent: ""
    property string additionalTextIcon: "qrc:/Img/info-icon.png"
    property bool bShowWarning: false
    property string warningText: ""
    property string warningIcon: "qrc:/Img/warning-icon-yellow.png"
    property color warningTextColor: IxuStyle.yellow
    property bool bDontShowThisDialogVisible: false
    property bool bDontShowThisDialogChecked: false
    property Component dialogContentHeader: null
    property int iMaxContentHeight: 300
    property int clickedButton: -1
    default property alias dialogContent: contentColumn.data

    readonly property var hostWindow: parent ? parent.Window.window : null
    // The window whose pop-up flag this dialog set, while it is open.
    property var flaggedWindow: null
    // The dialog's own attachment, never its parent item's: one on an item outlives the window's overlay
    // while the window is taken apart and faults the program on its way out.
    readonly property Item overlayItem: T.Overlay.overlay
    // The window's DPI factor: the dialog is laid out in 96-DPI pixels, as the pages are, and drawn that
    // much larger. 1 in a window without one.
    readonly property real dpiScale: ControlSupport.dpiScale(hostWindow)
    readonly property real deviceWindowWidth: overlayItem ? overlayItem.width : (hostWindow ? hostWindow.width : 1328)
    readonly property real deviceWindowHeight: overlayItem ? overlayItem.height : (hostWindow ? hostWindow.height : 728)
    // The window's size in the dialog's own (96-DPI) pixels.
    readonly property real windowWidth: deviceWindowWidth / dpiScale
    readonly property real windowHeight: deviceWindowHeight / dpiScale
    // What the lines around the content take from the window's height.
    readonly property real iExtraLinesHeight: (headerSlot.visible ? headerSlot.height : 0)
                                              + (additionalLine.visible ? additionalLine.height : 0)
                                              + (warningLine.visible ? warningLine.height : 0)
                                              + (dontShowCheck.visible ? dontShowCheck.height : 0)
    readonly property real iContentHeight: Math.max(100, Math.min(bShowFullScreen ? Infinity : iMaxContentHeight,
                                                                  windowHeight - 2 * dialogVMargin - 150
                                                                  - iExtraLinesHeight))
    readonly property alias closeButton: closeButton
    readonly property alias fullscreenButton: fullscreenButton
    readonly property alias buttonRow: buttonRow
    readonly property int iGraphicsApi: parent ? parent.GraphicsInfo.api : GraphicsInfo.Unknown
    readonly property bool bEffectsAvailable: iGraphicsApi !== GraphicsInfo.Software && iGraphicsApi !== GraphicsInfo.Unknown

    signal modalDialogButtonClicked(int index)
    signal popupFullscreenChanged
    signal escapeKeyPressed
    signal enterKeyPressed

    function clickButton(index) {
        clickedButton = index
        modalDialogButtonClicked(index)
        if (index === 1)
            close()
    }
    function setWindowPopupOpen(open) {
        // Kept from the opening: a dialog torn down with its page may have lost its parent by then.
        if (open)
            flaggedWindow = hostWindow
        if (flaggedWindow && flaggedWindow.isPopupOpen !== undefined)
            flaggedWindow.isPopupOpen = open
        if (!open)
            flaggedWindow = null
    }
    function buttonEnabled(index) {
        if (bDisableButtonsExceptCancel && index !== 1)
            return false
        if (index === dialogMainButtonIndex && !dialogMainButtonActive)
            return false
        if (index === dialogButtons.length - 1 && !bEnableRightButton)
            return false
        return true
    }

    modal: true
    dim: true
    focus: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: T.Overlay.overlay
    // Grown from its top-left corner: the pop-up's placement (centred in the window) counts with the scaled
    // size from there.
    transformOrigin: Item.TopLeft
    scale: dpiScale
    width: bShowFullScreen ? windowWidth - 2 * dialogHMargin : Math.min(dialogWidth, windowWidth - 2 * 16)
    leftPadding: IxuStyle.dialogHorizontalMargin
    rightPadding: IxuStyle.dialogHorizontalMargin
    topPadding: IxuStyle.dialogVerticalMargin
    bottomPadding: IxuStyle.dialogVerticalMargin
    font.family: IxuStyle.regularFontName
    font.pixelSize: IxuStyle.textSizeRegular

    onAboutToShow: {
        clickedButton = -1
        if (backgroundBlur && bEffectsAvailable)
            blurSource.scheduleUpdate()
    }
    onOpened: setWindowPopupOpen(true)
    onClosed: setWindowPopupOpen(false)
    // A dialog whose page goes away while it is open (its own answer may switch the page) never closes:
    // the window must not go on taking a close for a pop-up's.
    Component.onDestruction: setWindowPopupOpen(false)

    Connections {
        target: dialog.hostWindow
        ignoreUnknownSignals: true
        function onClosePopupRequested() {
            if (!dialog.visible)
                return
            dialog.clickedButton = dialog.dialogButtons.length === 1 ? 0 : -1
            dialog.close()
            dialog.modalDialogButtonClicked(dialog.clickedButton)
        }
    }

    // The window as it was when the dialog opened, for the blurred backdrop.
    ShaderEffectSource {
        id: blurSource
        sourceItem: {
            if (!dialog.backgroundBlur || !dialog.bEffectsAvailable || !dialog.hostWindow)
                return null
            var items = dialog.hostWindow.contentItem.children
            for (var i = 0; i < items.length; ++i)
                if (items[i] !== dialog.overlayItem)
                    return items[i]
            return null
        }
        live: false
        hideSource: false
        visible: false
        width: dialog.deviceWindowWidth
        height: dialog.deviceWindowHeight
    }
    T.Overlay.modal: Item {
        // Made only where it runs: the effect's first instance sets up the graphics library.
        Loader {
            anchors.fill: parent
            active: blurSource.sourceItem !== null
            sourceComponent: FastBlur {
                source: blurSource
                radius: 32
            }
        }
        Rectangle {
            anchors.fill: parent
            color: IxuStyle.popupBgColor
        }
    }

    background: BackgroundWithShadow {
        color: IxuStyle.black32
        radius: 4
        iBorderWidth: 1
        borderColor: IxuStyle.borderIconRect
    }

    contentItem: FocusScope {
        implicitHeight: layout.implicitHeight
        focus: true
        Keys.onEscapePressed: {
            dialog.escapeKeyPressed()
            if (closeButton.visible)
                closeButton.clicked()
        }
        Keys.onReturnPressed: dialog.enterKeyPressed()
        Keys.onEnterPressed: dialog.enterKeyPressed()

        Column {
            id: layout
            width: parent.width
            spacing: IxuStyle.dialogContentSpacing

            Item {
                id: header
                width: parent.width
                height: 32
                visible: dialog.showDialogHeader
                CustomDialogText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - headerButtons.width - 8
                    textType: IxuStyle.DialogTextType.TITLE
                    text: dialog.dialogTitle
                    elide: Text.ElideRight
                }
                Row {
                    id: headerButtons
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    IconButton {
                        id: fullscreenButton
                        width: 28
                        height: 28
                        strIcon: dialog.bShowFullScreen ? "qrc:/Img/minimize-screen-icon.png" : "qrc:/Img/fullscreen-icon.png"
                        strToolTipText: dialog.bShowFullScreen ? qsTr("minimize") : qsTr("maximize")
                        accessibleName: strToolTipText
                        visible: dialog.fullscreenButtonVisible
                        onClicked: {
                            dialog.bShowFullScreen = !dialog.bShowFullScreen
                            dialog.popupFullscreenChanged()
                        }
                    }
                    IconButton {
                        id: closeButton
                        width: 28
                        height: 28
                        strIcon: "qrc:/Img/exit-icon.png"
                        iIconSize: 16
                        accessibleName: qsTr("Close")
                        visible: dialog.closeButtonVisible
                        onClicked: {
                            dialog.clickedButton = -1
                            dialog.close()
                            dialog.modalDialogButtonClicked(-1)
                        }
                    }
                }
            }
            Loader {
                id: headerSlot
                width: parent.width
                sourceComponent: dialog.dialogContentHeader
                visible: item !== null
            }
            Flickable {
                id: scroller
                width: parent.width
                height: dialog.bShowFullScreen ? dialog.iContentHeight : Math.min(contentColumn.implicitHeight,
                                                                                  dialog.iContentHeight)
                contentHeight: contentColumn.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                ScrollBar.vertical: ScrollBar {
                    policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }
                Column {
                    id: contentColumn
                    width: scroller.width - (scroller.contentHeight > scroller.height ? 12 : 0)
                    spacing: IxuStyle.dialogContentSpacing
                }
            }
            Row {
                id: additionalLine
                width: parent.width
                spacing: 8
                visible: dialog.bShowAdditionalContent
                CustomDialogIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    source: dialog.additionalTextIcon
                    visible: source != ""
                }
                CustomDialogText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 24
                    text: dialog.additionalTextContent
                    wrapMode: Text.Wrap
                }
            }
            Row {
                id: warningLine
                width: parent.width
                spacing: 8
                visible: dialog.bShowWarning
                CustomDialogIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    source: dialog.warningIcon
                    visible: source != ""
                }
                CustomDialogText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 24
                    text: dialog.warningText
                    textColor: dialog.warningTextColor
                    wrapMode: Text.Wrap
                }
            }
            CustomCheckBox {
                id: dontShowCheck
                text: qsTr("Don't show this dialog again")
                visible: dialog.bDontShowThisDialogVisible
                onToggled: dialog.bDontShowThisDialogChecked = checked
                Binding on checked {
                    value: dialog.bDontShowThisDialogChecked
                }
            }
            Row {
                id: buttonRow
                anchors.right: parent.right
                spacing: 12
                Repeater {
                    model: dialog.dialogButtons
                    delegate: StandardButton {
                        required property int index
                        required property var modelData
                        readonly property bool bMain: index === dialog.dialogMainButtonIndex
                        readonly property bool bRight: index === dialog.dialogButtons.length - 1
                        displayText: modelData
                        accessibleName: index < dialog.dialogButtonsAccessibleName.length
                                        ? dialog.dialogButtonsAccessibleName[index] : modelData
                        backgroundColor: bMain ? dialog.dialogMainButtonColor : IxuStyle.greyButtonColor
                        textColor: dialog.strButtonTextColor
                        bGradient: bRight && dialog.bIsRightButtonGradient
                        enabled: dialog.buttonEnabled(index)
                        onClicked: dialog.clickButton(index)
                    }
                }
            }
        }
    }
}
