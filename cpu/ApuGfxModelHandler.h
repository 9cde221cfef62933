#pragma once

#include "ApuGfxModel.h"
#include "ConfirmedState.h"
#include "CpuHandlerSupport.h"
#include "HandlerHooks.h"
#include "ImportedValues.h"
#include "ModelBaseHandler.h"
#include "SDKAccessor.h"

#include <QString>

#include <optional>

// The integrated graphics: mode (Default or Manual), clock in MHz, maximum voltage in volts and the
// graphics curve optimizer with its offset. Sixth in the controller's handler list. Manual mode is one
// hardware write of clock and voltage together; the clock and voltage records of an apply only feed it.
class ApuGfxModelHandler : public ModelBaseHandler, public WriteCoToBiosListener {
public:
    // Key of the panel's expanded states in the preferences and in profiles.
    static constexpr int kExpandedKey = 1019;

    using Collaborators = CpuHandlerCollaborators;

    explicit ApuGfxModelHandler(Collaborators collaborators);
    ~ApuGfxModelHandler() override;

    // The program's handler, made on first use with Collaborators::program().
    static ApuGfxModelHandler* getInstance();

    void setSettings(SettingsAccess* settings) { m_c.settings = settings; }
    ApuGfxModel* model() const { return m_pModel; }

    // Decimal places of a step: 0.005 gives 3, 1 gives 0. At most 9; a step that is no number gives 0.
    static int voltagePrecision(double step);
    // The value with that many decimals; a value that is no number gives 0.
    static double roundToDecimals(double value, int decimals);

    // Reads everything the panel shows; the status of the last hardware read (the power record).
    int initialise();
    // The lowest voltage a Manual write may carry: the graphics rail in force at start-up, in volts.
    double voltageFloor() const { return m_dVoltageFloor; }
    // The mode (6002), Manual's clock and voltage (6005, 6006) and the curve optimizer with its offset (6007,
    // 6008) as the confirmed applies leave them, in force and after the restart.
    const ConfirmedState& confirmedState() const { return m_confirmed; }
    int apply(QList<CompDataGroup>& selection, bool restartRequired, bool cpuSelected);

    // ---- handler interface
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
    int refreshValues() override;
    void handleHardwareViewChanged(const int& c_iHardwareType, const int& c_iHardwareView) override;
    int getPersistenceState(const int& c_iHardwareType) override;
    int readStockValues(const int& c_iHardwareType, CompDataGroup& out) override;
    int validateTuningChanges(CompDataGroup& out) override;
    void setControlExpandedState(const int& c_iPage, const int& c_iHardwareType, const bool& c_bExpanded,
        const bool& c_bProfilePage) override;
    int getControlExpandedState(
        const int& c_iPage, const int& c_iHardwareType, bool& expanded, const bool& c_bProfilePage) override;
    void saveAppliedState() override;
    void restoreSavedState() override;
    void resetExpandedStates(const int& c_iKind, const int& c_iHardwareType, const int& c_iSource) override;

    // "Write CO to BIOS" changed: the firmware takes the offset in force, or 0 when it no longer follows.
    void handleWriteCOToBIOSChanged(const bool& c_bValue) override;

private:
    bool tuningSupported() const { return m_pModel && m_pModel->getBIsProcSupportsApuGfxTuning(); }
    bool writeCoToBios() const;
    void telemetryFlags(int id, bool tunable) const;
    QString optionText(int id, bool value) const;
    bool preference(const QString& section) const;
    void storePreference(const QString& section, bool value) const;
    CompData makeRow(int id) const;
    TuningRecordGroup recordGroup() const;
    TuningRecord makeRecord(int id, const QVariant& value, int kind) const;
    // The graphics voltage now, with the precision of its step; false when it could not be read.
    bool readVoltage(double& volts) const;
    // Writes the curve offset (the chosen one, or 0 for off) at once, then to firmware when "Write CO to
    // BIOS" is on; a change waiting for a restart is left to the state file.
    int writeCurveOffset(bool optimizerOn, bool restartRequired, bool cpuSelected);
    // The Manual write: clock and voltage together, the voltage never below the floor.
    int writeManual(int clockMhz, double volts);
    // The ranges the panel offers for the clock (MHz), the voltage (V, within the firmware's limit) and the
    // curve offset; unknown while the hardware has not described them.
    importedvalues::Range<int> clockRange() const;
    // The clock in force as a clock to write: only one read from the hardware that lies in the panel's
    // range. Before the first read it is 0, which no write may carry; nothing comes back then.
    std::optional<int> clockInForce() const;
    importedvalues::Range<double> voltageRange() const;
    importedvalues::Range<int> offsetRange() const;
    // The import check's verdict on the curve optimizer switch with its offset: ON is refused with an
    // offset that is refused, missing or 0, for the reason the apply would give.
    void checkCurveOptimizerWhole(QList<TuningRecord>& records) const;
    // The import check's verdict on the clock and voltage with the mode: they are written with Manual only.
    void checkManualWhole(QList<TuningRecord>& records) const;

    // What the graphics hold when the handler starts: the mode, Manual's clock and voltage, and the curve
    // optimizer with its offset.
    void confirmWhatTheStartHolds();
    // What an apply took: each row written at once, or left for the restart (`waits`).
    void confirmTaken(const CompData& row, bool waits);

    Collaborators m_c;
    ApuGfxModel* m_pModel = nullptr;
    // The graphics as the confirmed applies leave them (confirmedState()).
    ConfirmedState m_confirmed;
    int m_iProcessorType = 0;
    const QString m_strHandlerName = QStringLiteral("ApuGfxModel");
    double m_dVoltageFloor = 0.0;
    // The Max Voltage the panel holds as the one in force: read at the start, by a discard or a reset, or
    // chosen for the last Manual write. The voltage row goes with every Manual apply; with this value it
    // is no change of the person's.
    std::optional<double> m_voltageTaken;
    int m_iStatus = -1;
    // The values the last profile import brought into range.
    importedvalues::AdjustedValues m_adjustedImports;
};
