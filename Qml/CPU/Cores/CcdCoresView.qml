import QtQuick
import QtQuick.Controls.Basic
import IxuStyle 1.0
import IXUCPUModel 1.0
import "../../Common/Component"

// The cores of every CCD the page shows, CCD by CCD and CCX by CCX. Side by side with a horizontal scroll
// (the scrollable view) or wrapped onto as many rows as needed.
Item {
    id: view

    // 0 Dashboard, 1 Workspace, 2 Profile.
    property int iPage: 0
    property bool bScrollable: true
    readonly property bool bTuning: iPage !== 0
    readonly property bool bAdvanced: CoreModel.bTuningAdvanceViewVisible
    // An edit by the user: the component ID the change belongs to.
    signal touched(int iConfigID)

    readonly property int iTilesPerRow: 4
    readonly property int iSpacing: 8
    readonly property int iBlockWidth: iTilesPerRow * 140 + (iTilesPerRow - 1) * iSpacing + 2 * 12

    function ccdShown(ccd) {
        if (!ccd)
            return false
        return iPage === 0 ? ccd.bCCDMetricsVisible : iPage === 1 ? ccd.bCCDWorkSpaceVisible : ccd.bCCDTuningVisible
    }
    function coreShown(core) {
        return core && core.bPhyAvailable && (iPage === 0 ? core.bMetricsCoreVisible : core.bTuningCoreVisible)
    }
    readonly property int iShownCcds: {
        var count = 0
        var ccds = CoreModel.listCCDModel
        for (var i = 0; i < ccds.length; ++i)
            if (ccdShown(ccds[i]))
                ++count
        return count
    }

    implicitHeight: scroller.height + (scrollBar.visible ? scrollBar.height + 4 : 0)

    Flickable {
        id: scroller
        width: view.width
        height: ccdFlow.height
        contentWidth: ccdFlow.width
        contentHeight: ccdFlow.height
        flickableDirection: Flickable.HorizontalFlick
        interactive: contentWidth > width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // CCDs beyond the right edge: a bar under them says so and scrolls to them.
        ScrollBar.horizontal: ScrollBar {
            id: scrollBar
            parent: view
            y: scroller.height + 4
            width: view.width
            visible: scroller.interactive
            policy: ScrollBar.AlwaysOn
            contentItem: Rectangle {
                implicitHeight: 6
                radius: 3
                color: scrollBar.pressed ? IxuStyle.lightGrey : IxuStyle.darkGrey96
            }
        }

        Flow {
            id: ccdFlow
            width: view.bScrollable ? Math.max(view.width, view.iShownCcds * (view.iBlockWidth + spacing))
                                    : view.width
            spacing: 12

            Repeater {
                model: CoreModel.listCCDModel
                delegate: Rectangle {
                    id: ccdBlock
                    required property var modelData
                    readonly property var ccd: modelData
                    readonly property bool bSeveralCcds: CoreModel.listCCDModel.length > 1
                    readonly property bool bLcmOff: view.bTuning ? ccd.bTuningLCMDisabled : ccd.bMetricsLCMDisabled
                    readonly property bool bOn: view.bTuning ? ccd.bCCDTuningEnable : ccd.bCCDMetricsEnable

                    visible: view.ccdShown(ccd)
                    width: Math.min(view.iBlockWidth, view.width)
                    height: ccdColumn.height + 24
                    radius: 4
                    color: IxuStyle.black32
                    border.width: IxuStyle.defaultPannelBorder
                    border.color: IxuStyle.borderGrey

                    Column {
                        id: ccdColumn
                        x: 12
                        y: 12
                        width: parent.width - 24
                        spacing: view.iSpacing

                        Row {
                            spacing: 12
                            visible: ccdBlock.bSeveralCcds || ccdToggle.visible
                            BaseText {
                                id: ccdTitle
                                text: qsTr("CCD %1").arg(ccdBlock.ccd.iCCDNumber)
                                bBold: true
                                iTextSize: IxuStyle.textSize16
                            }
                            CustomToggle {
                                id: ccdToggle
                                visible: view.bTuning && view.bAdvanced && CoreModel.bCCDParkingSupported
                                         && CoreModel.bShowCoresDisableButton && !ccdBlock.bLcmOff
                                bAutoToggle: false
                                checked: ccdBlock.ccd.bCCDTuningEnable
                                accessibleName: ccdTitle.text
                                anchors.verticalCenter: ccdTitle.verticalCenter
                                onClicked: {
                                    ccdBlock.ccd.bCCDTuningEnable = !ccdBlock.ccd.bCCDTuningEnable
                                    CoreModel.updateIActiveCCDCount()
                                    view.touched(CoreModel.iCCDParkingTuningConfigID)
                                }
                            }
                            BaseText {
                                anchors.verticalCenter: ccdTitle.verticalCenter
                                visible: ccdBlock.bLcmOff || !ccdBlock.bOn
                                iTextSize: IxuStyle.textSizeSmall
                                textColor: IxuStyle.settingsDescriptionTextColor
                                text: ccdBlock.bLcmOff ? qsTr("Off by Legacy Compatibility Mode") : qsTr("Disabled")
                            }
                        }

                        Repeater {
                            model: ccdBlock.ccd.listCCXModel
                            delegate: Column {
                                id: ccxColumn
                                required property var modelData
                                readonly property var ccx: modelData
                                width: ccdColumn.width
                                spacing: 6
                                BaseText {
                                    visible: ccdBlock.ccd.listCCXModel.length > 1
                                    text: qsTr("CCX %1").arg(ccxColumn.ccx.iCCXNumber)
                                    iTextSize: IxuStyle.textSizeSmall
                                    textColor: IxuStyle.lightGrey
                                }
                                Flow {
                                    width: parent.width
                                    spacing: view.iSpacing
                                    Repeater {
                                        model: ccxColumn.ccx.listCCXCoreModel
                                        delegate: CoreTile {
                                            required property var modelData
                                            core: modelData
                                            visible: view.coreShown(modelData)
                                            bTuning: view.bTuning
                                            bCcdOn: ccdBlock.ccd.bCCDTuningEnable
                                            enabled: !ccdBlock.bLcmOff
                                            bShowEnableToggle: view.bAdvanced && CoreModel.bShowCoresDisableButton
                                                               && ccdBlock.ccd.bCCDTuningEnable
                                            bShowSpeedBox: view.bAdvanced && !CoreModel.bMirrorAllCoresSpeed
                                            bSpeedEditable: CoreModel.bCoresSpeedEditable
                                            iMinSpeed: CoreModel.iMinCoreSpeed
                                            iMaxSpeed: CoreModel.iMaxCoreSpeed
                                            iSpeedStep: CoreModel.iCoreSpeedStepSize
                                            speedLimit: CoreModel.iBIOSCoreSpeedLimit > 0 ? CoreModel.iBIOSCoreSpeedLimit
                                                                                          : undefined
                                            onTouched: iConfigID => view.touched(iConfigID)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
