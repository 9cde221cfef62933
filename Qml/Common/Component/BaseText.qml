import QtQuick
import IxuStyle 1.0

// A text in the look's font: the regular or the semibold family of IxuStyle, or the Chinese families
// when the user interface runs in Chinese.
//   bBold          semibold
//   iTextSize      pixel size (IxuStyle.textSizeRegular)
//   textColor      colour while enabled (white); disabled text is grey
Text {
    id: label

    property bool bBold: false
    property int iTextSize: IxuStyle.textSizeRegular
    property color textColor: IxuStyle.white

    // Traditional script for Taiwan, Hong Kong and Macao, simplified for the mainland and Singapore.
    readonly property string strChineseFamily: {
        var name = Qt.locale().name
        if (name === "zh_TW" || name === "zh_HK" || name === "zh_MO")
            return IxuStyle.zh_TWFontName
        if (name === "zh_CN" || name === "zh_SG")
            return IxuStyle.zh_CNFontName
        return ""
    }

    font.family: strChineseFamily !== "" ? strChineseFamily : (bBold ? IxuStyle.boldFontName : IxuStyle.regularFontName)
    font.weight: strChineseFamily !== "" && bBold ? Font.DemiBold : Font.Normal
    font.pixelSize: iTextSize
    color: enabled ? textColor : IxuStyle.grey
    verticalAlignment: Text.AlignVCenter
}
