// Qt Quick tests of the curve optimizer panels (qml/tst_*.qml) against the real handler on a simulated PC,
// with the stand-ins of the common models. The probe sets the states a test needs and takes screenshots.
#include "CurveModes.h"
#include "CurveRig.h"
#include "QuickSupport.h"
#include "common/LookTestSetup.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQuickTest>

#include <memory>

using namespace curvemode;

// What the QML tests ask of the handler's side.
class CurvePanelProbe : public QObject {
    Q_OBJECT
public:
    explicit CurvePanelProbe(tmtest::CurveRig& rig, QObject* parent = nullptr)
        : QObject(parent)
        , m_rig(rig)
    {
    }

    // The advanced view with everything chosen back to stock: mode OFF, the Automatic method, no run.
    Q_INVOKABLE void reset()
    {
        CpuCurveOptimizerModel& model = m_rig.model();
        m_rig.handler->resetTuningToStock(2);
        m_rig.handler->handleHardwareViewChanged(2, 1);
        for (int mode : model.modeIds()) {
            model.setModeDerived(model.modeIndex(mode), false);
            model.setModeInterrupted(model.modeIndex(mode), false);
        }
        model.setBSystemWarmResetNeeded(false);
        m_rig.coresParked = false;
        m_rig.lcm = 0;
    }
    Q_INVOKABLE void setBasicView() { m_rig.handler->handleHardwareViewChanged(2, 0); }
    Q_INVOKABLE void setManualOffset(int scope, int index, int value)
    {
        m_rig.model().offsets(scopeOf(scope), false).at(index)->setICpuCoOffsetValTuning(value);
    }
    Q_INVOKABLE void setInterrupted(int mode, bool value)
    {
        m_rig.model().setModeInterrupted(m_rig.model().modeIndex(mode), value);
    }
    // Not at stock settings: a parked core in force.
    Q_INVOKABLE void parkACore() { m_rig.coresParked = true; }
    // The optimizer reports a run of the mode.
    Q_INVOKABLE void reportRunning(int mode)
    {
        emit m_rig.optimizer->signalAutomaticOptimizationStatus(mode, true);
        emit m_rig.optimizer->signalAutomaticOptimizationEstimatedTime(5025);
        emit m_rig.optimizer->signalAutomaticOptimizationPercentageCompleted(37);
    }
    Q_INVOKABLE QStringList userActions() const { return m_rig.userActions(); }
    Q_INVOKABLE QStringList controllerCalls() const { return m_rig.controller.calls; }
    Q_INVOKABLE int restartRequests() { return m_rig.restartRequests(); }
    Q_INVOKABLE bool grab(QQuickItem* item, const QString& name)
    {
        return item && tmtest::grabToPng(item->window(), tmtest::screenshotPath(name));
    }

private:
    static Scope scopeOf(int mode) { return CpuCurveOptimizerModel::scopeOfMode(mode); }
    tmtest::CurveRig& m_rig;
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        registerLookForTests();
        m_rig = std::make_unique<tmtest::CurveRig>();
        m_rig->start();
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->rootContext()->setContextProperty(
            QStringLiteral("coProbe"), new CurvePanelProbe(*m_rig, engine));
    }
    void cleanupTestCase() { m_rig.reset(); }

private:
    std::unique_ptr<tmtest::CurveRig> m_rig;
};

QUICK_TEST_MAIN_WITH_SETUP(test_curve_panels, Setup)

#include "test_curve_panels.moc"
