import QtQuick
import IxuStyle 1.0
import IXUCommonModel 1.0
import IXUCPUModel 1.0
import IXUSystemModel 1.0
import "../Common/Component"

// The System card of the Dashboard: one tile per entry of the system model's dashboard (live gauges, the
// tuning mode in force, the processor, the memory), each opening and closing by its own expanded state,
// which the model keeps. The tiles show what other areas' models hold; this page only lays them out.
Column {
    id: page
    objectName: "systemMetricsPage"
    width: parent ? parent.width : implicitWidth
    spacing: 16

    property bool bProfilePage: false
    readonly property var card: {
        var cards = CommonModel.hardwareListModel
        var index = CommonModel.iSelectedHardware
        return cards && index >= 0 && index < cards.length ? cards[index] : null
    }
    readonly property alias tileRepeater: tiles
    readonly property alias gaugeMenuEntries: gaugeMenu
    // The gauges of the live-status model (the gauges tile's content); empty before it is there.
    readonly property var gauges: {
        var tile = SystemModel.listSystemControlCompDashboard[0]
        var model = tile ? tile.objSystemModelControlComp : null
        return model && model.currentLiveStatusModel ? model.currentLiveStatusModel : []
    }

    // The gauges menu: "Select All" and "Deselect All" first, where a long list cannot push them out of
    // sight, then one entry per gauge with its box ticked while the gauge is shown (the processor page's
    // gauges menu reads the same). A choice only changes an entry's box, so an open menu is never rebuilt
    // under the pointer.
    readonly property int iFirstGaugeEntry: 2
    function boxIcon(gauge) {
        return gauge.bLiveStatusSystemCompVisible ? "qrc:/Img/checkbox-on.png" : "qrc:/Img/checkbox-off.png"
    }
    function fillGaugeMenu() {
        // The gauges are built once; an entry is never taken out of a menu that may be open.
        if (gaugeMenu.count > 0 || gauges.length === 0)
            return
        gaugeMenu.append({ text: qsTr("Select All"), icon: "" })
        gaugeMenu.append({ text: qsTr("Deselect All"), icon: "" })
        for (var i = 0; i < gauges.length; ++i)
            gaugeMenu.append({ text: gauges[i].strLiveStatusCompName, icon: boxIcon(gauges[i]) })
    }
    function chooseGaugeEntry(index) {
        if (index < iFirstGaugeEntry) {
            SystemModel.toggleAllLiveStatusSystemComponentVisiblity(index === 0)
            return
        }
        var gauge = gauges[index - iFirstGaugeEntry]
        if (gauge)
            gauge.bLiveStatusSystemCompVisible = !gauge.bLiveStatusSystemCompVisible
    }
    // The "more" buttons of the tiles, found once the tiles are there, so scrolling can close their menus.
    function menuControlsOf(item, found) {
        if (item.menu !== undefined && item.menuItemClicked !== undefined)
            found.push(item)
        for (var i = 0; i < item.children.length; ++i)
            menuControlsOf(item.children[i], found)
        return found
    }
    function closeMenus() {
        var controls = menuControlsOf(page, [])
        for (var i = 0; i < controls.length; ++i)
            controls[i].menu.close()
    }
    // The scrolling view the page sits in, if any.
    function scroller() {
        for (var item = parent; item; item = item.parent) {
            if (item.contentY !== undefined && item.flicking !== undefined)
                return item
        }
        return null
    }

    onGaugesChanged: fillGaugeMenu()
    Component.onCompleted: {
        fillGaugeMenu()
        scrollWatch.target = scroller()
    }

    ListModel {
        id: gaugeMenu
    }

    Connections {
        id: scrollWatch
        target: null
        ignoreUnknownSignals: true
        function onContentYChanged() {
            page.closeMenus()
        }
    }

    SystemPageHeader {
        width: page.width
        card: page.card
        strCaption: CommonModel.bAppStateStressTest ? qsTr("Stress Test") : qsTr("Current State")
    }

    Repeater {
        id: tiles
        model: SystemModel.listSystemControlCompDashboard
        delegate: CustomExpanderButton {
            id: tile
            required property var modelData
            readonly property int iIndex: modelData.iSystemModelControlCompIndex
            readonly property var content: modelData.objSystemModelControlComp
            objectName: "systemTile" + iIndex
            width: page.width
            strTitle: modelData.strSystemModelControlCompName
            strSecondText: modelData.strSystemModelControlCompAdditionalText
            bExpandable: modelData.bSystemModelControlCompExpanderButtonVisible
            bAutoToggle: false
            bExpanded: modelData.bIsSystemModelControlCompExpanded
            menuModel: SystemModel.bIsSystemControlCompIndexLiveStatus(iIndex) ? gaugeMenu : []
            onExpandToggled: expanded => modelData.bIsSystemModelControlCompExpanded = expanded
            onMenuItemClicked: index => page.chooseGaugeEntry(index)

            Loader {
                readonly property var content: tile.content
                width: parent ? parent.width : 0
                sourceComponent: SystemModel.bIsSystemControlCompIndexLiveStatus(tile.iIndex) ? gaugesContent
                               : SystemModel.bIsSystemControlCompIndexSystem(tile.iIndex) ? tuningModeContent
                               : SystemModel.bIsSystemControlCompIndexCPU(tile.iIndex) ? processorContent
                               : SystemModel.bIsSystemControlCompIndexRAM(tile.iIndex) ? memoryContent : null
            }
        }
    }

    Component {
        id: gaugesContent
        Item {
            readonly property var liveStatus: parent ? parent.content : null
            implicitHeight: SystemModel.bIsLiveStatusSystemDashboardCompVisible ? gaugeFlow.implicitHeight
                                                                               : emptyState.implicitHeight
            Flow {
                id: gaugeFlow
                objectName: "systemGaugeFlow"
                width: parent.width
                spacing: 8
                visible: SystemModel.bIsLiveStatusSystemDashboardCompVisible
                Repeater {
                    objectName: "systemGaugeRepeater"
                    model: page.gauges
                    delegate: LiveStatusGauge {
                        required property var modelData
                        required property int index
                        node: modelData
                        visible: modelData.bLiveStatusSystemCompVisible
                        // The first gauge is the peak clock, which the core view measures.
                        overrideValue: index === 0 && typeof CoreModel !== "undefined" && CoreModel
                                       ? CoreModel.iCoresPeakSpeed : undefined
                        Connections {
                            target: modelData
                            function onBLiveStatusSystemCompVisibleChanged() {
                                if (index + page.iFirstGaugeEntry < gaugeMenu.count)
                                    gaugeMenu.setProperty(index + page.iFirstGaugeEntry, "icon",
                                                          page.boxIcon(modelData))
                            }
                        }
                    }
                }
            }
            Row {
                id: emptyState
                objectName: "systemGaugesEmptyState"
                width: parent.width
                spacing: 16
                visible: !SystemModel.bIsLiveStatusSystemDashboardCompVisible
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 48
                    height: 48
                    source: "qrc:/Img/metrics-icon.png"
                    fillMode: Image.PreserveAspectFit
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    BaseText {
                        text: qsTr("Not tracking any gauges.")
                        bBold: true
                        iTextSize: IxuStyle.textSize16
                    }
                    BaseText {
                        text: qsTr("You've disabled all gauges from being displayed.")
                        textColor: IxuStyle.settingsDescriptionTextColor
                    }
                }
            }
        }
    }

    Component {
        id: tuningModeContent
        Item {
            readonly property var line: parent ? parent.content : null
            implicitHeight: tuningModeLine.implicitHeight
            KeyValueControl {
                id: tuningModeLine
                objectName: "systemTuningModeLine"
                strIcon: parent.line ? parent.line.strDisplayIconName : ""
                strName: parent.line ? parent.line.strDisplayKeyName : ""
                strValue: parent.line ? parent.line.strDisplayKeyValue : ""
                strToolTip: parent.line ? parent.line.strDisplayToolTip : ""
            }
        }
    }

    Component {
        id: processorContent
        Item {
            readonly property var ocModel: parent ? parent.content : null
            implicitHeight: processorLine.implicitHeight
            KeyValueControl {
                id: processorLine
                objectName: "systemProcessorLine"
                strName: parent.ocModel ? parent.ocModel.strOCModeNameDashboard || "" : ""
                strValue: parent.ocModel ? parent.ocModel.strCurrentOcModeVal || "" : ""
            }
        }
    }

    Component {
        id: memoryContent
        Flow {
            objectName: "systemMemoryLines"
            readonly property var memory: parent ? parent.content : null
            // Each line's value sits at its right edge: a wide gap keeps it apart from the next line's name.
            spacing: 48
            KeyValueControl {
                visible: !!parent.memory && !!parent.memory.bXPRFModeDashboardVisible
                strName: parent.memory ? parent.memory.strXPRFModeTitle || "" : ""
                strValue: parent.memory ? parent.memory.strXPRFModeValue || "" : ""
            }
            KeyValueControl {
                visible: !!parent.memory && !!parent.memory.bXPRFProfileDashboardVisible
                strName: parent.memory ? parent.memory.strXPRFProfileTitle || "" : ""
                strValue: parent.memory ? parent.memory.strXPRFProfileValue || "" : ""
            }
            KeyValueControl {
                visible: !!parent.memory && !!parent.memory.bXPRFProfileActiveDashboardVisible
                strName: parent.memory ? parent.memory.strXPRFProfileActiveTitle || "" : ""
                strValue: parent.memory ? parent.memory.strXPRFProfileActiveValue || "" : ""
            }
            Repeater {
                model: parent.memory ? [parent.memory.memoryClockObjSystem, parent.memory.fabricClockObjSystem] : []
                delegate: KeyValueControl {
                    required property var modelData
                    visible: !!modelData
                    strName: modelData ? modelData.strDisplayName : ""
                    strValue: modelData ? modelData.strMetricsVal : ""
                    strUnit: modelData ? modelData.strUnitsMetrics : ""
                }
            }
        }
    }
}
