// Qt Quick tests of the "Gauges" and "Additional Controls" panels (quick/tst_*.qml) on the processor pages,
// against the real live-status, additional-controls and core models and the tuning controller's common
// model, on a simulated PC. TM_CPU_PANELS_MACHINE names the shipped machine profile (default.json).
#include "AdditionalModel.h"
#include "AdditionalModelHandler.h"
#include "ApuGfxModelHandler.h"
#include "AreaJoints.h"
#include "ControllerRig.h"
#include "CoreModelHandler.h"
#include "CpuCurveShaperModelHandler.h"
#include "FontSubstitution.h"
#include "LiveStatusModelHandler.h"
#include "LiveStatusModelNode.h"
#include "OcModelHandler.h"
#include "QuickSupport.h"
#include "Style.h"
#include "SystemUtils.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest>

#include <memory>

// The processor pages' handlers on one simulated PC, registered as the program registers them.
class PanelRig : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString machine READ machine CONSTANT)
public:
    explicit PanelRig(const std::string& profile)
        : m_machine(QString::fromStdString(profile).section(QLatin1Char('.'), 0, 0))
        , m_rig(std::make_unique<tmtest::ControllerRig>(profile))
    {
        SystemUtils::resetCachesForTesting();
        CpuCollaborators c;
        c.accessor = &m_rig->sdk;
        c.preferences = &m_rig->preferences;
        c.processorType = SystemUtils::getProcessorType();
        c.processorName = SystemUtils::getProcessorName();
        m_live = std::make_unique<LiveStatusModelHandler>(c);
        m_additional
            = std::make_unique<AdditionalModelHandler>(AdditionalModelHandler::Collaborators { c, {} });
        m_cores
            = std::make_unique<CoreModelHandler>(m_rig->sdk, &m_rig->preferences, nullptr, m_rig->context);
        m_modes = std::make_unique<OcModelHandler>(OcModelHandler::Collaborators { c, &m_rig->settings });
        m_graphics
            = std::make_unique<ApuGfxModelHandler>(ApuGfxModelHandler::Collaborators { c, &m_rig->settings });
        m_curveShaper = std::make_unique<CpuCurveShaperModelHandler>(
            CpuCurveShaperModelHandler::Collaborators { c, nullptr });
        m_rig->handlers = { m_live.get(), m_modes.get(), m_curveShaper.get(), m_cores.get(), m_graphics.get(),
            m_additional.get(), &m_rig->ram };
        m_rig->start(false);
        for (ModelBaseHandler* handler : m_rig->handlers)
            handler->qmlregister(nullptr);
        joinAreas({ m_modes->model(), m_cores->model(), m_additional->model(), nullptr,
            m_curveShaper->model(), nullptr });
        m_additional->handleHardwareViewChanged(2, 1);
        tick();
    }
    ~PanelRig() override
    {
        m_rig->controller.reset();
        m_graphics.reset();
        m_modes.reset();
        m_additional.reset();
        m_curveShaper.reset();
        m_cores.reset();
        m_live.reset();
    }

    QString machine() const { return m_machine; }

    // One metrics tick of the live values.
    Q_INVOKABLE void tick()
    {
        m_rig->sdk.updateAllCPUData();
        for (ModelBaseHandler* handler : m_rig->handlers)
            handler->refreshValues();
    }
    // A reading the simulated PC does not give by itself (the library's "no reading", 65535).
    Q_INVOKABLE void setGaugeValue(int id, double value)
    {
        if (LiveStatusModelNode* node = m_live->node(id))
            node->setDLiveStatusCompCurrentVal(value);
    }
    // A page choice as a fresh reader of the preferences file finds it; undefined when absent.
    Q_INVOKABLE QVariant storedPreference(const QString& section, int key) const
    {
        PreferencesIOHandler reread(m_rig->context);
        return reread.getValue(section, QString::number(key));
    }
    Q_INVOKABLE void setView(int view) { m_additional->handleHardwareViewChanged(2, view); }
    // The rows the additional controls would list for an apply now.
    Q_INVOKABLE QList<int> pendingChanges()
    {
        CompDataGroup group;
        m_additional->validateTuningChanges(group);
        QList<int> ids;
        for (const CompData& row : group.listCompData)
            ids << row.iConfigID;
        return ids;
    }
    Q_INVOKABLE void discard()
    {
        m_additional->discardTuning(2);
        m_rig->model()->setBComponentModified(false);
        m_rig->model()->resetAllHardwareModified();
    }
    Q_INVOKABLE bool screenshot(QQuickItem* item, const QString& name) const
    {
        return item && tmtest::grabToPng(item, tmtest::screenshotPath(name + QLatin1Char('-') + m_machine));
    }

private:
    QString m_machine;
    std::unique_ptr<tmtest::ControllerRig> m_rig;
    std::unique_ptr<LiveStatusModelHandler> m_live;
    std::unique_ptr<AdditionalModelHandler> m_additional;
    std::unique_ptr<CoreModelHandler> m_cores;
    std::unique_ptr<OcModelHandler> m_modes;
    std::unique_ptr<ApuGfxModelHandler> m_graphics;
    std::unique_ptr<CpuCurveShaperModelHandler> m_curveShaper;
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        Look::installFontSubstitutions();
        Look::registerStyle();
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        const QByteArray machine = qgetenv("TM_CPU_PANELS_MACHINE");
        m_rig = std::make_unique<PanelRig>(
            machine.isEmpty() ? std::string("default.json") : machine.toStdString());
        engine->rootContext()->setContextProperty(QStringLiteral("panelRig"), m_rig.get());
    }
    void cleanupTestCase() { m_rig.reset(); }

private:
    std::unique_ptr<PanelRig> m_rig;
};

QUICK_TEST_MAIN_WITH_SETUP(test_cpu_panels, Setup)

#include "test_cpu_panels.moc"
