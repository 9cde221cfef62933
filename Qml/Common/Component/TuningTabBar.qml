import QtQuick
import IxuStyle 1.0
import IXUCommonModel 1.0

// The Workspace and Profile tabs of the tuning page, one button per CommonModel.tuningDataModelList entry.
// Leaving a tab that holds unapplied edits asks first: the bar emits discardConfirmationRequested(index)
// and the page calls switchTo(index) once the user agreed; without the confirmation pop-up the edits are
// discarded at once.
Row {
    id: bar

    signal discardConfirmationRequested(int index)

    function switchTo(index) {
        CommonModel.iSelectedTuningPage = index
    }
    function requestTab(index) {
        if (index === CommonModel.iSelectedTuningPage)
            return
        if (!CommonModel.bComponentModified) {
            switchTo(index)
        } else if (CommonModel.bDontShowDiscardPopUp) {
            CommonModel.discardButtonClicked()
            switchTo(index)
        } else {
            discardConfirmationRequested(index)
        }
    }

    spacing: 4

    Repeater {
        model: CommonModel.tuningDataModelList
        delegate: BaseButton {
            id: tab
            required property var modelData
            readonly property bool bSelected: CommonModel.iSelectedTuningPage === modelData.iIndex
            objectName: "tab" + modelData.iIndex
            implicitWidth: Math.max(120, caption.implicitWidth + 32)
            implicitHeight: 36
            displayText: modelData.strName
            accessibleName: modelData.strName
            strToolTipText: modelData.strTooltip
            onClicked: bar.requestTab(modelData.iIndex)

            background: Rectangle {
                color: tab.hovered && !tab.bSelected ? IxuStyle.hoverColor : IxuStyle.transparentColor
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 2
                    color: tab.bSelected ? IxuStyle.ruby : IxuStyle.transparentColor
                }
            }
            contentItem: BaseText {
                id: caption
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                bBold: tab.bSelected
                iTextSize: IxuStyle.textSize16
                textColor: tab.bSelected ? IxuStyle.white : IxuStyle.lightGrey
                text: tab.displayText
            }
        }
    }
}
