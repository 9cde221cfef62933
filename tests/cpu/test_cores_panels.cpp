// The cores and core-voltage panels on the handler's models, on the simulated PC the environment names
// (TM_CORES_PANEL_PROFILE, a shipped machine profile): Qt Quick tests under qml/ with screenshots.
#include "ChangeRecords.h"
#include "CoreRig.h"
#include "FontSubstitution.h"
#include "QuickSupport.h"
#include "Style.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQuickTest>

#include <memory>

// What the QML tests ask of the C++ side: the hardware view, a refresh tick, the change rows, screenshots
// and the QML warnings seen so far.
class PanelProbe : public QObject {
    Q_OBJECT
public:
    PanelProbe(tmtest::CoreRig& rig, tmtest::QmlWarningCatcher& catcher, QString profile, QObject* parent)
        : QObject(parent)
        , m_rig(rig)
        , m_catcher(catcher)
        , m_profile(std::move(profile))
    {
    }

    Q_INVOKABLE QString profile() const { return m_profile; }
    Q_INVOKABLE void setAdvancedView(bool advanced)
    {
        m_rig.handler->handleHardwareViewChanged(2, advanced ? 1 : 0);
    }
    Q_INVOKABLE int refresh()
    {
        m_rig.sdk().updateAllCPUData();
        return m_rig.handler->refreshValues();
    }
    Q_INVOKABLE int discard() { return m_rig.handler->discardTuning(2); }
    // The names of the change rows the handler makes of the tuning now.
    Q_INVOKABLE QStringList changeRows() { return tmtest::changeRowNames(*m_rig.handler); }
    Q_INVOKABLE bool screenshot(QQuickItem* item, const QString& name)
    {
        const QString base = QString(m_profile).remove(QStringLiteral(".json"));
        return tmtest::grabToPng(item, tmtest::screenshotPath(QStringLiteral("cores-") + base + '-' + name));
    }
    Q_INVOKABLE QStringList warnings() const { return m_catcher.warnings(); }

private:
    tmtest::CoreRig& m_rig;
    tmtest::QmlWarningCatcher& m_catcher;
    QString m_profile;
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        m_catcher = std::make_unique<tmtest::QmlWarningCatcher>();
        Look::installFontSubstitutions();
        Look::registerStyle();
        qmlRegisterSingletonType(
            QUrl::fromLocalFile(QStringLiteral(QUICK_TEST_SOURCE_DIR "/CommonModel.qml")), "IXUCommonModel",
            1, 0, "CommonModel");
        m_profile = qEnvironmentVariable("TM_CORES_PANEL_PROFILE", QStringLiteral("default.json"));
        m_rig = std::make_unique<tmtest::CoreRig>(m_profile.toStdString());
        m_rig->start();
        m_rig->sdk().updateAllCPUData();
        m_rig->handler->refreshValues();
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->rootContext()->setContextProperty(
            QStringLiteral("probe"), new PanelProbe(*m_rig, *m_catcher, m_profile, engine));
    }
    void cleanupTestCase()
    {
        m_rig.reset();
        m_catcher.reset();
    }

private:
    QString m_profile;
    std::unique_ptr<tmtest::QmlWarningCatcher> m_catcher;
    std::unique_ptr<tmtest::CoreRig> m_rig;
};

QUICK_TEST_MAIN_WITH_SETUP(test_cores_panels, Setup)

#include "test_cores_panels.moc"
