import QtQuick
import QtQuick.Shapes
import IxuStyle 1.0

// A round gauge for a live value against its range (temperatures, power, current): a 270-degree arc
// filled up to the value, an optional mark at a limit, the value and unit in the middle and a caption
// under it. The arc turns yellow from dWarnRatio and ruby from dAlarmRatio of the range.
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
    Accessible.name: strCaption + ": " + strValueText + (strUnit !== "" ? " " + strUnit : "")

    // Drawn as shapes rather than painted by script: a tick that moves the value redraws one arc.
    Shape {
        id: dial
        readonly property real dCentre: width / 2
        readonly property real dRadius: width / 2 - 8
        // The arc opens at the bottom: it runs clockwise from 135 degrees through 270.
        readonly property real dStartAngle: 135
        readonly property real dSweep: 270
        readonly property real dLimitAngle: (dStartAngle + dSweep * gauge.dLimitRatio) * Math.PI / 180

        width: gauge.iGaugeSize
        height: gauge.iGaugeSize
        anchors.horizontalCenter: parent.horizontalCenter

        ShapePath {
            strokeColor: IxuStyle.darkGrey
            strokeWidth: 8
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: dial.dCentre
                centerY: dial.dCentre
                radiusX: dial.dRadius
                radiusY: dial.dRadius
                startAngle: dial.dStartAngle
                sweepAngle: dial.dSweep
            }
        }
        ShapePath {
            strokeColor: gauge.dRatio > 0 ? gauge.arcColor : "transparent"
            strokeWidth: 8
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: dial.dCentre
                centerY: dial.dCentre
                radiusX: dial.dRadius
                radiusY: dial.dRadius
                startAngle: dial.dStartAngle
                sweepAngle: dial.dSweep * gauge.dRatio
            }
        }
        ShapePath {
            strokeColor: gauge.bHasLimit ? IxuStyle.white : "transparent"
            strokeWidth: 3
            fillColor: "transparent"
            capStyle: ShapePath.FlatCap
            startX: dial.dCentre + (dial.dRadius - 9) * Math.cos(dial.dLimitAngle)
            startY: dial.dCentre + (dial.dRadius - 9) * Math.sin(dial.dLimitAngle)
            PathLine {
                x: dial.dCentre + (dial.dRadius + 7) * Math.cos(dial.dLimitAngle)
                y: dial.dCentre + (dial.dRadius + 7) * Math.sin(dial.dLimitAngle)
            }
        }
        Column {
            anchors.centerIn: parent
            BaseText {
                anchors.horizontalCenter: parent.horizontalCenter
                // A long value shrinks to stay inside the arc.
                width: gauge.iGaugeSize - 36
                horizontalAlignment: Text.AlignHCenter
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: IxuStyle.textSizeSmall
                text: gauge.strValueText
                bBold: true
                iTextSize: Math.round(gauge.iGaugeSize / 5)
            }
            BaseText {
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
