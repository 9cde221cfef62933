#pragma once

#include "ConfirmedState.h"
#include "CpuShared.h"
#include "ImportedValues.h"
#include "ModelBaseHandler.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class AdditionalModel;
class CorvidHandler;
class PreferencesIOHandler;
class SDKAccessor;
struct ComponentDetails;

// The processor's additional controls: SMT, memory access mode, legacy compatibility mode (LCM), the
// maximum temperature limit and the I/O clock range. It reads the hardware once into its model, checks the
// user's changes, writes the confirmed ones (all at once, with target 0) and keeps their profile and
// restart records. Only the maximum temperature is re-read on each metrics tick. It serves the system (1)
// and processor (2) cards.
class AdditionalModelHandler : public QObject, public ModelBaseHandler {
    Q_OBJECT

public:
    struct Collaborators : CpuCollaborators {
        // The LCM state the boot options hold (0 off, 1 on, 2 on for the other SMT state), for parts whose
        // firmware does not describe LCM. Null: SystemUtils::getNumProcBootOption.
        std::function<int(int coreCount, bool smtOn)> bootOptionLcm;

        static Collaborators program() { return { CpuCollaborators::program(), {} }; }
    };

    static constexpr int kHandlerId = 7000;
    static constexpr int kGroupId = 7001;
    // The panel's key in the preferences sections "1001" (Dashboard) and "1002" (Workspace), and the
    // profile record of its expanded state.
    static constexpr int kPanelKey = 1020;

    explicit AdditionalModelHandler(Collaborators collaborators, QObject* parent = nullptr);
    ~AdditionalModelHandler() override;

    // The program's handler, made on first use with Collaborators::program(); no model until qmlregister.
    static AdditionalModelHandler* getInstance();

    AdditionalModel* model() const { return m_model; }
    // The maximum temperature as the confirmed applies leave it (7005); none where Manual mode takes it
    // over.
    const ConfirmedState& confirmedState() const { return m_confirmed; }

    // Makes the model and reads the hardware into it; qmlregister runs it once.
    void initialise();
    // Saves the Dashboard panel's expanded state (the model calls it on a change).
    void saveMetricsExpanded(bool c_bValue);

    // ---- ModelBaseHandler
    int qmlregister(QQmlApplicationEngine* engine) override;
    int getHandlerStatus() override { return 0; }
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

public slots:
    // Writes LCM off at once, keeping SMT as it is now. False when LCM cannot be tuned or the write failed;
    // true means a restart is needed.
    bool pushSystemLCMModeToStock();
    // SMT follows LCM on the processors whose firmware couples them.
    void handleLCMTuningChange();

private:
    static bool isServed(int hardwareType) { return hardwareType == 1 || hardwareType == 2; }
    // Describes a control and reports its state to telemetry; false when the description failed.
    bool describe(int id, ComponentDetails& details);
    void readSmt();
    void readMam();
    void readLcm(int coreCount);
    void readMaxTemperature(bool manualNow);
    void readIoClock();
    // Bit 1 of the operating-mode word: the processor runs in manual overclocking now.
    bool isManualNow() const;
    // The display text of a control's value, from the hardware's value table.
    QString valueText(int id, int value) const;
    QString processorTitle() const;
    // The panel's expanded state in a preferences section; missing means expanded.
    bool panelFlag(const QString& section) const;
    // The maximum-temperature change the validation lists, if any (see the table in the .cpp).
    void validateMaxTemperature(QList<CompData>& rows, bool manualNow) const;
    CompData changeRow(int id, const QString& name) const;
    // The range the panel offers for the maximum temperature or an I/O clock (by component ID); unknown
    // for any other ID.
    importedvalues::Range<int> rangeOf(int id) const;

    SDKAccessor* m_accessor = nullptr;
    PreferencesIOHandler* m_preferences = nullptr;
    CorvidHandler* m_telemetry = nullptr;
    int m_iProcessorType = 0;
    QString m_strProcessorName;
    std::function<int(int, bool)> m_bootOptionLcm;
    const QString m_strHandlerName = QStringLiteral("AdditionalModel");
    AdditionalModel* m_model = nullptr;
    // The maximum temperature as the confirmed applies leave it. None while Manual mode takes it over (the
    // pages show "NA"): the board's own limit then holds, and no state file carries one.
    ConfirmedState m_confirmed;
    // While the hardware is read, the preferences read back are not written again.
    bool m_bInitialising = false;
    // The values the last profile import brought into range.
    importedvalues::AdjustedValues m_adjustedImports;
};
