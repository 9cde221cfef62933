// Qt Quick tests of the main frame (frame/tst_*.qml): the card column and the pages, the status and action
// bars, the frame's pop-ups, the user-mode screen, the information drawer and both settings pages, against
// the real common, settings and information models of a tuning controller on a simulated PC.
#include "ControllerRig.h"
#include "FontSubstitution.h"
#include "InfoModelHandler.h"
#include "LatestInstaller.h"
#include "QuickSupport.h"
#include "SettingsRig.h"
#include "Style.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQuickTest>

#include <memory>

// The controller, the settings pages' handler and the information handler on one simulated PC, with the
// operations the QML tests need of the machine behind them.
class FrameRig : public QObject {
    Q_OBJECT
    // Stand-ins for the card pages, which the tuning areas test with their own models.
    Q_PROPERTY(QUrl standInPages READ standInPages CONSTANT)
public:
    FrameRig()
        : m_controller(std::make_unique<tmtest::ControllerRig>())
    {
        tmtest::ControllerRig& rig = *m_controller;
        auto c = CorvidHandler::Collaborators::simulatedPc();
        c.recorder = &m_recorder;
        c.appDir = rig.context.folder;
        m_telemetry = std::make_unique<CorvidHandler>(std::move(c));
        m_telemetry->setCorvidRegFlag(true);

        // The update check as the program makes it: the built installer support library in the
        // installation folder, and no download server, so nothing can be learnt.
        tmtest::TempInstallation& installation = rig.hw.installation();
        installation.copyBuilt("libTQInstallUtil.so");
        installation.setEnv("TUNEMARK_DOWNLOAD_BASE", std::nullopt);
        LatestInstaller::Setup update;
        update.tempFolder = QString::fromStdString((installation.systemRoot() / "Temp").string());
        update.installDir = rig.context.folder;
        update.routeTable = QString::fromStdString((installation.dir() / "no-route").string());
        m_installer = std::make_unique<LatestInstaller>(update);

        SettingsModelHandler::Collaborators s;
        s.sdk = &rig.sdk;
        s.telemetry = m_telemetry.get();
        s.file = &rig.settingsFile;
        s.installer = m_installer.get();
        s.controller = rig.controller.get();
        s.processorSupported = true;
        s.installedVersion = QStringLiteral("1.0.0.0");
        m_settings = std::make_unique<SettingsModelHandler>(s);
        m_settings->initialize(nullptr);
        rig.controller->setSettings(m_settings.get());
        rig.start();

        InfoModelHandler::Collaborators i;
        i.sdk = &rig.sdk;
        i.telemetry = m_telemetry.get();
        i.processorSupported = true;
        i.processorName = [] { return tmtest::ControllerRig::kProcessorName; };
        i.installedVersion = [] { return QStringLiteral("1.0.0.0"); };
        i.memoryType = [] { return QStringLiteral("DDR5"); };
        i.memoryCapacity = [] { return QStringLiteral("32 GB"); };
        i.operatingSystemName = [] { return QStringLiteral("Windows 11"); };
        i.operatingSystemVersion = [] { return QStringLiteral("10.0.22631"); };
        i.architecture = [] { return QStringLiteral("x86_64"); };
        m_info = std::make_unique<InfoModelHandler>(i);
        m_info->initialize(nullptr);
    }
    ~FrameRig() override
    {
        m_telemetry->waitForCorvidMsiFinished(10000);
        m_controller->controller->setSettings(nullptr);
    }

    QUrl standInPages() const
    {
        return QUrl::fromLocalFile(QStringLiteral(QUICK_TEST_SOURCE_DIR "/standins/"));
    }

    // Every test starts on the Dashboard with the System card, the warning accepted, a user mode chosen,
    // nothing pending and the default settings in force.
    Q_INVOKABLE void reset()
    {
        CommonModel* model = m_controller->model();
        model->setBComponentModified(false);
        model->setBAppStateMetrics(true);
        model->setISelectedHardware(0);
        model->setISelectedTuningPage(0);
        model->setBIsAppModeSet(true);
        model->setBTuningEULAAccepted(true);
        model->setBShowAppModeScreen(false);
        model->setBDontShowDiscardPopUp(false);
        m_settings->model()->discardButtonClicked();
        m_settings->model()->setISelectedIndex(0);
        m_settings->setPROCHOTButtonDisabled(false);
        m_settings->setDiscardConfirmationPopup(true);
        m_info->model()->setBShowInfoDetails(false);
        m_recorder.records.clear();
    }
    // A status message as the controller writes it: 0 success, 2 error, 3 warning.
    Q_INVOKABLE void showStatus(int kind, const QString& c_strText, bool persistent)
    {
        m_controller->controller->showStatusMessage(kind, c_strText, persistent);
    }
    // An all-core frequency puts the processor into Manual mode.
    Q_INVOKABLE void switchToManualMode()
    {
        m_controller->sdk.setValueByID(5003, 4500, WriteTargetImmediate);
        m_controller->sdk.updateAllCPUData();
        m_controller->hw.record().clear();
    }
    // The PROCHOT writes since the last clear, each with its processor index.
    Q_INVOKABLE QStringList prochotWrites()
    {
        QStringList out;
        for (const auto& call : m_controller->hw.calls("SetPROCHOTDisable"))
            out << QString::fromStdString(call.arguments);
        return out;
    }
    // Waits for the end of the update check the settings started, and for its answer to reach the pages;
    // then the library's answer: its code and the latest version it names.
    Q_INVOKABLE QString updateCheckAnswer()
    {
        if (!m_installer->waitUntilIdle(std::chrono::seconds(60)))
            return QStringLiteral("still checking");
        QCoreApplication::sendPostedEvents();
        return QString::number(m_installer->updateAvailable()) + QLatin1Char(' ')
            + m_installer->latestVersion();
    }
    Q_INVOKABLE int updateInterval() { return m_settings->getUpdateInterval(); }
    Q_INVOKABLE int userMode() { return m_settings->getUserMode(); }
    Q_INVOKABLE bool discardConfirmation() { return m_settings->getDiscardConfirmationPopup(); }
    Q_INVOKABLE int records(const QString& c_strText) const
    {
        return m_recorder.records.filter(c_strText).size();
    }
    // Ends the telemetry package's handling now rather than after its seconds.
    Q_INVOKABLE void finishOptIn()
    {
        m_telemetry->waitForCorvidMsiFinished(10000);
        const_cast<QTimer&>(m_settings->corvidMsiTimer()).setInterval(1);
    }
    Q_INVOKABLE bool screenshot(QQuickItem* item, const QString& c_strName) const
    {
        return item && tmtest::grabToPng(item->window(), tmtest::screenshotPath(c_strName));
    }

private:
    std::unique_ptr<tmtest::ControllerRig> m_controller;
    tmtest::RecordingTelemetry m_recorder;
    std::unique_ptr<CorvidHandler> m_telemetry;
    std::unique_ptr<LatestInstaller> m_installer;
    std::unique_ptr<SettingsModelHandler> m_settings;
    std::unique_ptr<InfoModelHandler> m_info;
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
        m_rig = std::make_unique<FrameRig>();
        engine->rootContext()->setContextProperty(QStringLiteral("frameRig"), m_rig.get());
    }
    void cleanupTestCase() { m_rig.reset(); }

private:
    std::unique_ptr<FrameRig> m_rig;
};

QUICK_TEST_MAIN_WITH_SETUP(test_main_frame, Setup)

#include "test_main_frame.moc"
