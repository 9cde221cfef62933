import QtQuick
import QtQuick.Layouts
import IxuStyle 1.0

// The title row of a page: primary and secondary text, the view drop-down, the application-mode text and
// the button that collapses or expands every panel.
//   strPrimaryText, strSecondaryText
//   viewModel, iViewIndex, bShowViewDropdown     the view drop-down (hidden while viewModel is empty);
//                                                signal viewSelected(int index) asks for another view
//   strAppModeText                               e.g. the user mode ("" to hide)
//   bShowCollapseAll (true), commonModel         the button reads and sets the panels' expanded state
//                                                through the common model the page hands in
//   bAllExpanded (read-only)                     every panel is open
RowLayout {
    id: title

    property string strPrimaryText: ""
    property string strSecondaryText: ""
    property var viewModel: []
    property int iViewIndex: 0
    property bool bShowViewDropdown: true
    property string strAppModeText: ""
    property bool bShowCollapseAll: true
    property var commonModel: null
    readonly property bool bAllExpanded: commonModel ? !!commonModel.bIsAllControlsAreContractedOrExpanded : false
    readonly property alias viewDropdown: views
    readonly property alias collapseAllButton: collapseAll

    signal viewSelected(int index)

    spacing: 16
    implicitHeight: IxuStyle.componentTitleBarHeight

    BaseText {
        text: title.strPrimaryText
        bBold: true
        iTextSize: IxuStyle.textSizeLarger
        Layout.alignment: Qt.AlignVCenter
    }
    BaseText {
        text: title.strSecondaryText
        textColor: IxuStyle.settingsDescriptionTextColor
        visible: text !== ""
        elide: Text.ElideRight
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
    }
    Item {
        Layout.fillWidth: true
        visible: title.strSecondaryText === ""
    }
    BaseText {
        text: title.strAppModeText
        textColor: IxuStyle.lightGrey
        visible: text !== ""
        Layout.alignment: Qt.AlignVCenter
    }
    SettingDropdown {
        id: views
        menuModel: title.viewModel
        currentIndex: title.iViewIndex
        visible: title.bShowViewDropdown && menu.iEntryCount > 0
        Layout.preferredWidth: 180
        Layout.alignment: Qt.AlignVCenter
        onMenuClicked: index => title.viewSelected(index)
    }
    TextIconButton {
        id: collapseAll
        displayText: title.bAllExpanded ? qsTr("Collapse All") : qsTr("Expand All")
        strIcon: title.bAllExpanded ? "qrc:/Img/chevron-up.png" : "qrc:/Img/chevron-down.png"
        bIconOnRight: true
        visible: title.bShowCollapseAll
        enabled: title.commonModel !== null
        Layout.alignment: Qt.AlignVCenter
        onClicked: title.commonModel.setAllControlsExpandState(!title.bAllExpanded)
    }
}
