import QtQuick
import QtQuick.Controls.Basic
import IxuStyle 1.0
import "SpinBoxLogic.js" as Logic

// The numeric entry box of every tuning value: a text field with up and down arrows. Integer by default;
// CustomValueSpinBox is the same box for decimals.
//
// Value and range
//   value                 the value shown; an edit or a step changes it. A page that drives it from a model
//                         should use a Binding element, which survives the box's own changes
//   from, to, stepSize    range and step (1); a finished edit lands on from + n x stepSize inside the range,
//                         a zero step keeps the typed value
//   bReadIntegerValue     whole numbers (true); decimalPrecision is 0 for them, else 3
//   toLimit               an upper limit below `to` set by the firmware ("" or undefined: none); bLimited
//                         follows it. Nothing above it is taken, whether typed, stepped to or a list entry:
//                         a list box stops at its highest entry within it. Reaching it, or going below
//                         `from`, shows a tooltip for 3000 ms
//                         A number typed past either end of the range, or past the limit, is held there
//                         with that tooltip: the field takes any number, never only those in range. A text
//                         that is no number ("41a", "."), or a negative number where `from` is not below
//                         zero, is refused with a tooltip that says why, and the box keeps its value
//   toLimitString         who sets the limit, in its tooltip ("BIOS")
//   iMaxCharLength (8), enableEditing (true); locale (of Control: the user's) sets the decimal separator
// Lists of allowed values
//   dataBuffer            the allowed values; with bReadBufferValues the arrows walk it and an entry snaps to
//                         its nearest value; bListInReverseOrder for a list that runs from high to low
//   bValueMappingRequired the box shows texts of a memory setting: memoryModel (set by the memory pages)
//                         turns values into texts and typed texts into list entries, using iConfigID,
//                         iCmdID and iDataType
// Texts
//   name, unit (after the box), toolTipUnit, toolTipText (line breaks kept), tooltipMaxLimit
//   strToolTipContent     the hover tooltip as built from the above
// Extras
//   bIsSwitchStateAvailable, bSwitchState, strSwitchOffText: an on/off switch before the box; while off the
//   box shows strSwitchOffText and takes no input. bShowModifiedLabel: the "M" of a memory-profile value
// Signals
//   controlTouched()      an edit or a step; updateDisplayText(): rewrite the text from `value`
//   (and the BaseControl conventions; getAutomationName() falls back to "spinbox")
BaseControl {
    id: control

    property string name: ""
    property string unit: ""
    property string toolTipUnit: ""
    property string toolTipText: ""
    property real from: 0
    property real to: 100
    property real stepSize: 1
    property real value: 0
    property bool bReadIntegerValue: true
    property int decimalPrecision: bReadIntegerValue ? 0 : 3
    property int iMaxCharLength: 8
    property bool enableEditing: true
    property var toLimit: undefined
    property bool bLimited: toLimit !== undefined && toLimit !== null && toLimit !== ""
    property string toLimitString: "BIOS"
    property string tooltipMaxLimit: ""
    property var dataBuffer: []
    property bool bReadBufferValues: false
    property bool bValueMappingRequired: false
    property bool bListInReverseOrder: false
    property int iConfigID: -1
    property int iCmdID: 0
    property int iDataType: 0
    property var memoryModel: null
    property string strUpIcon: "qrc:/Img/chevron-up-orange.png"
    property string strDownIcon: "qrc:/Img/chevron-down-orange.png"
    property string strUpIconDisabled: "qrc:/Img/chevron-up.png"
    property string strDownIconDisabled: "qrc:/Img/chevron-down.png"
    property bool bIsSwitchStateAvailable: false
    property bool bSwitchState: true
    property string strSwitchOffText: ""
    property bool bShowModifiedLabel: false
    // How long a limit tooltip stays (ms).
    property int iLimitToolTipTimeout: 3000

    readonly property string decimalSeparator: Logic.decimalSeparator(locale)
    readonly property bool bInputActive: enabled && (!bIsSwitchStateAvailable || bSwitchState)
    readonly property bool bCanStepUp: canStep(1)
    readonly property bool bCanStepDown: canStep(-1)
    readonly property alias textField: field
    readonly property alias lowLimitToolTip: lowLimitTip
    readonly property alias highLimitToolTip: highLimitTip
    readonly property alias refusalToolTip: refusalTip
    readonly property string strToolTipContent: buildToolTip()

    // The text the box last wrote for its value.
    property string strWrittenText: ""

    signal updateDisplayText

    // A number as every page writes it, in the box's locale: grouped, with the locale's decimal separator
    // ("2,400" beside an "In force: 2,400 MHz"); without `places`, with as many as it has. Typed text may
    // leave the grouping out.
    function formatNumber(number, places) {
        if (places === undefined) {
            var fraction = String(Number(number)).split(".")[1]
            places = fraction === undefined ? 0 : fraction.length
        }
        return Number(number).toLocaleString(locale, 'f', places)
    }
    function displayText() {
        if (bIsSwitchStateAvailable && !bSwitchState)
            return strSwitchOffText
        if (bValueMappingRequired)
            return memoryModel ? String(memoryModel.getMemoryMappingValueFromIndex(iConfigID, value)) : ""
        return formatNumber(value, decimalPrecision)
    }
    function refreshText() {
        strWrittenText = displayText()
        field.text = strWrittenText
    }
    // Whether an arrow can do anything (it is drawn grey otherwise). At the limit, or below it with no
    // entry of the list left up to it, up only repeats the limit's tooltip.
    function canStep(direction) {
        if (!bInputActive)
            return false
        if (bReadBufferValues) {
            var step = Logic.bufferStepValue(dataBuffer, value, direction, bListInReverseOrder, bLimited,
                                             Number(toLimit))
            return step.limit === "" && step.value !== value
        }
        var next = value + direction * stepSize
        return stepSize !== 0 && next >= from && next <= to && !(direction > 0 && bLimited && value >= Number(toLimit))
    }
    // Shows `tip` alone: the box gives one reason at a time, the one for what it now holds.
    function closeTipsBut(tip) {
        [lowLimitTip, highLimitTip, refusalTip].forEach(function (other) {
            if (other !== tip)
                other.close()
        })
    }
    // Why the value was held at `heldValue` (limit as the entry rules report it), below the box or above.
    function showLimit(limit, heldValue) {
        if (limit === "")
            return
        var tip = limit === "low" ? lowLimitTip : highLimitTip
        closeTipsBut(tip)
        tip.explain(limit, heldValue, toLimit, toLimitString, function (number) { return formatNumber(number) })
    }
    // A typed text not taken (refusal as readEntry reports it): the box shows its value again and says why.
    // An emptied box only shows its value again: nothing was typed to refuse.
    function refuseText(refusal, typedText) {
        refreshText()
        if (refusal === "empty")
            return
        closeTipsBut(refusalTip)
        refusalTip.refuse(refusal, typedText)
    }
    // The text is rewritten even when the value stays (a value held at the limit it already had): the
    // typed text must give way to it.
    function setValue(newValue) {
        value = newValue
        refreshText()
    }

    // An entry of the allowed list for a typed text: the memory model's own text first, then its nearest
    // entry; without mapping, the numerically nearest entry.
    function bufferEntryFor(text) {
        if (bValueMappingRequired) {
            if (!memoryModel)
                return undefined
            var raw = memoryModel.getBufferIndexFromVal(iConfigID, text)
            for (var i = 0; i < dataBuffer.length; ++i)
                if (Number(dataBuffer[i]) === Number(raw))
                    return dataBuffer[i]
            var index = memoryModel.getBufferIndexFromValue(iCmdID, iDataType, text)
            return index >= 0 && index < dataBuffer.length ? dataBuffer[index] : undefined
        }
        var number = Logic.parseEntry(text, locale)
        var nearest = isNaN(number) ? -1 : Logic.nearestIndex(dataBuffer, number)
        return nearest === -1 ? undefined : dataBuffer[nearest]
    }

    // Whether the field holds a text typed since the box last wrote its value, not finished yet.
    function hasTypedText() {
        return field.text !== strWrittenText && field.text !== displayText()
    }
    // The end of an edit (Return, Enter, leaving the field, or a step that goes on from it). Without a typed
    // text the field shows the value again, which may have changed while it had the focus.
    function commitEdit() {
        if (!bInputActive)
            return
        if (!hasTypedText()) {
            if (field.text !== displayText())
                refreshText()
            return
        }
        controlTouched()
        var typedText = field.text
        // The memory model reads its own texts; any other text must read as a number as a whole.
        var read = bValueMappingRequired ? { "number": NaN, "refusal": "" }
                                         : Logic.readEntry(typedText, locale, from < 0)
        if (read.refusal !== "") {
            refuseText(read.refusal, typedText)
            return
        }
        if (bReadBufferValues || bValueMappingRequired) {
            var entry = bufferEntryFor(typedText)
            if (entry === undefined) {
                refreshText()
                return
            }
            var held = Logic.resolveBufferEdit(dataBuffer, entry, read.number, value, bLimited, Number(toLimit))
            setValue(held.value)
            showLimit(held.limit, held.value)
            return
        }
        var result = Logic.resolveEdit(read.number, from, to, stepSize, bLimited, Number(toLimit), decimalPrecision)
        setValue(result.value)
        showLimit(result.limit, result.value)
    }

    // One press of an arrow (or of the Up and Down keys): +1 up, -1 down. A typed text is finished first, so
    // the step goes on from the number typed.
    function stepBy(direction) {
        if (!bInputActive)
            return
        commitEdit()
        controlTouched()
        if (bReadBufferValues) {
            var held = Logic.bufferStepValue(dataBuffer, value, direction, bListInReverseOrder, bLimited,
                                             Number(toLimit))
            setValue(held.value)
            showLimit(held.limit, held.value)
            return
        }
        var result = Logic.stepValue(value, direction, from, to, stepSize, bLimited, Number(toLimit),
                                     decimalPrecision)
        setValue(result.value)
        showLimit(result.limit, result.value)
    }

    function buildToolTip() {
        var head = toolTipText !== "" ? toolTipText.replace(/\n/g, "<br>") : name
        if (toolTipUnit !== "")
            head += " (" + toolTipUnit + ")"
        var lowest = formatNumber(from)
        var highest = formatNumber(to)
        if (bValueMappingRequired && memoryModel && dataBuffer.length > 0) {
            lowest = memoryModel.getMemoryMappingValueFromIndex(iConfigID, dataBuffer[0])
            highest = memoryModel.getMemoryMappingValueFromIndex(iConfigID, dataBuffer[dataBuffer.length - 1])
        }
        var details = [qsTr("Min: ") + lowest, qsTr("Max: ") + highest]
        if (tooltipMaxLimit !== "")
            details.push(tooltipMaxLimit)
        if (stepSize !== 0)
            details.push(qsTr("Step Size: ") + formatNumber(stepSize))
        return head + "<br><span style=\"font-size:" + IxuStyle.textSizeSmaller + "px; color:" + IxuStyle.grey
                + ";\">" + details.join("<br>") + "</span>"
    }

    strAutomationName: name
    strAutomationTooltip: toolTipText
    strAutomationFallback: "spinbox"
    keyboardFocus: field.keyboardFocus
    // An arrow's press takes the focus to the box from its field, which so finishes a typed text first (the
    // step goes on from it), and from any other box's field. Tab reaches the field only.
    focusPolicy: Qt.ClickFocus
    implicitWidth: row.implicitWidth
    implicitHeight: IxuStyle.iTextInputHeight

    // The keys go on stepping after an arrow's click, as they do in the field.
    Keys.onUpPressed: stepBy(1)
    Keys.onDownPressed: stepBy(-1)
    // A value set while the field has the focus shows at once unless the user is typing there.
    onValueChanged: if (!field.activeFocus || !hasTypedText()) refreshText()
    onUpdateDisplayText: refreshText()
    onBSwitchStateChanged: refreshText()
    onDecimalPrecisionChanged: refreshText()
    onLocaleChanged: refreshText()
    onMemoryModelChanged: refreshText()
    Component.onCompleted: refreshText()

    contentItem: Row {
        id: row
        spacing: 6

        CustomToggle {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.bIsSwitchStateAvailable
            checked: control.bSwitchState
            bAutoToggle: false
            accessibleName: control.name
            onClicked: {
                control.bSwitchState = !control.bSwitchState
                control.controlTouched()
            }
        }
        Rectangle {
            id: box
            anchors.verticalCenter: parent.verticalCenter
            width: IxuStyle.iSpinBoxWidth + (control.bReadIntegerValue ? 0 : IxuStyle.iSpinBoxUnitAdditionalWidth)
            height: IxuStyle.iTextInputHeight
            radius: 2
            color: control.bInputActive ? IxuStyle.black40 : IxuStyle.black32
            border.width: 1
            border.color: field.activeFocus ? IxuStyle.orange : (hover.hovered ? IxuStyle.borderIconRect : IxuStyle.borderGrey)

            TextField {
                id: field
                readonly property bool keyboardFocus: activeFocus && (focusReason === Qt.TabFocusReason
                                                                      || focusReason === Qt.BacktabFocusReason)
                anchors.left: parent.left
                anchors.right: arrows.left
                anchors.verticalCenter: parent.verticalCenter
                height: parent.height
                leftPadding: 8
                rightPadding: 2
                topPadding: 0
                bottomPadding: 0
                // The characters a user may type; a value the box writes longer than that (with its
                // grouping) is never cut.
                maximumLength: Math.max(control.iMaxCharLength, control.strWrittenText.length)
                readOnly: !control.enableEditing || !control.bInputActive
                selectByMouse: true
                color: control.bInputActive ? IxuStyle.white : IxuStyle.grey
                selectionColor: IxuStyle.darkRuby
                font.family: IxuStyle.regularFontName
                font.pixelSize: IxuStyle.textSizeRegular
                verticalAlignment: TextInput.AlignVCenter
                // Every key reaches the field: the finished text is judged whole (commitEdit). A number past
                // the range or the limit is held there, and the box says why; a fraction typed into a box of
                // whole numbers is rounded to its nearest step; a text that is no number is refused with its
                // reason, where a key refused on its own would leave the rest to be read as another number.
                background: null
                Accessible.name: control.accessibleName !== "" ? control.accessibleName : control.name

                Keys.onReturnPressed: control.commitEdit()
                Keys.onEnterPressed: control.commitEdit()
                Keys.onUpPressed: control.stepBy(1)
                Keys.onDownPressed: control.stepBy(-1)
                onActiveFocusChanged: if (!activeFocus) control.commitEdit()
            }
            Column {
                id: arrows
                anchors.right: parent.right
                anchors.rightMargin: 2
                anchors.verticalCenter: parent.verticalCenter
                width: IxuStyle.iSpinBoxIconWidth
                Image {
                    objectName: "upArrow"
                    width: IxuStyle.iSpinBoxIconWidth
                    height: IxuStyle.dSpinBoxIconHeight
                    source: control.bCanStepUp ? control.strUpIcon : control.strUpIconDisabled
                    fillMode: Image.PreserveAspectFit
                    MouseArea {
                        anchors.fill: parent
                        onPressed: control.takeFocusOnPress()
                        onClicked: control.stepBy(1)
                    }
                }
                Image {
                    objectName: "downArrow"
                    width: IxuStyle.iSpinBoxIconWidth
                    height: IxuStyle.dSpinBoxIconHeight
                    source: control.bCanStepDown ? control.strDownIcon : control.strDownIconDisabled
                    fillMode: Image.PreserveAspectFit
                    MouseArea {
                        anchors.fill: parent
                        onPressed: control.takeFocusOnPress()
                        onClicked: control.stepBy(-1)
                    }
                }
            }
            FocusFrame {
                shown: control.keyboardFocus
                iRadius: 2
            }
            HoverHandler {
                id: hover
            }
            CustomToolTip {
                text: control.strToolTipContent
                bRichText: true
                bTriggered: hover.hovered && !lowLimitTip.visible && !highLimitTip.visible && !refusalTip.visible
                bAtMousePosition: true
                pointerX: hover.point.position.x
                pointerY: hover.point.position.y
            }
            LimitToolTip {
                id: lowLimitTip
                timeout: control.iLimitToolTipTimeout
                y: box.height + 4
            }
            LimitToolTip {
                id: highLimitTip
                timeout: control.iLimitToolTipTimeout
                y: box.height + 4
            }
            LimitToolTip {
                id: refusalTip
                timeout: control.iLimitToolTipTimeout
                y: box.height + 4
            }
        }
        BaseText {
            anchors.verticalCenter: parent.verticalCenter
            text: control.unit
            textColor: IxuStyle.lightGrey
            visible: text !== ""
        }
        CustomLabelIndicator {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.bShowModifiedLabel
        }
    }
}
