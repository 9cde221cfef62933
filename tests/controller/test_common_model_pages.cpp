// The common model's helpers for the pages: the tab switch with its fuse and warning questions, the reset
// warning's texts, the outside tools, the diagnostics and the usage records of clicks.
#include "CommonModel.h"
#include "CorvidHandler.h"
#include "FakeHandler.h"
#include "Log.h"
#include "SettingsRig.h"
#include "TempInstallation.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
// Only the type, the name and the tunable flag are set; the other properties keep what
// HardwareData's constructor gives them. Tests tell cards apart by the type number, 2 for the
// processor and 4 for memory.
HardwareData* card(int type, const QString& c_strName, bool overclockable)
{
    auto* data = new HardwareData;
    data->setIType(type);
    data->setStrName(c_strName);
    data->setBHardwareOverclockable(overclockable);
    return data;
}
} // namespace

// Qt Test runs each private slot as a test and, where a slot with the same name plus _data exists,
// once for each row it adds. The model is held by pointer so that it can be rebuilt before each
// run; flags, cards and the selected page from one row therefore never reach the next.
class TestCommonModelPages : public QObject {
    Q_OBJECT

    std::unique_ptr<CommonModel> m_model;

    // The System card, and a processor and a memory card that are tunable or not.
    void addCards(bool cpuTunable, bool ramTunable)
    {
        // The order of these two calls fixes the indexes the tests select by. The System card is
        // already at index 0 without being added here, so the processor lands at 1 and the memory
        // at 2.
        m_model->addHardwareData(card(2, QStringLiteral("CPU - Simulated"), cpuTunable));
        m_model->addHardwareData(card(4, QStringLiteral("RAM - 32 GB DDR5"), ramTunable));
    }

private slots:
    // Runs before each data row too, and the assignment destroys the previous model. Both pointers
    // are null because most tests here need no collaborators; the two usage record tests build a
    // model of their own with a CorvidHandler as the second argument.
    void init() { m_model = std::make_unique<CommonModel>(nullptr, nullptr, QStringLiteral("Simulated")); }

    // page: the page asked for; the flags as the controller left them; then the page, what was asked of the
    // user ("eula", "115" or ""), and whether the user-mode screen shows.
    void tabSwitch_data()
    {
        // In these rows a switch that goes through ends on the page asked for, and a refused one
        // ends on page 1, so expectedPage alone tells the two apart.
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("fused");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("modeSet");
        QTest::addColumn<int>("expectedPage");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("modeScreen");
        QTest::newRow("tuning") << 2 << false << true << true << true << 2 << "" << false;
        // A missing user mode does not hold the switch back: page 2 is selected and the user-mode
        // screen comes up with it.
        QTest::newRow("tuning, no user mode yet") << 2 << false << true << true << false << 2 << "" << true;
        QTest::newRow("tuning before the warning")
            << 2 << false << true << false << true << 1 << "eula" << false;
        // Neither the fuse nor the warning is settled in this row, yet only 115 is expected. That
        // fixes the order of the checks: the fuse question comes first and hides the warning until
        // it is answered.
        QTest::newRow("tuning before the fuse")
            << 2 << false << false << false << true << 1 << "115" << false;
        QTest::newRow("tuning with changes") << 2 << true << true << true << true << 1 << "" << false;
        // Pending changes keep the page at 1, but the user-mode screen still shows, so that check
        // does not depend on the page having changed.
        QTest::newRow("tuning with changes, no user mode")
            << 2 << true << true << true << false << 1 << "" << true;
        // The warning is still asked while changes are pending. With the row above it shows that
        // pending changes block the page itself, not the questions that come with tuning.
        QTest::newRow("tuning with changes before the warning")
            << 2 << true << true << false << true << 1 << "eula" << false;
        QTest::newRow("settings") << 3 << false << true << true << true << 3 << "" << false;
        QTest::newRow("settings with changes") << 3 << true << true << true << true << 1 << "" << false;
        // A number that is no known page is refused silently, with no question and no user-mode
        // screen, even with each precondition met.
        QTest::newRow("unknown page") << 7 << false << true << true << true << 1 << "" << false;
    }
    void tabSwitch()
    {
        QFETCH(int, page);
        QFETCH(bool, modified);
        QFETCH(bool, fused);
        QFETCH(bool, accepted);
        QFETCH(bool, modeSet);
        QFETCH(int, expectedPage);
        QFETCH(QString, asked);
        QFETCH(bool, modeScreen);
        m_model->setBIsOcFusingCompleted(fused);
        m_model->setBIsAppModeSet(modeSet);
        m_model->setBTuningEULAAccepted(accepted);
        // Cleared first, so that a true value after the switch can only come from the switch
        // itself.
        m_model->setBShowAppModeScreen(false);
        m_model->setBComponentModified(modified);
        // The spies are created after the setters, so a signal sent during the setup would not be
        // counted.
        QSignalSpy eula(m_model.get(), &CommonModel::showEula);
        QSignalSpy error(m_model.get(), &CommonModel::signalShowErrorCodeAndString);
        m_model->handleTabSwitch(page);
        QCOMPARE(m_model->getISelectedPage(), expectedPage);
        // Both counts are checked on each row. An empty "asked" therefore demands that neither
        // signal was sent, and "eula" also demands that no error was shown.
        QCOMPARE(eula.count(), asked == "eula" ? 1 : 0);
        QCOMPARE(error.count(), asked == "115" ? 1 : 0);
        // The arguments are read only when a signal is expected. The count check above has already
        // returned on a mismatch, so first() never meets an empty list.
        if (asked == "115") {
            QCOMPARE(error.first().at(0).toInt(), 115);
            QCOMPARE(error.first().at(1).toString(), CommonModel::overclockingNotEnabledText());
        }
        QCOMPARE(m_model->getBShowAppModeScreen(), modeScreen);
        // The two state flags must agree with the page. On page 1 both comparisons expect false,
        // so a refused switch may not leave either one raised.
        QCOMPARE(m_model->getBAppStateTuning(), expectedPage == 2);
        QCOMPARE(m_model->getBAppStateSettings(), expectedPage == 3);
    }

    void leavingForTheDashboardOrSettingsHidesTheUserModeScreen()
    {
        // The fuse and the warning are settled but the user mode is left unset, which is what
        // makes the switch to page 2 open the screen this test then leaves.
        m_model->setBIsOcFusingCompleted(true);
        m_model->setBTuningEULAAccepted(true);
        m_model->handleTabSwitch(2);
        QVERIFY(m_model->getBShowAppModeScreen());
        // Created after the switch to page 2, so the count of 1 belongs to the return to the
        // dashboard alone.
        QSignalSpy relayout(m_model.get(), &CommonModel::handlePageIndexChange);
        m_model->handleTabSwitch(1);
        QCOMPARE(m_model->getISelectedPage(), 1);
        QVERIFY(!m_model->getBShowAppModeScreen());
        QCOMPARE(relayout.count(), 1);
        m_model->setBComponentModified(true);
        // The previous switch has hidden the screen, so it is raised by hand. The switch to page 3
        // is then refused because of the pending change and still has to hide it: hiding does not
        // depend on the page changing.
        m_model->setBShowAppModeScreen(true);
        m_model->handleTabSwitch(3);
        QCOMPARE(m_model->getISelectedPage(), 1);
        QVERIFY(!m_model->getBShowAppModeScreen());
    }

    void overclockingQuestionJoinsItsFourParts()
    {
        // The tab switch test compares the signal with this same function, so a changed wording
        // would pass there. The full literal here is what pins the text.
        QCOMPARE(CommonModel::overclockingNotEnabledText(),
            QStringLiteral(
                "Overclocking is not yet enabled.\n\nClick OK to enable overclocking. The configuration "
                "requested requires Tunemark to Restart Windows, post restart please re-open "
                "Tunemark\n\nNote : Use of Valmor products outside of the Specifications or outside "
                "of factory settings will void any Valmor warranty.\n\nClick Cancel to continue with "
                "Tunemark"));
    }

    // selected: the card (0 System, 1 CPU, 2 RAM); the reset mode; which cards are tunable.
    void resetWarning_data()
    {
        // Mode 2 also resets firmware settings: its text speaks of the BIOS and a restart message
        // goes with it. Mode 1 says instead that current tuning is lost, and its restart message
        // is empty.
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("cpuTunable");
        QTest::addColumn<bool>("ramTunable");
        QTest::addColumn<bool>("memoryOc");
        QTest::addColumn<QString>("expected");
        // The middle part is the same in each row. A row adds its opening sentence before it and
        // the name of what is reset after it, such as "CPU?" or "hardware ?"; the space in the
        // latter is part of the expected text.
        const QString saving
            = QStringLiteral(" You should consider saving your current settings as a profile before "
                             "proceeding. <br><br>Are you sure you want to reset your ");
        QTest::newRow("CPU, firmware too")
            << 1 << 2 << true << true << true
            << QStringLiteral(
                   "This action will apply default settings to CPU. It will also <u>make changes to your "
                   "BIOS settings</u>.")
                + saving + QStringLiteral("CPU?");
        QTest::newRow("RAM") << 2 << 1 << true << true << true
                             << QStringLiteral(
                                    "This action will apply default settings to RAM. Any current tuning "
                                    "settings will be lost.")
                + saving + QStringLiteral("RAM?");
        QTest::newRow("System, both tunable")
            << 0 << 1 << true << true << true
            << QStringLiteral(
                   "This action will apply default settings to all your hardware (CPU and RAM). Any "
                   "current tuning settings will be lost.")
                + saving + QStringLiteral("hardware ?");
        // The memory card is tunable, but the model says memory overclocking is not supported, so
        // RAM drops out of the list in brackets. Both conditions must hold for it to be named.
        QTest::newRow("System, memory not overclockable here")
            << 0 << 1 << true << true << false
            << QStringLiteral(
                   "This action will apply default settings to all your hardware (CPU). Any current "
                   "tuning settings will be lost.")
                + saving + QStringLiteral("hardware ?");
        // The processor is present but not tunable, so only RAM is named, without a leftover
        // "and".
        QTest::newRow("System, memory only")
            << 0 << 2 << false << true << true
            << QStringLiteral(
                   "This action will apply default settings to all your hardware (RAM). It will also "
                   "<u>make changes to your BIOS settings</u>.")
                + saving + QStringLiteral("hardware ?");
        // With no card to name, the brackets disappear as a whole instead of standing empty.
        QTest::newRow("System, nothing tunable")
            << 0 << 1 << false << false << true
            << QStringLiteral(
                   "This action will apply default settings to all your hardware. Any current tuning "
                   "settings will be lost.")
                + saving + QStringLiteral("hardware ?");
    }
    void resetWarning()
    {
        QFETCH(int, selected);
        QFETCH(int, mode);
        QFETCH(bool, cpuTunable);
        QFETCH(bool, ramTunable);
        QFETCH(bool, memoryOc);
        QFETCH(QString, expected);
        // The cards go in before one is selected, because the index in "selected" refers to them.
        // The message is read last, once the cards, the memory support, the mode and the selection
        // are all in place.
        addCards(cpuTunable, ramTunable);
        m_model->setBIsMemoryOcSupported(memoryOc);
        m_model->setIResetToStockVal(mode);
        m_model->setISelectedHardware(selected);
        QCOMPARE(m_model->getStrSelectedHardwareResetMsg(), expected);
        QCOMPARE(m_model->getStrSelectedHardwareResetWithRestartMsg(),
            mode == 2 ? QStringLiteral("System restart is required") : QString());
    }

    void shortNameOfTheSelectedCard()
    {
        addCards(true, true);
        // The list is one longer than the three cards on purpose: index 3 lies past the last card
        // and must give an empty name.
        const QStringList expected { "System", "CPU", "RAM", "" };
        for (int index = 0; index < expected.size(); ++index) {
            m_model->setISelectedHardware(index);
            QCOMPARE(m_model->getStrSelectedHardwareShortName(), expected.at(index));
        }
    }

    // A launch counts as started for any non-zero answer.
    void outsideTools()
    {
        int bugReportAnswer = 0;
        int suiteAnswer = 0;
        bool installed = false;
        // The lambdas capture the three locals by reference, so changing a local later changes the
        // tool's answer without installing the tools again. The fourth returns a fixed path.
        m_model->setShellTools({ [&] { return bugReportAnswer; }, [&] { return suiteAnswer; },
            [&] { return installed; }, [] { return QStringLiteral("C:/Tunemark"); } });
        QVERIFY(!m_model->bRunBugReportTool());
        QVERIFY(!m_model->bRunValmorSoftwareTool());
        QVERIFY(!m_model->bIsValmorSoftwareToolInstalled());
        // A negative answer and a positive one are both used, so a check such as "greater than
        // zero" would fail here.
        bugReportAnswer = -1;
        suiteAnswer = 2;
        installed = true;
        QVERIFY(m_model->bRunBugReportTool());
        QVERIFY(m_model->bRunValmorSoftwareTool());
        QVERIFY(m_model->bIsValmorSoftwareToolInstalled());
        QCOMPARE(m_model->getStrInstalledPath(), QStringLiteral("C:/Tunemark"));
    }

    void pageDiagnosticsAreMarked()
    {
        QStringList lines;
        // The sink writes into "lines", which is declared before it and so outlives it. Being
        // scoped, it lasts until the end of this test.
        Log::ScopedSink sink([&lines](const QString& line) { lines << line; });
        m_model->log(QStringLiteral("card clicked"));
        QCOMPARE(lines, QStringList { "qml: card clicked" });
    }

    void clicksReachTheUsageRecord_data()
    {
        // An invalid QVariant means that the method takes no argument. The methods that take a
        // bool are expected to write it out as "True" or "False" with a capital.
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<QString>("text");
        QTest::newRow("warning accepted")
            << "logCorvidWarningAcceptClicked" << QVariant() << "TuningWarning:Accept";
        QTest::newRow("warning declined")
            << "logCorvidWarningDeclineClicked" << QVariant() << "TuningWarning:Decline";
        QTest::newRow("partial accepted")
            << "logCorvidPartialPopupAcceptClicked" << QVariant() << "PartialPopup:Accept";
        QTest::newRow("partial cancelled")
            << "logCorvidPartialPopupCancelClicked" << QVariant() << "PartialPopup:Cancel";
        QTest::newRow("show info on")
            << "logCorvidProfileShowInfoClicked" << QVariant(true) << "Profile Show Info:True";
        QTest::newRow("show info off")
            << "logCorvidProfileShowInfoClicked" << QVariant(false) << "Profile Show Info:False";
        QTest::newRow("dashboard scroll")
            << "logCorvidDashCCDScrollViewButtonClick" << QVariant(true) << "Dashboard:Scrollable View:True";
        QTest::newRow("workspace scroll") << "logCorvidWorkspaceCCDScrollViewButtonClick" << QVariant(false)
                                          << "Workspace:Scrollable View:False";
        QTest::newRow("profile scroll")
            << "logCorvidProfileCCDScrollViewButtonClick" << QVariant(true) << "Profile:Scrollable View:True";
        QTest::newRow("help") << "logCorvidHelpFileClicked" << QVariant() << "Launch Help file";
    }
    void clicksReachTheUsageRecord()
    {
        QFETCH(QString, method);
        QFETCH(QVariant, argument);
        QFETCH(QString, text);
        // The installation and the recorder are declared before the handler that refers to them.
        // Locals are destroyed in reverse order, so both are still there while the handler goes
        // away.
        tmtest::TempInstallation install;
        tmtest::RecordingTelemetry recorder;
        auto c = CorvidHandler::Collaborators::simulatedPc();
        c.recorder = &recorder;
        c.appDir = QString::fromStdString(install.dir().string());
        CorvidHandler telemetry(std::move(c));
        telemetry.setCorvidRegFlag(true);
        CommonModel model(nullptr, &telemetry, QStringLiteral("Simulated"));
        // invokeMethod takes a plain char pointer, so the converted name needs a variable that
        // outlives the call.
        const QByteArray name = method.toLatin1();
        // Calling by name goes through the meta-object, as a QML page does. A method that is
        // missing, not invokable or declared with other parameters makes this return false, which
        // the QVERIFY below reports.
        const bool invoked = argument.isValid()
            ? QMetaObject::invokeMethod(&model, name.constData(), Q_ARG(bool, argument.toBool()))
            : QMetaObject::invokeMethod(&model, name.constData());
        QVERIFY(invoked);
        // The whole list is compared, so a second record for the same click fails as well as a
        // wrong text.
        QCOMPARE(recorder.records, QStringList { "Actions|UserClicks|Value|" + text });
    }

    // A touched control is filed as touched (8), which the record of the applied values then names.
    void touchedControlIsFiledAsTouched()
    {
        tmtest::TempInstallation install;
        tmtest::RecordingTelemetry recorder;
        auto c = CorvidHandler::Collaborators::simulatedPc();
        c.recorder = &recorder;
        c.appDir = QString::fromStdString(install.dir().string());
        CorvidHandler telemetry(std::move(c));
        telemetry.setCorvidRegFlag(true);
        CommonModel model(nullptr, &telemetry, QStringLiteral("Simulated"));
        // The touch is filed under the config ID, so the record built below must carry the same
        // 5003 for the two to meet.
        model.logCorvidTouched(5003);

        tmtest::FakeHandler handler;
        TuningRecord record;
        record.iConfigID = 5003;
        handler.tuningRecords.listGroups = { TuningRecordGroup { QStringLiteral("CPU"), 0, { record } } };
        // The touch alone is not expected to leave a record of its own: the list below holds a
        // single entry, and it is in the form of an applied value, ending in 8.
        telemetry.logTuningData(QString(), { &handler });
        QCOMPARE(recorder.records, QStringList { "Workspace|5003|Supported|8" });
    }
};

// Starts the tests with a QCoreApplication and no GUI. The moc output has to be included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCommonModelPages)
#include "test_common_model_pages.moc"
