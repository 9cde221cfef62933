import QtQuick

// The long number animation: as QuickNumberAnimation, 500 ms.
QuickNumberAnimation {
    duration: 500
}
