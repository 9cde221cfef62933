import QtQuick
import IxuStyle 1.0
import "../Dialogs"

// The confirmation before a memory profile is loaded (a mode or a profile chosen) or reloaded (its changed
// values put back): what the load changes, setting by setting, with the value now and the profile's value,
// and a warning on a value cut to the setting's maximum. It opens when the memory model raises
// bShowXPRFPopUp and reads its texts from the model's pop-up object at that moment.
//   memoryModel           the memory page's model (MemoryModel)
//   bShowHeaderMessage    show the message line (the Basic view, where the settings it names are hidden)
//   bListening            answer the model's request to open (false for a page that is not shown, so a
//                         question opens one pop-up however many pages hold one)
// The first button loads (or reloads) the profile and keeps the "Don't show this dialog again" choice; any
// other answer keeps the page's profile choice as it was. A page marks its card changed through
// whenTaken(action): at once when the model asks nothing, after a yes when it asks, and never after a no,
// so a declined question leaves no change marker behind.
ModalDialog {
    id: popup
    objectName: "xprfPopup"

    property var memoryModel: null
    property bool bShowHeaderMessage: true
    property bool bListening: true
    readonly property var popUpModel: memoryModel ? memoryModel.objXprfPopUp : null
    property string strHeaderMessage: ""
    property var treeModel: []
    // What waits for this question's yes (whenTaken); null for nothing. It belongs to the one question:
    // however that closes, with a button or without, it goes, so no later yes runs it.
    property var afterYes: null

    // Runs `action` once the choice just handed to the model is taken: now, or after a yes to its question.
    function whenTaken(action) {
        if (memoryModel && memoryModel.bShowXPRFPopUp)
            afterYes = action
        else
            action()
    }

    // The pop-up object is filled anew for each question; its texts are read when it opens.
    function refresh() {
        afterYes = null
        var model = popUpModel
        dialogTitle = model ? model.strPopUpDialogTitle : ""
        strHeaderMessage = model ? model.strPopUpHeaderMsg : ""
        dialogButtons = model ? model.listPopUpDialogButtons : []
        additionalTextContent = model ? model.strPopUpDialogAdditionalInfoText : ""
        warningText = model ? model.strPopUpDialogWarningText : ""
        bShowWarning = !!model && model.bShowPopUpDialogWarningIcon && warningText !== ""
        treeModel = model ? model.listPopUpDialogContent : []
        bDontShowThisDialogChecked = false
    }
    function answer(index) {
        if (!memoryModel)
            return
        var revert = memoryModel.bIsXPRFRevertPopUp
        if (index === 0) {
            if (revert)
                memoryModel.reloadXPRFProfile()
            else
                memoryModel.loadXPRFProfileValuesToTuning(true)
            memoryModel.dontShowXPRFPopUpChanged(!bDontShowThisDialogChecked)
        } else {
            memoryModel.updateXPRFSupportedStateOnCancelPopup()
        }
        if (revert)
            memoryModel.bIsXPRFRevertPopUp = false
        memoryModel.bShowXPRFPopUp = false
    }

    dialogWidth: 640
    iMaxContentHeight: 320
    bShowAdditionalContent: additionalTextContent !== ""
    bDontShowThisDialogVisible: true
    onModalDialogButtonClicked: index => {
        // Taken before the answer closes the question, which lets it go.
        var action = afterYes
        afterYes = null
        answer(index)
        if (index !== 1)
            close()
        if (index === 0 && action)
            action()
    }
    onClosed: afterYes = null
    onEscapeKeyPressed: clickButton(dialogButtons.length - 1)
    onEnterKeyPressed: clickButton(0)

    Connections {
        target: popup.memoryModel
        enabled: popup.bListening
        ignoreUnknownSignals: true
        function onBShowXPRFPopUpChanged() {
            if (popup.memoryModel.bShowXPRFPopUp && !popup.visible) {
                popup.refresh()
                popup.open()
            } else if (!popup.memoryModel.bShowXPRFPopUp && popup.visible) {
                popup.close()
            }
        }
    }

    dialogContentHeader: Component {
        CustomDialogText {
            objectName: "xprfPopupMessage"
            width: popup.availableWidth
            visible: popup.bShowHeaderMessage && text !== ""
            textType: IxuStyle.DialogTextType.PRIMARY
            textFormat: Text.RichText
            wrapMode: Text.Wrap
            text: popup.strHeaderMessage
        }
    }

    // The hardware, its groups and one row per setting: name, value now, the profile's value.
    Column {
        width: parent ? parent.width : 0
        spacing: 12
        Repeater {
            model: popup.treeModel
            delegate: Column {
                id: hardwareRow
                required property var modelData
                width: parent.width
                spacing: 6
                CustomDialogText {
                    textType: IxuStyle.DialogTextType.PRIMARY
                    text: hardwareRow.modelData.strQmlHardwareDataName
                }
                Repeater {
                    model: hardwareRow.modelData.listQmlGroupData
                    delegate: Column {
                        id: groupRow
                        required property var modelData
                        x: 16
                        width: hardwareRow.width - x
                        spacing: 4
                        BaseText {
                            text: groupRow.modelData.strQmlGroupName
                            textColor: IxuStyle.lightGrey
                            bBold: true
                        }
                        Repeater {
                            model: groupRow.modelData.listQmlCompData
                            delegate: Row {
                                id: settingRow
                                objectName: "xprfPopupRow"
                                required property var modelData
                                x: 16
                                width: groupRow.width - x
                                height: 24
                                spacing: 8
                                function withUnit(value, unit) {
                                    var text = value === undefined || value === null ? "" : String(value)
                                    return unit !== "" && text !== "" ? text + " " + unit : text
                                }
                                BaseText {
                                    width: parent.width * 0.42
                                    height: parent.height
                                    elide: Text.ElideRight
                                    text: settingRow.modelData.strQmlCompName
                                }
                                BaseText {
                                    width: parent.width * 0.2
                                    height: parent.height
                                    horizontalAlignment: Text.AlignRight
                                    textColor: IxuStyle.lightGrey
                                    text: settingRow.withUnit(settingRow.modelData.valQmlCompDataCurrent,
                                                              settingRow.modelData.strQmlCompUnit)
                                }
                                BaseText {
                                    height: parent.height
                                    textColor: IxuStyle.lightGrey
                                    text: "\u2192"
                                }
                                BaseText {
                                    width: parent.width * 0.2
                                    height: parent.height
                                    text: settingRow.withUnit(settingRow.modelData.valQmlCompDataSelected,
                                                              settingRow.modelData.strQmlCompSelectedUnit)
                                }
                                Image {
                                    objectName: "xprfClampMark"
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 16
                                    height: 16
                                    source: "qrc:/Img/warning-icon-yellow.png"
                                    visible: settingRow.modelData.bQmlCompDataShowWarningSymbol
                                    HoverHandler {
                                        id: clampHover
                                    }
                                    CustomToolTip {
                                        bTriggered: clampHover.hovered
                                        text: settingRow.modelData.strQmlCompWarningMessage
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
