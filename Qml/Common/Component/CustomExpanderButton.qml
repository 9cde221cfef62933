import QtQuick
import IxuStyle 1.0
import "../Animation"

// The frame of a tuning panel: a title bar (icon, title, second text, extra icon, memory-profile switches,
// "more" menu, chevron) over the panel's content, which it opens and closes. The processor, memory and
// system panels are all built in one of these; the content is whatever is declared inside it.
//   strTitle, strSecondText, strIcon (24)
//   bExpanded (true), bAutoToggle (a click flips bExpanded itself; false: the page binds it, e.g. to the
//   panel's expanded state in the common model), bExpandable (false: no chevron, always open)
//   strExtraIcon, strExtraIconToolTip     an icon after the title with its tooltip
//   bShowMoreOptionsSwitch, bMoreOptions, strMoreOptionsText ("More Options")
//   bShowParametersSwitch, bShowParameters, strShowParametersText ("Show Parameters")
//                                         the two switches of memory-profile panels
//   menuModel                             actions of the "more" menu ([]: no menu)
//   bHighlighted                          draw the frame in the accent colour (a panel with changes)
//   iContentPadding (16), iTitleBarHeight (IxuStyle.componentTitleBarHeight)
//   signals expandToggled(bool expanded), moreOptionsToggled(bool on), showParametersToggled(bool on),
//   menuItemClicked(int index); and the BaseControl conventions
BaseControl {
    id: panel

    property string strTitle: ""
    property string strSecondText: ""
    property string strIcon: ""
    property bool bExpanded: true
    property bool bAutoToggle: true
    property bool bExpandable: true
    property string strExtraIcon: ""
    property string strExtraIconToolTip: ""
    property bool bShowMoreOptionsSwitch: false
    property bool bMoreOptions: false
    property string strMoreOptionsText: qsTr("More Options")
    property bool bShowParametersSwitch: false
    property bool bShowParameters: false
    property string strShowParametersText: qsTr("Show Parameters")
    property var menuModel: []
    property bool bHighlighted: false
    property int iContentPadding: 16
    property int iTitleBarHeight: IxuStyle.componentTitleBarHeight
    default property alias frameContent: content.data
    readonly property bool bContentShown: bExpanded || !bExpandable

    signal expandToggled(bool expanded)
    signal moreOptionsToggled(bool on)
    signal showParametersToggled(bool on)
    signal menuItemClicked(int index)

    function toggleExpanded() {
        if (!bExpandable)
            return
        controlTouched()
        var expanded = !bExpanded
        if (bAutoToggle)
            bExpanded = expanded
        expandToggled(expanded)
    }

    strAutomationName: strTitle
    strAutomationFallback: "panel"
    // By a click too: a click on the title ends an edit left unfinished in a field, of this panel or another.
    focusPolicy: Qt.StrongFocus
    implicitWidth: 600
    implicitHeight: iTitleBarHeight + holder.height
    Keys.onSpacePressed: toggleExpanded()

    background: Rectangle {
        color: IxuStyle.black24
        radius: 4
        border.width: 1
        border.color: panel.bHighlighted ? IxuStyle.ruby : IxuStyle.borderGrey
    }
    contentItem: Item {
        Rectangle {
            id: titleBar
            width: parent.width
            height: panel.iTitleBarHeight
            radius: 4
            color: titleArea.containsMouse && panel.bExpandable ? IxuStyle.black40 : IxuStyle.black32
            FocusFrame {
                shown: panel.keyboardFocus
                iRadius: 4
            }
            MouseArea {
                id: titleArea
                anchors.fill: parent
                hoverEnabled: true
                onPressed: panel.takeFocusOnPress()
                onClicked: panel.toggleExpanded()
            }
            // Placed by anchors, not by positioners: a live second text (the peak clock) that changes its
            // width moves what follows it at once, within the frame of the tick that changed it.
            Item {
                id: titleRow
                anchors.verticalCenter: parent.verticalCenter
                x: 16
                width: extraIcon.visible ? extraIcon.x + extraIcon.width : titles.x + titles.width
                height: Math.max(titleIcon.visible ? titleIcon.height : 0, titles.height)
                Image {
                    id: titleIcon
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24
                    height: 24
                    source: panel.strIcon
                    fillMode: Image.PreserveAspectFit
                    visible: panel.strIcon !== ""
                }
                Item {
                    id: titles
                    anchors.verticalCenter: parent.verticalCenter
                    x: titleIcon.visible ? titleIcon.width + 10 : 0
                    width: Math.max(titleText.width, secondText.visible ? secondText.width : 0)
                    height: titleText.height + (secondText.visible ? secondText.height : 0)
                    BaseText {
                        id: titleText
                        text: panel.strTitle
                        bBold: true
                        iTextSize: IxuStyle.textSize16
                    }
                    BaseText {
                        id: secondText
                        anchors.top: titleText.bottom
                        iTextSize: IxuStyle.textSizeSmall
                        textColor: IxuStyle.settingsDescriptionTextColor
                        visible: panel.strSecondText !== ""
                        // A live second text (the peak clock) lays nothing out while its page is kept hidden.
                        Binding on text {
                            when: secondText.visible
                            value: secondText.visible ? panel.strSecondText : ""
                            restoreMode: Binding.RestoreNone
                        }
                    }
                }
                Image {
                    id: extraIcon
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: titles.right
                    anchors.leftMargin: 10
                    width: 16
                    height: 16
                    source: panel.strExtraIcon
                    fillMode: Image.PreserveAspectFit
                    visible: panel.strExtraIcon !== ""
                    HoverHandler {
                        id: extraHover
                    }
                    CustomToolTip {
                        text: panel.strExtraIconToolTip
                        bTriggered: extraHover.hovered
                    }
                }
            }
            Row {
                anchors.verticalCenter: parent.verticalCenter
                anchors.right: parent.right
                anchors.rightMargin: 12
                spacing: 16
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    visible: panel.bShowMoreOptionsSwitch
                    BaseText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: panel.strMoreOptionsText
                        iTextSize: IxuStyle.textSizeSmall
                        textColor: IxuStyle.lightGrey
                    }
                    CustomToggle {
                        anchors.verticalCenter: parent.verticalCenter
                        checked: panel.bMoreOptions
                        bAutoToggle: false
                        accessibleName: panel.strMoreOptionsText
                        onClicked: {
                            panel.bMoreOptions = !panel.bMoreOptions
                            panel.moreOptionsToggled(panel.bMoreOptions)
                        }
                        onControlTouched: panel.controlTouched()
                    }
                }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    visible: panel.bShowParametersSwitch
                    BaseText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: panel.strShowParametersText
                        iTextSize: IxuStyle.textSizeSmall
                        textColor: IxuStyle.lightGrey
                    }
                    CustomToggle {
                        anchors.verticalCenter: parent.verticalCenter
                        checked: panel.bShowParameters
                        bAutoToggle: false
                        accessibleName: panel.strShowParametersText
                        onClicked: {
                            panel.bShowParameters = !panel.bShowParameters
                            panel.showParametersToggled(panel.bShowParameters)
                        }
                        onControlTouched: panel.controlTouched()
                    }
                }
                CustomMenuControl {
                    anchors.verticalCenter: parent.verticalCenter
                    model: panel.menuModel
                    visible: panel.menuModel && panel.menuModel.length !== undefined ? panel.menuModel.length > 0
                                                                                     : !!panel.menuModel
                    onMenuItemClicked: index => panel.menuItemClicked(index)
                }
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 12
                    source: panel.bExpanded ? "qrc:/Img/chevron-up.png" : "qrc:/Img/chevron-down.png"
                    fillMode: Image.PreserveAspectFit
                    visible: panel.bExpandable
                }
            }
        }
        Item {
            id: holder
            y: titleBar.height
            width: parent.width
            height: panel.bContentShown ? content.implicitHeight + 2 * panel.iContentPadding : 0
            clip: true
            Behavior on height {
                QuickNumberAnimation {}
            }
            Column {
                id: content
                x: panel.iContentPadding
                y: panel.iContentPadding
                width: parent.width - 2 * panel.iContentPadding
                spacing: 8
                visible: panel.bContentShown || holder.height > 0
            }
        }
    }
}
