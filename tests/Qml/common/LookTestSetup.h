#pragma once

#include "FontSubstitution.h"
#include "Style.h"

#include <QQmlEngine>
#include <QString>
#include <QUrl>

// What `main` does for the pages before they load, with the tests' stand-ins for the models that the
// program registers later: the substituted fonts, the style singleton, CommonModel, QmlCompModel and
// SettingsModel.
inline void registerLookForTests()
{
    Look::installFontSubstitutions();
    const QString standIns = QStringLiteral(TM_LOOK_TEST_DIR "/standins/");
    Look::registerStyle();
    qmlRegisterSingletonType(QUrl::fromLocalFile(standIns + QStringLiteral("CommonModel.qml")),
        "IXUCommonModel", 1, 0, "CommonModel");
    qmlRegisterSingletonType(QUrl::fromLocalFile(standIns + QStringLiteral("QmlCompModel.qml")),
        "IXUCommonModel", 1, 0, "QmlCompModel");
    qmlRegisterSingletonType(QUrl::fromLocalFile(standIns + QStringLiteral("SettingsModel.qml")),
        "IXUCommonModel", 1, 0, "SettingsModel");
}
