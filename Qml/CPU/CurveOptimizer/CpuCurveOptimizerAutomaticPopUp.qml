import QtQuick
import IxuStyle 1.0
import "../../Common/Component"
import "../../Common/Dialogs"
import "../../Common/Dialogs/TextWrap.js" as TextWrap

// The pop-up of the curve optimizer's optimize and validate flow: a sub-header with its icon, the message,
// radio choices, and the Max Offset and stress-duration boxes of an automatic run. It shows what it is
// given and knows nothing of the run itself.
//   dialogText, dialogIcon (24)       the sub-header line and its icon ("" for none)
//   dialogText2                       the message; dialogText2WrapCharacter breaks it after that character
//                                     where the next piece would not fit ("": ordinary word wrap)
//   selectionText                     the radio choices ([]: none); the first is chosen on each opening
//   iSelectedRadioButtonIndex         the choice
//   bSpinBoxCompVisible               the Max Offset box; bStressTestDurationVisible the duration box
//   coModel                           the CpuCurveOptimizerModel the two boxes read and write
//   signal maxOffsetInvalid(var invalid)   the Max Offset typed lies outside its range (or is back in it)
//   (and all of ModalDialog)
ModalDialog {
    id: dialog

    property string dialogText: ""
    property string dialogIcon: ""
    property string dialogText2: ""
    property string dialogText2WrapCharacter: ""
    property var selectionText: []
    property int iSelectedRadioButtonIndex: 0
    property bool bSpinBoxCompVisible: false
    property bool bStressTestDurationVisible: false
    property var coModel: null
    // The boxes take no input while the first choice (continue with the stored values) is chosen.
    readonly property bool bBoxesEnabled: selectionText.length === 0 || iSelectedRadioButtonIndex !== 0

    signal maxOffsetInvalid(var invalid)

    dialogWidth: 640
    onAboutToShow: iSelectedRadioButtonIndex = 0

    Row {
        width: parent ? parent.width : 0
        spacing: 8
        visible: dialog.dialogText !== ""
        CustomDialogIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            source: dialog.dialogIcon
            visible: dialog.dialogIcon !== ""
        }
        CustomDialogText {
            objectName: "coPopUpSubHeader"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (dialog.dialogIcon !== "" ? 32 : 0)
            textType: IxuStyle.DialogTextType.PRIMARY
            text: dialog.dialogText
            wrapMode: Text.Wrap
        }
    }

    CustomDialogText {
        id: message
        objectName: "coPopUpMessage"
        width: parent ? parent.width : 0
        readonly property int iCharsPerLine: metrics.averageCharacterWidth > 0
                                             ? Math.floor(width / metrics.averageCharacterWidth) : 0
        text: dialog.dialogText2WrapCharacter === ""
              ? dialog.dialogText2
              : TextWrap.wrapAt(dialog.dialogText2, dialog.dialogText2WrapCharacter, iCharsPerLine, "\n")
        wrapMode: dialog.dialogText2WrapCharacter === "" ? Text.Wrap : Text.WrapAnywhere
        visible: text !== ""
        FontMetrics {
            id: metrics
            font: message.font
        }
    }

    Column {
        objectName: "coPopUpChoices"
        width: parent ? parent.width : 0
        spacing: 4
        visible: dialog.selectionText.length > 0
        Repeater {
            model: dialog.selectionText
            delegate: CustomRadioButton {
                required property int index
                required property var modelData
                iIndex: index
                text: modelData
                checked: dialog.iSelectedRadioButtonIndex === index
                onClicked: dialog.iSelectedRadioButtonIndex = index
            }
        }
    }

    Row {
        spacing: 32
        visible: dialog.bSpinBoxCompVisible || dialog.bStressTestDurationVisible
        Column {
            spacing: 6
            visible: dialog.bSpinBoxCompVisible
            CustomDialogText {
                text: maxOffsetBox.name
                opacity: maxOffsetBox.enabled ? 1.0 : IxuStyle.opacityNormal
            }
            CustomSpinBox {
                id: maxOffsetBox
                objectName: "coMaxOffsetBox"
                enabled: dialog.bBoxesEnabled
                name: qsTr("Max Offset Value")
                // From the deepest offset the hardware allows to the shallowest a search may start from.
                from: dialog.coModel ? dialog.coModel.iMaxOffsetMaxValue : 0
                to: dialog.coModel ? dialog.coModel.iMaxOffsetMinValue : 0
                stepSize: dialog.coModel ? Math.max(1, dialog.coModel.iCpuCoOffsetStepsize) : 1
                enableEditing: true
                Binding on value {
                    value: dialog.coModel ? dialog.coModel.iMaxOffsetCurrentValue : 0
                }
                onValueChanged: {
                    if (!dialog.coModel)
                        return
                    dialog.maxOffsetInvalid(value < from || value > to)
                    if (value !== dialog.coModel.iMaxOffsetCurrentValue)
                        dialog.coModel.iMaxOffsetCurrentValue = value
                }
            }
        }
        Column {
            spacing: 6
            visible: dialog.bStressTestDurationVisible
            CustomDialogText {
                text: durationBox.name
                opacity: durationBox.enabled ? 1.0 : IxuStyle.opacityNormal
            }
            CustomSpinBox {
                id: durationBox
                objectName: "coDurationBox"
                enabled: dialog.bBoxesEnabled
                name: qsTr("Stress Test Duration")
                unit: qsTr("sec")
                from: dialog.coModel ? dialog.coModel.iStressTestDurationMinValue : 0
                to: dialog.coModel ? dialog.coModel.iStressTestDurationMaxValue : 0
                Binding on value {
                    value: dialog.coModel ? dialog.coModel.iStressTestDurationCurrentValue : 0
                }
                onValueChanged: {
                    if (dialog.coModel && value !== dialog.coModel.iStressTestDurationCurrentValue)
                        dialog.coModel.iStressTestDurationCurrentValue = value
                }
            }
        }
    }
}
