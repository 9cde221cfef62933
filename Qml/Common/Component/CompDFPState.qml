import QtQuick
import QtQuick.Controls.Basic
import IxuStyle 1.0

// One residency cell of the data-fabric P-state table: its text centred, and a thin bar of the share
// along the bottom edge that only shows.
//   text        the cell's text (styled text: the unit may come as a grey font element)
//   progress    the bar, from 0 to 100
Item {
    id: cell

    property string text: ""
    property alias progress: bar.value

    implicitWidth: 96
    implicitHeight: IxuStyle.iKeyControlHeight

    BaseText {
        id: label
        anchors.centerIn: parent
        width: parent.width - 8
        // Out of view (a value cell's bar, a page kept hidden) a live share lays nothing out.
        Binding on text {
            when: label.visible
            value: label.visible ? cell.text : ""
            restoreMode: Binding.RestoreNone
        }
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.StyledText
        elide: Text.ElideRight
    }
    ProgressBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 3
        from: 0
        to: 100
        enabled: false
        background: Rectangle {
            implicitHeight: 3
            color: IxuStyle.black48
        }
        contentItem: Item {
            implicitHeight: 3
            Rectangle {
                width: bar.visualPosition * parent.width
                height: parent.height
                color: IxuStyle.yellow
            }
        }
    }
}
