import QtQuick
import IxuStyle 1.0
import "../../Common/Component"

// One core of the cores panels: its number, classic/dense mark and performance rank, and either what is
// in force (Dashboard: clock, effective clock, activity) or what the user tunes (on/off, target clock).
Rectangle {
    id: tile
    objectName: "coreTile"

    // The CCXCoresModel shown.
    property var core: null
    // false: the Dashboard's read-out; true: the tuning controls.
    property bool bTuning: false
    // The tuning keeps the core's CCD on (a core of a CCD switched off does not run either).
    property bool bCcdOn: true
    property bool bShowEnableToggle: false
    property bool bShowSpeedBox: false
    property bool bSpeedEditable: false
    property int iMinSpeed: 0
    property int iMaxSpeed: 0
    property int iSpeedStep: 1
    property var speedLimit: undefined
    // An edit by the user: the component ID the change belongs to.
    signal touched(int iConfigID)

    // A tooltip made only while the pointer is over its item: a page of many tiles builds none up front.
    component HoverTip: Loader {
        id: tipLoader
        property bool bShow: false
        property string strText: ""
        anchors.fill: parent
        active: bShow
        sourceComponent: Component {
            CustomToolTip {
                // Made by the loader, it is placed over its item as one declared in it would be.
                parent: tipLoader
                bTriggered: tipLoader.bShow
                text: tipLoader.strText
            }
        }
    }

    // The tile's name ("Core 3"), which its controls carry for automation.
    readonly property alias strCoreName: name.text

    readonly property bool bRunning: core ? (bTuning ? bCcdOn && core.bTuningCoreEnabled : core.bMetricsCoreEnabled)
                                          : false

    implicitWidth: 140
    implicitHeight: bTuning ? (bShowSpeedBox ? 104 : 72) : 84
    radius: 4
    color: IxuStyle.black40
    border.width: IxuStyle.defaultPannelBorder
    border.color: bRunning ? IxuStyle.borderIconRect : IxuStyle.borderGrey
    opacity: bRunning ? IxuStyle.opacityDefault : 0.6

    Column {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 6

        Row {
            width: parent.width
            spacing: 6
            BaseText {
                id: name
                text: tile.core ? qsTr("Core %1").arg(tile.core.iDispCoreNumber) : ""
                bBold: true
                iTextSize: IxuStyle.textSizeMedium
            }
            Rectangle {
                id: typeMark
                visible: tile.core && tile.core.coreTypeLabel !== ""
                width: 16
                height: 16
                radius: 3
                color: IxuStyle.black53
                anchors.verticalCenter: name.verticalCenter
                BaseText {
                    anchors.centerIn: parent
                    text: tile.core ? tile.core.coreTypeLabel : ""
                    iTextSize: IxuStyle.textSizeSmaller
                    textColor: IxuStyle.lightGrey
                }
                MouseArea {
                    id: typeHover
                    anchors.fill: parent
                    hoverEnabled: true
                }
                HoverTip {
                    bShow: typeHover.containsMouse
                    strText: tile.core ? tile.core.coreTypeTooltip : ""
                }
            }
            Item {
                width: Math.max(0, parent.width - name.width - (typeMark.visible ? typeMark.width + 6 : 0) - 28)
                height: 1
            }
            Image {
                id: rank
                width: 16
                height: 16
                anchors.verticalCenter: name.verticalCenter
                source: tile.core ? tile.core.strCorePerformanceImg : ""
                sourceSize: Qt.size(32, 32)
                MouseArea {
                    id: rankHover
                    anchors.fill: parent
                    hoverEnabled: true
                }
                HoverTip {
                    bShow: rankHover.containsMouse
                    strText: tile.core ? tile.core.strTooltipInfo : ""
                }
            }
        }

        // Dashboard: what runs now. The numbers come ready-made from the core and change only with it; the
        // fixed words are texts of their own, and everything is placed by anchors, which follow a new number
        // at once: a tick lays out only the numbers that moved and needs no second frame.
        Loader {
            active: !tile.bTuning
            visible: active
            sourceComponent: Item {
                id: readout
                readonly property bool bEnabled: tile.core ? tile.core.bMetricsCoreEnabled : false
                readonly property bool bActive: bEnabled && tile.core.bCoreActive
                width: tile.width - 16
                height: speed.height + 6 + effectiveWord.height
                BaseText {
                    id: speed
                    objectName: "metricsSpeedText"
                    iTextSize: IxuStyle.textSizeLarger
                    bBold: true
                    // Out of view (a page kept hidden) the tile lays nothing out; it takes the speed it
                    // missed when it comes back into view.
                    Binding on text {
                        when: speed.visible
                        value: !speed.visible ? "" : readout.bEnabled ? tile.core.strMetricsSpeedText : "--"
                        restoreMode: Binding.RestoreNone
                    }
                }
                BaseText {
                    anchors.left: speed.right
                    anchors.leftMargin: 4
                    anchors.bottom: speed.bottom
                    anchors.bottomMargin: 3
                    text: tile.core ? tile.core.strSpeedUnit : ""
                    iTextSize: IxuStyle.textSizeSmall
                    textColor: IxuStyle.lightGrey
                }
                Rectangle {
                    width: 8
                    height: 8
                    radius: 4
                    anchors.verticalCenter: effectiveWord.verticalCenter
                    color: readout.bActive ? IxuStyle.green : IxuStyle.darkGrey96
                    MouseArea {
                        id: activityHover
                        anchors.fill: parent
                        anchors.margins: -4
                        hoverEnabled: true
                    }
                    HoverTip {
                        bShow: activityHover.containsMouse
                        // Read only while it shows: a core's activity changes with every tick.
                        strText: !bShow ? "" : readout.bActive ? qsTr("Active") : qsTr("Idle")
                    }
                }
                BaseText {
                    id: effectiveWord
                    x: 14
                    anchors.top: speed.bottom
                    anchors.topMargin: 6
                    iTextSize: IxuStyle.textSizeSmall
                    textColor: IxuStyle.settingsDescriptionTextColor
                    text: readout.bEnabled ? qsTr("Effective") : qsTr("Disabled")
                }
                BaseText {
                    id: effectiveSpeed
                    objectName: "effectiveSpeedText"
                    anchors.left: effectiveWord.right
                    anchors.leftMargin: 6
                    anchors.top: effectiveWord.top
                    visible: readout.bEnabled
                    iTextSize: IxuStyle.textSizeSmall
                    textColor: IxuStyle.settingsDescriptionTextColor
                    Binding on text {
                        when: effectiveSpeed.visible
                        value: effectiveSpeed.visible ? tile.core.strEffectiveSpeedText : ""
                        restoreMode: Binding.RestoreNone
                    }
                }
                BaseText {
                    anchors.left: effectiveSpeed.right
                    anchors.leftMargin: 6
                    anchors.top: effectiveWord.top
                    visible: readout.bEnabled
                    iTextSize: IxuStyle.textSizeSmall
                    textColor: IxuStyle.settingsDescriptionTextColor
                    text: tile.core ? tile.core.strSpeedUnit : ""
                }
            }
        }

        // Tuning: on/off and the target clock; a control the view does not offer is not made.
        Loader {
            active: tile.bTuning && tile.bShowEnableToggle
            visible: active
            sourceComponent: Row {
                spacing: 8
                CustomToggle {
                    id: enableToggle
                    objectName: "coreToggle"
                    bAutoToggle: false
                    checked: tile.core ? tile.core.bTuningCoreEnabled : false
                    enabled: tile.core ? !tile.core.bRestrictFirstCoreParking : false
                    accessibleName: tile.strCoreName
                    onClicked: {
                        tile.core.bTuningCoreEnabled = !tile.core.bTuningCoreEnabled
                        tile.touched(5008)
                    }
                }
                BaseText {
                    anchors.verticalCenter: enableToggle.verticalCenter
                    iTextSize: IxuStyle.textSizeSmall
                    textColor: IxuStyle.settingsDescriptionTextColor
                    text: tile.core && tile.core.bRestrictFirstCoreParking ? qsTr("Always on")
                                                                           : (enableToggle.checked ? qsTr("On") : qsTr("Off"))
                }
            }
        }
        BaseText {
            visible: tile.bTuning && !tile.bShowEnableToggle
            iTextSize: IxuStyle.textSizeSmall
            textColor: IxuStyle.settingsDescriptionTextColor
            text: tile.bRunning ? qsTr("On") : qsTr("Off")
        }
        Loader {
            active: tile.bTuning && tile.bShowSpeedBox
            visible: active
            sourceComponent: CustomSpinBox {
                objectName: "coreSpeedBox"
                width: IxuStyle.iSpinBoxWidth + 24
                from: tile.iMinSpeed
                to: tile.iMaxSpeed
                stepSize: tile.iSpeedStep
                toLimit: tile.speedLimit
                unit: tile.core ? tile.core.strSpeedUnit : ""
                enabled: tile.bSpeedEditable && tile.bRunning
                accessibleName: tile.strCoreName
                Binding on value {
                    value: tile.core ? tile.core.iTuningSpeed : 0
                }
                onValueChanged: {
                    if (tile.core && tile.core.iTuningSpeed !== value) {
                        tile.core.iTuningSpeed = value
                        tile.touched(5007)
                    }
                }
            }
        }
    }
}
