import QtQuick
import IxuStyle 1.0

// The confirmation asked before a view drop-down switches the view: it keeps the index the user chose
// until the user answers.
//   askForView(index)      remember the chosen index and open
//   iRequestedIndex        the remembered index (-1 when none)
//   signals viewSwitchConfirmed(int index) (button 0), viewSwitchCancelled() (any other way out)
//   (and all of SimpleTextDialog; its texts and buttons are the page's)
SimpleTextDialog {
    id: dialog

    property int iRequestedIndex: -1

    signal viewSwitchConfirmed(int index)
    signal viewSwitchCancelled

    function askForView(index) {
        iRequestedIndex = index
        open()
    }

    dialogWidth: 420
    dialogButtons: [qsTr("Switch"), qsTr("Cancel")]
    onModalDialogButtonClicked: index => {
                                    var requested = iRequestedIndex
                                    iRequestedIndex = -1
                                    if (index === 0) {
                                        close()
                                        viewSwitchConfirmed(requested)
                                    } else {
                                        viewSwitchCancelled()
                                    }
                                }
}
