#pragma once

#include "ModelBaseHandler.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tmtest {

// A tuning-area handler for tests of whatever drives handlers (state files, profiles, the controller).
// Every answer is a public field a test sets up front; every call is logged by slot name in `calls`,
// and what the handler received is kept for inspection.
//
// By default it behaves like a well-mannered handler of configuration `configId`: it exports its
// prepared records, accepts only configurations with its own ID, serves `supportedTypes`, and on apply
// writes (removes) the entries of its own groups unless their component ID is in `failingIds`.
class FakeHandler : public ModelBaseHandler {
public:
    explicit FakeHandler(QString handlerName = QStringLiteral("FakeModel"), qint32 handlerConfigId = 1000)
        : name(std::move(handlerName))
        , configId(handlerConfigId)
    {
    }

    // Identity.
    QString name;
    qint32 configId;

    // Answers.
    int handlerStatus = 0;
    QList<int> supportedTypes { 1, 2 };
    HandlerConfiguration tuningRecords;
    int exportTuningStatus = 0;
    HandlerConfiguration stateRecords;
    int exportStateStatus = 0;
    // When set, decides the import answers instead of the configuration-ID match.
    std::function<int(const HandlerConfiguration&)> acceptImport;
    // Marks each checked record supported unless its component ID is listed here.
    QList<int> unsupportedIds;
    // The reason the import check gives for each of them.
    QString importNote;
    // Component IDs whose write fails on apply.
    QList<int> failingIds;
    CompDataGroup pendingChanges;
    CompDataGroup stockValues;
    int persistenceState = 0;
    int expandedCode = 0;
    bool expanded = true;

    // What happened.
    QStringList calls;
    QList<HandlerConfiguration> importedTuning;
    QList<HandlerConfiguration> importedState;
    QList<HandlerConfiguration> checkedImports;
    QList<bool> stateExportFlags;
    QList<CompData> written;
    QList<int> hardwareTypesDiscarded;
    QList<int> hardwareTypesReset;

    int qmlregister(QQmlApplicationEngine*) override { return log("qmlregister", 0); }
    int getHandlerStatus() override { return log("getHandlerStatus", handlerStatus); }
    int disconnectSignals() override { return log("disconnectSignals", 0); }
    bool isHardwareSupported(const int& c_iHardwareType) override
    {
        calls.append(QStringLiteral("isHardwareSupported"));
        return supportedTypes.contains(c_iHardwareType);
    }
    int exportTuningRecords(ImportHardwareEntry& out) override
    {
        if (exportTuningStatus == 0)
            out = tuningRecords;
        return log("exportTuningRecords", exportTuningStatus);
    }
    int importTuningRecords(ImportHardwareEntry& in) override
    {
        const int status = answerImport(in);
        if (status == 0)
            importedTuning.append(in);
        return log("importTuningRecords", status);
    }
    int exportStateRecords(ImportHardwareEntry& out, const bool& c_bFlag) override
    {
        stateExportFlags.append(c_bFlag);
        if (exportStateStatus == 0)
            out = stateRecords;
        return log("exportStateRecords", exportStateStatus);
    }
    int importStateRecords(ImportHardwareEntry& in) override
    {
        const int status = answerImport(in);
        if (status == 0)
            importedState.append(in);
        return log("importStateRecords", status);
    }
    int checkImportRecords(ImportHardwareEntry& in) override
    {
        const int status = answerImport(in);
        if (status == 0) {
            in.setSupported(true);
            for (TuningRecordGroup& group : in.listGroups) {
                for (TuningRecord& record : group.listRecords) {
                    record.bSupported = !unsupportedIds.contains(record.iConfigID);
                    if (!record.bSupported)
                        record.strImportNote = importNote;
                }
            }
            checkedImports.append(in);
        }
        return log("checkImportRecords", status);
    }
    QString getHandlerName() override
    {
        calls.append(QStringLiteral("getHandlerName"));
        return name;
    }
    void applyTuning(QList<CompDataGroup>& selection, const bool&, const bool&, const bool&) override
    {
        calls.append(QStringLiteral("applyTuning"));
        for (qsizetype g = selection.size() - 1; g >= 0; --g) {
            CompDataGroup& group = selection[g];
            if (group.iHandlerConfigID != configId)
                continue;
            for (qsizetype i = group.listCompData.size() - 1; i >= 0; --i) {
                if (failingIds.contains(group.listCompData.at(i).iConfigID))
                    continue;
                written.append(group.listCompData.at(i));
                group.listCompData.removeAt(i);
            }
            if (group.listCompData.isEmpty())
                selection.removeAt(g);
        }
    }
    int discardTuning(const int& c_iHardwareType) override
    {
        hardwareTypesDiscarded.append(c_iHardwareType);
        return log("discardTuning", 0);
    }
    int recordTelemetrySnapshot() override { return log("recordTelemetrySnapshot", 0); }
    int resetTuningToStock(const int& c_iHardwareType) override
    {
        hardwareTypesReset.append(c_iHardwareType);
        return log("resetTuningToStock", 0);
    }
    int refreshValues() override { return log("refreshValues", 0); }
    void handleHardwareViewChanged(const int&, const int&) override
    {
        calls.append(QStringLiteral("handleHardwareViewChanged"));
    }
    int getPersistenceState(const int& c_iHardwareType) override
    {
        return log("getPersistenceState", supportedTypes.contains(c_iHardwareType) ? persistenceState : 0);
    }
    int readStockValues(const int& c_iHardwareType, CompDataGroup& out) override
    {
        if (!supportedTypes.contains(c_iHardwareType))
            return log("readStockValues", -1);
        out = stockValues;
        return log("readStockValues", 0);
    }
    int validateTuningChanges(CompDataGroup& out) override
    {
        out = pendingChanges;
        if (out.iHandlerConfigID == -1 && !out.listCompData.isEmpty())
            out.iHandlerConfigID = configId;
        return log("validateTuningChanges", 0);
    }
    void setControlExpandedState(
        const int&, const int& c_iHardwareType, const bool& c_bExpanded, const bool&) override
    {
        calls.append(QStringLiteral("setControlExpandedState"));
        if (supportedTypes.contains(c_iHardwareType))
            expanded = c_bExpanded;
    }
    int getControlExpandedState(const int&, const int& c_iHardwareType, bool& out, const bool&) override
    {
        if (!supportedTypes.contains(c_iHardwareType))
            return log("getControlExpandedState", -1);
        out = expanded;
        return log("getControlExpandedState", expandedCode);
    }
    void saveAppliedState() override { calls.append(QStringLiteral("saveAppliedState")); }
    void restoreSavedState() override { calls.append(QStringLiteral("restoreSavedState")); }
    void resetExpandedStates(const int&, const int&, const int&) override
    {
        calls.append(QStringLiteral("resetExpandedStates"));
    }

    // A one-group configuration of this handler with the given records, for quick set-ups.
    HandlerConfiguration makeConfiguration(
        const QString& title, qint32 groupNumber, const QList<TuningRecord>& records) const
    {
        HandlerConfiguration configuration;
        configuration.iConfigID = configId;
        configuration.listGroups.append(TuningRecordGroup { title, groupNumber, records });
        return configuration;
    }

private:
    int log(const char* slot, int status)
    {
        calls.append(QString::fromLatin1(slot));
        return status;
    }
    int answerImport(const HandlerConfiguration& in) const
    {
        if (acceptImport)
            return acceptImport(in);
        return in.iConfigID == configId ? 0 : -1;
    }
};

// A plain record, for building configurations in tests.
inline TuningRecord makeRecord(
    qint32 id, qint32 kind, const QVariant& value, qint32 aux = 0, bool marked = false)
{
    TuningRecord record;
    record.iConfigID = id;
    record.iValueKind = kind;
    record.value = value;
    record.iGroupConfigID = aux;
    record.bMarked = marked;
    return record;
}

} // namespace tmtest
