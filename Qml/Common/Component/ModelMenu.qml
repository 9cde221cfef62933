import QtQuick
import IxuStyle 1.0
import "ControlSupport.js" as ControlSupport

// A CustomMenu whose entries come from a model: the drop-downs and menu buttons use it.
//   menuModel        a list of texts, a list of objects, a ListModel or a C++ model
//   menuRole         the field or role that holds an entry's caption ("" for a list of texts)
//   iconRole         the field or role of its left icon (""), enabledRole the one of its enabled flag ("")
//   iItemHeight      entry height (IxuStyle.iMenuHeight)
//   iSelectedIndex   the entry drawn as chosen (-1)
//   textAt(index)    an entry's caption
//   signals itemTriggered(int index), itemEntered(int index), itemExited(int index)
CustomMenu {
    id: menu

    property var menuModel: []
    property string menuRole: ""
    property string iconRole: ""
    property string enabledRole: ""
    property int iItemHeight: IxuStyle.iMenuHeight
    property int iSelectedIndex: -1
    readonly property int iEntryCount: entries.count

    signal itemTriggered(int index)
    signal itemEntered(int index)
    signal itemExited(int index)

    function textAt(index) {
        var entry = entries.objectAt(index)
        return entry ? entry.text : ""
    }

    Instantiator {
        id: entries
        model: menu.menuModel
        delegate: CustomMenuItem {
            required property var model
            required property int index
            text: {
                var caption = ControlSupport.roleValue(model, menu.menuRole)
                // A plain list of texts serves a menu that expects a caption field too.
                if (caption === undefined)
                    caption = ControlSupport.roleValue(model, "")
                if (typeof caption === "object")
                    caption = undefined
                return caption === undefined || caption === null ? "" : String(caption)
            }
            strLeftIcon: {
                var icon = menu.iconRole === "" ? "" : ControlSupport.roleValue(model, menu.iconRole)
                return icon ? String(icon) : ""
            }
            enabled: {
                var usable = menu.enabledRole === "" ? true : ControlSupport.roleValue(model, menu.enabledRole)
                return usable === undefined ? true : !!usable
            }
            iItemHeight: menu.iItemHeight
            bBold: index === menu.iSelectedIndex
            onTriggered: menu.itemTriggered(index)
            onHoveredChanged: hovered ? menu.itemEntered(index) : menu.itemExited(index)
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
