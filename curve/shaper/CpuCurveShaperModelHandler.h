#pragma once

#include "ConfirmedState.h"
#include "CpuCurveShaperModel.h"
#include "CpuHandlerSupport.h"
#include "HandlerHooks.h"
#include "ImportedValues.h"
#include "ModelBaseHandler.h"
#include "SDKAccessor.h"

#include <QList>
#include <QObject>
#include <QString>

class CorvidHandler;
class PreferencesIOHandler;
class SettingsAccess;

// The handler of the curve shaper panels: reads the table of offsets (five frequency bands by three
// temperature bands) from the hardware, fills both grids of CpuCurveShaperModel, turns the user's edits into
// change rows, writes the table band by band (at once, and to the firmware too while "Write CS to BIOS" is
// on), and carries it in profiles, state files and the usage record.
//
// There is no on/off value in the hardware: the curve shaper is ON while any offset is non-zero.
class CpuCurveShaperModelHandler : public QObject,
                                   public ModelBaseHandler,
                                   public WriteCsToBiosListener,
                                   public CurveShaperModelOwner {
    Q_OBJECT

public:
    static constexpr int kConfigId = 4100;

    // The processor pages' collaborators and the settings. Null pointers are allowed: no accessor means the
    // shared one, no settings means "Write CS to BIOS" is off, no preferences means the panels start expanded
    // and nothing is kept, no telemetry means nothing is recorded. The program's settings arrive later
    // (setSettings), once the settings pages exist.
    using Collaborators = CpuHandlerCollaborators;

    explicit CpuCurveShaperModelHandler(Collaborators collaborators, QObject* parent = nullptr);
    ~CpuCurveShaperModelHandler() override;

    // The program's handler, made on first use with Collaborators::program().
    static CpuCurveShaperModelHandler* getInstance();

    void setSettings(SettingsAccess* settings) { m_c.settings = settings; }
    CpuCurveShaperModel* model() const { return m_model; }

    // ---- ModelBaseHandler
    int qmlregister(QQmlApplicationEngine* engine) override;
    int getHandlerStatus() override { return m_iStatus; }
    int disconnectSignals() override { return 0; }
    bool isHardwareSupported(const int& c_iHardwareType) override;
    int exportTuningRecords(ImportHardwareEntry& out) override;
    int importTuningRecords(ImportHardwareEntry& in) override;
    int exportStateRecords(ImportHardwareEntry& out, const bool& c_bFlag) override;
    int importStateRecords(ImportHardwareEntry& in) override;
    int checkImportRecords(ImportHardwareEntry& in) override;
    QString getHandlerName() override { return m_strHandlerName; }
    void applyTuning(QList<CompDataGroup>& selection, const bool& c_bRestartRequired,
        const bool& c_bCpuSelected, const bool& c_bMemorySelected) override;
    int discardTuning(const int& c_iHardwareType) override;
    int recordTelemetrySnapshot() override;
    int resetTuningToStock(const int& c_iHardwareType) override;
    int refreshValues() override { return -1; } // the table changes only through this handler
    void handleHardwareViewChanged(const int& c_iHardwareType, const int& c_iHardwareView) override;
    int getPersistenceState(const int& c_iHardwareType) override;
    int readStockValues(const int& c_iHardwareType, CompDataGroup& out) override;
    int validateTuningChanges(CompDataGroup& out) override;
    void setControlExpandedState(const int& c_iPage, const int& c_iHardwareType, const bool& c_bExpanded,
        const bool& c_bProfilePage) override;
    int getControlExpandedState(
        const int& c_iPage, const int& c_iHardwareType, bool& expanded, const bool& c_bProfilePage) override;
    void saveAppliedState() override { }
    void restoreSavedState() override { }
    void resetExpandedStates(const int& c_iKind, const int& c_iHardwareType, const int& c_iSource) override;

    // ---- WriteCsToBiosListener: the bands in force go to the firmware (on) or zeros do (off).
    void handleWriteCSToBIOSChanged(const bool& c_bValue) override;

    // ---- CurveShaperModelOwner
    void storeExpandedState(const QString& section, bool expanded) override;

    // Reads the table into currentTable and the metrics grid. The read's status; a failed read changes
    // nothing.
    int fillRows();

    // Row builders: the header row (corner and band labels), and value row `row` (0 Low, 1 Medium, 2 High)
    // with one value per band (0 where `values` is short) in cells of `cellType`.
    void buildHeaderRow(CurveShaperRow& out) const;
    void buildDataRow(int row, const QList<int>& values, int cellType, CurveShaperRow& out) const;
    // Value row `row` of a table: one value per band, 0 where a band or its entry is missing.
    static QList<int> dataRowValues(const CurveShaperTable& table, int row);

    // What the last applyTuning did: 0 written or nothing to write, else the last failing write's status.
    int lastApplyStatus() const { return m_iLastApplyStatus; }
    CurveShaperTable currentTable() const { return m_currentTable; }
    int offsetMin() const { return m_iOffsetMin; }
    int offsetMax() const { return m_iOffsetMax; }
    int offsetStep() const { return m_iOffsetStep; }

private:
    QString processorTitle() const;
    bool writeToFirmware() const;
    // Whether the hardware type is one whose reset and discard reach the processor's tuning.
    static bool servesType(int type) { return type == 1 || type == 2; }
    static bool anyNonZero(const CurveShaperTable& table);
    // The range every value cell offers.
    importedvalues::Range<int> offsetRange() const;
    // The import check's verdict on the switch and its table together: ON is refused with a table that is
    // refused, and when no offset but 0 would be in force; the processor keeps its own state then.
    void checkSwitchWhole(QList<TuningRecord>& records, int modeAfterImport) const;
    // Tuning offsets of band `band` (Low, Medium, High).
    QList<int> tuningBand(int band) const;
    CurveShaperCell* tuningCell(int row, int column) const;
    bool tuningAllZero() const { return !m_model->bHasNonZeroOffsets(); }
    // The five bands written with one target: all are written whatever the earlier results; the first
    // failing status, 0 when all succeeded.
    int writeBands(const QList<QList<int>>& bands, int writeTarget);
    // Both grids from a fresh read (header rows included); the read's status.
    int buildGridsFromHardware();
    // The tuning grid's value rows from currentTable, then the switch follows the hardware.
    void rebuildTuningFromCurrent();
    void setMetricsMode(bool on);
    // The table just read (m_currentTable) is what the writes before left in force.
    void confirmInForce();
    QString columnLabel(int band) const;
    QString rowLabel(int row) const;
    TuningRecordGroup recordGroup() const;

    Collaborators m_c;
    SDKAccessor m_accessor; // a copy of the given one
    CpuCurveShaperModel* m_model = nullptr;
    QString m_strHandlerName = QStringLiteral("CurveShaperModel");
    int m_iStatus = 0;
    // Spin-box limits of every value cell, until the hardware describes them.
    int m_iOffsetMin = -30;
    int m_iOffsetMax = 30;
    int m_iOffsetStep = 1;
    CurveShaperTable m_currentTable; // as last read: one list per band, each Low, Medium, High
    // The table's values (by index band x 3 + row) the last profile import brought into range.
    importedvalues::AdjustedValues m_adjustedImports;
    bool m_bMetricsSupported = false;
    bool m_bTuningSupported = false;
    bool m_bAdvancedView = false;
    // The table in force as this handler's writes left it, one list of Low, Medium and High per band (by
    // the band's ID). It is written at once: nothing waits for a restart.
    ConfirmedState m_confirmed;
    int m_iLastApplyStatus = 0;
};
