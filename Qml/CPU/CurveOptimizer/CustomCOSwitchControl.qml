import QtQuick
import IxuStyle 1.0
import IXUCPUModel 1.0
import "../../Common/Component"

// The curve optimizer's mode and method switches with the action button ("Optimize" or "Validate"), the
// reason the control is off, the automatic run's status, and the optimize/validate pop-up.
//   coModel            the CpuCurveOptimizerModel
//   commonModel        the common model (its run states and the profile save), or null
//   bProfilePage       the page shows a saved profile: an answer that starts something saves it first
//   bRunActive         an automatic run or a validation is going on: the switches give way to its panel
//   bPageShown         the page it sits on is on view: only then does the model's request open its pop-up
//   popUp (read-only)  the pop-up
//   openPopUp()        what the action button does; openStopPopUp() asks to stop the run going on
//   answer(index)      as a press of that pop-up button (-1: the close button, taken as the last one)
//   signal modified()  the user chose another mode or method
Column {
    id: control

    property var coModel: null
    property var commonModel: null
    property bool bProfilePage: false
    property bool bRunActive: false
    property bool bPageShown: true
    readonly property alias popUp: popUp
    // Set while an answer is handled: a result pop-up asked for meanwhile opens after this one closed.
    property bool bAnswering: false
    property bool bReopen: false

    signal modified()

    function openPopUp() {
        // Stock settings as far as the curve optimizer is concerned decide which pop-up it is.
        coModel.setBIsSystemCurrentInStockMode(coModel.isSystemInStockMode())
        coModel.loadCpuCurveOptimizerPopUpInfo()
        popUp.open()
    }
    function openStopPopUp() {
        coModel.notifyCurveOptimizerStressTestStarted()
        popUp.open()
    }
    function answer(index) {
        var last = coModel.varListButtonsText.length - 1
        if (index < 0 || index > last)
            index = last
        if (index !== last) {
            if (!coModel.getBIsSystemCurrentInStockMode())
                coModel.setBSystemWarmResetNeeded(coModel.returnSystemToStock())
            if (bProfilePage && commonModel)
                commonModel.saveProfile()
        }
        if (coModel.varListPopUpSelectionText.length > 0)
            coModel.setIRadioButtonIndexSelected(popUp.iSelectedRadioButtonIndex)
        bAnswering = true
        bReopen = false
        coModel.iPopUpSelectedButtonIndex = index
        coModel.cpuCurveOptimizerPopUpButtonClicked()
        popUp.close()
        bAnswering = false
        if (bReopen)
            Qt.callLater(popUp.open)
        else if (commonModel && (commonModel.bAppStateAutomaticCpuCurveOptimizer
                                 || commonModel.bAppStateManualCpuCurveOptimizer))
            coModel.notifyCurveOptimizerStressTestStarted()
    }

    spacing: 12

    // A page kept out of view answers nothing: the page on view opens the one pop-up.
    Connections {
        target: control.coModel
        enabled: control.bPageShown
        function onShowCpuCurveOptimizerPopUp() {
            if (control.bAnswering)
                control.bReopen = true
            else
                popUp.open()
        }
    }

    Row {
        id: modeRow
        width: control.width
        spacing: 12
        visible: !control.bRunActive
        CustomSwitchControl {
            id: modeSwitch
            objectName: "coModeSwitch"
            readonly property var switchData: control.coModel ? control.coModel.modeSwitchData : null
            width: parent.width - (help.visible ? help.width + parent.spacing : 0)
                   - (modeButton.visible ? modeButton.width + parent.spacing : 0)
                   - (statusIcon.visible ? statusIcon.width + parent.spacing : 0)
            strModeCaption: control.coModel ? control.coModel.modeLabel() : qsTr("Mode")
            iOptionCount: switchData ? switchData.listStrSwitchCompName.length : 0
            listOptionText: switchData ? switchData.listStrSwitchCompName : []
            listOptionTooltip: switchData ? switchData.listStrSwitchToolTip : []
            listOptionEnabled: switchData ? switchData.listBSwitchEnabled : []
            // A mode is offered where it is visible from the start or enabled by the view.
            listOptionVisible: {
                if (!switchData)
                    return []
                var shown = []
                for (var i = 0; i < switchData.listBSwitchVisible.length; ++i)
                    shown.push(switchData.listBSwitchVisible[i] || switchData.listBSwitchEnabled[i])
                return shown
            }
            vValue: control.coModel ? control.coModel.iCpuCurveOptimizerModeIndexTuning : 0
            bAutoSelect: false
            enabled: control.coModel !== null && !control.coModel.bShowCurveOptimizerAdditionalHelpIcon
            onValueChanged: index => {
                if (control.coModel.iCpuCurveOptimizerModeIndexTuning === index)
                    return
                var bWasOff = !control.coModel.bIsCurveOptimizerTuningModeNotInOFFState
                control.coModel.iCpuCurveOptimizerModeIndexTuning = index
                if (control.coModel.iCpuCurveOptimizerModeIndexTuning !== index)
                    return
                // Manual overclocking still in force takes no curve offsets: it ends as the curve optimizer
                // is switched on.
                if (bWasOff && control.coModel.bIsCurveOptimizerTuningModeNotInOFFState
                        && typeof OcModel !== "undefined" && OcModel && OcModel.checkSystemManualMode())
                    OcModel.setSystemManualToDefaultState()
                control.modified()
            }
        }
        HelpIcon {
            id: help
            anchors.verticalCenter: parent.verticalCenter
            strHelpText: control.coModel ? control.coModel.strCurveOptimizerAdditionalHelpToolTip : ""
            visible: control.coModel !== null && control.coModel.bShowCurveOptimizerAdditionalHelpIcon
        }
        StandardButton {
            id: modeButton
            objectName: "coModeActionButton"
            anchors.verticalCenter: parent.verticalCenter
            displayText: control.coModel ? control.coModel.strCurveOptimizerButtonText : ""
            backgroundColor: IxuStyle.ruby
            visible: control.coModel !== null && control.coModel.bCoButtonInModeVisible && displayText !== ""
            onClicked: control.openPopUp()
        }
        Image {
            id: statusIcon
            objectName: "coStatusIcon"
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            source: control.coModel ? control.coModel.strCpuCoModeButtonIconSource : ""
            fillMode: Image.PreserveAspectFit
            visible: control.coModel !== null && control.coModel.bCpuCoAutomaticStatusVisible && source != ""
            HoverHandler {
                id: statusHover
            }
            CustomToolTip {
                text: control.coModel ? control.coModel.strCpuCoAutomaticStatusToolTip : ""
                bTriggered: statusHover.hovered
            }
        }
    }

    Row {
        width: control.width
        spacing: 12
        visible: !control.bRunActive && control.coModel !== null && control.coModel.bMethodSwitchVisible
        CustomSwitchControl {
            id: methodSwitch
            objectName: "coMethodSwitch"
            readonly property var switchData: control.coModel ? control.coModel.methodSwitchData : null
            width: parent.width - (methodButton.visible ? methodButton.width + parent.spacing : 0)
            strModeCaption: control.coModel ? control.coModel.methodLabel() : qsTr("Method")
            iOptionCount: switchData ? switchData.listStrSwitchCompName.length : 0
            listOptionText: switchData ? switchData.listStrSwitchCompName : []
            listOptionTooltip: switchData ? switchData.listStrSwitchToolTip : []
            listOptionEnabled: switchData ? switchData.listBSwitchEnabled : []
            listOptionVisible: switchData ? switchData.listBSwitchVisible : []
            vValue: control.coModel && control.coModel.bCpuCurveOptimizerMethodTuning ? 1 : 0
            bAutoSelect: false
            onValueChanged: index => {
                if (control.coModel.bCpuCurveOptimizerMethodTuning === (index === 1))
                    return
                control.coModel.bCpuCurveOptimizerMethodTuning = index === 1
                // The model refuses Automatic where the automatic search cannot run.
                if (control.coModel.bCpuCurveOptimizerMethodTuning === (index === 1))
                    control.modified()
            }
        }
        StandardButton {
            id: methodButton
            objectName: "coMethodActionButton"
            anchors.verticalCenter: parent.verticalCenter
            displayText: control.coModel ? control.coModel.strCurveOptimizerButtonText : ""
            backgroundColor: IxuStyle.ruby
            visible: control.coModel !== null && control.coModel.bCoButtonInMethodVisible && displayText !== ""
            onClicked: control.openPopUp()
        }
    }

    CpuCurveOptimizerAutomaticPopUp {
        id: popUp
        objectName: "coPopUp"
        coModel: control.coModel
        dialogTitle: control.coModel ? control.coModel.strCpuCurveOptimizerPopUpHeaderMsg : ""
        dialogText: control.coModel ? control.coModel.strCpuCurveOptimizerPopUpSubHeaderMsg : ""
        dialogIcon: control.coModel ? control.coModel.strPopUpIcon : ""
        dialogText2: control.coModel ? control.coModel.strCpuCurveOptimizerPopUpMsg : ""
        selectionText: control.coModel ? control.coModel.varListPopUpSelectionText : []
        bSpinBoxCompVisible: control.coModel !== null && control.coModel.bPopUpValueSliderVisible
        bStressTestDurationVisible: control.coModel !== null && control.coModel.bPopUpStressTestDurationVisible
        dialogButtons: control.coModel ? control.coModel.varListButtonsText : []
        dialogMainButtonIndex: control.coModel ? control.coModel.iPopUpDefaultButtonIndexSelected : 0
        onVisibleChanged: {
            if (control.coModel)
                control.coModel.bPopUpVisible = visible
        }
        onModalDialogButtonClicked: index => {
            // Button 1 also closes the dialog by itself; every answer goes through answer() once.
            if (control.bAnswering)
                return
            control.answer(index)
        }
    }
}
