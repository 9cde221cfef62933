import QtQuick
import IxuStyle 1.0

// A segmented selector: a caption ("Mode") and iOptionCount options side by side, one chosen.
//   iOptionCount       number of options (2)
//   listOptionText     caption of each option; listOptionTooltip, listOptionEnabled, listOptionVisible per
//                      option (missing entries: no tooltip, enabled, visible)
//   vValue             index of the chosen option
//   bAutoSelect        a click chooses the option itself (true); false leaves it to the page (valueChanged)
//   strModeCaption     caption ("Mode"); "" for none. bCaptionOnRight puts it after the options
//   iMaxElementWidth   widest an option may be (200); iSpacing between options (5)
//   signals valueChanged(int index) (a user's choice), controlTouched(); and the BaseControl conventions
BaseControl {
    id: control

    property int iOptionCount: 2
    property var listOptionText: []
    property var listOptionTooltip: []
    property var listOptionEnabled: []
    property var listOptionVisible: []
    property int vValue: 0
    property bool bAutoSelect: true
    property string strModeCaption: qsTr("Mode")
    property bool bCaptionOnRight: false
    property int iMaxElementWidth: 200
    property int iSpacing: 5

    readonly property int iVisibleCount: {
        var visibleOptions = 0
        for (var i = 0; i < iOptionCount; ++i)
            if (optionVisible(i))
                ++visibleOptions
        return visibleOptions
    }
    readonly property real iElementWidth: iVisibleCount === 0 ? 0 : Math.min(
                                                                    iMaxElementWidth,
                                                                    (options.availableWidth - (iVisibleCount - 1) * iSpacing)
                                                                    / iVisibleCount)

    signal valueChanged(int index)

    function optionEnabled(index) {
        return index >= listOptionEnabled.length || !!listOptionEnabled[index]
    }
    function optionVisible(index) {
        return index >= listOptionVisible.length || !!listOptionVisible[index]
    }
    function choose(index) {
        if (index < 0 || index >= iOptionCount || !optionEnabled(index) || !optionVisible(index))
            return
        controlTouched()
        if (index === vValue)
            return
        if (bAutoSelect)
            vValue = index
        valueChanged(index)
    }

    strAutomationName: strModeCaption
    strAutomationFallback: "switch"
    focusPolicy: Qt.StrongFocus
    implicitWidth: 400
    implicitHeight: 32
    Keys.onLeftPressed: choose(vValue - 1)
    Keys.onRightPressed: choose(vValue + 1)

    contentItem: Row {
        spacing: 12
        layoutDirection: control.bCaptionOnRight ? Qt.RightToLeft : Qt.LeftToRight
        BaseText {
            id: caption
            height: parent.height
            text: control.strModeCaption
            textColor: IxuStyle.lightGrey
            visible: text !== ""
        }
        Item {
            id: options
            readonly property real availableWidth: control.availableWidth - (caption.visible ? caption.implicitWidth
                                                                                                + 12 : 0)
            width: availableWidth
            height: parent.height
            Row {
                spacing: control.iSpacing
                layoutDirection: Qt.LeftToRight
                anchors.right: control.bCaptionOnRight ? parent.right : undefined
                Repeater {
                    model: control.iOptionCount
                    delegate: Rectangle {
                        id: option
                        required property int index
                        readonly property bool bChosen: index === control.vValue
                        readonly property bool bUsable: control.optionEnabled(index)
                        width: control.iElementWidth
                        height: options.height
                        visible: control.optionVisible(index)
                        radius: 2
                        color: bChosen ? IxuStyle.ruby : (area.containsMouse && bUsable ? IxuStyle.black53 : IxuStyle.black40)
                        border.width: bChosen ? 0 : 1
                        border.color: IxuStyle.borderGrey
                        opacity: bUsable ? 1.0 : IxuStyle.opacityNormal
                        BaseText {
                            anchors.fill: parent
                            leftPadding: 6
                            rightPadding: 6
                            horizontalAlignment: Text.AlignHCenter
                            text: option.index < control.listOptionText.length ? control.listOptionText[option.index] : ""
                            textColor: option.bChosen ? IxuStyle.white : IxuStyle.lightGrey
                            elide: Text.ElideRight
                        }
                        MouseArea {
                            id: area
                            anchors.fill: parent
                            hoverEnabled: true
                            onPressed: control.takeFocusOnPress()
                            onClicked: control.choose(option.index)
                        }
                        CustomToolTip {
                            text: option.index < control.listOptionTooltip.length ? control.listOptionTooltip[option.index] : ""
                            bTriggered: area.containsMouse
                        }
                        FocusFrame {
                            shown: control.keyboardFocus && option.bChosen
                            iRadius: 2
                        }
                    }
                }
            }
        }
    }
}
