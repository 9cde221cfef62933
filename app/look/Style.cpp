/*
 * Ties names of the QML module to the style file and to two C++ types; nothing is created here,
 * the engine does that on use.
 */
#include "Style.h"

#include "GaugeDial.h"
#include "NumberTextSingleton.h"

#include <QQmlEngine>
#include <QUrl>

namespace Look {

void registerStyle()
{
    qmlRegisterSingletonType(
        QUrl(QStringLiteral("qrc:/Qml/Common/Style/Style.qml")), "IxuStyle", 1, 0, "IxuStyle");
    qmlRegisterType<GaugeDial>("IxuStyle", 1, 0, "GaugeDial");
    // The engine calls the lambda for the instance and owns the object it returns.
    qmlRegisterSingletonType<NumberTextSingleton>(
        "IxuStyle", 1, 0, "NumberText", [](QQmlEngine*, QJSEngine*) { return new NumberTextSingleton; });
}

} // namespace Look
