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
            // Null while an entry of a replaced model waits to be deleted: its bindings still run then.
            readonly property var owner: menu
            text: {
                if (!owner)
                    return ""
                var caption = ControlSupport.roleValue(model, owner.menuRole)
                // A plain list of texts serves a menu that expects a caption field too.
                if (caption === undefined)
                    caption = ControlSupport.roleValue(model, "")
                if (typeof caption === "object")
                    caption = undefined
                return caption === undefined || caption === null ? "" : String(caption)
            }
            strLeftIcon: {
                var icon = !owner || owner.iconRole === "" ? "" : ControlSupport.roleValue(model, owner.iconRole)
                return icon ? String(icon) : ""
            }
            enabled: {
                var usable = !owner || owner.enabledRole === "" ? true : ControlSupport.roleValue(model, owner.enabledRole)
                return usable === undefined ? true : !!usable
            }
            iItemHeight: owner ? owner.iItemHeight : 0
            bBold: owner !== null && index === owner.iSelectedIndex
            onTriggered: if (owner) owner.itemTriggered(index)
            onHoveredChanged: if (owner) hovered ? owner.itemEntered(index) : owner.itemExited(index)
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
