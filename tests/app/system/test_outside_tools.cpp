#include "OutsideTools.h"
#include "TempInstallation.h"

#include "platform/Registry.h"
#include "platform/SimulatedPc.h"

#include <QTest>

#include <filesystem>
#include <memory>

class TestOutsideTools : public QObject {
    Q_OBJECT

    std::unique_ptr<tmtest::TempInstallation> m_install;
    QStringList m_actions;

    // Children of any thread of this process, ended ones not yet reaped included.
    static bool hasChildProcesses()
    {
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            if (!tmtest::readFile(task.path() / "children").empty())
                return true;
        }
        return false;
    }

    // Waits (bounded) until the stand-in has recorded its call; it records first thing after starting.
    std::vector<std::vector<std::string>> callsOf(const std::string& tool)
    {
        std::vector<std::vector<std::string>> calls;
        for (int i = 0; i < 1500 && calls.empty(); ++i) {
            calls = plat::toolCalls(tool);
            if (calls.empty())
                QTest::qWait(20);
        }
        return calls;
    }

private slots:
    void init()
    {
        m_install = std::make_unique<tmtest::TempInstallation>();
        m_install->copyBuilt("tools");
        m_actions.clear();
        OutsideTools::setUserActionRecorder([this](const QString& action) { m_actions << action; });
    }
    void cleanup()
    {
        // The tools' processes delete themselves once they see their tool end, which takes the event loop:
        // let the stand-ins (which end at once) finish and be reaped, then their processes go.
        for (int i = 0; i < 500 && hasChildProcesses(); ++i)
            QTest::qWait(10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OutsideTools::setUserActionRecorder({});
        m_install.reset();
    }

    void driverSuiteStartsFromItsRegisteredFolder()
    {
        plat::Registry registry;
        registry.setValue(
            "HKLM\\SOFTWARE\\Tecnova\\Install\\Cindral", "Location", (m_install->dir() / "tools").string());
        QCOMPARE(SystemUtils::launchDriverSuite(), 1);
        const auto calls = callsOf("Suitecmd");
        QCOMPARE(calls.size(), std::size_t(1));
        // The first item names the tool; the arguments follow as separate items.
        QCOMPARE(std::vector<std::string>(calls[0].begin() + 1, calls[0].end()),
            (std::vector<std::string> { "show", "launcher" }));
        QCOMPARE(m_actions, QStringList { "Launch Valmor Software" });
    }

    void driverSuiteWithoutLocationStillRecordsTheAction()
    {
        QCOMPARE(SystemUtils::launchDriverSuite(), 0);
        QCOMPARE(m_actions, QStringList { "Launch Valmor Software" });
    }

    void bugReportToolGetsOneArgument()
    {
        QCOMPARE(SystemUtils::launchBugReportTool(), 1);
        const auto calls = callsOf("ValmorBugReportTool");
        QCOMPARE(calls.size(), std::size_t(1));
        QCOMPARE(calls[0].size(), std::size_t(2));
        QCOMPARE(calls[0][1], std::string("-TQ"));
        QCOMPARE(m_actions, QStringList { "Launch Bug Report Tool" });

        std::filesystem::remove(m_install->dir() / "tools/ValmorBugReportTool");
        QCOMPARE(SystemUtils::launchBugReportTool(), 0);
        QCOMPARE(m_actions.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestOutsideTools)
#include "test_outside_tools.moc"
