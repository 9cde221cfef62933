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
                CustomToolTip {
                    bTriggered: typeHover.containsMouse
                    text: tile.core ? tile.core.coreTypeTooltip : ""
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
                CustomToolTip {
                    bTriggered: rankHover.containsMouse
                    text: tile.core ? tile.core.strTooltipInfo : ""
                }
            }
        }

        // Dashboard: what runs now.
        Row {
            visible: !tile.bTuning
            spacing: 4
            BaseText {
                text: tile.core && tile.core.bMetricsCoreEnabled ? String(tile.core.iMetricsSpeed) : "--"
                iTextSize: IxuStyle.textSizeLarger
                bBold: true
            }
            BaseText {
                text: tile.core ? tile.core.strSpeedUnit : ""
                iTextSize: IxuStyle.textSizeSmall
                textColor: IxuStyle.lightGrey
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 3
            }
        }
        Row {
            visible: !tile.bTuning
            spacing: 6
            Rectangle {
                id: activityDot
                width: 8
                height: 8
                radius: 4
                anchors.verticalCenter: effective.verticalCenter
                color: tile.core && tile.core.bMetricsCoreEnabled && tile.core.bCoreActive ? IxuStyle.green
                                                                                            : IxuStyle.darkGrey96
                MouseArea {
                    id: activityHover
                    anchors.fill: parent
                    anchors.margins: -4
                    hoverEnabled: true
                }
                CustomToolTip {
                    bTriggered: activityHover.containsMouse
                    text: tile.core && tile.core.bMetricsCoreEnabled && tile.core.bCoreActive ? qsTr("Active")
                                                                                              : qsTr("Idle")
                }
            }
            BaseText {
                id: effective
                iTextSize: IxuStyle.textSizeSmall
                textColor: IxuStyle.settingsDescriptionTextColor
                text: !tile.core || !tile.core.bMetricsCoreEnabled
                      ? qsTr("Disabled")
                      : qsTr("Effective %1 %2").arg(tile.core.iEffectiveSpeed).arg(tile.core.strSpeedUnit)
            }
        }

        // Tuning: on/off and the target clock.
        Row {
            visible: tile.bTuning && tile.bShowEnableToggle
            spacing: 8
            CustomToggle {
                id: enableToggle
                objectName: "coreToggle"
                bAutoToggle: false
                checked: tile.core ? tile.core.bTuningCoreEnabled : false
                enabled: tile.core ? !tile.core.bRestrictFirstCoreParking : false
                accessibleName: name.text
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
        BaseText {
            visible: tile.bTuning && !tile.bShowEnableToggle
            iTextSize: IxuStyle.textSizeSmall
            textColor: IxuStyle.settingsDescriptionTextColor
            text: tile.bRunning ? qsTr("On") : qsTr("Off")
        }
        CustomSpinBox {
            id: speedBox
            visible: tile.bTuning && tile.bShowSpeedBox
            width: IxuStyle.iSpinBoxWidth + 24
            from: tile.iMinSpeed
            to: tile.iMaxSpeed
            stepSize: tile.iSpeedStep
            toLimit: tile.speedLimit
            unit: tile.core ? tile.core.strSpeedUnit : ""
            enabled: tile.bSpeedEditable && tile.bRunning
            accessibleName: name.text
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
