import QtQuick
import IxuStyle 1.0
import IXUCommonModel 1.0
import "../Common/Component"
import "../Common/Dialogs"

// Starts a stress run: of the whole system, the processor or the memory (each offered while its card is
// listed) for a number of seconds within the settings' bounds.
//   iMinSeconds (10), iMaxSeconds (600), iDefaultSeconds (30)   the duration's bounds and first value; the
//                          host binds them to the settings
//   iHardwareType          the chosen run: 1 system, 2 processor, 4 memory
//   durationBox            the duration's spin box
//   openForSelectedCard()  opens with the selected card's kind of run chosen
ModalDialog {
    id: dialog
    objectName: "stressTestStartDialog"

    property int iMinSeconds: 10
    property int iMaxSeconds: 600
    property int iDefaultSeconds: 30
    property int iHardwareType: 1
    readonly property alias durationBox: durationBox
    readonly property var choices: [{ "iType": 1, "strName": qsTr("System") }, { "iType": 2, "strName": qsTr("CPU") },
        { "iType": 4, "strName": qsTr("RAM") }]

    function hasCard(type) {
        const cards = CommonModel.hardwareListModel
        for (let i = 0; i < cards.length; ++i)
            if (cards[i].iType === type)
                return true
        return false
    }
    function openForSelectedCard() {
        const cards = CommonModel.hardwareListModel
        const index = CommonModel.iSelectedHardware
        const type = index >= 0 && index < cards.length ? cards[index].iType : 1
        iHardwareType = type === 2 || type === 4 ? type : 1
        durationBox.value = Math.min(iMaxSeconds, Math.max(iMinSeconds, iDefaultSeconds))
        open()
    }

    dialogTitle: qsTr("Stress Test")
    dialogWidth: 480
    dialogButtons: [qsTr("Start"), qsTr("Cancel")]
    dialogMainButtonActive: hasCard(iHardwareType) && durationBox.value >= iMinSeconds && durationBox.value <= iMaxSeconds
    onModalDialogButtonClicked: index => {
        if (index !== 0 || !dialogMainButtonActive)
            return
        close()
        CommonModel.startStressTest(iHardwareType, Math.round(durationBox.value))
    }

    CustomDialogText {
        width: parent ? parent.width : 0
        wrapMode: Text.Wrap
        text: qsTr("Choose what to test and for how long. The test loads the hardware fully; tuning is not possible while it runs.")
    }
    Row {
        spacing: 24
        Repeater {
            model: dialog.choices
            delegate: CustomRadioButton {
                required property var modelData
                required property int index
                objectName: "stressType" + modelData.iType
                iIndex: index
                text: modelData.strName
                visible: dialog.hasCard(modelData.iType)
                checked: dialog.iHardwareType === modelData.iType
                onToggled: dialog.iHardwareType = modelData.iType
            }
        }
    }
    Row {
        spacing: 12
        CustomDialogText {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Duration")
        }
        CustomSpinBox {
            id: durationBox
            objectName: "stressDuration"
            anchors.verticalCenter: parent.verticalCenter
            from: dialog.iMinSeconds
            to: dialog.iMaxSeconds
            value: dialog.iDefaultSeconds
            unit: qsTr("seconds")
            name: qsTr("Duration")
        }
    }
}
