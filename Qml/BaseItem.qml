import QtQuick
import QtQuick.Controls.Basic
import IxuStyle 1.0
import IXUCommonModel 1.0
import "Common/Component"
import "Common/Dialogs"
import "Profile"
import "Stress"

// The main frame below the title bar. On the left the hardware cards (the settings menu on the settings
// pages); beside them the page of the selected card, scrolling, for the Dashboard or the Tuning page (with
// its Workspace and Profile tabs) or the settings page; under it the status bar and, on the Tuning page, the
// action bar; above the page the Profile view's bar, and while a stress run goes its progress under it.
// Over it the information drawer, the user-mode screen and the frame's pop-ups: apply, failure and exception,
// reset to stock, discard before leaving, the tuning warning, the overclocking question, the stress run's
// start, stop and result, and the Workspace's "Save As".
//
//   discardPopup        the discard confirmation the window chrome asks before a page switch (the frame
//                       hands it to the chrome when it loads)
//   tuningPopups        the apply, exception and failure pop-ups
//   cardPagesFolder     where the card pages are found (the program's own by default)
//   statusBar, actionBar, infoDrawer, userModeScreen, pageLoader, pageScroller, settingsLoader,
//   profileBar, stressPanel, stressPopups, saveAsDialog, workspaceExportDialog   the parts
//   bSelectedCardSwapped (read-only)   the Profile view's loaded profile was made for other hardware than the
//                       selected card: Save and Apply wait until the profile bar takes it over
//   signal saveAsRequested()   the action bar's "Save As..." (the profile dialog answers it)
Rectangle {
    id: baseItem
    objectName: "baseItem"

    readonly property int iPage: CommonModel.iSelectedPage
    readonly property bool bDashboard: iPage === 1
    readonly property bool bTuning: iPage === 2
    readonly property bool bSettings: iPage === 3
    readonly property alias discardPopup: discardPopup
    readonly property alias tuningPopups: tuningPopups
    readonly property alias statusBar: statusBar
    readonly property alias actionBar: actionBar
    readonly property alias infoDrawer: infoDrawer
    readonly property alias userModeScreen: userModeScreen
    readonly property alias pageLoader: pageLoader
    readonly property alias pageScroller: pageScroller
    readonly property alias settingsLoader: settingsLoader
    readonly property alias resetPopup: resetPopup
    readonly property alias eulaPopup: eulaPopup
    readonly property alias overclockingPopup: overclockingPopup
    readonly property alias profileBar: profileBar
    readonly property alias stressPanel: stressPanel
    readonly property alias stressPopups: stressPopups
    readonly property alias saveAsDialog: saveAsDialog
    readonly property alias workspaceExportDialog: workspaceExportDialog
    // The folder the card pages are found in ("CPU/CpuMetricsPage.qml" and so on below it).
    property url cardPagesFolder: Qt.resolvedUrl(".")
    // The selected card's type: 1 system, 2 processor, 4 memory (0 while none is selected).
    readonly property int iSelectedType: selectedCard() ? selectedCard().iType : 0
    // The card pages, each under the folder the pages are found in, and the one to show now ("" on the
    // settings pages and without a card).
    readonly property var cardPagePaths: ["System/SystemMetricsPage.qml", "CPU/CpuMetricsPage.qml",
        "Memory/MemoryMetricsPage.qml", "System/SystemTuningPage.qml", "CPU/CpuTuningPage.qml",
        "Memory/MemoryTuningPage.qml"]
    readonly property string strCardPage: bSettings || iSelectedType === 0 ? "" : cardPage(iSelectedType, bTuning)
    // "System", "CPU" or "RAM", re-read whenever the selection or the cards change.
    readonly property string strSelectedShortName: {
        CommonModel.iSelectedHardware
        CommonModel.hardwareListModel
        return CommonModel.getStrSelectedHardwareShortName()
    }

    // On the Profile view, a loaded profile made for other hardware than the selected card is neither
    // applied nor saved for it until the profile bar takes it over for this hardware.
    readonly property bool bSelectedCardSwapped: CommonModel.bIsProfilePageSelected && profileBar.bSelectedCardSwapped
    // The Profile view with no profile to show: only its bar (to create or import one, or to say why the
    // loaded one cannot be loaded), no values that belong to no profile or to another one.
    readonly property bool bNoProfileToShow: bTuning && CommonModel.bIsProfilePageSelected
                                             && (!profileBar.bHasProfile || profileBar.bLoadedProfileUnusable)

    signal saveAsRequested

    onSaveAsRequested: saveAsDialog.openFor(ProfileDialog.Mode.SaveAs, "", "")

    function selectedCard() {
        const cards = CommonModel.hardwareListModel
        const index = CommonModel.iSelectedHardware
        return index >= 0 && index < cards.length ? cards[index] : null
    }
    // The card page of a type, for the Dashboard or the Tuning page.
    function cardPage(type, tuning) {
        if (type === 2)
            return tuning ? "CPU/CpuTuningPage.qml" : "CPU/CpuMetricsPage.qml"
        if (type === 4)
            return tuning ? "Memory/MemoryTuningPage.qml" : "Memory/MemoryMetricsPage.qml"
        return tuning ? "System/SystemTuningPage.qml" : "System/SystemMetricsPage.qml"
    }
    // The scrolling page's number, by which a touched control is brought into view.
    function scrollPageId(type, tuning) {
        const ids = tuning ? { "1": 5, "2": 6, "4": 8 } : { "1": 1, "2": 2, "4": 4 }
        return ids[String(type)] !== undefined ? ids[String(type)] : -1
    }
    function settingsPageSource() {
        const menus = SettingsModel.menuList
        const index = SettingsModel.iSelectedIndex
        return index >= 0 && index < menus.length ? Qt.resolvedUrl(menus[index].strContentPagePath) : ""
    }
    function openInfoDrawer() {
        InfoModel.bShowInfoDetails = true
        InfoModel.updateCorvidClick()
    }
    function closeInfoDrawer() {
        InfoModel.bShowInfoDetails = false
        InfoModel.updateCorvidClick()
    }
    // A plain text as the dialogs' styled text shows it: markup characters kept, every line break kept.
    function styledText(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/\n/g, "<br>")
    }

    color: IxuStyle.black

    // The card pages not shown yet are built ahead, in slices between frames: the Dashboard's once the
    // window has shown its first page for a moment, the Tuning page's once the user has entered it. A card
    // clicked meanwhile has its page finished at once.
    property bool bPrebuildDashboard: false
    property bool bPrebuildTuning: false
    onStrCardPageChanged: {
        if (strCardPage !== "" && !(bTuning ? bPrebuildTuning : bPrebuildDashboard))
            prebuildTimer.restart()
    }
    Timer {
        id: prebuildTimer
        interval: 1000
        onTriggered: {
            if (baseItem.strCardPage === "")
                return
            var window = baseItem.Window.window
            if (window && typeof window.buildBetweenFrames === "function")
                window.buildBetweenFrames()
            if (baseItem.bTuning)
                baseItem.bPrebuildTuning = true
            else
                baseItem.bPrebuildDashboard = true
        }
    }

    // The page shown before the current one.
    property int iPreviousPage: 0
    // Leaving the settings pages drops what was touched there and not applied.
    onIPageChanged: {
        if (iPreviousPage === 3 && iPage !== 3 && SettingsModel.bSettingsPageModified)
            SettingsModel.discardButtonClicked()
        iPreviousPage = iPage
    }

    // The window chrome asks this frame's discard confirmation before it leaves a page with changes.
    Component.onCompleted: {
        iPreviousPage = iPage
        if (strCardPage !== "")
            prebuildTimer.restart()
        for (let item = parent; item; item = item.parent) {
            if (item.discardPopup !== undefined) {
                item.discardPopup = discardPopup
                break
            }
        }
    }

    // ---- the card column, or the settings menu on the settings pages
    Rectangle {
        id: sideColumn
        objectName: "sideColumn"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: 248
        color: IxuStyle.black16

        Column {
            id: cardColumn
            objectName: "cardColumn"
            anchors.fill: parent
            anchors.margins: 8
            spacing: 8
            visible: !baseItem.bSettings
            Repeater {
                model: CommonModel.hardwareListModel
                delegate: HardwareCard {
                    width: cardColumn.width
                }
            }
        }

        Column {
            id: settingsMenuColumn
            objectName: "settingsMenuColumn"
            anchors.fill: parent
            anchors.topMargin: 8
            visible: baseItem.bSettings
            Repeater {
                model: SettingsModel.menuList
                delegate: SideNavigationIconButton {
                    required property var modelData
                    objectName: "settingsMenu" + modelData.iMenuIndex
                    width: settingsMenuColumn.width
                    displayText: modelData.strMenuName
                    accessibleName: modelData.strMenuName
                    strIcon: modelData.strImagePath
                    strIconSelected: modelData.strImagePathSelected
                    highlighted: SettingsModel.iSelectedIndex === modelData.iMenuIndex
                    bShowChangeMarker: modelData.bSettingModified
                    onClicked: {
                        SettingsModel.iSelectedIndex = modelData.iMenuIndex
                        CommonModel.appSettingsSelectedMenuIndex = modelData.iMenuIndex
                    }
                }
            }
        }
    }

    // The title bar's update button opens the General page through this index.
    Connections {
        target: CommonModel
        function onAppSettingsSelectedMenuIndexChanged() {
            SettingsModel.iSelectedIndex = CommonModel.appSettingsSelectedMenuIndex
        }
    }

    // A hardware card: its icon and name in its highlight colour, a mark while it holds unapplied changes, and
    // its not-compatible note. On the Tuning page a card the board does not let be tuned is dimmed and does
    // not open; its note says why.
    component HardwareCard: BaseButton {
        id: card
        required property var modelData
        readonly property bool bSelected: modelData.bHardwareSelected
        readonly property bool bOpens: !baseItem.bTuning || modelData.bHardwareOverclockable
        objectName: "hardwareCard" + modelData.iIndex
        displayText: modelData.strName
        accessibleName: modelData.strName
        strToolTipText: modelData.strName
        implicitHeight: cardContent.implicitHeight + 24
        enabled: bOpens
        onClicked: CommonModel.iSelectedHardware = modelData.iIndex

        background: Rectangle {
            radius: 4
            color: card.bSelected ? IxuStyle.black40 : (card.hovered ? IxuStyle.hoverColor : IxuStyle.black24)
            border.width: card.bSelected ? 1 : 0
            border.color: IxuStyle.borderIconRect
            Rectangle {
                width: 4
                height: parent.height
                radius: 2
                visible: card.bSelected
                color: card.modelData.strHardwareHighlightColor
                gradient: card.modelData.bIsHardwareGradientColor ? highlightGradient : undefined
                CustomGradient {
                    id: highlightGradient
                    orientation: Gradient.Vertical
                }
            }
        }
        contentItem: Column {
            id: cardContent
            leftPadding: 12
            rightPadding: 8
            topPadding: 12
            spacing: 6
            Row {
                spacing: 10
                opacity: card.bOpens ? 1.0 : IxuStyle.opacityNormal
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24
                    height: 24
                    source: card.bSelected ? card.modelData.strImagePathSelected : card.modelData.strImagePath
                    fillMode: Image.PreserveAspectFit
                }
                BaseText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: cardContent.width - 88
                    text: card.modelData.strName
                    bBold: card.bSelected
                    textColor: card.bSelected ? IxuStyle.white : IxuStyle.lightGrey
                    elide: Text.ElideRight
                }
                Image {
                    objectName: "changeMarker"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 12
                    height: 12
                    source: "qrc:/Img/change-symbol.png"
                    visible: card.modelData.bHardwareModified
                }
            }
            Row {
                objectName: "notCompatibleNote"
                spacing: 6
                visible: card.modelData.bShowHardwareNotCompatible
                Image {
                    width: 14
                    height: 14
                    source: "qrc:/Img/warning-icon-yellow.png"
                }
                BaseText {
                    width: cardContent.width - 40
                    text: card.modelData.strHardwareNotCompatible
                    iTextSize: IxuStyle.textSizeSmall
                    textColor: IxuStyle.yellow
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    // ---- the page area
    Item {
        id: pageArea
        anchors.top: parent.top
        anchors.left: sideColumn.right
        anchors.right: parent.right
        anchors.bottom: bottomBar.top

        Item {
            id: headerRow
            objectName: "headerRow"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: IxuStyle.iMainPageSTDMargin
            anchors.rightMargin: 16
            height: 48

            TuningTabBar {
                id: tabBar
                objectName: "tuningTabBar"
                anchors.bottom: parent.bottom
                visible: baseItem.bTuning
                onDiscardConfirmationRequested: index => discardPopup.askForTab(index)
            }
            // The Workspace's values to a file; a profile's are exported from the Profile view's bar.
            TextIconButton {
                id: workspaceExportButton
                objectName: "workspaceExportButton"
                anchors.right: stressTestButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                height: 32
                strIcon: "qrc:/Img/profile-export-icon.png"
                displayText: qsTr("Export")
                strToolTipText: qsTr("Export the Workspace's values to a profile file")
                accessibleName: displayText
                visible: baseItem.bTuning && CommonModel.bIsTuningSupported && !CommonModel.bIsProfilePageSelected
                onClicked: workspaceExportDialog.openExport()
            }
            TextIconButton {
                id: stressTestButton
                objectName: "stressTestButton"
                anchors.right: infoButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                height: 32
                strIcon: "qrc:/Img/stress-test-icon.png"
                displayText: qsTr("Stress Test")
                strToolTipText: qsTr("Test the stability of the tuning in force")
                accessibleName: displayText
                visible: baseItem.bTuning && CommonModel.bIsTuningSupported
                onClicked: stressPopups.showStart()
            }
            IconButton {
                id: infoButton
                objectName: "infoButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                strIcon: "qrc:/Img/info-icon.png"
                iIconSize: 20
                strToolTipText: qsTr("Info")
                accessibleName: qsTr("Info")
                highlighted: InfoModel.bShowInfoDetails
                onClicked: InfoModel.bShowInfoDetails ? baseItem.closeInfoDrawer() : baseItem.openInfoDrawer()
            }
        }

        // The Profile view's bar (profile list, loaded profile, description) goes here, above the page.
        Item {
            id: profileBarSlot
            objectName: "profileBarSlot"
            anchors.top: headerRow.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            // A hidden bar takes no room: the page starts right under the header.
            height: visible ? profileBar.height : 0
            visible: baseItem.bTuning && CommonModel.bIsProfilePageSelected

            ProfileBar {
                id: profileBar
                width: parent.width
                discardPopup: discardPopup
            }
        }

        CustomFlickableWindow {
            id: pageScroller
            objectName: "pageScroller"
            anchors.top: profileBarSlot.bottom
            anchors.topMargin: 8
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: stressPanel.visible ? stressPanel.height + 2 * stressPanel.anchors.bottomMargin : 0
            visible: !baseItem.bSettings && !baseItem.bNoProfileToShow
            contentHeight: pageStack.height + 2 * IxuStyle.pageMargin
            iAutoScrollPageID: baseItem.scrollPageId(baseItem.iSelectedType, baseItem.bTuning)
            // The open drawer covers the processor's tuning page, which holds still under it.
            interactive: !(InfoModel.bShowInfoDetails && baseItem.bTuning && baseItem.iSelectedType === 2)

            // Every card page once built stays, hidden while another one shows, so a card click shows
            // its page without building it again: the work of a switch does not grow with the cores.
            Item {
                id: pageStack
                objectName: "pageStack"
                x: IxuStyle.iMainPageSTDMargin
                y: IxuStyle.pageMargin
                width: pageScroller.width - 2 * IxuStyle.iMainPageSTDMargin
                height: pageLoader.item ? pageLoader.item.height : 0

                Repeater {
                    id: pageSlots
                    model: baseItem.cardPagePaths
                    delegate: Loader {
                        id: slot
                        required property string modelData
                        readonly property bool bCurrent: baseItem.strCardPage === modelData
                        readonly property bool bTuningPage: modelData.indexOf("TuningPage") !== -1
                        // Built the first time it is asked for, or ahead of that while the window idles.
                        property bool bWanted: bCurrent
                        onBCurrentChanged: if (bCurrent) bWanted = true
                        objectName: "pageSlot"
                        width: pageStack.width
                        active: bWanted || (bTuningPage ? baseItem.bPrebuildTuning : baseItem.bPrebuildDashboard)
                        asynchronous: !bCurrent
                        visible: bCurrent && status === Loader.Ready
                        source: String(baseItem.cardPagesFolder) + modelData
                        onLoaded: {
                            if (item.bProfilePage !== undefined)
                                item.bProfilePage = Qt.binding(function () {
                                    return baseItem.bTuning && CommonModel.iSelectedTuningPage === 1
                                })
                        }
                    }
                }
            }
        }

        // The card page shown now, as one loader: its source, its status and its page.
        QtObject {
            id: pageLoader
            objectName: "pageLoader"
            readonly property var slot: {
                for (var i = 0; i < pageSlots.count; ++i) {
                    var candidate = pageSlots.itemAt(i)
                    if (candidate && candidate.bCurrent)
                        return candidate
                }
                return null
            }
            readonly property url source: slot ? slot.source : ""
            readonly property int status: slot ? slot.status : Loader.Null
            readonly property var item: slot && slot.status === Loader.Ready ? slot.item : null
            // A page shown anew starts at its top.
            onSourceChanged: pageScroller.contentY = 0
        }

        // The settings pages scroll inside themselves and keep their Apply row in view.
        Loader {
            id: settingsLoader
            objectName: "settingsLoader"
            anchors.top: headerRow.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            active: baseItem.bSettings
            source: active ? baseItem.settingsPageSource() : ""
        }

        // A stress run in progress, over the foot of the page, which keeps room for it.
        StressTestPanel {
            id: stressPanel
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: IxuStyle.iMainPageSTDMargin
            anchors.rightMargin: IxuStyle.iMainPageSTDMargin
            anchors.bottomMargin: 16
            onStopRequested: stressPopups.showStop()
        }
    }

    // ---- status bar and action bar
    Rectangle {
        id: bottomBar
        objectName: "bottomBar"
        anchors.left: sideColumn.right
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: visible ? 56 : 0
        color: IxuStyle.black24
        visible: !baseItem.bSettings && (statusBar.bShown || actionBar.visible)

        Rectangle {
            width: parent.width
            height: 1
            color: IxuStyle.borderGrey
        }

        // Shown for each new status text, or the same text again; it hides after 3 s and clears the text,
        // unless the text is to stay.
        Row {
            id: statusBar
            objectName: "statusBar"
            property bool bShown: false
            readonly property alias hideTimer: hideTimer

            function show() {
                if (CommonModel.strStatusBarMessage === "") {
                    hideTimer.stop()
                    bShown = false
                    return
                }
                bShown = true
                if (CommonModel.bStatusPersistent)
                    hideTimer.stop()
                else
                    hideTimer.restart()
            }

            anchors.left: parent.left
            anchors.leftMargin: IxuStyle.iMainPageSTDMargin
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - actionBar.width - 2 * IxuStyle.iMainPageSTDMargin
            spacing: 8
            visible: bShown

            Timer {
                id: hideTimer
                interval: 3000
                onTriggered: {
                    statusBar.bShown = false
                    CommonModel.strStatusBarMessage = ""
                }
            }
            Connections {
                target: CommonModel
                function onStrStatusBarMessageChanged() {
                    statusBar.show()
                }
                function onShowStatusBarMessage() {
                    statusBar.show()
                }
            }

            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                source: CommonModel.strStatusBarIcon
                visible: CommonModel.strStatusBarIcon !== ""
            }
            CustomText {
                id: statusText
                objectName: "statusText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, statusBar.width - 24 - (moreDetails.visible ? moreDetails.width + 8 : 0))
                text: CommonModel.strStatusBarMessage
                // A status that names what went wrong may need a second line; the rest shows on hover.
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            TextIconButton {
                id: moreDetails
                objectName: "moreDetailsButton"
                anchors.verticalCenter: parent.verticalCenter
                height: 28
                displayText: qsTr("More Details")
                textColor: IxuStyle.brightBlue
                visible: CommonModel.bShowMoreDetails
                onClicked: {
                    CommonModel.bShowMoreDetails = false
                    tuningPopups.showFailureDetails()
                }
            }
        }

        // The Tuning page's buttons; each follows its flag of the common model. Apply and the Workspace's
        // Discard are not tied to the change marker: a profile's load and "Save As..." leave values that
        // differ from those in force without an edit, and only the controller's check tells whether
        // anything is to be applied ("No changes are there to apply" when not).
        Row {
            id: actionBar
            objectName: "actionBar"
            anchors.right: parent.right
            anchors.rightMargin: IxuStyle.iMainPageSTDMargin
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            visible: baseItem.bTuning && CommonModel.bStatusAndActionBarVisible

            StandardButton {
                id: resetButton
                objectName: "resetButton"
                height: 32
                displayText: qsTr("Reset")
                strToolTipText: qsTr("Reset the selected hardware to its default settings")
                visible: CommonModel.bTuningApplyButtonVisible && !CommonModel.bIsProfilePageSelected
                onClicked: CommonModel.checkResetSystemToStock()
            }
            StandardButton {
                id: discardButton
                objectName: "discardButton"
                height: 32
                displayText: qsTr("Discard")
                visible: CommonModel.bTuningDiscardButtonVisible
                onClicked: CommonModel.discardButtonClicked()
            }
            StandardButton {
                id: saveAsButton
                objectName: "saveAsButton"
                height: 32
                displayText: qsTr("Save As...")
                visible: CommonModel.bWorkspaceSaveAsButtonVisible
                onClicked: baseItem.saveAsRequested()
            }
            StandardButton {
                id: saveButton
                objectName: "saveButton"
                height: 32
                displayText: qsTr("Save")
                visible: CommonModel.bProfileSaveButtonVisible
                enabled: !baseItem.bSelectedCardSwapped
                onClicked: CommonModel.saveProfile()
            }
            // Apply, or Apply & Test when that is the chosen action; the arrow chooses.
            Row {
                id: applyGroup
                spacing: 1
                visible: CommonModel.bTuningApplyButtonVisible
                StandardButton {
                    id: applyButton
                    objectName: "applyButton"
                    height: 32
                    displayText: CommonModel.bApplyNTestButtonSelected ? qsTr("Apply & Test") : qsTr("Apply")
                    backgroundColor: IxuStyle.ruby
                    enabled: !baseItem.bSelectedCardSwapped
                    onClicked: CommonModel.checkForApply()
                }
                IconButton {
                    id: applyChoiceButton
                    objectName: "applyChoiceButton"
                    width: 28
                    height: 32
                    strIcon: "qrc:/Img/chevron-up.png"
                    iIconSize: 12
                    backgroundColor: IxuStyle.darkRuby
                    strToolTipText: qsTr("Choose Apply or Apply & Test")
                    accessibleName: strToolTipText
                    onClicked: applyChoiceMenu.visible ? applyChoiceMenu.close()
                                                       : applyChoiceMenu.popup(applyGroup, 0, -applyChoiceMenu.implicitHeight)
                }
                ModelMenu {
                    id: applyChoiceMenu
                    menuModel: [qsTr("Apply"), qsTr("Apply & Test")]
                    iSelectedIndex: CommonModel.bApplyNTestButtonSelected ? 1 : 0
                    onItemTriggered: index => CommonModel.bApplyNTestButtonSelected = index === 1
                }
            }
        }
    }

    // ---- information drawer
    Rectangle {
        id: infoDrawer
        objectName: "infoDrawer"
        readonly property bool bOpen: InfoModel.bShowInfoDetails
        // Which sections the selection shows: the settings pages, else the selected card's type.
        readonly property bool bSystem: !baseItem.bSettings && baseItem.iSelectedType === 1
        readonly property bool bProcessor: !baseItem.bSettings && baseItem.iSelectedType === 2
        readonly property bool bMemory: !baseItem.bSettings && baseItem.iSelectedType === 4
        readonly property string strHeading: (baseItem.bSettings ? qsTr("Settings") : baseItem.strSelectedShortName)
                                             + " " + qsTr("Details")

        // How far it is out: 0 closed, 1 open. Only this slides, so a resized frame never sets it moving.
        property real dShown: bOpen ? 1 : 0

        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 360
        x: parent.width - width * dShown
        visible: dShown > 0
        z: 5
        color: IxuStyle.black32
        border.color: IxuStyle.borderIconRect
        border.width: 1

        Behavior on dShown {
            NumberAnimation {
                duration: 150
                easing.type: Easing.OutCubic
            }
        }
        // Clicks on the drawer stay in it.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }

        Item {
            id: drawerHeader
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 16
            height: 32
            BaseText {
                id: drawerHeading
                objectName: "drawerHeading"
                anchors.verticalCenter: parent.verticalCenter
                text: infoDrawer.strHeading
                bBold: true
                iTextSize: IxuStyle.textSize18
            }
            IconButton {
                objectName: "drawerCloseButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28
                strIcon: "qrc:/Img/exit-icon.png"
                strToolTipText: qsTr("Close")
                accessibleName: qsTr("Close")
                onClicked: baseItem.closeInfoDrawer()
            }
        }

        CustomFlickableWindow {
            id: drawerScroller
            anchors.top: drawerHeader.bottom
            anchors.topMargin: 8
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16
            iAutoScrollPageID: 11
            contentHeight: drawerContent.implicitHeight

            Column {
                id: drawerContent
                x: 16
                width: drawerScroller.width - 32
                spacing: 16

                InfoSection {
                    objectName: "softwareSection"
                    strTitle: qsTr("Software")
                    visible: infoDrawer.bSystem
                    entries: [[qsTr("Product Name"), InfoModel.strProductName],
                        [qsTr("Version"), InfoModel.strProductVersion], [qsTr("Copyright"), InfoModel.strCopyright]]
                }
                InfoSection {
                    objectName: "cpuSection"
                    strTitle: qsTr("CPU")
                    visible: infoDrawer.bSystem || infoDrawer.bProcessor
                    entries: [[qsTr("CPU Type"), InfoModel.strProcessorName],
                        [qsTr("Package Type"), InfoModel.strPackageType],
                        [qsTr("Chipset Name"), InfoModel.strChipsetInfo], [qsTr("Cores"), InfoModel.strCores],
                        [qsTr("Architecture"), InfoModel.strArchitecture],
                        [qsTr("QBX Scalar"), String(InfoModel.iQBXScalar)]]
                }
                InfoSection {
                    objectName: "cacheSection"
                    strTitle: qsTr("Cache")
                    visible: infoDrawer.bSystem || infoDrawer.bProcessor
                    entries: [[qsTr("L1 Data Cache"), InfoModel.strL1DataCache],
                        [qsTr("L1 Instruction Cache"), InfoModel.strL1InstructionCache],
                        [qsTr("L2 Cache"), InfoModel.strL2Cache], [qsTr("L3 Cache"), InfoModel.strL3Cache]]
                }
                InfoSection {
                    objectName: "biosSection"
                    strTitle: qsTr("BIOS")
                    visible: infoDrawer.bSystem || infoDrawer.bProcessor
                    entries: [[qsTr("BIOS Vendor"), InfoModel.strVendorName],
                        [qsTr("BIOS Version"), InfoModel.strVersion], [qsTr("BIOS Date"), InfoModel.strBIOSDate]]
                }
                InfoSection {
                    objectName: "osSection"
                    strTitle: qsTr("Operating System")
                    visible: infoDrawer.bSystem
                    entries: [[qsTr("OS Name"), InfoModel.strOperatingSystemName],
                        [qsTr("OS Version"), InfoModel.strOperatingSystemVersion]]
                }
                InfoSection {
                    objectName: "ramSection"
                    strTitle: qsTr("RAM")
                    visible: infoDrawer.bSystem || infoDrawer.bMemory
                    entries: [[qsTr("Type"), InfoModel.strRAMType],
                        [qsTr("Physical Size"), InfoModel.strPhysicalSize]]
                }
                InfoSection {
                    objectName: "aboutSection"
                    strTitle: qsTr("About")
                    visible: baseItem.bSettings
                    entries: [[qsTr("Product"), InfoModel.strProductName],
                        [qsTr("Copyright"), InfoModel.strCopyright]]
                }
            }
        }
    }

    // One titled block of the drawer: a name and its value per row.
    component InfoSection: Column {
        id: section
        property string strTitle: ""
        property var entries: []
        width: parent ? parent.width : 0
        spacing: 6
        BaseText {
            text: section.strTitle
            bBold: true
            iTextSize: IxuStyle.textSize16
            textColor: IxuStyle.lightColor
        }
        Rectangle {
            width: section.width
            height: 1
            color: IxuStyle.borderGrey
        }
        Repeater {
            model: section.entries
            delegate: Item {
                required property var modelData
                width: section.width
                height: Math.max(label.implicitHeight, entryValue.implicitHeight)
                BaseText {
                    id: label
                    width: parent.width * 0.45
                    text: modelData[0]
                    textColor: IxuStyle.settingsDescriptionTextColor
                    wrapMode: Text.Wrap
                }
                BaseText {
                    id: entryValue
                    anchors.right: parent.right
                    width: parent.width * 0.55 - 8
                    horizontalAlignment: Text.AlignRight
                    text: modelData[1]
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    // ---- the user-mode screen
    UserMode {
        id: userModeScreen
        objectName: "userModeScreen"
        anchors.fill: parent
        z: 10
        visible: CommonModel.bShowAppModeScreen
    }

    // ---- pop-ups
    TuningPopups {
        id: tuningPopups
        objectName: "tuningPopups"
        anchors.fill: parent
    }
    StressTestPopups {
        id: stressPopups
        objectName: "stressPopups"
        anchors.fill: parent
        iMinSeconds: SettingsModel.iStressTestMinValue
        iMaxSeconds: SettingsModel.iStressTestMaxValue
        iDefaultSeconds: SettingsModel.iStressTestDuration
    }
    ProfileDialog {
        id: saveAsDialog
        objectName: "saveAsDialog"
    }
    ImportExportDialog {
        id: workspaceExportDialog
        objectName: "workspaceExportDialog"
    }

    // Every pop-up of the frame: Escape presses the last button, Enter the first.
    component FramePopup: SimpleTextDialog {
        closeButtonVisible: false
        dialogWidth: 460
        onEscapeKeyPressed: clickButton(dialogButtons.length - 1)
        onEnterKeyPressed: clickButton(0)
    }

    FramePopup {
        id: resetPopup
        objectName: "resetPopup"
        dialogTitle: qsTr("Reset") + " " + baseItem.strSelectedShortName
        strMainIcon: "qrc:/Img/warning-icon-yellow.png"
        strMainText: qsTr("Reset to default settings")
        dialogButtons: [qsTr("Reset"), qsTr("Cancel")]
        // The texts depend on the reset the controller found, so they are read as it opens.
        onAboutToShow: {
            strSecondText = CommonModel.getStrSelectedHardwareResetMsg()
            strThirdText = CommonModel.getStrSelectedHardwareResetWithRestartMsg()
        }
        onModalDialogButtonClicked: index => {
                                        if (index !== 0)
                                            return
                                        close()
                                        CommonModel.resetToStockButtonClicked()
                                    }
    }

    // Asked before unapplied changes are dropped: by a page switch of the title bar (switchTab), a tab switch
    // of the tuning page (askForTab) or a profile operation that puts another profile on view (askBefore, which
    // runs the operation once the changes are discarded). Its tick stops the question for good.
    FramePopup {
        id: discardPopup
        objectName: "discardPopup"
        property int iRequestedPage: -1
        property int iRequestedTab: -1
        property var requestedAction: null

        function discardChanges() {
            if (CommonModel.bComponentModified)
                CommonModel.discardButtonClicked()
            if (SettingsModel.bApplyRequired)
                SettingsModel.discardButtonClicked()
        }
        // The chrome's two hooks.
        function switchTab(page) {
            iRequestedTab = -1
            iRequestedPage = page
            open()
        }
        function handleDiscardAndTabSwitch(page) {
            discardChanges()
            CommonModel.handleTabSwitch(page)
        }
        function askForTab(index) {
            iRequestedPage = -1
            iRequestedTab = index
            requestedAction = null
            open()
        }
        function askBefore(action) {
            iRequestedPage = -1
            iRequestedTab = -1
            requestedAction = action
            open()
        }

        dialogTitle: qsTr("Discard Changes")
        strMainIcon: "qrc:/Img/warning-icon-yellow.png"
        strMainText: qsTr("You have unapplied changes")
        strSecondText: requestedAction !== null
                       ? qsTr("Opening another profile discards the changes that have not been applied. Do you want to discard them?")
                       : qsTr("Leaving this page discards the changes that have not been applied. Do you want to discard them?")
        dialogButtons: [qsTr("Discard"), qsTr("Cancel")]
        bDontShowThisDialogVisible: true
        onAboutToShow: bDontShowThisDialogChecked = false
        onModalDialogButtonClicked: index => {
                                        const page = iRequestedPage
                                        const tab = iRequestedTab
                                        const action = requestedAction
                                        iRequestedPage = -1
                                        iRequestedTab = -1
                                        requestedAction = null
                                        if (index !== 0)
                                            return
                                        close()
                                        if (bDontShowThisDialogChecked)
                                            CommonModel.bDontShowDiscardPopUp = true
                                        if (action !== null) {
                                            CommonModel.discardButtonClicked()
                                            action()
                                        } else if (tab !== -1) {
                                            CommonModel.discardButtonClicked()
                                            tabBar.switchTo(tab)
                                        } else if (page !== -1) {
                                            handleDiscardAndTabSwitch(page)
                                        }
                                    }
    }

    // The tuning warning, asked before the tuning page opens for the first time.
    FramePopup {
        id: eulaPopup
        objectName: "eulaPopup"
        dialogTitle: qsTr("Warning")
        strMainIcon: "qrc:/Img/warning-icon-yellow.png"
        strMainText: qsTr("Tuning may damage your hardware")
        strSecondText: qsTr("Running the processor or the memory outside of their specifications can make the system unstable, shorten the life of its parts and void their warranty. Continue only if you accept these risks.")
        dialogButtons: [qsTr("Accept"), qsTr("Decline")]
        onModalDialogButtonClicked: index => {
                                        if (index === 0) {
                                            close()
                                            CommonModel.logCorvidWarningAcceptClicked()
                                            CommonModel.bTuningEULAAccepted = true
                                            CommonModel.handleTabSwitch(2)
                                        } else {
                                            CommonModel.logCorvidWarningDeclineClicked()
                                        }
                                    }
    }

    // Overclocking is not enabled yet: OK sets the fuse (and restarts), Cancel stays.
    FramePopup {
        id: overclockingPopup
        objectName: "overclockingPopup"
        property int iErrorCode: 0
        dialogTitle: qsTr("Valmor Tunemark")
        strMainIcon: "qrc:/Img/warning-icon-yellow.png"
        strMainText: qsTr("Error: ") + iErrorCode
        dialogButtons: [qsTr("OK"), qsTr("Cancel")]
        onModalDialogButtonClicked: index => {
                                        if (index !== 0)
                                            return
                                        close()
                                        CommonModel.notifyFusingAcceptance()
                                    }
    }

    Connections {
        target: CommonModel
        function onShowResetHardwarePopUp() {
            resetPopup.open()
        }
        function onShowEula() {
            eulaPopup.open()
        }
        function onSignalShowErrorCodeAndString(c_iCode, c_strText) {
            overclockingPopup.iErrorCode = c_iCode
            overclockingPopup.strSecondText = baseItem.styledText(c_strText)
            overclockingPopup.open()
        }
    }
}
