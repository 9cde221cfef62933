// Qt Quick tests of the System card's pages (quick/tst_system_pages.qml), offscreen, bound to the program's
// own models on a simulated PC: the live gauges, operating modes, cores, memory page and the system card,
// with the tuning controller's common model and cards. TM_SYSTEM_PAGES_MACHINE names the shipped machine
// profile (default.json).
#include "ControllerRig.h"
#include "CoreModelHandler.h"
#include "CpuHandlerSupport.h"
#include "HardwareData.h"
#include "LiveStatusModelHandler.h"
#include "MemoryModel.h"
#include "MemoryModelHandler.h"
#include "OcModel.h"
#include "OcModelHandler.h"
#include "QuickRigSetup.h"
#include "QuickSupport.h"
#include "SystemModel.h"
#include "SystemModelHandler.h"
#include "SystemTuningSources.h"
#include "SystemUtils.h"

#include <QQuickItem>
#include <QtQuickTest>

#include <memory>

// The areas the System card shows and drives, registered as the program registers them, last the system
// handler; the common model and the cards come from the tuning controller.
class SystemPagesRig : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString machine READ machine CONSTANT)
    Q_PROPERTY(QString processorName READ processorName CONSTANT)
    Q_PROPERTY(QString memoryDescription READ memoryDescription CONSTANT)
public:
    explicit SystemPagesRig(const std::string& profile)
        : m_machine(QString::fromStdString(profile).section(QLatin1Char('.'), 0, 0))
        , m_rig((SystemUtils::resetCachesForTesting(), std::make_unique<tmtest::ControllerRig>(profile)))
    {
        m_rig->settings.loadXprfProfileWarning = false;
        CpuHandlerCollaborators c;
        c.accessor = &m_rig->sdk;
        c.preferences = &m_rig->preferences;
        c.settings = &m_rig->settings;
        c.processorType = SystemUtils::getProcessorType();
        c.processorName = SystemUtils::getProcessorName();
        m_live = std::make_unique<LiveStatusModelHandler>(c);
        m_oc = std::make_unique<OcModelHandler>(c);
        m_cores
            = std::make_unique<CoreModelHandler>(m_rig->sdk, &m_rig->preferences, nullptr, m_rig->context);

        MemoryModelHandler::Collaborators m;
        m.accessor = &m_rig->sdk;
        m.settings = &m_rig->settings;
        m.preferences = &m_rig->preferences;
        m.processorType = c.processorType;
        m.memoryDescription = SystemUtils::getMemoryDescription();
        m_memory = std::make_unique<MemoryModelHandler>(m);

        m_liveSource = std::make_unique<LiveStatusOf>(m_live.get());
        m_ocSource = std::make_unique<OcModesOf>(m_oc.get());
        m_memorySource = std::make_unique<MemoryProfilesOf>(m_memory.get());
        SystemModelHandler::Collaborators s;
        s.accessor = &m_rig->sdk;
        s.preferences = &m_rig->preferences;
        s.liveStatus = m_liveSource.get();
        s.ocModes = m_ocSource.get();
        s.memoryProfiles = m_memorySource.get();
        s.processorName = c.processorName;
        s.memoryDescription = SystemUtils::getMemoryDescription();
        m_system = std::make_unique<SystemModelHandler>(s);

        m_rig->handlers = { m_live.get(), m_oc.get(), m_cores.get(), m_memory.get(), m_system.get() };
        m_rig->start(false);
        for (ModelBaseHandler* handler : m_rig->handlers)
            handler->qmlregister(nullptr);
        m_rig->controller->checkOverclockingSupport();
        tick();
    }
    ~SystemPagesRig() override
    {
        m_rig->controller.reset();
        m_system.reset();
        m_memorySource.reset();
        m_ocSource.reset();
        m_liveSource.reset();
        m_memory.reset();
        m_cores.reset();
        m_oc.reset();
        m_live.reset();
    }

    QString machine() const { return m_machine; }
    QString processorName() const { return SystemUtils::getProcessorName(); }
    QString memoryDescription() const { return SystemUtils::getMemoryDescription(); }

    // One metrics tick of every area.
    Q_INVOKABLE void tick()
    {
        m_rig->sdk.updateAllCPUData();
        for (ModelBaseHandler* handler : m_rig->handlers)
            handler->refreshValues();
    }
    // Whether a memory profile is confirmed before it loads (the settings' "Load XPRF Profile Warning").
    Q_INVOKABLE void setLoadWarning(bool on) { m_rig->settings.loadXprfProfileWarning = on; }
    Q_INVOKABLE int selectedMode() const { return m_system->model()->getISystemTuningModeSelected(); }
    Q_INVOKABLE int ocTuningMode() const { return m_oc->getTuningOcMode(); }
    Q_INVOKABLE int xprfTuningMode() const { return m_memory->getTuningXPRFMode(); }
    // The selected card as the controller marks hardware that does not fit the installed program.
    Q_INVOKABLE void markSelectedCardIncompatible(const QString& why)
    {
        HardwareData* card = m_rig->model()->selectedHardware();
        card->setBIsHardwareCompatible(false);
        card->setStrHardwareNotCompatible(why);
        card->setBShowHardwareNotCompatible(true);
    }
    // What the preferences keep of the selected card's warning: shown (true), hidden (false), or nothing.
    Q_INVOKABLE QVariant warningPreference() const
    {
        return m_rig->preferences.getValue(
            QStringLiteral("HardwareCompatibleWarning"), m_rig->model()->selectedHardware()->getStrName());
    }
    // The requests the common model raised for the controller, by name.
    Q_INVOKABLE QStringList requests() const { return m_requests; }
    // Back to a fresh machine's choices: Default on both areas, nothing modified, every gauge shown.
    Q_INVOKABLE void reset()
    {
        m_system->model()->setISystemTuningModeSelected(SystemModel::Default);
        m_oc->setTuningOcMode(SystemModelHandler::kOcModeDefault);
        m_memory->setTuningXPRFMode(8007);
        m_live->toggleAllLiveStatusSystemComponentVisiblity(true);
        m_rig->settings.loadXprfProfileWarning = false;
        m_rig->model()->setBAppStateStressTest(false);
        m_rig->model()->setBComponentModified(false);
        m_rig->model()->resetAllHardwareModified();
        for (HardwareData* card : m_rig->model()->getHardwareListModel()) {
            card->setBIsHardwareCompatible(true);
            card->setBShowHardwareNotCompatible(false);
        }
        m_requests.clear();
    }
    Q_INVOKABLE void watchRequests()
    {
        CommonModel* model = m_rig->model();
        connect(model, &CommonModel::startStressTest, this, [this](const int& type, const int& seconds) {
            m_requests << QStringLiteral("startStressTest %1 %2").arg(type).arg(seconds);
        });
        connect(model, &CommonModel::checkResetSystemToStock, this,
            [this] { m_requests << QStringLiteral("checkResetSystemToStock"); });
        connect(model, &CommonModel::stressTestPopUpButtonClicked, this, [this](const int& index) {
            m_requests << QStringLiteral("stressTestPopUpButtonClicked %1").arg(index);
        });
    }
    Q_INVOKABLE bool screenshot(QQuickItem* item, const QString& name) const
    {
        return item && tmtest::grabToPng(item, tmtest::screenshotPath(name + QLatin1Char('-') + m_machine));
    }

private:
    QString m_machine;
    std::unique_ptr<tmtest::ControllerRig> m_rig;
    std::unique_ptr<LiveStatusModelHandler> m_live;
    std::unique_ptr<OcModelHandler> m_oc;
    std::unique_ptr<CoreModelHandler> m_cores;
    std::unique_ptr<MemoryModelHandler> m_memory;
    std::unique_ptr<LiveStatusOf> m_liveSource;
    std::unique_ptr<OcModesOf> m_ocSource;
    std::unique_ptr<MemoryProfilesOf> m_memorySource;
    std::unique_ptr<SystemModelHandler> m_system;
    QStringList m_requests;
};

class Setup : public QuickRigSetup {
    Q_OBJECT
public:
    Setup()
        : QuickRigSetup(QStringLiteral("systemRig"), [] {
            const QByteArray machine = qgetenv("TM_SYSTEM_PAGES_MACHINE");
            auto rig = std::make_unique<SystemPagesRig>(
                machine.isEmpty() ? std::string("default.json") : machine.toStdString());
            rig->watchRequests();
            return rig;
        })
    {
    }
};

QUICK_TEST_MAIN_WITH_SETUP(test_system_pages, Setup)

#include "test_system_pages.moc"
