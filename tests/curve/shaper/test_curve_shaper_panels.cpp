// The curve shaper panels on the handler's model, on a simulated PC with a table in force: Qt Quick tests
// under qml/ with screenshots in <build>/screenshots/curve-shaper-*.
#include "ChangeRecords.h"
#include "QuickSupport.h"
#include "ShaperRig.h"
#include "common/LookTestSetup.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQuickTest>

#include <memory>

// What the QML tests ask of the C++ side: the change rows, screenshots and the QML warnings seen so far.
class PanelProbe : public QObject {
    Q_OBJECT
public:
    PanelProbe(tmtest::ShaperRig& rig, tmtest::QmlWarningCatcher& catcher, QObject* parent)
        : QObject(parent)
        , m_rig(rig)
        , m_catcher(catcher)
    {
    }

    // The names of the change rows the handler makes of the tuning now.
    Q_INVOKABLE QStringList changeRows() { return tmtest::changeRowNames(*m_rig.handler); }
    Q_INVOKABLE int discard() { return m_rig.handler->discardTuning(2); }
    Q_INVOKABLE bool screenshot(QQuickItem* item, const QString& name)
    {
        return tmtest::grabToPng(item, tmtest::screenshotPath(QStringLiteral("curve-shaper-") + name));
    }
    Q_INVOKABLE QStringList warnings() const { return m_catcher.warnings(); }

private:
    tmtest::ShaperRig& m_rig;
    tmtest::QmlWarningCatcher& m_catcher;
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        m_catcher = std::make_unique<tmtest::QmlWarningCatcher>();
        registerLookForTests();
        m_rig = std::make_unique<tmtest::ShaperRig>();
        m_rig->tableInForce({ { -5, 0, 3 }, { 0, 0, 0 }, { 2, 7, 0 }, { 0, 0, 0 }, { 1, 2, -20 } });
        m_rig->start();
        m_rig->handler->handleHardwareViewChanged(2, 1);
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->rootContext()->setContextProperty(
            QStringLiteral("probe"), new PanelProbe(*m_rig, *m_catcher, engine));
    }
    void cleanupTestCase()
    {
        m_rig.reset();
        m_catcher.reset();
    }

private:
    std::unique_ptr<tmtest::QmlWarningCatcher> m_catcher;
    std::unique_ptr<tmtest::ShaperRig> m_rig;
};

QUICK_TEST_MAIN_WITH_SETUP(test_curve_shaper_panels, Setup)

#include "test_curve_shaper_panels.moc"
