import QtQuick
import "qrc:/Qml/Common/Component"
import "qrc:/Qml/Common/Dialogs"
import "qrc:/Qml/Common/Window"
import ".."

// Every control of the shared look on one page, inside the window chrome: what the screenshots show.
StandInWindow {
    id: window
    width: 1560
    height: 960
    title: "Valmor Tunemark"

    readonly property alias chrome: chrome
    readonly property alias dialog: dialog
    readonly property alias dropdown: dropdown
    readonly property alias limitedBox: limitedBox
    readonly property alias actionMenu: actionMenu
    readonly property alias busy: busy
    readonly property alias pictureTip: pictureTip

    DPIScale {
        window: window
        WindowChrome {
            id: chrome
            window: window
            Component.onCompleted: {
                navButtonsVisible = true
                metricsButton.visible = true
                tuningButton.visible = true
                settingsButton.visible = true
                downloadInstallerButton.visible = true
                attachModels()
            }
        }
    }

    SimpleTextDialog {
        id: dialog
        parent: chrome.contentArea
        dialogTitle: "Apply Settings"
        strMainIcon: "qrc:/Img/warning-icon-yellow.png"
        strMainText: "A restart is needed to apply some of these settings."
        strSecondText: "The profile is read from C:\\Users\\someone\\Documents\\Tunemark\\Profiles\\Overclock-6000.json. <a href=\"https://www.valmor.example/\">Learn more</a>"
        strWrapCharacter: "\\"
        strThirdText: "Unsaved changes on other pages stay as they are."
        dialogButtons: ["Apply & Restart", "Cancel"]
        fullscreenButtonVisible: true
        bShowWarning: true
        warningText: "Values beyond the firmware limits can make the system unstable."
        bDontShowThisDialogVisible: true
        CustomDialogValueBox {
            width: parent ? parent.width : 0
            KeyValueControl { width: parent.width; strName: "Core clock"; strValue: "5200"; strUnit: "MHz" }
            KeyValueControl { width: parent.width; strName: "Core voltage"; strValue: "1.250"; strUnit: "V" }
        }
    }

    BusyIndicatorDialog {
        id: busy
        parent: chrome.contentArea
        busyIndicatorText: "Reading the profile..."
    }

    Item {
        parent: chrome.contentArea
        anchors.fill: parent
        Rectangle {
            anchors.fill: parent
            color: "#101010"
        }
        CustomFlickableWindow {
            id: page
            anchors.fill: parent
            anchors.margins: 16
            contentHeight: grid.implicitHeight + title.height + 16

            CustomPageTitle {
                id: title
                width: page.width - 16
                strPrimaryText: "Gallery"
                strSecondaryText: "Every control of the shared look"
                strAppModeText: "Advanced Mode"
                viewModel: ["Basic Mode", "Advanced Mode"]
                iViewIndex: 1
                commonModel: chrome.commonModel
            }
            CustomGridLayout {
                id: grid
                y: title.height + 16
                width: page.width - 16
                iMaxColumns: 3

                CustomExpanderButton {
                    strTitle: "Buttons"
                    strSecondText: "Text, icon and navigation buttons"
                    menuModel: ["Reset", "Copy"]
                    Flow {
                        width: parent.width
                        spacing: 8
                        StandardButton { displayText: "Apply"; backgroundColor: "#dd0031" }
                        StandardButton { displayText: "Discard" }
                        StandardButton { displayText: "Gradient"; bGradient: true }
                        StandardButton { displayText: "Off"; enabled: false }
                        TextButton { displayText: "Stock"; strSubText: "Factory values" }
                        TextIconButton { displayText: "Import"; strIcon: "qrc:/Img/update-available.png" }
                        CustomButton { strIcon: "qrc:/Img/tuning-icon.png"; strCaption: "Tune"; iIconSize: 20 }
                        CustomButton { strCaption: "Hovered glow"; bGradientButton: true }
                        IconButton { strIcon: "qrc:/Img/settings-icon.png"; highlighted: true; bShowHighlightBar: true }
                        HelpIcon { strHelpText: "What this is" }
                        CustomMenuControl { model: ["One", "Two"] }
                        HelpIcon {
                            strHelpText: "With a picture"
                            ImageToolTip {
                                id: pictureTip
                                text: "C:\\Users\\someone\\AppData\\Local\\Tunemark\\Logs\\stress-test-results.log"
                                bIsFilePath: true
                                delay: 0
                                strImageSource: "qrc:/Img/app-logo.png"
                                y: 24
                            }
                        }
                    }
                    Row {
                        spacing: 0
                        NavigationIconButton { displayText: "Dashboard"; strIcon: "qrc:/Img/dashboard-icon.png"; strIconSelected: "qrc:/Img/dashboard-icon-selected.png"; highlighted: true }
                        NavigationIconButton { displayText: "Tuning"; strIcon: "qrc:/Img/tuning-icon.png"; bShowChangeMarker: true }
                        SideNavigationIconButton { displayText: "General"; strIcon: "qrc:/Img/settings-icon.png"; strIconSelected: "qrc:/Img/settings-icon-selected.png"; highlighted: true; bShowChangeMarker: true; width: 150 }
                    }
                    Row {
                        spacing: 8
                        StandardMenuButton { displayText: "Save As"; model: ["Profile", "File"] }
                        SettingDropdown { id: dropdown; menuModel: ["Valmor Spec", "Manual", "QBX Advanced"]; currentIndex: 2; width: 180 }
                        Item {
                            width: 1
                            height: 1
                            CustomMenu {
                                id: actionMenu
                                x: 0
                                y: 0
                                CustomMenuHeader { width: parent ? parent.width : 200; strHeaderText: "Profile" }
                                CustomTitleMenuItem { text: "Actions" }
                                CustomMenuItem { text: "Duplicate"; strLeftIcon: "qrc:/Img/cpu-icon.png" }
                                CustomMenuItem { text: "Export"; strRightIcon: "qrc:/Img/update-available.png" }
                                CustomMenuSeparator {}
                                CustomMenuItem { text: "Delete"; enabled: false }
                            }
                        }
                    }
                }

                CustomExpanderButton {
                    strTitle: "Entries"
                    strSecondText: "Spin boxes, toggles and choices"
                    strExtraIcon: "qrc:/Img/info-icon.png"
                    strExtraIconToolTip: "Values in force"
                    bHighlighted: true
                    Row {
                        spacing: 12
                        CustomSpinBox { id: limitedBox; name: "Core clock"; unit: "MHz"; from: 400; to: 6000; stepSize: 25; value: 5475; toLimit: 5500 }
                        CustomValueSpinBox { name: "Voltage"; unit: "V"; from: 0.8; to: 1.5; varStepSize: 0.005; varValue: 1.25 }
                    }
                    Row {
                        spacing: 12
                        CustomSpinBox { name: "Fan"; from: 0; to: 100; value: 40; bIsSwitchStateAvailable: true; bSwitchState: false; strSwitchOffText: "Auto" }
                        CustomSpinBox { name: "CL"; from: 20; to: 60; value: 36; bShowModifiedLabel: true; enabled: true }
                        CustomSpinBox { name: "Off"; from: 0; to: 9; value: 3; enabled: false }
                    }
                    Row {
                        spacing: 16
                        CustomToggle { checked: true }
                        CustomToggle { checked: false }
                        CustomToggle { checked: true; bGradient: true }
                        CustomCheckBox { text: "Remember"; checked: true }
                        CustomRadioButton { text: "Core 0"; checked: true }
                        CustomRadioButton { text: "Core 1" }
                    }
                    CustomToggleComp { width: parent.width; strCaption: "Curve Optimizer"; strSecondText: "Per-core offsets"; strIcon: "qrc:/Img/tuning-icon.png"; strHelpText: "Offsets the voltage curve"; checked: true }
                    CustomSwitchControl { width: parent.width; listOptionText: ["Auto", "Manual", "Disabled"]; iOptionCount: 3; vValue: 1; listOptionEnabled: [true, true, false] }
                    CustomSwitchControlRight { width: parent.width; strModeCaption: "Caption right"; listOptionText: ["On", "Off"] }
                    CustomTextField { width: parent.width; placeholderText: "Profile name" }
                    CustomTextArea { width: parent.width; text: "A description of the profile that runs over more than one line of text, wrapping at words." }
                }

                CustomExpanderButton {
                    strTitle: "Sliders"
                    bShowMoreOptionsSwitch: true
                    bShowParametersSwitch: true
                    bShowParameters: true
                    CustomSlider { width: parent.width; from: 0; to: 10; stepSize: 1; value: 6; bShowDots: true }
                    CustomRangeSlider { width: parent.width; from: 0; to: 100; first.value: 20; second.value: 70 }
                    SettingSlider { width: parent.width; name: "PPT"; unit: "W"; strHelpText: "Package power"; from: 45; to: 230; stepSize: 1; value: 142; toLimit: 200; bShowWarning: true; strWarningText: "Above the rated power" }
                    SettingRangeSlider { width: parent.width; name: "Range"; unit: "MHz"; from: 400; to: 6000; stepSize: 100; firstValue: 1200; secondValue: 5200 }
                    Row {
                        spacing: 4
                        Repeater {
                            model: 6
                            SettingVerticalSlider { height: 160; name: "B" + index; from: -30; to: 30; value: (index - 3) * 6 }
                        }
                    }
                }

                CustomExpanderButton {
                    strTitle: "Read-outs"
                    Row {
                        spacing: 16
                        CustomGauge { value: 72; maxValue: 95; limitValue: 90; strUnit: "°C"; strCaption: "Temperature"; iGaugeSize: 120 }
                        CustomGauge { value: 142; maxValue: 142; strUnit: "W"; strCaption: "PPT"; iGaugeSize: 120 }
                        CustomGauge { value: 40; maxValue: 160; limitValue: 120; strUnit: "A"; strCaption: "TDC"; iGaugeSize: 120; accentColor: "#139eff" }
                    }
                    KeyValueControl { width: parent.width; strName: "Core clock"; strValue: "5200"; strUnit: "MHz"; bShowSeparator: true }
                    KeyValueControl { width: parent.width; strName: "Memory"; strValue: "DDR5-6000"; strIcon: "qrc:/Img/info-icon.png" }
                    Row {
                        spacing: 8
                        CustomLabelIndicator {}
                        CustomText { width: 200; text: "A text that is cut short when it does not fit" }
                    }
                    SwitchList {
                        width: parent.width
                        model: [
                            { text: "Core 0", checked: true, tooltip: "Fastest core" },
                            { text: "Core 1", checked: false },
                            { text: "Core 2", checked: true, enabled: false }
                        ]
                    }
                }

                CustomExpanderButton {
                    strTitle: "Notices"
                    CustomPopup {
                        width: parent.width
                        strTitle: "Profile loaded"
                        strSubHeading: "Compatible"
                        strSubHeadingIcon: "qrc:/Img/info-icon.png"
                        strText: "The profile matches this processor."
                        strLeftButtonText: "Details"
                    }
                    HardwareDisabledControl { width: parent.width; strMessage: "Integrated graphics is disabled." }
                    Row {
                        spacing: 12
                        CustomImageButton { strImage: "qrc:/Img/dashboard-icon.png"; strTitle: "Basic"; bSelected: true }
                        CustomImageButton { strImage: "qrc:/Img/tuning-icon.png"; strTitle: "Advanced" }
                        BackgroundWithShadow { width: 80; height: 80; color: "#303030"; radius: 8 }
                        RoundedItem {
                            width: 80
                            height: 80
                            iRadius: 16
                            Rectangle { anchors.fill: parent; color: "#dd0031" }
                        }
                    }
                }

                CustomExpanderButton {
                    strTitle: "Collapsed"
                    bExpanded: false
                    BaseText { text: "Hidden" }
                }
            }
        }
    }
}
