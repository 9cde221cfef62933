#include "SystemStateIOHandler.h"

#include "HandlerConfigJson.h"
#include "ImportedValues.h"
#include "ModelBaseHandler.h"
#include "StateFile.h"

#include <QFile>
#include <QSet>

namespace {
// Member names as they stand in the files. Writers and readers share them, and a changed name
// would make data in files already written look absent.
const QString kTodoData = QStringLiteral("TodoData");
const QString kStressRequired = QStringLiteral("IsStressTestRequired");
const QString kStressType = QStringLiteral("StressTestType");
const QString kStressHardware = QStringLiteral("StressTestHardware");
const QString kSleepResumeData = QStringLiteral("SleepResumeData");
const QString kCurrentData = QStringLiteral("CurrentData");

// The status follows the name without a separator: handler "Cores" with status 0 ends the line in
// "Cores0".
QString walkLine(ModelBaseHandler* handler, int status)
{
    return QStringLiteral("Model Handler configuration name ") + handler->getHandlerName()
        + QString::number(status);
}

// False means either that nothing was there or that the removal failed; the callers do not tell
// these apart.
bool removeIfPresent(const QString& path)
{
    return QFile::exists(path) && QFile::remove(path);
}
} // namespace

SystemStateIOHandler* SystemStateIOHandler::getInstance()
{
    // Created at the first call and never deleted, so the folder, processor and version taken then
    // hold for the rest of the process.
    static SystemStateIOHandler* instance = new SystemStateIOHandler(StateFileContext::fromSystem());
    return instance;
}

SystemStateIOHandler::SystemStateIOHandler(const StateFileContext& context)
    : m_context(context)
    , m_strTodoFileName(QStringLiteral("TodoTQ.json"))
    , m_strSleepResumeFileName(QStringLiteral("SleepResume.txt"))
    , m_strCoRetentionFileName(QStringLiteral("COSystemRetention.bin"))
{
}

SystemStateIOHandler::~SystemStateIOHandler() = default;

QString SystemStateIOHandler::todoFilePath() const
{
    return m_context.pathOf(m_strTodoFileName);
}

QString SystemStateIOHandler::sleepResumeFilePath() const
{
    return m_context.pathOf(m_strSleepResumeFileName);
}

QString SystemStateIOHandler::coRetentionFilePath() const
{
    return m_context.pathOf(m_strCoRetentionFileName);
}

QJsonObject SystemStateIOHandler::handlerConfigToJson(const HandlerConfiguration& configuration)
{
    return HandlerConfigJson::toJson(configuration);
}

HandlerConfiguration SystemStateIOHandler::handlerConfigFromJson(const QJsonObject& object)
{
    return HandlerConfigJson::fromJson(object);
}

// Asks the handlers in list order and collects the configurations of those that return 0. A
// handler with another status is simply absent from the array, so an empty array is a possible
// result.
QJsonArray SystemStateIOHandler::exportWalk(const QList<ModelBaseHandler*>& handlers, const bool& c_bFlag,
    WalkLog log, bool stopAtCurveOptimizer) const
{
    QJsonArray array;
    for (ModelBaseHandler* handler : handlers) {
        // A fresh one for each handler, so no records carry over from the handler before.
        HandlerConfiguration configuration;
        const int status = handler->exportStateRecords(configuration, c_bFlag);
        if (log == WalkLog::Logged)
            logStateFileLine(walkLine(handler, status));
        // The retention file keeps only what runs before the curve optimizer: its own state and
        // everything after it are re-made by the run itself.
        if (stopAtCurveOptimizer) {
            // The check comes after the export and its log line but before the append. With A,
            // CurveOptimizerModel, B the array can hold only A: the second is asked and logged but
            // not stored, and B is not asked.
            const QString name = handler->getHandlerName();
            if (name == QLatin1String("CurveOptimizerModel") || name == QLatin1String("Cores"))
                break;
        }
        if (status == 0)
            array.append(handlerConfigToJson(configuration));
    }
    return array;
}

// True when at least one handler took at least one section; sections that nobody takes do not make
// the walk fail.
bool SystemStateIOHandler::importWalk(
    const QJsonArray& configurations, const QList<ModelBaseHandler*>& handlers, WalkLog log) const
{
    bool anyAccepted = false;
    // A state file is judged as a profile is, so that a file of many records, hand-made or grown by a faulty
    // tool, writes each setting at most once and costs no more than its reading: only the first section of
    // an area is offered, and a setting the section gives many times is offered once, or not at all when its
    // repeats disagree.
    QSet<qint32> seenIds;
    qsizetype repeatedSections = 0;
    for (const QJsonValue element : configurations) {
        HandlerConfiguration configuration = handlerConfigFromJson(element.toObject());
        if (seenIds.contains(configuration.iConfigID)) {
            ++repeatedSections;
            continue;
        }
        // Recorded before any handler is asked, so the first section claims the ID even if it is
        // declined by all. With IDs 4, 7, 4 the last one is counted and skipped.
        seenIds.insert(configuration.iConfigID);
        // Done ahead of the handler loop, so the copies offered below come from the section with
        // its repeats already settled.
        const importedvalues::Repeats repeats = importedvalues::Repeats::fold(configuration);
        if (const qsizetype dropped = repeats.dropDisagreeing(configuration); dropped > 0)
            logStateFileLine(
                QStringLiteral("Section %1: %2 values given many times, not all alike, are not taken")
                    .arg(configuration.iConfigID)
                    .arg(dropped));
        for (ModelBaseHandler* handler : handlers) {
            // Each offer gets its own copy: a handler that declines must not leave marks on it.
            HandlerConfiguration offer = configuration;
            const int status = handler->importStateRecords(offer);
            if (log == WalkLog::Logged)
                logStateFileLine(walkLine(handler, status));
            if (status == 0) {
                anyAccepted = true;
                // The first handler to return 0 owns the section; later handlers do not see it.
                break;
            }
        }
    }
    if (repeatedSections > 0)
        logStateFileLine(QStringLiteral("%1 sections repeat an area given before them and are not taken")
                             .arg(repeatedSections));
    return anyAccepted;
}

// Takes the object by value, so the stamp goes into this copy. Stamping comes last and replaces
// members of the same name.
bool SystemStateIOHandler::writeState(const QString& path, QJsonObject object) const
{
    m_context.stamp(object);
    return StateFile::write(path, object);
}

bool SystemStateIOHandler::writeTodo(const QList<ModelBaseHandler*>& handlers,
    const bool& c_bStressTestRequired, const int& c_iStressTestType, const int& c_iStressTestHardware,
    const bool& c_bExportFlag)
{
    QJsonObject object;
    object.insert(kTodoData, exportWalk(handlers, c_bExportFlag, WalkLog::Silent, false));
    object.insert(kStressRequired, c_bStressTestRequired);
    object.insert(kStressType, c_iStressTestType);
    object.insert(kStressHardware, c_iStressTestHardware);
    return writeState(todoFilePath(), object);
}

int SystemStateIOHandler::readTodoData(const QList<ModelBaseHandler*>& handlers)
{
    const StateFile::Content content = StateFile::read(todoFilePath());
    if (content.status == StateFile::Status::Missing)
        return -1;
    if (!content.ok())
        return 18;
    const QJsonValue todo = content.object().value(kTodoData);
    if (!todo.isArray())
        return 20;
    return importWalk(todo.toArray(), handlers, WalkLog::Silent) ? 0 : 21;
}

// The outputs stay untouched if the file is not valid or the request is null. Otherwise they are
// set even when the result is false: a file with only type 2 gives type 2, hardware 0 and false.
bool SystemStateIOHandler::readStressTestTodo(int& stressTestType, int& stressTestHardware)
{
    const StateFile::Content content = StateFile::read(todoFilePath());
    if (!content.ok())
        return false;
    const QJsonObject object = content.object();
    // Only an explicit null means "no request"; an absent member still hands over type and hardware.
    if (object.value(kStressRequired).isNull())
        return false;
    stressTestType = object.value(kStressType).toInt();
    stressTestHardware = object.value(kStressHardware).toInt();
    return object.value(kStressRequired).toBool();
}

bool SystemStateIOHandler::readTodoCount()
{
    const StateFile::Content content = StateFile::read(todoFilePath());
    if (!content.ok())
        return false;
    const QJsonValue todo = content.object().value(kTodoData);
    return todo.isArray() && !todo.toArray().isEmpty();
}

void SystemStateIOHandler::removeTodo()
{
    removeIfPresent(todoFilePath());
}

// Handlers are asked with the flag set to true, and their answers are logged. The success line
// appears only after the file was really written.
bool SystemStateIOHandler::writeLoggedState(const QString& path, const QString& key,
    const QList<ModelBaseHandler*>& handlers, bool stopAtCurveOptimizer) const
{
    QJsonObject object;
    object.insert(key, exportWalk(handlers, true, WalkLog::Logged, stopAtCurveOptimizer));
    const bool written = writeState(path, object);
    if (written)
        logStateFileLine(QStringLiteral("File Created Successfully\n"));
    return written;
}

bool SystemStateIOHandler::writeSleepResume(const QList<ModelBaseHandler*>& handlers)
{
    return writeLoggedState(sleepResumeFilePath(), kSleepResumeData, handlers, false);
}

void SystemStateIOHandler::readSleepResume(const QList<ModelBaseHandler*>& handlers)
{
    const StateFile::Content content = StateFile::read(sleepResumeFilePath());
    if (content.status == StateFile::Status::Missing)
        return;
    if (content.ok()) {
        const QJsonValue data = content.object().value(kSleepResumeData);
        if (data.isArray())
            importWalk(data.toArray(), handlers, WalkLog::Logged);
    }
    // Reached for a damaged file or one without an array too, so a state that cannot be used does
    // not come up again at the next read.
    removeSleepResume();
}

void SystemStateIOHandler::removeSleepResume()
{
    removeIfPresent(sleepResumeFilePath());
}

void SystemStateIOHandler::removeTodoAndSleepResume()
{
    removeTodo();
    removeSleepResume();
}

bool SystemStateIOHandler::writeCoRetention(const QList<ModelBaseHandler*>& handlers)
{
    // Passing true ends the walk at the curve optimizer, unlike the sleep-resume file, which
    // covers the whole list.
    return writeLoggedState(coRetentionFilePath(), kCurrentData, handlers, true);
}

bool SystemStateIOHandler::readCoRetention(const QList<ModelBaseHandler*>& handlers)
{
    const StateFile::Content content = StateFile::read(coRetentionFilePath());
    if (!content.ok())
        return false;
    const QJsonValue data = content.object().value(kCurrentData);
    if (data.isArray())
        importWalk(data.toArray(), handlers, WalkLog::Logged);
    // True says that the file passed its checksum, not that a handler accepted anything or that
    // the array was present.
    return true;
}

// Here the result reaches the caller: true only when a file was there and is now deleted.
bool SystemStateIOHandler::removeCoRetention()
{
    if (!QFile::exists(coRetentionFilePath()))
        return false;
    return QFile::remove(coRetentionFilePath());
}
