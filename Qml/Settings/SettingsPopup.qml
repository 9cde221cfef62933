import QtQuick
import IxuStyle 1.0
import IXUCommonModel 1.0
import "../Common/Dialogs"

// The settings pages' questions, one dialog that each ask...() sets up: disabling PROCHOT, the update, the
// restore of the default settings, the reset of the preferences, the factory reset, leaving the usage
// programme and the restart an apply needs. The first button does what was asked; Escape presses the last
// button, Enter the first.
//   strRequest (read-only)    the open question: "prochot", "update", "restore", "preferences", "factory",
//                             "unsubscribe", "restart" ("" when none)
//   signals prochotDisabled() (the button then stays grey), unsubscribeConfirmed(control),
//   restartConfirmed()
SimpleTextDialog {
    id: popup

    property string strRequest: ""
    property var control: null
    property bool bProchotAction: false

    signal prochotDisabled
    signal unsubscribeConfirmed(var control)
    signal restartConfirmed

    // A plain text as the dialog's styled text shows it: markup characters kept, every line break kept.
    function styledText(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/\n/g, "<br>")
    }
    function ask(request, title, icon, mainText, secondText, buttons) {
        strRequest = request
        dialogTitle = title
        strMainIcon = icon
        strMainText = mainText
        strSecondText = styledText(secondText)
        dialogButtons = buttons
        open()
    }
    function askProchot(prochotControl) {
        control = prochotControl
        bProchotAction = SettingsModel.getPROCHOTButtonAction()
        ask("prochot", prochotControl ? prochotControl.strCompName : qsTr("Disable PROCHOT"), "qrc:/Img/info-icon.png",
            qsTr("More action may be necessary"), SettingsModel.getPopUpString(),
            bProchotAction ? [qsTr("Ok"), qsTr("Cancel")] : [qsTr("Ok")])
    }
    function askUpdate() {
        ask("update", qsTr("Update"), "qrc:/Img/info-icon.png", qsTr("This application will be closed"),
            qsTr("The update will be downloaded and installed in the background. Please make sure you have saved your changes before proceeding."),
            [qsTr("Proceed"), qsTr("Cancel")])
    }
    function askRestoreDefaults() {
        ask("restore", qsTr("Default Settings"), "qrc:/Img/warning-icon-yellow.png", qsTr("Some settings will be lost"),
            qsTr("Are you sure you want to restore all settings back to their default values? This will not affect your profiles or change any current hardware configuration."),
            [qsTr("Ok"), qsTr("Cancel")])
    }
    function askResetPreferences() {
        ask("preferences", qsTr("Reset Preferences"), "qrc:/Img/warning-icon-yellow.png",
            qsTr("Some settings will be lost"),
            qsTr("Are you sure you want to reset all user preferences back to their default values? This will not affect your profiles or change any current hardware configuration."),
            [qsTr("Ok"), qsTr("Cancel")])
    }
    function askFactoryReset() {
        ask("factory", qsTr("Factory Reset"), "qrc:/Img/warning-icon-yellow.png", qsTr("All application data will be lost"),
            qsTr("Every profile, setting and preference will be deleted, the hardware goes back to its default settings and the system restarts. Are you sure you want to continue?"),
            [qsTr("Reset"), qsTr("Cancel")])
    }
    function askUnsubscribe(programmeControl) {
        control = programmeControl
        ask("unsubscribe", qsTr("Valmor User Experience Program"), "qrc:/Img/info-icon.png",
            qsTr("Are you sure you want to unsubscribe the Valmor User Experience Program?"), "",
            [qsTr("Ok"), qsTr("Cancel")])
    }
    function askRestart() {
        ask("restart", qsTr("Settings"), "qrc:/Img/warning-icon-yellow.png", SettingsModel.strRestartString, "",
            [qsTr("OK"), qsTr("Cancel")])
    }

    dialogWidth: 460
    closeButtonVisible: false
    onEscapeKeyPressed: clickButton(dialogButtons.length - 1)
    onEnterKeyPressed: clickButton(0)
    onClosed: strRequest = ""
    onModalDialogButtonClicked: index => {
                                    const request = strRequest
                                    const asked = control
                                    if (index !== 0)
                                        return
                                    close()
                                    switch (request) {
                                    case "prochot":
                                        if (bProchotAction && SettingsModel.applyPROCHOTDisable())
                                            prochotDisabled()
                                        break
                                    case "update":
                                        SettingsModel.signalStartUpdateOperation()
                                        break
                                    case "restore":
                                        SettingsModel.restoreDefaultSettings()
                                        break
                                    case "preferences":
                                        CommonModel.resetPreferencesClicked()
                                        break
                                    case "factory":
                                        CommonModel.factoryResetClicked()
                                        break
                                    case "unsubscribe":
                                        unsubscribeConfirmed(asked)
                                        break
                                    case "restart":
                                        restartConfirmed()
                                        break
                                    }
                                }
}
