import QtQuick
import QtQuick.Controls
import CustomQml 1.0
import IXUCommonModel 1.0

// The main window. It places itself from the stored geometry, shows what the window controller reports at
// start-up (the error page, the partial-profile question, the processor-swap notice) and then loads the
// main frame into its content area.
CustomWindow {
    id: root
    objectName: "pageHandler"
    title: qsTr("Valmor Tunemark")
    color: "#000000"
    visible: true
    minimumWidth: Math.min(640 * dpi, getScreenWidth())
    minimumHeight: Math.min(400 * dpi, getScreenHeight())

    // The page numbers of the navigation buttons.
    readonly property int iPageSelectedMetrics: 1
    readonly property int iPageSelectedTuning: 2
    readonly property int iPageSelectedSettings: 3
    readonly property int defaultWidth: 1328
    readonly property int defaultHeight: 728

    // Which navigation buttons the title bar offers; none until the main frame is loaded.
    property bool bMetricsButtonVisible: false
    property bool bTuningButtonVisible: false
    property bool bSettingsButtonVisible: false
    property bool bDownloadInstallerButtonVisible: false
    property bool bDownloadInstallerButtonEnabled: true

    // True when the user opens the main pages, false when they cancel the rest of a partly applied
    // profile.
    signal warningAccepted(bool bAccepted)

    isPopupOpen: warningPopup.visible || partialProfilePopup.visible || processorSwapPopup.visible
                 || verificationFailedPopup.visible
    onClosePopupRequested: {
        for (const popup of [warningPopup, partialProfilePopup, processorSwapPopup, verificationFailedPopup]) {
            if (popup.visible)
                popup.dismiss()
        }
    }

    Component.onCompleted: placeWindow()

    function placeWindow() {
        if (isDefaultWindowParameters()) {
            width = Math.min(defaultWidth * dpi, getScreenWidth())
            height = Math.min(defaultHeight * dpi, getScreenHeight())
            x = Math.max(0, (getScreenWidth() - width) / 2)
            y = Math.max(0, (getScreenHeight() - height) / 2)
        } else {
            width = getPreferencesWidth() * dpi
            height = getPreferencesHeight() * dpi
            x = getPreferencesX() * dpi
            y = getPreferencesY() * dpi
        }
    }

    // The shared models, or null while the program runs without them.
    function commonModel() { return typeof CommonModel === "undefined" ? null : CommonModel }
    function settingsModel() { return typeof SettingsModel === "undefined" ? null : SettingsModel }

    function showNavigation(bTuning) {
        bMetricsButtonVisible = true
        bSettingsButtonVisible = true
        bTuningButtonVisible = bTuning
        bDownloadInstallerButtonVisible = Qt.binding(function() {
            return settingsModel() !== null && settingsModel().bLatestInstallerAvailable
        })
        bDownloadInstallerButtonEnabled = Qt.binding(function() {
            const common = commonModel()
            return common === null
                || (!common.bAppStateAutomaticCpuCurveOptimizer && !common.bAppStateManualCpuCurveOptimizer)
        })
        contentLoader.source = "qrc:/Qml/BaseItem.qml"
    }

    function loadMetricsPage() {
        warningAccepted(true)
        showNavigation(commonModel() !== null && commonModel().bIsTuningSupported)
    }

    function cancelPartialProfile() {
        if (commonModel())
            commonModel().failureRestartCancelled()
        warningAccepted(false)
        showNavigation(true)
    }

    Connections {
        target: WindowController
        function onSignalShowErrorCodeAndString(c_iErrCode, c_strErr) {
            warningPopup.errorCode = c_iErrCode
            warningPopup.text = c_strErr
            warningPopup.open()
        }
        function onSignalSkipWarningPage(iSkipReason) {
            root.loadMetricsPage()
        }
        function onSignalShowApplyPopup() {
            if (warningPopup.visible)
                return
            if (root.commonModel() && root.commonModel().bIsTuningSupported)
                partialProfilePopup.open()
            else
                root.cancelPartialProfile()
        }
        function onSignalShowProcessorSwapPopUp(objRef) {
            processorSwapPopup.model = objRef
            processorSwapPopup.open()
        }
    }

    Connections {
        target: root.settingsModel()
        ignoreUnknownSignals: true
        function onShowUnverifiedBinaryPopup() {
            verificationFailedPopup.open()
        }
        function onExitUI() {
            Qt.quit()
        }
    }

    // The window's own content, laid out in unscaled units and scaled to the screen's DPI.
    Item {
        id: scaled
        objectName: "dpiScale"
        transformOrigin: Item.TopLeft
        scale: root.dpi
        width: root.width / root.dpi
        height: root.height / root.dpi

        Rectangle {
            id: titleBar
            objectName: "titleBar"
            width: parent.width
            height: 48
            color: "#181818"
            onWidthChanged: root.captionRect = Qt.rect(0, 0, width * root.dpi, height * root.dpi)
            onHeightChanged: root.captionRect = Qt.rect(0, 0, width * root.dpi, height * root.dpi)

            Text {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                color: "#f8ffffff"
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }

            Row {
                id: windowButtons
                objectName: "windowButtons"
                anchors.right: parent.right
                height: parent.height
                onWidthChanged: root.captionButtonRect = Qt.rect(x * root.dpi, 0, width * root.dpi, height * root.dpi)

                Repeater {
                    model: [
                        { name: "minButton", label: "\u2013", action: function() { root.setScreenState(Qt.WindowMinimized) } },
                        { name: "maxButton", label: "\u25a1", action: function() {
                            if (root.isFullScreenOrMaximized()) root.showNormal(); else root.showMaximized()
                        } },
                        { name: "closeButton", label: "\u2715", action: function() { root.close() } }
                    ]
                    delegate: AbstractButton {
                        objectName: modelData.name
                        width: titleBar.height
                        height: titleBar.height
                        onClicked: modelData.action()
                        background: Rectangle { color: parent.hovered ? "#282828" : "transparent" }
                        contentItem: Text {
                            text: modelData.label
                            color: "#c0c0c0"
                            font.pixelSize: 16
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }
            }
        }

        Loader {
            id: contentLoader
            objectName: "contentLoader"
            anchors.top: titleBar.bottom
            anchors.topMargin: 2
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            asynchronous: true
        }

        // A modal notice with an icon, a title, a first line, a text and a row of buttons. Escape presses
        // the last button, Enter the first.
        component Notice: Popup {
            id: notice
            property string heading
            property string icon
            property string firstLine
            property string text
            property var buttons: []
            property int preferredHeight: 0
            signal buttonClicked(int index)

            // Closing the window while the notice shows answers as the only button would, else as the last.
            function dismiss() { press(buttons.length - 1) }
            function press(index) {
                if (index >= 0 && index < buttons.length)
                    buttonClicked(index)
            }

            parent: Overlay.overlay
            modal: true
            focus: true
            closePolicy: Popup.NoAutoClose
            anchors.centerIn: parent
            padding: 24
            height: preferredHeight > 0 ? preferredHeight : implicitHeight
            background: Rectangle { color: "#202020"; border.color: "#2F2F2F"; radius: 4 }
            Overlay.modal: Rectangle { color: "#77000000" }

            contentItem: FocusScope {
                focus: true
                implicitHeight: column.implicitHeight
                Keys.onEscapePressed: notice.press(notice.buttons.length - 1)
                Keys.onReturnPressed: notice.press(0)
                Keys.onEnterPressed: notice.press(0)

                Column {
                    id: column
                    width: parent.width
                    spacing: 16

                    Row {
                        spacing: 8
                        Image {
                            width: 16
                            height: 16
                            anchors.verticalCenter: parent.verticalCenter
                            source: notice.visible ? notice.icon : ""
                        }
                        Text {
                            objectName: "heading"
                            text: notice.heading
                            color: "#f8ffffff"
                            font.pixelSize: 16
                            font.weight: Font.DemiBold
                        }
                    }
                    Text {
                        objectName: "firstLine"
                        width: parent.width
                        visible: text !== ""
                        text: notice.firstLine
                        color: "#f8ffffff"
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
                    Text {
                        objectName: "text"
                        width: parent.width
                        visible: text !== ""
                        text: notice.text
                        color: "#A0A0A0"
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                    Row {
                        anchors.right: parent.right
                        spacing: 8
                        Repeater {
                            model: notice.buttons
                            delegate: Button {
                                objectName: "button" + index
                                text: modelData
                                onClicked: notice.press(index)
                            }
                        }
                    }
                }
            }
        }

        Notice {
            id: warningPopup
            objectName: "warningPopup"
            property int errorCode: 0
            width: 320
            heading: root.title
            icon: "qrc:/Img/warning-icon-yellow.png"
            firstLine: qsTr("Error: ") + errorCode
            buttons: [qsTr("Exit")]
            onButtonClicked: {
                close()
                root.close()
            }
        }

        Notice {
            id: partialProfilePopup
            objectName: "partialProfilePopup"
            width: 384
            heading: qsTr("Partial Profile")
            icon: "qrc:/Img/info-icon.png"
            firstLine: qsTr("System restart was detected")
            text: qsTr("The last profile was applied only partially because your system was restarted. This might be because a system restart was required to apply some settings. If you choose to \"Continue\", the rest of the profile and its settings will be applied.")
                  + "\n\n"
                  + qsTr("Important: If you see this message multiple times, it’s likely that the profile caused your system to become unstable and as a result, it crashed. In that case, you can choose to \"Cancel\" applying the rest of the profile to avoid further instability.")
            buttons: [qsTr("Continue"), qsTr("Cancel")]
            onButtonClicked: function(index) {
                if (index === 0) {
                    root.loadMetricsPage()
                    close()
                    root.commonModel().logCorvidPartialPopupAcceptClicked()
                } else {
                    root.cancelPartialProfile()
                    close()
                    if (root.commonModel())
                        root.commonModel().logCorvidPartialPopupCancelClicked()
                }
            }
        }

        Notice {
            id: processorSwapPopup
            objectName: "processorSwapPopup"
            property QtObject model: null
            width: 360
            preferredHeight: model && model.listPopUpDialogContent && model.listPopUpDialogContent.length > 0 ? 453 : 170
            heading: model ? model.strPopUpDialogTitle : ""
            firstLine: model ? model.strPopUpMsg : ""
            text: model ? model.strPopUpDialogAdditionalInfoText : ""
            buttons: model ? model.listPopUpDialogButtons : []
            onButtonClicked: function(index) {
                if (index === 1 && root.commonModel())
                    root.commonModel().notifyDeleteAllIncompatibleProfiles()
                close()
            }
        }

        Notice {
            id: verificationFailedPopup
            objectName: "verificationFailedPopup"
            width: 384
            heading: qsTr("Verification Failed")
            icon: "qrc:/Img/warning-icon-yellow.png"
            text: qsTr("We couldn't verify the application binary, so the upgrade cannot proceed.")
            buttons: [qsTr("Ok")]
            onButtonClicked: close()
        }
    }
}
