// Qt Quick tests of the profile bar and dialogs, the import and export dialog and the stress pop-ups
// (profile_qml/tst_*.qml), against the common, import/export and tree models of a tuning controller on a
// simulated PC with stand-in handlers.
#include "ControllerRig.h"
#include "HardwareData.h"
#include "ProfileModel.h"
#include "QuickRigSetup.h"
#include "QuickSupport.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>
#include <QtQuickTest>

#include <memory>

using tmtest::makeRecord;

// What the QML tests ask of the controller and the handlers behind the models.
class ProfileRig : public QObject {
    Q_OBJECT
public:
    ProfileRig()
        : m_rig(std::make_unique<tmtest::ControllerRig>())
    {
        m_rig->start();
        m_rig->cpu.tuningRecords = m_rig->cpu.makeConfiguration(tmtest::ControllerRig::cpuCard(), 0,
            { makeRecord(3009, 1, 142, 3001), makeRecord(3010, 1, 110, 3001),
                makeRecord(4009, 5, QVariantList { -10, -15, -5, -20, 0, -25, -10, -5 }, 4001) });
        m_rig->ram.tuningRecords = m_rig->ram.makeConfiguration(
            tmtest::ControllerRig::ramCard(), 8000, { makeRecord(8014, 1, 3000, 8012) });
        m_rig->cpu.unsupportedIds = { 3010 };
    }
    ~ProfileRig() override { qDeleteAll(m_rig->model()->getListProfileModel()); }

    // The pages keep their models for the whole run, so each test starts by emptying them: no profile, the
    // Profile view of the tuning page, no stress run.
    Q_INVOKABLE void reset()
    {
        CommonModel* model = m_rig->model();
        while (!model->getListProfileModel().isEmpty())
            m_rig->controller->handleProfileDeleteReq(
                model->getListProfileModel().first()->getStrProfileName());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        model->setBAppStateTuning(true);
        model->setISelectedTuningPage(1);
        model->setStrStatusBarMessage(QString());
    }
    // Profiles made through the controller from the values in force, each with a description.
    Q_INVOKABLE void createProfiles(const QStringList& names)
    {
        for (const QString& name : names)
            m_rig->controller->handleCreateProfileReq(
                name, QStringLiteral("Tuned for %1 workloads").arg(name));
    }
    // A profile file of this PC's values under `fileName` in a folder of the test; its URL.
    Q_INVOKABLE QString writeProfileFile(const QString& fileName)
    {
        const QString path = m_folder.filePath(fileName);
        HandlerConfiguration foreign;
        foreign.iConfigID = 9900;
        foreign.listGroups.append(TuningRecordGroup {
            QStringLiteral("GPU - Other Graphics"), 0, { makeRecord(6005, 1, 2200, 6001) } });
        m_rig->profiles.exportProfile(path, QStringLiteral("Shared by a friend"),
            { m_rig->cpu.tuningRecords, m_rig->ram.tuningRecords, foreign },
            m_rig->model()->getHardwareListModel());
        return QUrl::fromLocalFile(path).toString();
    }
    // No profile loaded, as after a start with none navigated to.
    Q_INVOKABLE void unloadProfile()
    {
        m_rig->model()->setStrProfileLoaded(QString());
        m_rig->model()->setIIndexProfileLoaded(-1);
    }
    // The description stored in a profile's file.
    Q_INVOKABLE QString storedDescription(const QString& name) const
    {
        QList<HardwareData*> entries;
        QString description;
        m_rig->profiles.readProfileHardwareData(name, entries, description);
        qDeleteAll(entries);
        return description;
    }
    // The profile as the list marks one made in the other user mode: it cannot be loaded.
    Q_INVOKABLE void markMadeInTheOtherUserMode(const QString& name)
    {
        if (ProfileModel* profile = m_rig->model()->findProfile(name))
            profile->setBIsProfileAdvancedModeError(true);
    }
    Q_INVOKABLE QString folderUrl() const { return QUrl::fromLocalFile(m_folder.path()).toString(); }
    Q_INVOKABLE bool fileExists(const QString& path) const { return QFile::exists(path); }
    // A stress run as the pop-ups see it, without a Stress program.
    Q_INVOKABLE void showStressRun(int percent, const QString& timeLeft)
    {
        CommonModel* model = m_rig->model();
        model->setBAppStateStressTest(true);
        model->setStrStressTestStatus(QStringLiteral("System stress test in progress.."));
        model->setIStressTestPercentageCompletion(percent);
        model->setStrStressTestTimeRemaining(timeLeft);
        model->setStrStressTestPopUpHeaderMsg(QStringLiteral("Stop Stress Test"));
        model->setStrStressTestPopUpSubHeaderMsg(QString());
        model->setStrStressTestPopUpMsg(QStringLiteral("Are you sure you want to stop stress testing?"));
        model->setVarListStressTestButtons({ QStringLiteral("Stop"), QStringLiteral("Cancel") });
        model->setStrPopUpIcon(QString());
    }
    Q_INVOKABLE void showStressResult(bool passed)
    {
        CommonModel* model = m_rig->model();
        model->setStrStressTestPopUpHeaderMsg(QStringLiteral("Stress Test"));
        model->setStrStressTestPopUpSubHeaderMsg(
            passed ? QStringLiteral("Stress Test Passed") : QStringLiteral("Stress Test Failed"));
        model->setStrStressTestPopUpMsg(
            QStringLiteral("System Stress test for 'CPU - %1' and 'RAM - %2' %3")
                .arg(tmtest::ControllerRig::kProcessorName, tmtest::ControllerRig::kMemoryName,
                    passed ? QStringLiteral("has completed successfully")
                           : QStringLiteral("was unsuccessful")));
        model->setVarListStressTestButtons({ QStringLiteral("Ok") });
        model->setStrPopUpIcon(
            passed ? QStringLiteral("qrc:/Img/co_check.png") : QStringLiteral("qrc:/Img/error-icon.png"));
        emit model->showStressTestPopUp();
    }
    Q_INVOKABLE bool screenshot(QQuickItem* item, const QString& name) const
    {
        return item && tmtest::grabToPng(item->window(), tmtest::screenshotPath(name));
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<tmtest::ControllerRig> m_rig;
};

class Setup : public QuickRigSetup {
public:
    Setup()
        : QuickRigSetup(QStringLiteral("profileRig"), [] { return std::make_unique<ProfileRig>(); })
    {
    }
};

QUICK_TEST_MAIN_WITH_SETUP(test_profile_views, Setup)

#include "test_profile_views.moc"
