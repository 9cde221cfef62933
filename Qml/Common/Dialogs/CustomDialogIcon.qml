import QtQuick
import IxuStyle 1.0

// An icon of a pop-up line (IxuStyle.dialogIconWidth by dialogIconHeight unless sized otherwise).
//   source, and all of Image
Image {
    width: IxuStyle.dialogIconWidth
    height: IxuStyle.dialogIconHeight
    fillMode: Image.PreserveAspectFit
}
