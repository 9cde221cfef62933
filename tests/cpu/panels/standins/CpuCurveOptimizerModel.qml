pragma Singleton
import QtQuick

// Stand-in for the curve optimizer's model: whether its chosen mode is other than OFF.
QtObject {
    property bool bIsCurveOptimizerTuningModeNotInOFFState: false
}
