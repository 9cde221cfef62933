#include "StressRunner.h"

#include "SystemUtils.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace StressRunner {

namespace {

// A Stress run yields to the window, so the window keeps drawing while the run loads every core; the run
// still has every processor nobody else asks for.
constexpr int kStressNiceness = 10;

const char* const kWatchName = "stressStartWatch";

QString stressProgram()
{
    return SystemUtils::getApplicationDirPath() + QStringLiteral("/Stress");
}

// The start under way in one process: a child of it, so it goes with the process. Tells its outcome once.
class StartWatch : public QObject {
public:
    explicit StartWatch(QProcess* process)
        : QObject(process)
    {
        setObjectName(QString::fromLatin1(kWatchName));
    }

    void add(QObject* context, std::function<void(bool)> report)
    {
        m_reports.emplace_back(context, std::move(report));
    }
    void forget() { m_reports.clear(); }
    bool done() const { return m_done; }

    void finish(bool started)
    {
        if (m_done)
            return;
        m_done = true;
        const auto reports = std::exchange(m_reports, {});
        for (const auto& [context, report] : reports) {
            if (context)
                report(started);
        }
        deleteLater();
    }

private:
    bool m_done = false;
    std::vector<std::pair<QPointer<QObject>, std::function<void(bool)>>> m_reports;
};

StartWatch* openWatch(QProcess* process)
{
    for (QObject* child : process->children()) {
        auto* watch = dynamic_cast<StartWatch*>(child);
        if (watch && !watch->done())
            return watch;
    }
    return nullptr;
}

// The program is started by its plain path with a list of arguments, so a folder with blanks needs no quotes.
bool launch(QProcess* process, const QStringList& arguments)
{
    // A missing program is known at once; the process is not asked to start it.
    if (!isStressAvailable() || process->state() != QProcess::NotRunning)
        return false;
    // Runs in the child before Stress takes its place, so only calls safe between fork and exec.
    const pid_t program = ::getpid();
    process->setChildProcessModifier([program] {
        ::setpriority(PRIO_PROCESS, 0, kStressNiceness);
        // The run ends with the program even where the program cannot stop it (killed, or crashed): the
        // system kills the child when the thread that started it ends, and runs start on the GUI thread,
        // which lasts as long as the program. The request is kept across the exec of Stress.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The program went before the request was made: nothing would end the run, so it never begins.
        if (::getppid() != program)
            ::_exit(127);
    });
    process->start(stressProgram(), arguments, QIODevice::ReadWrite);
    if (process->state() == QProcess::NotRunning)
        return false;
    watchStart(process, kStartLimitMs);
    return true;
}

} // namespace

bool isStressAvailable()
{
    const QFileInfo info(stressProgram());
    return info.exists() && info.isExecutable();
}

bool start(QProcess* process, const int& timeLimit, const int& mode)
{
    return launch(process,
        { QStringLiteral("--stress-mode"), QString::number(mode), QStringLiteral("--time-limit"),
            QString::number(timeLimit) });
}

bool startWithCores(QProcess* process, const int& core, const int& timeLimit, const int& mode)
{
    return launch(process,
        { QStringLiteral("--stress-mode"), QString::number(mode), QStringLiteral("--time-limit"),
            QString::number(timeLimit), QStringLiteral("--num-cores"), QString::number(core) });
}

void watchStart(QProcess* process, int limitMs)
{
    // A watch left from an earlier start of the process has nothing more to tell.
    while (StartWatch* old = openWatch(process))
        old->finish(false);
    auto* watch = new StartWatch(process);
    // Told from the event loop even when the outcome is known now, so a caller always has the time to ask.
    if (process->state() != QProcess::Starting) {
        const bool running = process->state() == QProcess::Running;
        QTimer::singleShot(0, watch, [watch, running] { watch->finish(running); });
        return;
    }
    QObject::connect(process, &QProcess::started, watch, [watch] { watch->finish(true); });
    QObject::connect(process, &QProcess::errorOccurred, watch, [watch](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            watch->finish(false);
    });
    QTimer::singleShot(limitMs, watch, [watch, process] {
        if (process->state() != QProcess::Starting)
            return;
        // Told first: whatever the killed child reports afterwards belongs to no run.
        watch->finish(false);
        process->kill();
    });
}

void whenStarted(QProcess* process, QObject* context, std::function<void(bool started)> report)
{
    if (StartWatch* watch = openWatch(process))
        watch->add(context, std::move(report));
}

void cancelStart(QProcess* process)
{
    if (StartWatch* watch = openWatch(process))
        watch->forget();
}

} // namespace StressRunner

StressRunSlot::StressRunSlot(EndReport ended)
    : m_ended(std::move(ended))
{
    renew();
}

StressRunSlot::~StressRunSlot()
{
    // The owner is going: an end heard during the waits is its no more.
    m_ended = nullptr;
    endAll();
    for (const QPointer<QProcess>& process : std::exchange(m_letGo, {}))
        delete process.data();
    delete m_process;
}

void StressRunSlot::endAll()
{
    // Whatever ends here ends unheard, as a run let go does.
    EndReport ended = std::exchange(m_ended, nullptr);
    m_letGo.removeAll(nullptr);
    QList<QPointer<QProcess>> processes = m_letGo;
    processes.append(m_process);
    for (const QPointer<QProcess>& process : std::as_const(processes)) {
        if (!process || process->state() == QProcess::NotRunning)
            continue;
        StressRunner::cancelStart(process);
        process->kill();
        // A killed child always ends; waiting for it keeps its process from being destroyed running, and
        // takes its end, so nothing of it is left once this returns.
        process->waitForFinished(-1);
    }
    m_ended = std::move(ended);
}

bool StressRunSlot::isRunning() const
{
    return m_process->state() != QProcess::NotRunning;
}

void StressRunSlot::letGo()
{
    if (!isRunning())
        return;
    QProcess* process = std::exchange(m_process, nullptr);
    StressRunner::cancelStart(process);
    process->kill();
    m_letGo.removeAll(nullptr);
    m_letGo.append(process);
    renew();
}

void StressRunSlot::renew()
{
    auto* process = new QProcess;
    m_process = process;
    QObject::connect(process, &QProcess::finished, process, [this, process] {
        if (process == m_process && m_ended)
            m_ended(*process);
    });
    // A run let go ends either way: with a finished signal, or as a start that failed, which has none.
    QObject::connect(
        process, &QProcess::stateChanged, process, [this, process](QProcess::ProcessState state) {
            if (state == QProcess::NotRunning && process != m_process)
                process->deleteLater();
        });
}
