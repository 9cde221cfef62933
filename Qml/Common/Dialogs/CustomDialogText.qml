import QtQuick
import IxuStyle 1.0
import "../Component"

// A text of a pop-up in one of three kinds (IxuStyle.DialogTextType): TITLE (large, semibold), PRIMARY
// (the message) or SECONDARY (explanations, grey; the default).
//   textType, and all of BaseText
BaseText {
    property int textType: IxuStyle.DialogTextType.SECONDARY

    bBold: textType === IxuStyle.DialogTextType.TITLE
    iTextSize: textType === IxuStyle.DialogTextType.TITLE ? IxuStyle.textSizeLarger
                                                          : (textType === IxuStyle.DialogTextType.PRIMARY
                                                             ? IxuStyle.textSize16 : IxuStyle.textSizeRegular)
    textColor: textType === IxuStyle.DialogTextType.SECONDARY ? IxuStyle.lightGrey : IxuStyle.white
}
