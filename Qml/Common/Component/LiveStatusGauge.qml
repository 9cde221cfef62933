import QtQuick
import IxuStyle 1.0
import "GaugeLogic.js" as GaugeLogic

// One live gauge of the processor Dashboard and the System page, drawn from a gauge of the live-status
// model: the dial with the value and its unit (and the limit of the "% of" gauges), the gauge's name
// beside a dot in its state's colour, and the description with its range on hover.
// The texts and the dial's share come ready-made from the gauge, which signals them only when they change,
// and go straight to what shows them. Out of view (its page kept hidden, the gauge deselected) the gauge
// follows no reading and lays nothing out; coming back into view, it takes the reading it missed.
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

    readonly property alias strValueText: valueText.text
    readonly property alias strUnitText: unitText.text
    readonly property string strToolTip: node ? GaugeLogic.tooltipText(node.strLiveStatusCompTooltip,
                                                                       node.strLiveStatusCompValueUnit,
                                                                       node.bLiveStatusCompTooltipMinMaxVisible,
                                                                       node.dLiveStatusCompMinimumVal,
                                                                       node.dLiveStatusCompMaximumVal,
                                                                       value => NumberText.general(value),
                                                                       qsTr("Min: "), qsTr("Max: "))
                                              : ""
    readonly property alias dRatio: dial.ratio
    readonly property bool bLive: visible && node !== null

    // A value shown in the gauge's place is handed to the gauge, which makes its texts.
    Binding {
        target: tile.node
        property: "varLiveStatusCompShownVal"
        value: tile.overrideValue
        when: tile.node !== null && tile.overrideValue !== undefined
    }

    implicitWidth: Math.max(iGaugeSize, 176)
    implicitHeight: dial.height + caption.height + 4
    Accessible.name: node ? node.strLiveStatusCompName : ""
    Accessible.description: strValueText

    // Painted by the dial itself when its share or colour changes, in the frame the reading arrives in.
    GaugeDial {
        id: dial
        anchors.horizontalCenter: parent.horizontalCenter
        width: tile.iGaugeSize
        height: tile.iGaugeSize
        color: tile.node ? tile.node.strLiveStatusCompColor : IxuStyle.green
        trackColor: IxuStyle.darkGrey
        lineWidth: 8
        Binding on ratio {
            when: tile.bLive
            value: tile.bLive ? tile.node.dLiveStatusCompRatio : 0
            restoreMode: Binding.RestoreNone
        }

        // The value and unit stay centred by anchors, which follow a new text at once.
        Item {
            anchors.centerIn: parent
            width: valueText.dRoom
            height: valueText.height + (unitText.visible ? unitText.height : 0)
            BaseText {
                id: valueText
                readonly property real dRoom: tile.iGaugeSize - 36
                anchors.top: parent.top
                anchors.horizontalCenter: parent.horizontalCenter
                // A long value shrinks to stay inside the arc: laid out once and scaled, rather than laid
                // out again at every size tried until one fits.
                scale: implicitWidth > dRoom ? dRoom / implicitWidth : 1
                bBold: true
                iTextSize: Math.round(tile.iGaugeSize / 5)
                Binding on text {
                    when: tile.bLive
                    value: tile.bLive ? tile.node.strLiveStatusCompValueText : ""
                    restoreMode: Binding.RestoreNone
                }
            }
            BaseText {
                id: unitText
                anchors.top: valueText.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                iTextSize: IxuStyle.textSizeSmall
                textColor: IxuStyle.lightGrey
                visible: text !== ""
                Binding on text {
                    when: tile.bLive
                    value: tile.bLive ? tile.node.strLiveStatusCompUnitText : ""
                    restoreMode: Binding.RestoreNone
                }
            }
        }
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
            color: dial.color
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
