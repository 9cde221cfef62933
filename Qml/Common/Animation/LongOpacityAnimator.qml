import QtQuick

// The long fade (tooltips, pop-ups): as QuickOpacityAnimator, 500 ms.
QuickOpacityAnimator {
    duration: 500
}
