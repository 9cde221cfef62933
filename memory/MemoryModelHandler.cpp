// The memory handler as an object: its collaborators, the build sequence of the page, the clock unit, the
// memory-profile slots and checks, and the preferences it keeps. The group builders are in
// MemoryPageBuilder.cpp.
#include "MemoryModelHandler.h"

#include "CorvidHandler.h"
#include "HardwareNames.h"
#include "MemDFPStateModel.h"
#include "MemoryCompCoupleMode.h"
#include "MemoryCompDetails.h"
#include "MemoryControl.h"
#include "MemoryIds.h"
#include "MemoryModel.h"
#include "PreferencesIOHandler.h"
#include "SDKAccessor.h"
#include "SettingValues.h"
#include "SettingsAccess.h"
#include "SystemUtils.h"

#include <cmath>
#include <utility>
#include <vector>

// Reads the classification before the flags, so the two family flags and the live SOC flag copied
// here belong to this machine. The settings pointer is passed through as given and may be null.
MemoryModelHandler::Collaborators MemoryModelHandler::Collaborators::program(SettingsAccess* settings)
{
    Collaborators c;
    c.accessor = SDKAccessor::getInstance();
    c.settings = settings;
    c.preferences = PreferencesIOHandler::getInstance();
    c.telemetry = CorvidHandler::getInstance();
    // The classification sets the family flags as it runs.
    c.processorType = SystemUtils::getProcessorType();
    c.processorFamilyA = bProcessorFamilyA;
    c.processorFamilyB = bProcessorFamilyB;
    c.liveSocVoltage = bLiveSocVoltage;
    c.memoryDescription = SystemUtils::getMemoryDescription();
    return c;
}

// Only stores the collaborators. Both models stay null until createModels runs, which is why
// methods that can be called earlier test m_model first.
MemoryModelHandler::MemoryModelHandler(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , m_iProcessorType(collaborators.processorType)
    , m_accessor(collaborators.accessor)
    , m_telemetry(collaborators.telemetry)
    , m_settings(collaborators.settings)
    , m_preferences(collaborators.preferences)
    , m_strMemoryDescription(std::move(collaborators.memoryDescription))
    , m_bProcessorFamilyA(collaborators.processorFamilyA)
    , m_bProcessorFamilyB(collaborators.processorFamilyB)
    , m_bLiveSocVoltage(collaborators.liveSocVoltage)
{
}

MemoryModelHandler::~MemoryModelHandler()
{
    delete m_dfPStateModel;
    delete m_model;
}

// The instance is created without a parent and is never deleted here, so it lives until the
// process ends. The unguarded test and creation rely on calls coming from the GUI thread alone.
MemoryModelHandler* MemoryModelHandler::getInstance(SettingsAccess* settings)
{
    static MemoryModelHandler* instance = nullptr;
    if (!instance)
        instance = new MemoryModelHandler(Collaborators::program(settings));
    return instance;
}

void MemoryModelHandler::createModels()
{
    // Each model has its own null test, so a repeated call keeps the existing objects and the
    // pointers handed out by model() and dfPStateModel().
    if (!m_model) {
        m_model = new MemoryModel(this, m_accessor, m_strMemoryDescription, m_iProcessorType);
        m_model->setIHandlerConfigID(memid::kOwnerId);
    }
    if (!m_dfPStateModel)
        m_dfPStateModel = new MemDFPStateModel(this, m_accessor);
}

QString MemoryModelHandler::memoryHardwareName() const
{
    return ramHardwareName(m_strMemoryDescription);
}

// Each group step overwrites m_iStatus, so the returned value tells only about the last step that
// set it, not whether all of them succeeded. For an on-the-fly profile that last step is the
// activation read in finishXprfSetup.
int MemoryModelHandler::buildMemoryPage()
{
    createModels();
    // From here until the flag is cleared at the end, savePreference drops what it is given. A new
    // early return in between would have to clear the flag, or later edits would never be saved.
    m_bBuilding = true;
    fillGroupIdLists();
    int capabilities = 0;
    // A failed read leaves the model's capability flag as it was rather than clearing it.
    if (m_accessor && m_accessor->getOverclockingCapabilities(capabilities) == 0)
        m_model->setBMemoryOcCapable((capabilities & memid::kMemoryCapabilityBit) != 0);
    // The unit is settled before the groups are built, because readCurrentValue doubles clocks by
    // this flag and a later unit change scales relative to it.
    m_bClockUnitMts = clockUnitIsMts(this);

    buildXPRFGroup();
    m_iStatus = buildClockControlGroup();
    m_iStatus = buildVoltageGroup();
    if (m_dfPStateModel->hasDFPStateData())
        m_iStatus = buildDFPStateTable();
    m_iStatus = buildVeltoGroup();
    m_iStatus = buildTimingGroup();
    m_iStatus = buildDRAMControllerGroup();
    m_iStatus = buildDataBusGroup();
    m_iStatus = buildCadTimingGroup();
    m_iStatus = buildCadDriveStrengthGroup();
    // Needs all groups in the model, since it walks their controls. It also has to precede
    // finishXprfSetup, whose modified check compares the tuning values set here with the profile.
    initTuningFromCurrent();
    finishXprfSetup();

    // Per-CCD voltages share one ID, so they share one map entry and the last one inserted stands.
    for (MemoryCompDetails* item : m_model->allSettings())
        m_mapDataTypes.insert(item->getIConfigID(), item->getIDataType());
    bool resetAvailable = false;
    if (m_accessor)
        m_accessor->isResetMemoryParametersAvailable(resetAvailable);
    m_model->setResetSupported(resetAvailable);
    confirmWhatTheStartHolds();
    m_bBuilding = false;
    return m_iStatus;
}

// Assigns the lists instead of appending, so a second build does not duplicate IDs. The timing
// list holds 8036 to 8066 once each, but not in numeric order; the voltage list leaves out 8031
// and 8033.
void MemoryModelHandler::fillGroupIdLists()
{
    // Both ends are included: range(8103, 8106) gives four IDs. A first above last gives an empty
    // list.
    const auto range = [](int first, int last) {
        QList<int> ids;
        for (int id = first; id <= last; ++id)
            ids.append(id);
        return ids;
    };
    m_listVoltageIds = range(8020, 8030) + QList<int> { 8032, 8034 };
    m_listVeltoIds = range(8103, 8106);
    m_listTimingIds = QList<int> { 8036, 8064, 8037, 8041, 8040, 8038, 8039, 8042 } + range(8043, 8063)
        + QList<int> { 8065, 8066 };
    m_listControllerIds = range(8068, 8083);
    m_listDataBusIds = range(8085, 8090);
    m_listDriveStrengthIds = range(8096, 8101);
}

void MemoryModelHandler::initTuningFromCurrent()
{
    for (QObject* object : m_model->getListAllMemoryControls()) {
        auto* control = qobject_cast<MemoryControl*>(object);
        if (!control)
            continue;
        for (QObject* entry : control->getListMemoryControl()) {
            if (auto* couple = qobject_cast<MemoryCompCoupleMode*>(entry)) {
                // After its connection, so the page starts coupled when the hardware is.
                couple->setBCoupleModeTuningValue(couple->getBCoupleModeMetricsValue());
                continue;
            }
            auto* item = qobject_cast<MemoryCompDetails*>(entry);
            if (!item)
                continue;
            const QVariant current = item->getVarMetricsRaw();
            // Converting by data kind makes the tuning value carry the setting's own type. A
            // missing value becomes 0, 0.0 or false for the three known kinds; for other kinds it
            // stays invalid, and checkXPRFValuesModified then skips the setting.
            switch (item->getIDataType()) {
            case memid::kKindInteger:
                item->setVarTuningVal(current.toInt());
                break;
            case memid::kKindDecimal:
                item->setVarTuningVal(current.toDouble());
                break;
            case memid::kKindOnOff:
                item->setVarTuningVal(current.toBool());
                break;
            default:
                item->setVarTuningVal(current);
                break;
            }
        }
    }
}

// A persistent profile is always compared with the settings, an on-the-fly one only when the
// hardware reports it active, and no comparison is made when the mode is off. Without an accessor
// the activation counts as unreadable, with status -1.
void MemoryModelHandler::finishXprfSetup()
{
    if (!m_bXPRFGroupAvailable || m_model->getIXprfProfileCount() == 0)
        return;
    m_model->connectXPRFModifiedSignals(m_model->getIAppliedXprfProfileIndex());
    buildXPRFModePopUp();
    const int mode = m_model->getIAppliedXprfModeID();
    bool check = mode == memid::kXprfModePersistent;
    if (mode == memid::kXprfModeOnTheFly) {
        bool active = false;
        m_iStatus = m_accessor ? m_accessor->getValueByIDBool(memid::kXprfActivation, active) : -1;
        check = m_iStatus == 0 && active;
    }
    if (check)
        checkXPRFValuesModified(m_bXPRFValuesModified);
}

// Clears the flag and the model's mark first, so a profile that matches again loses its mark. The
// first differing setting decides the result and ends the search. Settings without profile support
// or without a valid tuning value do not count.
void MemoryModelHandler::checkXPRFValuesModified(bool& modified)
{
    modified = false;
    if (!m_model)
        return;
    m_model->setXprfProfileModifiedMark(false);
    if (m_model->getIAppliedXprfModeID() == memid::kXprfModeOff)
        return;
    const int profile = m_model->getIAppliedXprfProfileIndex();
    for (MemoryCompDetails* item : m_model->allSettings()) {
        const QVariant tuning = item->getVarTuningVal();
        if (!item->getBXprfSupported() || !tuning.isValid())
            continue;
        // Held against the profile's value as it loads, at most what the setting takes.
        if (!sameSettingValue(item->getIDataType(), tuning, profileValueAsLoaded(item, profile))) {
            modified = true;
            m_model->setXprfProfileModifiedMark(true);
            return;
        }
    }
}

// After a failed read the returned value may be just the initial zero or false, so callers must
// look at status before using it. Without an accessor the value is invalid and status is -1.
QVariant MemoryModelHandler::readCurrentValue(MemoryCompDetails* item, int& status)
{
    const int id = item->getIConfigID();
    status = -1;
    if (!m_accessor)
        return {};
    switch (item->getIDataType()) {
    case memid::kKindDecimal: {
        double volts = 0.0;
        if (id == memid::kVddgPerCcd || id == memid::kVddgPerIod)
            status = m_accessor->getVDDGPerDie(id, item->getICCDIndex(), volts);
        else
            status = m_accessor->getValueByIDDouble(id, volts);
        // Rounds to the decimals the setting shows by going through text: 1.2349 with two decimals
        // becomes 1.23.
        return QString::number(volts, 'f', item->getIDecimalPrecision()).toDouble();
    }
    case memid::kKindOnOff: {
        bool on = false;
        status = m_accessor->getValueByIDBool(id, on);
        return on;
    }
    default: {
        int value = 0;
        status = m_accessor->getValueByID(id, value);
        // Only these three clocks follow the unit. A reading of 3000 MHz is returned as 6000 when
        // the page shows MT/s, and as 3000 otherwise.
        const bool clock = id == memid::kMemoryClock || id == memid::kFabricClock || id == memid::kUClock;
        return clock && m_bClockUnitMts ? value * 2 : value;
    }
    }
}

void MemoryModelHandler::refreshXPRFComponentValues()
{
    if (!m_model)
        return;
    for (MemoryCompDetails* item : m_model->allSettings()) {
        if (!item->getBMetricsSupported())
            continue;
        int status = 0;
        const QVariant current = readCurrentValue(item, status);
        // A setting that cannot be read keeps its last shown value instead of dropping to zero.
        if (status != 0)
            continue;
        item->setMetricsValue(current);
        // For mapped settings the number is an index, so the text shown is looked up from it.
        if (item->getBMemMappingReq())
            item->setStrMetricsVal(
                m_model->getMemoryMappingValueFromIndex(item->getIConfigID(), current.toInt()));
    }
}

int MemoryModelHandler::refreshDFPStateTable()
{
    if (!m_accessor || !m_dfPStateModel)
        return -1;
    std::vector<DfPStateEntry> entries;
    const int status = m_accessor->getDfPstateData(memid::kDfPStateData, entries);
    if (status != 0)
        return status;
    // Entries count from 0 and table rows from 1, so entries[0] goes to row 1. Rows past the last
    // entry are not touched.
    for (std::size_t k = 0; k < entries.size(); ++k)
        m_dfPStateModel->updateRow(entries[k], static_cast<int>(k) + 1);
    return status;
}

void MemoryModelHandler::handleClockUnitTypeChanged(const int& c_iUnit)
{
    if (c_iUnit != 0 && c_iUnit != 1)
        return;
    const bool toMts = c_iUnit == 1;
    // Scaling works on the values already shown, so a repeated MT/s notice would turn 3000 into
    // 6000 and then 12000 without this test.
    if (toMts == m_bClockUnitMts)
        return;
    // Set before the group is looked up, so later reads use the new unit even when there is no
    // clock group to scale yet.
    m_bClockUnitMts = toMts;
    MemoryControl* clocks = m_model ? m_model->getMemoryControl(memid::kClockIndex) : nullptr;
    if (!clocks)
        return;
    for (MemoryCompDetails* item : clocks->settings()) {
        const int id = item->getIConfigID();
        if (id == memid::kMemoryClock || id == memid::kFabricClock || id == memid::kUClock)
            scaleClockSetting(item, toMts);
    }
}

void MemoryModelHandler::slotActivateOrDeactivateXPRFProfile(const bool& c_bValue)
{
    if (!m_accessor)
        return;
    const int status = activateOnTheFly(c_bValue);
    // Switching off makes no comparison, and a flag that is already set is not checked again.
    if (c_bValue && !m_bXPRFValuesModified)
        checkXPRFValuesModified(m_bXPRFValuesModified);
    // What the restart brings back changed with it.
    if (status == 0 && m_confirmedStateChanged)
        m_confirmedStateChanged();
}

// Holds a single listener: a new one replaces the old, and an empty function removes it, since the
// caller tests it before the call.
void MemoryModelHandler::setConfirmedStateListener(std::function<void()> c_changed)
{
    m_confirmedStateChanged = std::move(c_changed);
}

void MemoryModelHandler::slotHandleDontShowXPRFPopUpChanged(const bool& c_bValue)
{
    if (m_settings)
        m_settings->setLoadXPRFProfileWarning(c_bValue);
}

// ---- preferences

bool MemoryModelHandler::preferenceBool(const char* section, const QString& key, bool fallback) const
{
    if (!m_preferences)
        return fallback;
    const QVariant value = m_preferences->getValue(QLatin1String(section), key);
    // Accepts a stored bool, number or text. Any non-zero number is true, while text must be
    // exactly "true" or "false" in lower case. Everything else, an invalid value included, gives
    // the fallback.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return value.toDouble() != 0.0;
    case QMetaType::QString: {
        const QString text = value.toString();
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
        return fallback;
    }
    default:
        return fallback;
    }
}

bool MemoryModelHandler::preferenceBool(const char* section, int key, bool fallback) const
{
    return preferenceBool(section, QString::number(key), fallback);
}

bool MemoryModelHandler::readManualState(const int& c_iConfigID) const
{
    return preferenceBool(memid::kManualStateSection, c_iConfigID, false);
}

// Shares its section with readManualState. The underscore keeps the keys apart: 8025 alone reads
// "8025", while 8025 and 1 read "8025_1".
bool MemoryModelHandler::readWorkspaceFlag(const int& c_iA, const int& c_iB) const
{
    return preferenceBool(
        memid::kManualStateSection, QString::number(c_iA) + QLatin1Char('_') + QString::number(c_iB), false);
}

// The save slots below end here. Without preferences the value is dropped silently.
void MemoryModelHandler::savePreference(const char* section, const QString& key, const QVariant& value)
{
    // States the page was just built from need no writing back.
    if (m_preferences && !m_bBuilding)
        m_preferences->setValue(QLatin1String(section), key, value);
}

void MemoryModelHandler::saveControlExpandedStateDashboard(const int& c_iControlID, const bool& c_bValue)
{
    savePreference(memid::kDashboardSection, QString::number(c_iControlID), c_bValue);
}

void MemoryModelHandler::saveControlExpandedStateTuning(const int& c_iControlID, const bool& c_bValue)
{
    savePreference(memid::kTuningSection, QString::number(c_iControlID), c_bValue);
}

// Shares the tuning section with the expanded states, so kShowParametersKey must differ from the
// control IDs saved there, or the two would overwrite each other.
void MemoryModelHandler::saveMemoryXPRFShowParametersWorkspace(const bool& c_bShowMemoryParameters)
{
    savePreference(
        memid::kTuningSection, QString::number(memid::kShowParametersKey), c_bShowMemoryParameters);
}

// Must use the same section and key form as readManualState, which reads this value back.
void MemoryModelHandler::saveWorkspaceManualStateChange(const int& c_iConfigID, const bool& c_bManualState)
{
    savePreference(memid::kManualStateSection, QString::number(c_iConfigID), c_bManualState);
}
