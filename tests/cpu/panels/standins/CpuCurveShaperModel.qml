pragma Singleton
import QtQuick

// Stand-in for the curve shaper's model: whether a chosen offset is not 0.
QtObject {
    property bool bNonZero: false
    function bHasNonZeroOffsets() {
        return bNonZero
    }
}
