import QtQuick
import IxuStyle 1.0

// A bare text entry in the look's font and colours, for places that draw their own frame (table cells,
// inline renames).
//   text, maximumLength, validator, readOnly (of TextInput), iTextSize
TextInput {
    property int iTextSize: IxuStyle.textSizeRegular

    color: enabled ? IxuStyle.white : IxuStyle.grey
    selectionColor: IxuStyle.darkRuby
    selectByMouse: true
    clip: true
    verticalAlignment: TextInput.AlignVCenter
    font.family: IxuStyle.regularFontName
    font.pixelSize: iTextSize
}
