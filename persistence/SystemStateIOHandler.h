#pragma once

#include "HandlerConfiguration.h"
#include "StateFileContext.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>

class ModelBaseHandler;

// The machine-state files: the to-do list re-applied after a restart ("TodoTQ.json"), the values
// re-applied after a resume ("SleepResume.txt") and the automatic curve optimizer's state across its
// restarts ("COSystemRetention.bin"). It knows no handler type: it walks the list its caller passes.
class SystemStateIOHandler : public QObject {
    Q_OBJECT

public:
    static SystemStateIOHandler* getInstance();

    explicit SystemStateIOHandler(const StateFileContext& context);
    ~SystemStateIOHandler() override;

    QString todoFilePath() const;
    QString sleepResumeFilePath() const;
    QString coRetentionFilePath() const;

    // Returns whether the file was written; the callers of the to-do and sleep files may ignore it.
    bool writeTodo(const QList<ModelBaseHandler*>& handlers, const bool& c_bStressTestRequired,
        const int& c_iStressTestType, const int& c_iStressTestHardware, const bool& c_bExportFlag);
    // -1 no file, 18 failed checksum, 20 "TodoData" no array, 21 no configuration accepted, 0 otherwise.
    int readTodoData(const QList<ModelBaseHandler*>& handlers);
    bool readStressTestTodo(int& stressTestType, int& stressTestHardware);
    bool readTodoCount();
    void removeTodo();

    bool writeSleepResume(const QList<ModelBaseHandler*>& handlers);
    // Re-applies the file at most once: it is deleted after the read, also when it fails its checksum.
    void readSleepResume(const QList<ModelBaseHandler*>& handlers);
    void removeSleepResume();
    void removeTodoAndSleepResume();

    bool writeCoRetention(const QList<ModelBaseHandler*>& handlers);
    // True when the file exists and passes its checksum, whether or not a handler took anything.
    bool readCoRetention(const QList<ModelBaseHandler*>& handlers);
    // False when there was no file, otherwise whether the delete succeeded.
    bool removeCoRetention();

    static QJsonObject handlerConfigToJson(const HandlerConfiguration& configuration);
    static HandlerConfiguration handlerConfigFromJson(const QJsonObject& object);

private:
    enum class WalkLog { Silent, Logged };
    QJsonArray exportWalk(const QList<ModelBaseHandler*>& handlers, const bool& c_bFlag, WalkLog log,
        bool stopAtCurveOptimizer) const;
    bool importWalk(
        const QJsonArray& configurations, const QList<ModelBaseHandler*>& handlers, WalkLog log) const;
    bool writeState(const QString& path, QJsonObject object) const;
    // The sleep/resume and retention writers: a logged export walk with every handler's values in
    // force, stored under `key`.
    bool writeLoggedState(const QString& path, const QString& key, const QList<ModelBaseHandler*>& handlers,
        bool stopAtCurveOptimizer) const;

    StateFileContext m_context;
    QString m_strTodoFileName;
    QString m_strSleepResumeFileName;
    QString m_strCoRetentionFileName;
};
