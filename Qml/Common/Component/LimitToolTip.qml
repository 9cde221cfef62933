import QtQuick

// Why an entry was held where it is: below the lowest value the box takes, or beyond its limit or the
// highest value of its range. It shows at once when told and hides after `timeout` (3000 ms).
CustomToolTip {
    id: tip

    delay: 0
    timeout: 3000
    visible: false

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
        open()
    }
}
