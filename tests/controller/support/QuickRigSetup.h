#pragma once

#include "FontSubstitution.h"
#include "Style.h"

#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// The set-up of a Qt Quick test of the controller's pages: the fonts and the style singleton as the program
// installs them, and one rig object the QML reaches under `rigName`, made once the engine exists (the
// models the rig builds register their singletons) and kept for the whole run. A test derives from it
// with its rig's name and factory.
class QuickRigSetup : public QObject {
    Q_OBJECT
public:
    QuickRigSetup(QString rigName, std::function<std::unique_ptr<QObject>()> makeRig)
        : m_rigName(std::move(rigName))
        , m_makeRig(std::move(makeRig))
    {
    }

public slots:
    void applicationAvailable()
    {
        Look::installFontSubstitutions();
        Look::registerStyle();
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        m_rig = m_makeRig();
        engine->rootContext()->setContextProperty(m_rigName, m_rig.get());
    }
    void cleanupTestCase() { m_rig.reset(); }

private:
    QString m_rigName;
    std::function<std::unique_ptr<QObject>()> m_makeRig;
    std::unique_ptr<QObject> m_rig;
};
