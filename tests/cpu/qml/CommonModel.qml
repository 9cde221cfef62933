pragma Singleton
import QtQuick

// Stand-in for the program's CommonModel as the cores panels use it: the modified flag and a record of
// the controls the user touched.
QtObject {
    property bool bComponentModified: false
    property var touched: []

    function logCorvidTouched(iConfigID) {
        touched = touched.concat([iConfigID])
    }
}
