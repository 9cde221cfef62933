#pragma once

#include "ConfirmedState.h"
#include "CpuHandlerSupport.h"
#include "HandlerHooks.h"
#include "ImportedValues.h"
#include "ModelBaseHandler.h"
#include "OcModel.h"
#include "SDKAccessor.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <utility>

// The processor's operating mode ("Control Mode"): which mode is in force, the modes on offer, the
// advanced power controls of each mode with their bounds, and the validation and apply of a mode change
// or of changed limits. Second in the controller's handler list; the system page drives it too.
//
// Limits are whole watts (PPT) and amperes (the currents) throughout; the hardware facade turns them into
// milliwatts and milliamperes.
class OcModelHandler : public QObject,
                       public ModelBaseHandler,
                       public OcModelOwner,
                       public WriteQbxToBiosListener {
    Q_OBJECT

public:
    static constexpr int kHandlerId = 3000;
    static constexpr int kGroupId = 3001;
    static constexpr int kModeId = 3002;
    // Key of the panel's expanded state in the preferences and in profiles.
    static constexpr int kExpandedKey = 1010;

    using Collaborators = CpuHandlerCollaborators;

    // The five limits in the order the hardware caches them.
    enum Limit { Ppt = 0, Tdc, Edc, SocTdc, SocEdc, LimitCount };
    using Limits = std::array<int, LimitCount>;

    explicit OcModelHandler(Collaborators collaborators, QObject* parent = nullptr);
    ~OcModelHandler() override;

    // The program's handler, made on first use with Collaborators::program().
    static OcModelHandler* getInstance();

    void setSettings(SettingsAccess* settings) { m_c.settings = settings; }
    OcModel* model() const { return m_pModel; }

    // ---- for the system page and the program
    void setTuningOcMode(const int& c_iMode);
    int getTuningOcMode() const;
    void emitCurrentOCMode();
    // Whether the processor offers operating modes at all (capability bit of value 4).
    bool isFeatureSupported() const;

    // ---- building blocks, public for the tests
    void buildControlModeList();
    void buildModeSwitchList();
    void buildAdvancedModels();
    void updateLimitCache(const PowerMonitorBlock& block);
    void loadEcoPresets();
    // Reads the mode in force; with toTuning the tuning side follows the hardware instead.
    void readCurrentOcMode(const bool& c_bToTuning);
    // The same after writes: the live data are read anew first, so the mode shows what was written.
    void readModeAfterWrites();
    void resetModeTuningValues(const bool& c_bAll, const int& c_iExceptMode);
    // The preset (1 65 W, 2 105 W) whose PPT, TDC and EDC these are; 0 when none.
    int matchEcoPreset(int pptW, int tdcA, int edcA) const;
    void applyEcoPreset(int preset);
    int getSelectedEcoPreset() const;
    // Writes the default limits; forced goes to firmware and processor whatever the setting says. 0 when
    // every write succeeded, else the status of the first that failed.
    int writeDefaultLimits(bool forced);
    bool isCcdActive(int ccd) const;
    QList<int> getActiveCcdList() const;
    int decodeMode(int word, bool ecoInForce) const;

    const Limits& effectiveLimits() const { return m_effectiveLimits; }
    const Limits& boardLimits() const { return m_boardLimits; }
    bool defaultEcoPreset105W() const { return m_bDefaultEcoPreset105W; }
    int matchedEcoPreset() const { return m_iMatchedEcoPreset; }
    // The status of the last apply (applyTuning hands none back).
    int lastApplyStatus() const { return m_iLastApplyStatus; }
    int apply(QList<CompDataGroup>& selection, bool restartRequired, bool cpuSelected);

    // ---- handler interface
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
    void saveAppliedState() override { }
    void restoreSavedState() override { }
    void resetExpandedStates(const int& c_iKind, const int& c_iHardwareType, const int& c_iSource) override;

    // ---- "Write QBX to BIOS" changed; the settings still answer the old value meanwhile
    void handleWriteQBXToBIOSChanged(const bool& c_bValue) override;

public slots:
    void handleCompTouched(AdvancedOcModel* modelData);
    void pushSystemManualToDefault() override;

signals:
    void notifyCurrentOCModeChanged(const int& c_iOcMode);
    void notifySystemTuningOCModeSelectedChanged(const int& c_iTuningModeSelected);
    void notifyTuningOCModeChanged(const int& c_iTuningModeSelected);

private:
    // ---- processor families, by classification number
    bool isRestartFamily() const { return m_iProcessorType >= 11 && m_iProcessorType <= 14; }
    bool isEcoPresetFamily() const { return m_iProcessorType >= 15 && m_iProcessorType <= 24; }
    bool hasSocLimits() const;

    bool writeQbxToBios() const;
    bool writeCoToBios() const;
    // 2 when "Write QBX to BIOS" is on, else 0.
    int settingTarget() const;
    // Boost overrides go to firmware only on the families that need a restart for them.
    int boostTarget() const;
    void telemetryFlag(int id, int state) const;
    void telemetryTunable(int id) const;
    QString groupTitle() const;
    void storePreference(const QString& section, bool value) const;

    // ---- controls
    AdvancedOcModel* newControl(int id, int controlType = AdvancedOcModel::kSpinBox);
    void connectControl(AdvancedOcModel* control);
    // A null record or word was not read: the values that come from it stay as they are.
    void refreshModeComponents(int mode, const PowerMonitorBlock* block, const int* word, bool toTuning);
    // The value a control takes from the hardware now; false when it could not be read.
    bool readControlValue(const AdvancedOcModel* control, const PowerMonitorBlock* block, const int* word,
        QVariant& value) const;
    int selectedValue(const AdvancedOcModel* control, bool advanced) const;
    int effectiveLimitOf(int id) const;
    // The basic view gives a mode of limits the most it allows; where that is every limit Default keeps (a
    // board whose own limits are the platform's), the processor runs that mode as Default.
    bool isDefaultInTheBasicView(int mode) const;

    // ---- validation and apply
    bool tuningFlagOf(int id) const;
    void addModeChangeRow(CompDataGroup& out);
    void addValueRows(CompDataGroup& out, int mode);
    void addException(CompDataGroup& out, const QString& text) const;
    using TuningOf = std::function<int(const AdvancedOcModel*)>;
    // Judged in the given view: the page's own for a change, the profile's for an import.
    QString exceptionFor(int selectedMode, const TuningOf& tuningOf, bool noteEcoPreset, bool advanced);
    CompData makeRow(int id, const QString& name) const;
    int applyModeChange(const QVariantList& values);
    int leaveMode(int mode);
    int enterMode(int mode, int left, int status);
    // The status of the row's write; a row this handler does not write keeps `status`.
    int writeRow(const CompData& row, int status);
    void stockWrite(CompDataGroup& out, int id, int status) const;

    // ---- records
    TuningRecord makeRecord(int id, const QVariant& value, int kind) const;
    // Each control of the mode's list with the value the apply's question gives it: the page's in the
    // advanced view, the mode's own in the basic view.
    void appendControlRecords(QList<TuningRecord>& records, int mode) const;
    // The same with the values the confirmed applies leave in force now, or after the restart.
    void appendConfirmedRecords(QList<TuningRecord>& records, int mode, bool inForceNow) const;
    // The confirmed state's key of a control's value: its ID, with its CCD for a frequency optimizer.
    static int confirmedKey(const AdvancedOcModel* control);
    // The mode in force, and the value in force of each control (of every mode's list) or of the controls
    // `ids` names (-1: every control, without the mode), as last read, go into the confirmed state: after
    // the first reading, and after this handler's own writes, which leave what the hardware took. The
    // controls `failed` names were not written: their values in force are taken, and what waits for the
    // restart stays.
    void confirmInForce(const QSet<int>& ids = {}, const QSet<int>& failed = {});
    // An apply left the question's mode and values for the restart.
    void confirmAfterRestart(int mode);
    void takeControlRecords(const QList<TuningRecord>& records, int mode, bool write);
    // The import check of the values of a mode's controls: each must fit the control it goes to.
    // In the basic view the page shows no controls, and a mode takes its own values rather than a profile's.
    void checkControlRecords(QList<TuningRecord>& records, int mode, bool advanced) const;
    // The import check's verdict on the mode with its values together: a mode that is not offered takes
    // its values with it; one whose values would make the apply refuse it is refused with the apply's reason.
    void checkModeWhole(QList<TuningRecord>& records, int mode, bool advanced);
    // The processor can be put in this mode (its details say it is tunable).
    bool modeTunable(int mode) const;
    // A control's key among those whose imported value was adjusted: the same component appears in
    // several modes' lists, and the CCD optimizers once per CCD.
    static int adjustedKey(int mode, const AdvancedOcModel* control);

    Collaborators m_c;
    OcModel* m_pModel = nullptr;
    int m_iProcessorType = 0;
    Limits m_effectiveLimits { -1, -1, -1, -1, -1 };
    Limits m_boardLimits { -1, -1, -1, -1, -1 };
    const QString m_strHandlerName = QStringLiteral("OCMode");
    QMap<int, int> m_mapEcoPreset65W;
    QMap<int, int> m_mapEcoPreset105W;
    bool m_bDefaultEcoPreset105W = false;
    // The mode and the values of its controls as the confirmed applies leave them.
    ConfirmedState m_confirmed;
    int m_iMatchedEcoPreset = 0;
    int m_iLastApplyStatus = 0;
    // The controls whose value the last profile import brought into range, keyed by mode and CCD.
    importedvalues::AdjustedValues m_adjustedImports;
};
