import QtQuick
import QtQuick.Controls.Basic
import CustomQml 1.0
import IXUCommonModel 1.0
import IxuStyle 1.0
import "Common/Window"
import "Common/Dialogs"

// The main window. It places itself from the stored geometry, shows what the window controller reports at
// start-up (the error page, the partial-profile question, the processor-swap notice) and then loads the
// main frame into the chrome's content area.
CustomWindow {
    id: root
    objectName: "pageHandler"
    title: qsTr("Valmor Tunemark")
    color: IxuStyle.black
    visible: true
    // No smaller than its default size, unless the screen is smaller.
    minimumWidth: Math.min(defaultWidth * dpi, getScreenWidth())
    minimumHeight: Math.min(defaultHeight * dpi, getScreenHeight())

    // The page numbers of the navigation and of the scrolling views.
    readonly property int iPageSelectedMetrics: 1
    readonly property int iPageSelectedTuning: 2
    readonly property int iPageSelectedSettings: 3
    readonly property int defaultWidth: 1328
    readonly property int defaultHeight: 728
    // Whether the tuning page is offered once the main frame shows.
    property bool bTuningButtonVisible: false
    // The main frame below the title bar.
    property url mainFrameSource: "qrc:/Qml/BaseItem.qml"

    // True when the user opens the main pages, false when they cancel the rest of a partly applied
    // profile.
    signal warningAccepted(bool bAccepted)
    // Brings a control into view on the scrolling page with that number.
    signal autoScrollComponent(var component, int page)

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

    // A plain text as the dialogs' styled text shows it: markup characters kept, every line break kept.
    function styledText(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/\n/g, "<br>")
    }

    // The shared models, or null while the program runs without them.
    function commonModel() {
        return typeof CommonModel === "undefined" ? null : CommonModel
    }
    function settingsModel() {
        return typeof SettingsModel === "undefined" ? null : SettingsModel
    }

    function showMainFrame(bTuning) {
        bTuningButtonVisible = bTuning
        chrome.downloadInstallerButton.visible = Qt.binding(function () {
            return root.settingsModel() !== null && !!root.settingsModel().bLatestInstallerAvailable
        })
        chrome.downloadInstallerButton.enabled = Qt.binding(function () {
            const common = root.commonModel()
            return common === null || (!common.bAppStateAutomaticCpuCurveOptimizer
                                       && !common.bAppStateManualCpuCurveOptimizer)
        })
        chrome.loaderComponent.source = mainFrameSource
    }

    function loadMetricsPage() {
        warningAccepted(true)
        showMainFrame(commonModel() !== null && !!commonModel().bIsTuningSupported)
    }

    function cancelPartialProfile() {
        if (commonModel())
            commonModel().failureRestartCancelled()
        warningAccepted(false)
        showMainFrame(true)
    }

    Connections {
        target: WindowController
        function onSignalShowErrorCodeAndString(c_iErrCode, c_strErr) {
            root.followModels()
            warningPopup.iErrorCode = c_iErrCode
            warningPopup.strErrorText = c_strErr
            warningPopup.open()
        }
        function onSignalSkipWarningPage(iSkipReason) {
            root.followModels()
            root.loadMetricsPage()
        }
        function onSignalShowApplyPopup() {
            root.followModels()
            if (warningPopup.visible)
                return
            if (root.commonModel() && root.commonModel().bIsTuningSupported)
                partialProfilePopup.open()
            else
                root.cancelPartialProfile()
        }
        function onSignalShowProcessorSwapPopUp(objRef) {
            root.followModels()
            processorSwapPopup.model = objRef
            processorSwapPopup.open()
        }
    }

    // The settings model is registered after this page has loaded, so the connection takes it up when the
    // window controller first speaks: by then every model exists.
    function followModels() {
        if (settingsConnections.target === null)
            settingsConnections.target = settingsModel()
    }

    Connections {
        id: settingsConnections
        target: null
        ignoreUnknownSignals: true
        function onShowUnverifiedBinaryPopup() {
            verificationFailedPopup.open()
        }
        // The installer has started and replaces this program: it ends now, whatever dialog is open
        // (a plain quit asks the window first, and a window with an open dialog refuses to close).
        function onExitUI() {
            Qt.exit(0)
        }
    }

    DPIScale {
        id: scaled
        objectName: "dpiScale"
        window: root

        WindowChrome {
            id: chrome
            objectName: "windowChrome"
            window: root
            title: root.title
        }

        Connections {
            target: chrome.maxButton
            function onClicked() {
                if (root.isFullScreenOrMaximized())
                    root.showNormal()
                else
                    root.showMaximized()
            }
        }
        Connections {
            target: chrome.closeButton
            function onClicked() {
                root.close()
            }
        }
        Connections {
            target: chrome.loaderComponent
            function onLoaded() {
                // After the chrome has shown its navigation: the tuning page only where tuning is offered.
                Qt.callLater(function () {
                    chrome.tuningButton.visible = root.bTuningButtonVisible
                })
            }
        }

        // Every pop-up of this page: Escape presses the last button, Enter the first.
        component PagePopup: SimpleTextDialog {
            closeButtonVisible: false
            onEscapeKeyPressed: clickButton(dialogButtons.length - 1)
            onEnterKeyPressed: clickButton(0)
        }

        PagePopup {
            id: warningPopup
            objectName: "warningPopup"
            property int iErrorCode: 0
            property string strErrorText: ""
            dialogWidth: 320
            dialogTitle: root.title
            strMainIcon: "qrc:/Img/warning-icon-yellow.png"
            strMainText: qsTr("Error: ") + iErrorCode
            strSecondText: root.styledText(strErrorText)
            dialogButtons: [qsTr("Exit")]
            onModalDialogButtonClicked: function (index) {
                if (index !== 0)
                    return
                close()
                chrome.closeButton.clicked()
            }
        }

        PagePopup {
            id: partialProfilePopup
            objectName: "partialProfilePopup"
            dialogWidth: 384
            // Its message is read whole: it scrolls only in a window too low to hold it.
            iMaxContentHeight: 600
            dialogTitle: qsTr("Partial Profile")
            strMainIcon: "qrc:/Img/info-icon.png"
            strMainText: qsTr("System restart was detected")
            strSecondText: root.styledText(qsTr("The last profile was applied only partially because your system was restarted. This might be because a system restart was required to apply some settings. If you choose to \"Continue\", the rest of the profile and its settings will be applied.")
                           + "\n\n"
                           + qsTr("Important: If you see this message multiple times, it’s likely that the profile caused your system to become unstable and as a result, it crashed. In that case, you can choose to \"Cancel\" applying the rest of the profile to avoid further instability."))
            dialogButtons: [qsTr("Continue"), qsTr("Cancel")]
            onModalDialogButtonClicked: function (index) {
                if (index === 0) {
                    root.loadMetricsPage()
                    close()
                    if (root.commonModel())
                        root.commonModel().logCorvidPartialPopupAcceptClicked()
                } else if (index === 1) {
                    root.cancelPartialProfile()
                    close()
                    if (root.commonModel())
                        root.commonModel().logCorvidPartialPopupCancelClicked()
                }
            }
        }

        PagePopup {
            id: processorSwapPopup
            objectName: "processorSwapPopup"
            property QtObject model: null
            readonly property var listContent: model && model.listPopUpDialogContent ? model.listPopUpDialogContent : []
            dialogWidth: 360
            // Never shorter than its texts and buttons: the notice without a list holds a three-line message.
            height: Math.max(listContent.length > 0 ? 453 : 170, implicitHeight)
            dialogTitle: model ? model.strPopUpDialogTitle : ""
            strMainText: model ? model.strPopUpMsg : ""
            strThirdText: model ? model.strPopUpDialogAdditionalInfoText : ""
            dialogButtons: model ? model.listPopUpDialogButtons : []
            onModalDialogButtonClicked: function (index) {
                if (index === 1 && root.commonModel())
                    root.commonModel().notifyDeleteAllIncompatibleProfiles()
                close()
            }

            // The profiles that no longer fit this processor, in a box as high as the content may grow
            // without scrolling.
            CustomDialogValueBox {
                width: parent ? parent.width : 0
                height: 150
                visible: processorSwapPopup.listContent.length > 0
                clip: true
                Repeater {
                    model: processorSwapPopup.listContent
                    delegate: CustomDialogText {
                        required property var modelData
                        width: parent ? parent.width : 0
                        elide: Text.ElideRight
                        text: modelData && modelData.strProfileName !== undefined ? modelData.strProfileName : ""
                    }
                }
            }
        }

        PagePopup {
            id: verificationFailedPopup
            objectName: "verificationFailedPopup"
            dialogWidth: 384
            dialogTitle: qsTr("Verification Failed")
            strMainIcon: "qrc:/Img/warning-icon-yellow.png"
            strMainText: qsTr("We couldn't verify the application binary, so the upgrade cannot proceed.")
            dialogButtons: [qsTr("Ok")]
            onModalDialogButtonClicked: close()
        }
    }
}
