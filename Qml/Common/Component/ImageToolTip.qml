import QtQuick
import IxuStyle 1.0

// A tooltip with a help picture under its text (file paths wrap anywhere).
//   (all of CustomToolTip)
//   strImageSource      the picture ("qrc:/Img/...")
//   iImageWidth, iImageHeight   its shown size (0: the picture's own)
CustomToolTip {
    id: tip

    property string strImageSource: ""
    property int iImageWidth: 0
    property int iImageHeight: 0

    contentItem: Column {
        spacing: 8
        BaseText {
            width: Math.min(implicitWidth, tip.maxWidth - tip.leftPadding - tip.rightPadding)
            text: tip.text
            iTextSize: IxuStyle.textSizeSmall
            textFormat: tip.bRichText ? Text.RichText : Text.PlainText
            wrapMode: tip.bIsFilePath ? Text.WrapAnywhere : Text.Wrap
        }
        Image {
            source: tip.strImageSource
            visible: source != ""
            // Pictures are rendered at twice their shown size.
            width: tip.iImageWidth > 0 ? tip.iImageWidth : implicitWidth / 2
            height: tip.iImageHeight > 0 ? tip.iImageHeight : implicitHeight / 2
            fillMode: Image.PreserveAspectFit
        }
    }
}
