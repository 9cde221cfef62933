import QtQuick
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

    onDRatioChanged: dial.requestPaint()
    onDLimitRatioChanged: dial.requestPaint()
    onArcColorChanged: dial.requestPaint()

    Canvas {
        id: dial
        width: gauge.iGaugeSize
        height: gauge.iGaugeSize
        anchors.horizontalCenter: parent.horizontalCenter
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            var centre = width / 2
            var radius = width / 2 - 8
            // The arc opens at the bottom: it runs from 135 to 405 degrees.
            var start = 0.75 * Math.PI
            var sweep = 1.5 * Math.PI
            ctx.lineCap = "round"
            ctx.lineWidth = 8
            ctx.strokeStyle = IxuStyle.darkGrey
            ctx.beginPath()
            ctx.arc(centre, centre, radius, start, start + sweep, false)
            ctx.stroke()
            if (gauge.dRatio > 0) {
                ctx.strokeStyle = gauge.arcColor
                ctx.beginPath()
                ctx.arc(centre, centre, radius, start, start + sweep * gauge.dRatio, false)
                ctx.stroke()
            }
            if (gauge.bHasLimit) {
                var angle = start + sweep * gauge.dLimitRatio
                ctx.lineCap = "butt"
                ctx.lineWidth = 3
                ctx.strokeStyle = IxuStyle.white
                ctx.beginPath()
                ctx.moveTo(centre + (radius - 9) * Math.cos(angle), centre + (radius - 9) * Math.sin(angle))
                ctx.lineTo(centre + (radius + 7) * Math.cos(angle), centre + (radius + 7) * Math.sin(angle))
                ctx.stroke()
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
