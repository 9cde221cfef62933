import QtQuick
import IxuStyle 1.0
import IXUMemoryModel 1.0
import "../Common/Component"

// One entry of a memory group on the tuning page: a couple switch, a value shown only, a list of named
// choices (drive strengths, terminations, on/off) as a drop-down, or a number (clocks, timings, voltages)
// as a value box that walks the setting's list. A setting with an Auto/Manual choice shows "Auto" while
// the firmware chooses. The model decides what may be applied; this row only shows and edits.
//   setting        a MemoryCompDetails or a MemoryCompCoupleMode
//   signal edited(int iConfigID)   the user changed the setting (its value, its manual state or the switch)
Item {
    id: row

    property var setting: null
    signal edited(int iConfigID)

    readonly property bool bCouple: !!setting && setting.isCoupleModeControl()
    readonly property bool bTextOnly: !bCouple && !!setting && setting.iControlType === 4
    // Named codes and on/off settings are picked from a list; numbers are typed or stepped.
    readonly property bool bDropDown: !bCouple && !bTextOnly && !!setting
                                      && (setting.bMemMappingReq || setting.iDataType === 3)
    readonly property bool bManualChoice: !bCouple && !!setting && setting.bIsCompManualVisible
    readonly property bool bLn2Limited: !bCouple && !!setting && !!setting.bLN2Limited
    readonly property int iConfigID: setting ? setting.iConfigID : 0
    // The name as the row shows it, and whether it had to be cut (its tooltip then holds it whole).
    readonly property alias strName: caption.strName
    readonly property alias bNameCut: caption.truncated

    objectName: "memorySetting"
    implicitWidth: IxuStyle.iMemorySettingWidth
    // A name on two lines makes the row as high as it needs.
    implicitHeight: Math.max(IxuStyle.iKeyControlHeight, caption.implicitHeight)
    visible: !!setting && setting.bTuningVisible

    // The setting's value as a number (on/off as 1 or 0), for comparing with its list.
    function numeric(value) {
        return typeof value === "boolean" ? (value ? 1 : 0) : Number(value)
    }
    function listIndex(value) {
        var buffer = setting ? setting.varlDataBuffer : []
        var number = numeric(value)
        for (var i = 0; i < buffer.length; ++i) {
            if (Math.abs(Number(buffer[i]) - number) < 1e-9)
                return i
        }
        return -1
    }
    function typed(entry) {
        if (setting.iDataType === 3)
            return Number(entry) !== 0
        if (setting.iDataType === 1)
            return Math.round(Number(entry))
        return Number(Number(entry).toFixed(setting.iDecimalPrecision))
    }
    // A value the list does not hold is shown, and kept, at the nearest entry below it.
    function snapToList() {
        if (!bDropDown || !setting || setting.varlDataBuffer.length === 0 || setting.varTuningVal === undefined)
            return
        if (listIndex(setting.varTuningVal) >= 0)
            return
        var index = MemoryModel.getBufferIndexFromValue(setting.iConfigID, setting.iDataType, setting.varTuningVal)
        if (index >= 0 && index < setting.varlDataBuffer.length)
            setting.varTuningVal = typed(setting.varlDataBuffer[index])
    }
    function setManual(manual) {
        if (setting.bIsCompInManual === manual)
            return
        setting.bIsCompInManual = manual
        edited(iConfigID)
    }
    function setValue(value) {
        var next = typed(value)
        if (numeric(setting.varTuningVal) === numeric(next))
            return
        setting.varTuningVal = next
        edited(iConfigID)
    }

    Component.onCompleted: snapToList()
    Connections {
        target: row.bDropDown ? row.setting : null
        ignoreUnknownSignals: true
        function onVarTuningValChanged() {
            row.snapToList()
        }
        function onVarlDataBufferChanged() {
            row.snapToList()
        }
    }

    // The setting's name, read whole: it takes the row's width beside the controls, which line up in every
    // row of a column, and goes on to a second line (after a blank or "_", else where it must) before it is
    // cut. A cut name shows whole in its tooltip, above the description.
    BaseText {
        id: caption
        readonly property string strName: !row.setting ? ""
                                                        : (row.bCouple ? row.setting.strCoupleModeDisplayName
                                                                       : row.setting.strDisplayName)
        readonly property string strDescription: row.setting ? row.setting.strTooltip : ""
        anchors.verticalCenter: parent.verticalCenter
        width: row.width - (IxuStyle.iMemorySettingWidth - IxuStyle.iMemorySettingNameWidth)
        // A zero-width space after each "_" lets a joined name break there rather than inside a word.
        text: strName.replace(/_/g, "_\u200B")
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        maximumLineCount: 2
        elide: Text.ElideRight
        textColor: IxuStyle.lightGrey
        HoverHandler {
            id: captionHover
        }
        CustomToolTip {
            text: caption.truncated ? caption.strName + (caption.strDescription !== caption.strName
                                                         && caption.strDescription !== ""
                                                         ? "\n" + caption.strDescription : "")
                                    : caption.strDescription
            bTriggered: captionHover.hovered && (caption.truncated || text !== caption.strName)
        }
    }

    Row {
        anchors.left: caption.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        // PMIC VDD with VDDQ, or the memory clock with the fabric clock.
        CustomToggle {
            objectName: "coupleSwitch"
            anchors.verticalCenter: parent.verticalCenter
            visible: row.bCouple
            checked: row.bCouple && row.setting.bCoupleModeTuningValue
            bAutoToggle: false
            accessibleName: caption.strName
            onClicked: {
                row.setting.bCoupleModeTuningValue = !row.setting.bCoupleModeTuningValue
                row.edited(row.iConfigID)
            }
        }

        BaseText {
            objectName: "settingText"
            anchors.verticalCenter: parent.verticalCenter
            visible: row.bTextOnly
            readonly property var value: row.bTextOnly ? row.setting.varTuningVal : ""
            text: !row.bTextOnly ? "" : (typeof value === "number" ? NumberText.general(value) : String(value))
                                        + (row.setting.strUnitsTuning !== "" ? " " + row.setting.strUnitsTuning : "")
        }

        Row {
            anchors.verticalCenter: parent.verticalCenter
            visible: row.bDropDown
            spacing: 8
            CustomToggle {
                anchors.verticalCenter: parent.verticalCenter
                visible: row.bManualChoice
                checked: row.bManualChoice && row.setting.bIsCompInManual
                bAutoToggle: false
                enabled: row.bDropDown && row.setting.bTuningEnabled
                accessibleName: caption.strName
                onClicked: row.setManual(!row.setting.bIsCompInManual)
            }
            SettingDropdown {
                id: dropdown
                objectName: "settingDropdown"
                width: 160
                readonly property bool bAuto: row.bManualChoice && !row.setting.bIsCompInManual
                enabled: row.bDropDown && row.setting.bTuningEnabled && !bAuto
                menuModel: {
                    if (!row.bDropDown)
                        return []
                    var texts = []
                    var buffer = row.setting.varlDataBuffer
                    for (var i = 0; i < buffer.length; ++i)
                        texts.push(row.setting.bMemMappingReq
                                   ? MemoryModel.getMemoryMappingValueFromIndex(row.iConfigID, Number(buffer[i]))
                                   : String(buffer[i]))
                    return texts
                }
                currentIndex: row.bDropDown && !bAuto ? row.listIndex(row.setting.varTuningVal) : -1
                strPlaceholder: bAuto ? qsTr("Auto") : ""
                accessibleName: caption.strName
                onMenuClicked: index => row.setValue(row.setting.varlDataBuffer[index])
            }
        }

        CustomSpinBox {
            id: box
            objectName: "settingValueBox"
            anchors.verticalCenter: parent.verticalCenter
            visible: !row.bCouple && !row.bTextOnly && !row.bDropDown
            // The box of a shown setting, whether its page is on view or kept out of view: a page shown
            // again does not bind its boxes anew.
            readonly property bool bActive: !row.bCouple && !row.bTextOnly && !row.bDropDown && !!row.setting
                                            && row.setting.bTuningVisible
            name: caption.strName
            unit: bActive ? row.setting.strUnitsTuning : ""
            from: bActive ? Number(row.setting.varMinValue) : 0
            to: bActive ? Number(row.setting.varMaxValue) : 100
            stepSize: bActive ? Number(row.setting.varStepSize) : 1
            bReadIntegerValue: !bActive || row.setting.iDataType === 1
            decimalPrecision: bReadIntegerValue ? 0 : row.setting.iDecimalPrecision
            dataBuffer: bActive ? row.setting.varlDataBuffer : []
            bReadBufferValues: dataBuffer.length > 0
            iConfigID: row.iConfigID
            iDataType: bActive ? row.setting.iDataType : 0
            memoryModel: MemoryModel
            iMaxCharLength: 5
            // Below the firmware's maximum, the LN2 mode's limit applies while that mode is off: the setting's
            // own upper limit, the one a file and an apply are held to as well.
            toLimit: !bActive ? undefined : Number(row.setting.varUpperLimit)
            toLimitString: row.bLn2Limited ? "LN2" : "BIOS"
            toolTipText: !bActive ? "" : (row.bLn2Limited ? qsTr("LN2 Limit: ") + row.setting.dLN2Limt + "\n" : "")
                                         + row.setting.strTooltip
            enabled: bActive && row.setting.bTuningEnabled
            bIsSwitchStateAvailable: row.bManualChoice
            strSwitchOffText: qsTr("Auto")
            bShowModifiedLabel: bActive && row.setting.bXprfSupported && row.setting.bShowXPRFMemoryComponentModified
            accessibleName: caption.strName
            Binding on value {
                when: box.bActive
                value: Number(row.setting.varTuningVal)
            }
            Binding on bSwitchState {
                when: box.bActive
                value: row.setting.bIsCompInManual
            }
            onValueChanged: if (bActive && Math.abs(Number(row.setting.varTuningVal) - value) > 1e-9)
                                row.setValue(value)
            onBSwitchStateChanged: if (bActive && row.bManualChoice) row.setManual(bSwitchState)
        }

        Image {
            objectName: "linkedIcon"
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            source: "qrc:/Img/linked-yellow-icon.png"
            visible: !row.bCouple && !!row.setting && row.setting.bIsBCoupleModeVisible && MemoryModel.bIsCoupleModeOn
        }

        // The loaded profile drives this setting: its name, or the mark that the value was changed from it.
        BaseText {
            objectName: "profileNote"
            anchors.verticalCenter: parent.verticalCenter
            visible: !row.bCouple && !!row.setting && row.setting.bXprfSupported && MemoryModel.bIsXPRFLoaded
                     && row.setting.bIsCompInManual && !row.setting.bShowXPRFMemoryComponentModified
            text: MemoryModel.strMemXPRFProfileTuningLoaded
            iTextSize: IxuStyle.textSizeSmall
            textColor: IxuStyle.yellow
        }
        CustomLabelIndicator {
            anchors.verticalCenter: parent.verticalCenter
            visible: row.bDropDown && row.setting.bXprfSupported && row.setting.bShowXPRFMemoryComponentModified
        }
    }
}
