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
    // Puts the entry of the model's row `index` after the menu's entries of the rows before it. Entries
    // do not come in the model's order: a page built in the background makes them as it finds the time,
    // the last row first, so the row alone says nothing about where the entry goes among those made so far.
    // Only entries of the model as it is now count, not one of a replaced model still waiting to go.
    function placeEntry(index, entry) {
        var position = 0
        for (var i = 0; i < menu.count; ++i) {
            var item = menu.itemAt(i)
            if (item !== entry && item && item.index !== undefined && item.index < index
                    && entries.objectAt(item.index) === item)
                position = i + 1
        }
        menu.insertItem(position, entry)
    }
    // Puts every entry in the model's order. A row moved in the model takes its entry along without a word
    // to the menu: only the entry's new index tells, once the model has settled.
    function orderEntries() {
        var position = 0
        for (var i = 0; i < entries.count; ++i) {
            var entry = entries.objectAt(i)
            if (entry)
                menu.insertItem(position++, entry)
        }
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
            onIndexChanged: if (owner) Qt.callLater(owner.orderEntries)
        }
        onObjectAdded: (index, object) => menu.placeEntry(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
