import QtQuick
import IxuStyle 1.0
import "ControlSupport.js" as ControlSupport

// A list of named on/off switches (one row each: caption, optional "?" help, toggle). The toggles do not
// flip by themselves: the page writes its model on switchToggled and the rows follow the model.
//   model          the rows: a list of objects, a ListModel or a C++ list model
//   textRole ("text"), checkedRole ("checked"), enabledRole ("enabled"), tooltipRole ("tooltip"):
//                  where a row finds its caption, state, usability and help text
//   iRowHeight     (IxuStyle.iKeyControlHeight)
//   accentColor    toggle colour while on (IxuStyle.ruby)
//   iAutoScrollPageID   as every control
//   signal switchToggled(int index, bool checked)   the state the user asked for
Column {
    id: list

    property var model: []
    property string textRole: "text"
    property string checkedRole: "checked"
    property string enabledRole: "enabled"
    property string tooltipRole: "tooltip"
    property int iRowHeight: IxuStyle.iKeyControlHeight
    property color accentColor: IxuStyle.ruby
    property int iAutoScrollPageID: -1
    readonly property alias count: rows.count

    signal switchToggled(int index, bool checked)

    function rowToggle(index) {
        var row = rows.itemAt(index)
        return row ? row.toggle : null
    }

    spacing: 4
    width: 300

    Repeater {
        id: rows
        model: list.model
        delegate: Item {
            id: row
            required property var model
            required property int index
            readonly property alias toggle: toggle
            function roleOf(role) {
                return ControlSupport.roleValue(row.model, role)
            }
            width: list.width
            height: list.iRowHeight
            BaseText {
                id: caption
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - toggle.width - 12 - (help.visible ? help.width + 6 : 0))
                text: {
                    var value = row.roleOf(list.textRole)
                    return value === undefined ? "" : String(value)
                }
                elide: Text.ElideRight
                enabled: toggle.enabled
            }
            HelpIcon {
                id: help
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: caption.right
                anchors.leftMargin: 6
                strHelpText: {
                    var value = row.roleOf(list.tooltipRole)
                    return value === undefined ? "" : String(value)
                }
                visible: strHelpText !== ""
            }
            CustomToggle {
                id: toggle
                anchors.verticalCenter: parent.verticalCenter
                anchors.right: parent.right
                bAutoToggle: false
                accentColor: list.accentColor
                iAutoScrollPageID: list.iAutoScrollPageID
                accessibleName: caption.text
                checked: !!row.roleOf(list.checkedRole)
                enabled: {
                    var value = row.roleOf(list.enabledRole)
                    return value === undefined ? true : !!value
                }
                onClicked: list.switchToggled(row.index, !checked)
            }
        }
    }
}
