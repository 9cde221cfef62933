import QtQuick

// Why an entry was held where it is: below the lowest value the box takes, or beyond its limit or the
// highest value of its range. It shows at once when told and hides after `timeout` (3000 ms).
CustomToolTip {
    id: tip

    delay: 0
    timeout: 3000
    visible: false

    // `limit` as the entry rules report it ("low", "high", "top"; "" says nothing); `valueText` the value
    // held, as the box writes it; `limitName` who sets the limit of "high". The lowest value and the range's
    // highest are the ones the firmware describes.
    function explain(limit, valueText, limitName) {
        if (limit === "low")
            text = qsTr("Cannot set value less than BIOS limit:") + " " + valueText
        else if (limit === "high" || limit === "top")
            text = qsTr("Cannot set value beyond ") + (limit === "high" ? limitName : "BIOS") + qsTr(" limit:") + " "
                    + valueText
        else
            return
        open()
    }
}
