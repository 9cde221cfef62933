// Qt Quick tests of the operating-mode and graphics panels (panels/tst_*.qml) on the processor pages,
// bound to the real models of their handlers on a simulated PC; the curve models they consult are
// stand-ins.
#include "ProcessorRig.h"
#include "QuickSupport.h"
#include "common/LookTestSetup.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQuickTest>

#include <memory>

namespace {
// One simulated PC for the whole run: the engine keeps the singletons it was handed, so the models must
// live as long as it does.
std::unique_ptr<tmtest::ProcessorRig> rig;
} // namespace

// What the QML tests ask of the handlers and the simulated PC.
class PanelProbe : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Back to the stock machine and choices, in the basic view.
    Q_INVOKABLE void reset()
    {
        rig->sdk.setValueByID(3009, 230, WriteTargetImmediate);
        rig->sdk.setValueByID(6008, 0, WriteTargetImmediate);
        rig->tick();
        setAdvancedView(false);
        rig->oc().resetTuningToStock(2);
        rig->gfx().resetTuningToStock(2);
    }
    Q_INVOKABLE void setAdvancedView(bool advanced) { rig->setView(advanced ? 1 : 0); }
    // Puts the processor in QBX at this PPT and lets a refresh tick pass.
    Q_INVOKABLE void qbxInForce(int pptW)
    {
        rig->sdk.setValueByID(3009, pptW, WriteTargetImmediate);
        rig->tick();
    }
    Q_INVOKABLE int tuningMode() const { return rig->oc().getTuningOcMode(); }
    Q_INVOKABLE QVariant tuningValue(int mode, int id) const
    {
        for (const AdvancedOcModel* control : rig->ocModel().controlsOf(mode))
            if (control->getIConfigID() == id)
                return control->getVarCompTuningVal();
        return {};
    }
    // The change rows the graphics handler would hand the apply pop-up.
    Q_INVOKABLE QList<int> graphicsChanges() const
    {
        CompDataGroup group;
        rig->gfx().validateTuningChanges(group);
        QList<int> ids;
        for (const CompData& row : group.listCompData)
            ids << row.iConfigID;
        return ids;
    }
    Q_INVOKABLE bool screenshot(QQuickItem* item, const QString& name) const
    {
        return tmtest::grabToPng(item, tmtest::screenshotPath(name));
    }
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        registerLookForTests();
        const QString standIns = QStringLiteral(TM_PANELS_TEST_DIR "/standins/");
        // The curve shaper's own model comes with the page handlers below.
        for (const char* name : { "CpuCurveOptimizerModel" })
            qmlRegisterSingletonType(
                QUrl::fromLocalFile(standIns + QLatin1String(name) + QStringLiteral(".qml")), "IXUCPUModel",
                1, 0, name);
        rig = std::make_unique<tmtest::ProcessorRig>();
        rig->allPageHandlers();
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("probe"), new PanelProbe(engine));
    }
    void cleanupTestCase() { rig.reset(); }
};

QUICK_TEST_MAIN_WITH_SETUP(test_oc_gfx_panels, Setup)

#include "test_oc_gfx_panels.moc"
