import QtQuick
import IxuStyle 1.0
import IXUCPUModel 1.0
import "qrc:/Qml/Common/Component"

// The "Gauges" panel: the live values the user chose to watch, each against its range or limit. Its menu
// picks the gauges; with none picked the panel says so.
CustomExpanderButton {
    id: panel
    objectName: "liveStatusMetricsPanel"

    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage.
    property Item page: null
    readonly property var gauges: LiveStatusModel.currentLiveStatusModel
    readonly property bool bAnyShown: LiveStatusModel.bIsLiveStatusCpuMetricsCompVisible
    readonly property alias gaugeRepeater: repeater

    readonly property alias menuEntries: entries

    // "Select All" and "Deselect All" first, where a long list cannot push them out of sight, then one
    // check box per gauge. A choice only changes an entry's box, so an open menu is never rebuilt under the
    // pointer.
    readonly property int iFirstGaugeEntry: 2
    function boxIcon(gauge) {
        return gauge.bLiveStatusCPUCompVisible ? "qrc:/Img/checkbox-on.png" : "qrc:/Img/checkbox-off.png"
    }
    function fillMenu() {
        // The gauges are built once; an entry is never taken out of a menu that may be open.
        if (entries.count > 0)
            return
        entries.append({ text: qsTr("Select All"), icon: "" })
        entries.append({ text: qsTr("Deselect All"), icon: "" })
        for (var i = 0; i < gauges.length; ++i)
            entries.append({ text: gauges[i].strLiveStatusCompName, icon: boxIcon(gauges[i]) })
    }
    function chooseEntry(index) {
        if (index < iFirstGaugeEntry) {
            LiveStatusModel.toggleAllLiveStatusCPUComponentVisiblity(index === 0)
            return
        }
        var gauge = gauges[index - iFirstGaugeEntry]
        if (gauge)
            gauge.bLiveStatusCPUCompVisible = !gauge.bLiveStatusCPUCompVisible
    }

    strTitle: qsTr("Gauges")
    bAutoToggle: false
    bExpanded: LiveStatusModel.bIsLiveStatusControlCPUMetricsExpanded
    menuModel: entries
    onExpandToggled: expanded => LiveStatusModel.bIsLiveStatusControlCPUMetricsExpanded = expanded
    onMenuItemClicked: index => chooseEntry(index)
    onGaugesChanged: fillMenu()
    Component.onCompleted: fillMenu()

    ListModel {
        id: entries
    }

    Flow {
        objectName: "gaugeFlow"
        width: parent.width
        spacing: 8
        visible: panel.bAnyShown
        Repeater {
            id: repeater
            model: panel.gauges
            delegate: LiveStatusGauge {
                required property var modelData
                required property int index
                node: modelData
                visible: modelData.bLiveStatusCPUCompVisible
                // The first gauge is the peak clock, which the core view measures (the gauge takes only a
                // change of it).
                overrideValue: index === 0 ? CoreModel.iCoresPeakSpeed : undefined
                Connections {
                    target: modelData
                    function onBLiveStatusCPUCompVisibleChanged() {
                        if (index + panel.iFirstGaugeEntry < entries.count)
                            entries.setProperty(index + panel.iFirstGaugeEntry, "icon", panel.boxIcon(modelData))
                    }
                }
            }
        }
    }
    Column {
        objectName: "gaugesEmptyState"
        width: parent.width
        spacing: 4
        visible: !panel.bAnyShown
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
