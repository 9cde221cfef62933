import QtQuick
import IxuStyle 1.0
import "GaugeLogic.js" as GaugeLogic

// One live gauge of the processor Dashboard and the System page, drawn from a gauge of the live-status
// model: the dial with the value and its unit (and the limit of the "% of" gauges), the gauge's name
// beside a dot in its state's colour, and the description with its range on hover.
//   node               the gauge (a LiveStatusModelNode)
//   overrideValue      a value to show instead of the gauge's own (undefined: the gauge's)
//   iGaugeSize         the dial's size (120); the tile is wider by the room its name takes (176 wide),
//                      so gauges side by side line up
//   strValueText, strUnitText, strToolTip, dRatio (read-only: as shown)
Item {
    id: tile

    property var node: null
    property var overrideValue: undefined
    property int iGaugeSize: 120

    readonly property real dValue: overrideValue !== undefined && overrideValue !== null ? Number(overrideValue)
                                                                                      : (node ? node.dLiveStatusCompCurrentVal : 0)
    readonly property int iDecimals: node ? node.iLiveStatusCompPrecision : 0
    readonly property string strValueText: GaugeLogic.valueText(dValue, iDecimals, Qt.locale(), qsTr("N/A"))
    readonly property string strUnitText: {
        if (!node)
            return ""
        var unit = node.strLiveStatusCompValueUnit
        if (node.iLiveStatusCompCurrentLimitVal !== 0)
            unit += " " + GaugeLogic.numberText(node.iLiveStatusCompCurrentLimitVal, 0, Qt.locale()) + " "
                    + node.strLiveStatusCompLimitUnit
        return unit
    }
    readonly property string strToolTip: node ? GaugeLogic.tooltipText(node.strLiveStatusCompTooltip,
                                                                       node.strLiveStatusCompValueUnit,
                                                                       node.bLiveStatusCompTooltipMinMaxVisible,
                                                                       node.dLiveStatusCompMinimumVal,
                                                                       node.dLiveStatusCompMaximumVal,
                                                                       Qt.locale(), qsTr("Min: "), qsTr("Max: "))
                                              : ""
    readonly property alias dRatio: dial.dRatio

    implicitWidth: Math.max(iGaugeSize, 176)
    implicitHeight: dial.height + caption.height + 4
    Accessible.name: (node ? node.strLiveStatusCompName : "") + ": " + strValueText + " " + strUnitText

    CustomGauge {
        id: dial
        anchors.horizontalCenter: parent.horizontalCenter
        iGaugeSize: tile.iGaugeSize
        height: tile.iGaugeSize
        value: tile.dValue
        minValue: tile.node ? tile.node.dLiveStatusCompMinimumVal : 0
        maxValue: tile.node ? tile.node.dLiveStatusCompMaximumVal : 0
        dRatio: GaugeLogic.fraction(value, minValue, maxValue)
        strValueText: tile.strValueText
        strUnit: tile.strUnitText
        // The gauge's state colours the whole arc; the dial's own warning steps stay out of the way.
        accentColor: tile.node ? tile.node.strLiveStatusCompColor : IxuStyle.green
        dWarnRatio: 2
        dAlarmRatio: 2
    }
    Row {
        id: caption
        anchors.top: dial.bottom
        anchors.topMargin: 4
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 6
        Rectangle {
            objectName: "gaugeStateDot"
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 4
            color: tile.node ? tile.node.strLiveStatusCompColor : IxuStyle.green
        }
        BaseText {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, tile.width - 14)
            text: tile.node ? tile.node.strLiveStatusCompName : ""
            textColor: IxuStyle.lightGrey
            elide: Text.ElideRight
        }
    }
    HoverHandler {
        id: hover
    }
    CustomToolTip {
        text: tile.strToolTip
        bTriggered: hover.hovered
        bAtMousePosition: true
        pointerX: hover.point.position.x
        pointerY: hover.point.position.y
    }
}
