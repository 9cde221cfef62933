import QtQuick
import IxuStyle 1.0

// A round gauge for a live value against its range (temperatures, power, current): a 270-degree arc
// filled up to the value (GaugeDial), an optional mark at a limit, the value and unit in the middle and a
// caption under it. The arc turns yellow from dWarnRatio and ruby from dAlarmRatio of the range.
//   value, minValue (0), maxValue (100), limitValue (undefined: no mark)
//   strUnit, strCaption, iDecimals (0)
//   strValueText       the value as shown (value with iDecimals places); a gauge may show its own text
//   dRatio             the share of the arc drawn, 0..1 (the value's place in the range); a gauge may
//                      follow its own rule
//   accentColor (IxuStyle.green), dWarnRatio (0.8), dAlarmRatio (0.95), iGaugeSize (140)
Item {
    id: gauge

    property real value: 0
    property real minValue: 0
    property real maxValue: 100
    property var limitValue: undefined
    property string strUnit: ""
    property string strCaption: ""
    property int iDecimals: 0
    property color accentColor: IxuStyle.green
    property real dWarnRatio: 0.8
    property real dAlarmRatio: 0.95
    property int iGaugeSize: 140

    property real dRatio: maxValue > minValue ? Math.max(0, Math.min(1, (value - minValue) / (maxValue - minValue))) : 0
    readonly property bool bHasLimit: limitValue !== undefined && limitValue !== null && limitValue !== ""
    readonly property real dLimitRatio: bHasLimit && maxValue > minValue ? Math.max(0, Math.min(1, (Number(limitValue) - minValue) / (maxValue - minValue))) : 0
    readonly property color arcColor: dRatio >= dAlarmRatio ? IxuStyle.ruby : (dRatio >= dWarnRatio ? IxuStyle.yellow : accentColor)
    property string strValueText: value.toFixed(iDecimals)

    implicitWidth: iGaugeSize
    implicitHeight: iGaugeSize + caption.implicitHeight + 4
    // The reading goes to its own field: a live value changes it without a text made for it.
    Accessible.name: strCaption
    Accessible.description: strValueText

    // Painted by the dial itself when its share or colours change: a new value redraws it in the frame it
    // arrives in and asks for no frame of its own. The value and unit stay centred by anchors, which follow a
    // new text at once.
    GaugeDial {
        id: dial
        width: gauge.iGaugeSize
        height: gauge.iGaugeSize
        anchors.horizontalCenter: parent.horizontalCenter
        ratio: gauge.dRatio
        color: gauge.dRatio > 0 ? gauge.arcColor : "transparent"
        trackColor: IxuStyle.darkGrey
        lineWidth: 8
        limitVisible: gauge.bHasLimit
        limitRatio: gauge.dLimitRatio
        limitColor: IxuStyle.white

        Item {
            anchors.centerIn: parent
            width: valueText.dRoom
            height: valueText.height + (unitText.visible ? unitText.height : 0)
            BaseText {
                id: valueText
                readonly property real dRoom: gauge.iGaugeSize - 36
                anchors.top: parent.top
                anchors.horizontalCenter: parent.horizontalCenter
                // A long value shrinks to stay inside the arc: laid out once and scaled, rather than laid
                // out again at every size tried until one fits.
                scale: implicitWidth > dRoom ? dRoom / implicitWidth : 1
                text: gauge.strValueText
                bBold: true
                iTextSize: Math.round(gauge.iGaugeSize / 5)
            }
            BaseText {
                id: unitText
                anchors.top: valueText.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                text: gauge.strUnit
                iTextSize: IxuStyle.textSizeSmall
                textColor: IxuStyle.lightGrey
                visible: text !== ""
            }
        }
    }
    BaseText {
        id: caption
        anchors.top: dial.bottom
        anchors.topMargin: 4
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, gauge.width)
        horizontalAlignment: Text.AlignHCenter
        text: gauge.strCaption
        textColor: IxuStyle.lightGrey
        elide: Text.ElideRight
    }
}
