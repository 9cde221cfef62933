import QtQuick
import IxuStyle 1.0
import IXUCommonModel 1.0
import "../Common/Component"

// The body of a settings page: the title "Settings", the page's name, one block per visible group (its name
// over its visible controls, in as many columns as the width allows), and the Discard and Apply buttons.
// A control is drawn by its kind; an edit writes the control's edited value, and the page's change mark
// follows the values the model holds (a press that changes nothing leaves no mark). Nothing is applied
// before Apply.
//   iMenuIndex           the page's index in SettingsModel.menuList
//   iAutoScrollPageID    the scrolling page's number (9 General, 10 Preferences)
//   settingsPopup, applyButton, discardButton, scroller (read-only)   the parts
Item {
    id: page

    property int iMenuIndex: 0
    property int iAutoScrollPageID: -1
    readonly property var menu: iMenuIndex >= 0 && iMenuIndex < SettingsModel.menuList.length
                                ? SettingsModel.menuList[iMenuIndex] : null
    readonly property int iColumns: Math.max(1, IxuStyle.getLayoutColumns(content.width))
    readonly property real cellWidth: (content.width - (iColumns - 1) * 16) / iColumns
    // Read as the page is made: the flag changes without a signal.
    property bool bProchotDisabled: false
    readonly property alias settingsPopup: popup
    readonly property alias applyButton: applyButton
    readonly property alias discardButton: discardButton
    readonly property alias scroller: scroller

    function apply() {
        if (SettingsModel.bRestartRequired)
            popup.askRestart()
        else
            SettingsModel.applyAndSaveSettings()
    }
    // The button actions by component ID.
    function buttonClicked(control) {
        const id = control.iCompIndex
        if (id === SettingsModel.getDisablePROCHOTIndex())
            popup.askProchot(control)
        else if (id === SettingsModel.getLatestVersionIndex())
            popup.askUpdate()
        else if (id === SettingsModel.getRestoreDefaultSettingsIndex())
            popup.askRestoreDefaults()
        else if (id === SettingsModel.getResetPreferencesIndex())
            popup.askResetPreferences()
        else if (id === SettingsModel.getFactoryResetIndex())
            popup.askFactoryReset()
    }
    function toggleClicked(control) {
        const on = !!control.varCompSelectedVal
        // Leaving the usage programme asks first; joining does not.
        if (control.iCompIndex === SettingsModel.getQupexIndex() && on)
            popup.askUnsubscribe(control)
        else
            control.varCompSelectedVal = !on
    }

    Component.onCompleted: bProchotDisabled = SettingsModel.bIsPROCHOTBtnDisabled

    CustomFlickableWindow {
        id: scroller
        objectName: "settingsScroller"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footer.top
        iAutoScrollPageID: page.iAutoScrollPageID
        contentHeight: content.implicitHeight + 2 * IxuStyle.pageMargin

        Column {
            id: content
            x: IxuStyle.iMainPageSTDMargin
            y: IxuStyle.pageMargin
            width: scroller.width - 2 * IxuStyle.iMainPageSTDMargin
            spacing: 24

            Column {
                spacing: 4
                BaseText {
                    objectName: "settingsTitle"
                    text: qsTr("Settings")
                    bBold: true
                    iTextSize: IxuStyle.textSizeHuge
                }
                BaseText {
                    objectName: "settingsMenuName"
                    text: page.menu ? page.menu.strMenuName : ""
                    iTextSize: IxuStyle.textSize18
                    textColor: IxuStyle.lightGrey
                }
            }

            Repeater {
                model: page.menu ? page.menu.settingsQmlDataModel : []
                delegate: Column {
                    id: groupBlock
                    required property var modelData
                    objectName: "settingsGroup_" + modelData.strGroupName
                    width: content.width
                    spacing: 12
                    visible: modelData.bGroupVisible && hasVisibleControl()
                    function hasVisibleControl() {
                        const controls = modelData.compDataModel
                        for (let i = 0; i < controls.length; ++i)
                            if (controls[i].bCompVisible)
                                return true
                        return false
                    }

                    BaseText {
                        text: groupBlock.modelData.strGroupName
                        bBold: true
                        iTextSize: IxuStyle.textSize16
                        textColor: IxuStyle.lightColor
                    }
                    Grid {
                        columns: page.iColumns
                        columnSpacing: 16
                        rowSpacing: 12
                        Repeater {
                            model: groupBlock.modelData.compDataModel
                            delegate: ControlCell {}
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        id: footer
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 56
        color: IxuStyle.black24
        Rectangle {
            width: parent.width
            height: 1
            color: IxuStyle.borderGrey
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: IxuStyle.iMainPageSTDMargin
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            StandardButton {
                id: discardButton
                objectName: "settingsDiscardButton"
                height: 32
                displayText: qsTr("Discard")
                enabled: SettingsModel.bApplyRequired
                onClicked: SettingsModel.discardButtonClicked()
            }
            StandardButton {
                id: applyButton
                objectName: "settingsApplyButton"
                height: 32
                displayText: qsTr("Apply")
                backgroundColor: IxuStyle.ruby
                enabled: SettingsModel.bApplyRequired
                onClicked: page.apply()
            }
        }
    }

    SettingsPopup {
        id: popup
        objectName: "settingsPopup"
        parent: page
        onProchotDisabled: page.bProchotDisabled = true
        onUnsubscribeConfirmed: control => control.varCompSelectedVal = false
        onRestartConfirmed: SettingsModel.applyAndSaveSettings()
    }

    // One control: its name with its explanation on hover, and the control of its kind on the right.
    component ControlCell: Rectangle {
        id: cell
        required property var modelData
        readonly property var control: modelData
        objectName: "settingsControl" + control.iCompIndex
        width: page.cellWidth
        height: 56
        radius: 4
        color: IxuStyle.black24
        visible: control.bCompVisible

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - kind.width - 48
            spacing: 6
            CustomText {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - help.width - 6)
                text: cell.control.strCompName
                elide: Text.ElideRight
            }
            HelpIcon {
                id: help
                anchors.verticalCenter: parent.verticalCenter
                strHelpText: cell.control.strCompTooltip
                visible: cell.control.strCompTooltip !== ""
            }
        }

        Loader {
            id: kind
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: [toggleKind, dropDownKind, spinBoxKind, buttonKind, textKind][cell.control.iCompType]
        }

        Component {
            id: toggleKind
            Item {
                implicitWidth: SettingsModel.bIsCorvidMsiRunning && isProgramme ? handling.implicitWidth
                                                                                 : toggle.implicitWidth
                implicitHeight: 24
                readonly property bool isProgramme: cell.control.iCompIndex === SettingsModel.getQupexIndex()
                CustomToggle {
                    id: toggle
                    objectName: "toggle"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    bAutoToggle: false
                    checked: !!cell.control.varCompSelectedVal
                    accessibleName: cell.control.strCompName
                    visible: !(SettingsModel.bIsCorvidMsiRunning && parent.isProgramme)
                    onClicked: page.toggleClicked(cell.control)
                }
                // The usage programme's package is being installed or removed.
                BaseText {
                    id: handling
                    objectName: "handlingText"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Handling...")
                    textColor: IxuStyle.lightGrey
                    visible: !toggle.visible
                }
            }
        }
        Component {
            id: dropDownKind
            SettingDropdown {
                objectName: "dropDown"
                width: 160
                menuModel: cell.control.varCompList
                currentIndex: Number(cell.control.varCompSelectedVal)
                accessibleName: cell.control.strCompName
                onMenuClicked: index => cell.control.varCompSelectedVal = index
            }
        }
        Component {
            id: spinBoxKind
            CustomSpinBox {
                id: spin
                objectName: "spinBox"
                from: cell.control.iCompMinimumVal
                to: cell.control.iCompMaximumVal
                stepSize: 1
                unit: cell.control.strCompValueUnit
                accessibleName: cell.control.strCompName
                Binding on value {
                    value: Number(cell.control.varCompSelectedVal)
                }
                onValueChanged: {
                    if (value !== Number(cell.control.varCompSelectedVal))
                        cell.control.varCompSelectedVal = value
                }
            }
        }
        Component {
            id: buttonKind
            Row {
                spacing: 10
                readonly property bool isLatestVersion: cell.control.iCompIndex === SettingsModel.getLatestVersionIndex()
                // The latest version beside the update button, with the state of the update.
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    visible: parent.isLatestVersion
                    source: SettingsModel.bUpdateButtonDisabled ? "qrc:/Img/warning-icon-yellow.png"
                                                                : "qrc:/Img/update-available.png"
                }
                BaseText {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: cell.control.bShowAdditionalInfo
                    text: cell.control.strAdditionalInfo
                    textColor: IxuStyle.lightGrey
                }
                StandardButton {
                    objectName: "button"
                    height: 32
                    displayText: String(cell.control.varCompSelectedVal)
                    strToolTipText: cell.control.strCompTooltip
                    accessibleName: cell.control.strCompName
                    enabled: {
                        if (cell.control.iCompIndex === SettingsModel.getDisablePROCHOTIndex())
                            return !page.bProchotDisabled
                        if (parent.isLatestVersion)
                            return !SettingsModel.bUpdateButtonDisabled
                        return true
                    }
                    onClicked: page.buttonClicked(cell.control)
                }
            }
        }
        Component {
            id: textKind
            Row {
                spacing: 8
                CustomText {
                    objectName: "valueText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: String(cell.control.varCompSelectedVal)
                    textColor: IxuStyle.lightGrey
                }
                Image {
                    objectName: "valueIcon"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    visible: cell.control.bShowAdditionalInfo && cell.control.strAdditionalInfo !== ""
                    source: visible ? cell.control.strAdditionalInfo : ""
                }
            }
        }
    }
}
