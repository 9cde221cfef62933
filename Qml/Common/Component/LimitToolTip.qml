import QtQuick
import QtQuick.Controls.Basic

// Why an entry was held where it is: below the lowest value the box takes, or beyond its limit or the
// highest value of its range; or why a typed text was refused. It shows at once when told, for `timeout`
// (3000 ms) from the last time it was told. It takes no input: it lies over what is below the box (the box
// of the next row), which stays usable, and a click elsewhere, which may be the one that ended the edit it
// explains, leaves it shown.
CustomToolTip {
    id: tip

    delay: 0
    timeout: 3000
    visible: false
    closePolicy: Popup.NoAutoClose

    // No point lies in the pop-up's own item (the parent of its content), so a press there reaches what is
    // below it.
    QtObject {
        id: noPoint
        function contains(point: point): bool {
            return false
        }
    }
    Component.onCompleted: contentItem.parent.containmentMask = noPoint

    // `limit` as the entry rules report it ("low", "high", "top"; "" says nothing): held at the lowest value
    // the box takes, at its limit `toLimit` set by `limitName`, or at the highest value of its range. `held`
    // is the value held; `write` writes a number as the box shows it. The lowest value and the range's
    // highest are the ones the firmware describes.
    function explain(limit, held, toLimit, limitName, write) {
        if (limit === "low")
            text = qsTr("Cannot set value less than BIOS limit:") + " " + write(held)
        else if (limit === "high")
            text = qsTr("Cannot set value beyond ") + limitName + qsTr(" limit:") + " " + write(toLimit)
        else if (limit === "top")
            text = qsTr("Cannot set value beyond ") + "BIOS" + qsTr(" limit:") + " " + write(held)
        else
            return
        reopen()
    }
    // `refusal` as readEntry reports it ("nan", "negative"; anything else says nothing): the typed `text`
    // was not taken, and the box kept its value.
    function refuse(refusal, typedText) {
        if (refusal === "nan")
            text = qsTr("Not a number:") + " " + typedText
        else if (refusal === "negative")
            text = qsTr("Cannot set a negative value:") + " " + typedText
        else
            return
        reopen()
    }
    function reopen() {
        // Told again while it shows, it starts its time again.
        if (visible)
            close()
        open()
    }
}
