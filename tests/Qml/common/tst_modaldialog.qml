import QtQuick
import QtTest
import "qrc:/Qml/Common/Dialogs"

// The modal dialog base: the window's pop-up flag, the buttons and keys that close it, the request to
// close every pop-up, and the height its content may take.
Item {
    id: host
    width: 800
    height: 600

    Component {
        id: windowWithDialog
        StandInWindow {
            id: window
            property alias dialog: dialog
            property var clicks: []
            width: 1000
            height: 728
            visible: true
            ModalDialog {
                id: dialog
                parent: window.contentItem
                dialogTitle: "Title"
                dialogButtons: ["OK", "Cancel"]
                onModalDialogButtonClicked: index => window.clicks = window.clicks.concat([index])
                onEscapeKeyPressed: window.clicks = window.clicks.concat(["escape"])
                onEnterKeyPressed: window.clicks = window.clicks.concat(["enter"])
                Rectangle {
                    width: 100
                    height: 40
                    color: "grey"
                }
            }
        }
    }

    Component {
        id: windowWithPage
        StandInWindow {
            id: pageWindow
            property alias page: page
            width: 1000
            height: 728
            visible: true
            Loader {
                id: page
                sourceComponent: Item {
                    property alias dialog: pageDialog
                    ModalDialog {
                        id: pageDialog
                        dialogTitle: "Title"
                        dialogButtons: ["OK", "Cancel"]
                    }
                }
            }
        }
    }

    TestCase {
        name: "ModalDialog"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
        }

        function openDialog(properties) {
            var window = createTemporaryObject(windowWithDialog, host, properties || {})
            verify(window !== null)
            verify(waitForRendering(window.contentItem))
            window.dialog.open()
            tryVerify(function () { return window.dialog.opened })
            return window
        }

        function test_popupFlagSetAndCleared() {
            var window = openDialog()
            verify(window.isPopupOpen)
            window.dialog.close()
            tryVerify(function () { return !window.dialog.visible })
            verify(!window.isPopupOpen)
        }

        function test_popupFlagClearedWhenItsPageGoesWhileOpen() {
            var window = createTemporaryObject(windowWithPage, host)
            verify(window !== null)
            verify(waitForRendering(window.contentItem))
            window.page.item.dialog.open()
            tryVerify(function () { return window.page.item.dialog.opened })
            verify(window.isPopupOpen)
            window.page.active = false
            tryVerify(function () { return window.page.item === null })
            verify(!window.isPopupOpen)
        }

        function test_buttons_data() {
            return [
                { tag: "button 0 reports and stays open", index: 0, stillOpen: true },
                { tag: "button 1 reports and closes", index: 1, stillOpen: false }
            ]
        }
        function test_buttons(data) {
            var window = openDialog()
            var button = window.dialog.buttonRow.children[data.index]
            compare(button.displayText, window.dialog.dialogButtons[data.index])
            mouseClick(button)
            compare(window.clicks, [data.index])
            compare(window.dialog.clickedButton, data.index)
            tryCompare(window.dialog, "visible", data.stillOpen)
        }

        function test_closeButtonReportsMinusOne() {
            var window = openDialog()
            mouseClick(window.dialog.closeButton)
            compare(window.clicks, [-1])
            tryCompare(window.dialog, "visible", false)
            verify(!window.isPopupOpen)
        }

        function test_clickedButtonResetOnEachOpening() {
            var window = openDialog()
            window.dialog.clickButton(0)
            compare(window.dialog.clickedButton, 0)
            window.dialog.close()
            tryCompare(window.dialog, "visible", false)
            window.dialog.open()
            compare(window.dialog.clickedButton, -1)
        }

        function test_closeAllPopups_data() {
            return [
                { tag: "one button reports 0", buttons: ["OK"], expected: 0 },
                { tag: "two buttons report -1", buttons: ["OK", "Cancel"], expected: -1 },
                { tag: "no button reports -1", buttons: [], expected: -1 }
            ]
        }
        function test_closeAllPopups(data) {
            var window = openDialog()
            window.dialog.dialogButtons = data.buttons
            window.closePopupRequested()
            compare(window.clicks, [data.expected])
            tryCompare(window.dialog, "visible", false)
            verify(!window.isPopupOpen)
            // A closed dialog ignores later requests.
            window.closePopupRequested()
            compare(window.clicks, [data.expected])
        }

        function test_escapeThenCloseButton() {
            var window = openDialog()
            keyClick(Qt.Key_Escape)
            compare(window.clicks, ["escape", -1])
            tryCompare(window.dialog, "visible", false)
        }

        function test_escapeWithoutCloseButtonKeepsDialog() {
            var window = openDialog()
            window.dialog.closeButtonVisible = false
            keyClick(Qt.Key_Escape)
            compare(window.clicks, ["escape"])
            verify(window.dialog.visible)
        }

        function test_enterKeys() {
            var window = openDialog()
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter)
            compare(window.clicks, ["enter", "enter"])
            verify(window.dialog.visible)
        }

        function test_contentHeight_data() {
            return [
                { tag: "728 high: capped at 300", height: 728, expected: 300 },
                { tag: "500 high", height: 500, expected: 222 },
                { tag: "350 high: never under 100", height: 350, expected: 100 },
                { tag: "500 high with a warning line", height: 500, warning: true }
            ]
        }
        function test_contentHeight(data) {
            var window = openDialog({ height: data.height })
            if (data.warning) {
                window.dialog.warningText = "Careful"
                window.dialog.bShowWarning = true
                // The warning line takes its own height off the content.
                var line = window.dialog.iExtraLinesHeight
                verify(line > 0)
                compare(window.dialog.iContentHeight, 222 - line)
                return
            }
            compare(window.dialog.iContentHeight, data.expected)
        }

        function test_fullScreenToggle() {
            var window = openDialog()
            window.dialog.fullscreenButtonVisible = true
            var changes = 0
            window.dialog.popupFullscreenChanged.connect(function () { ++changes })
            waitForItemPolished(window.dialog.fullscreenButton.parent)
            mouseClick(window.dialog.fullscreenButton)
            verify(window.dialog.bShowFullScreen)
            compare(changes, 1)
            compare(window.dialog.width, window.width - 2 * window.dialog.dialogHMargin)
            compare(window.dialog.fullscreenButton.strToolTipText, "minimize")
            mouseClick(window.dialog.fullscreenButton)
            verify(!window.dialog.bShowFullScreen)
            compare(window.dialog.width, 600)
        }

        function test_disableButtonsExceptCancel() {
            var window = openDialog()
            window.dialog.dialogButtons = ["Apply", "Cancel", "Later"]
            window.dialog.bDisableButtonsExceptCancel = true
            var buttons = window.dialog.buttonRow.children
            verify(!buttons[0].enabled)
            verify(buttons[1].enabled)
            verify(!buttons[2].enabled)
        }
    }
}
