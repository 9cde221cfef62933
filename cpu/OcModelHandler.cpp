// The operating-mode handler: registration, the mode list and switch, the mode in force, the panel states,
// discard and reset, and the profile and state records.
#include "OcModelHandler.h"

#include "CorvidHandler.h"
#include "LabelTable.h"
#include "Log.h"
#include "OperatingModeChoice.h"
#include "PreferencesIOHandler.h"
#include "QmlRegistration.h"
#include "SettingsAccess.h"

#include <optional>

namespace {

// Sections under which storePreference keeps whether the metrics and tuning panels are open, both
// with kExpandedKey as the key. buildControlModeList reads back the first one.
const QString kMetricsSection = QStringLiteral("1001");
const QString kTuningSection = QStringLiteral("1002");

// Filter for operations that receive a hardware type: 1 and 2 pass, while 0 or 3 makes
// getPersistenceState answer 0 and discardTuning answer -1.
bool servesHardware(int type)
{
    return type == 1 || type == 2;
}

// The modes whose values the firmware keeps only when "Write QBX to BIOS" is on.
bool isLimitMode(int mode)
{
    return mode == OcModel::kSpec || mode == OcModel::kQbx || mode == OcModel::kQbxAdvanced;
}

} // namespace

// Only the collaborators are stored here. The model comes into being in qmlregister, so operations
// that may run earlier test m_pModel first.
OcModelHandler::OcModelHandler(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , m_c(std::move(collaborators))
{
}

OcModelHandler::~OcModelHandler()
{
    // qmlregister creates the model with the handler as owner interface but no QObject parent, so
    // Qt would not free it. Deleting it also deletes its children, the switch and the controls.
    delete m_pModel;
}

OcModelHandler* OcModelHandler::getInstance()
{
    // The static pointer is set once, on the first call, and the object it leads to is not deleted
    // at exit.
    static OcModelHandler* instance = new OcModelHandler(Collaborators::program());
    return instance;
}

// ---------------------------------------------------------------------------------------------------------
// Small helpers

bool OcModelHandler::hasSocLimits() const
{
    switch (m_iProcessorType) {
    case 13:
    case 18:
    case 19:
    case 23:
    case 24:
        return true;
    default:
        return false;
    }
}

bool OcModelHandler::writeQbxToBios() const
{
    return m_c.settings && m_c.settings->getWriteQBXToBIOS();
}

bool OcModelHandler::writeCoToBios() const
{
    return m_c.settings && m_c.settings->getWriteCOToBIOS();
}

int OcModelHandler::settingTarget() const
{
    return writeQbxToBios() ? WriteTargetBoth : WriteTargetImmediate;
}

int OcModelHandler::boostTarget() const
{
    // A restart family gets its boost override through the firmware whatever the setting says;
    // other families follow settingTarget.
    return isRestartFamily() ? WriteTargetFirmware : settingTarget();
}

void OcModelHandler::telemetryFlag(int id, int state) const
{
    if (m_c.telemetry)
        m_c.telemetry->updateCompFlag(id, state);
}

void OcModelHandler::telemetryTunable(int id) const
{
    telemetryFlag(id, 2);
    telemetryFlag(id, 4);
}

QString OcModelHandler::groupTitle() const
{
    return cputext::processorTitle(m_c.processorName);
}

void OcModelHandler::storePreference(const QString& section, bool value) const
{
    if (m_c.preferences)
        m_c.preferences->setValue(section, QString::number(kExpandedKey), value);
}

int OcModelHandler::decodeMode(int word, bool ecoInForce) const
{
    // The order of the tests is the priority. Eco has its own flag and beats every bit of the
    // word; a word with both the QBX and the Manual bit gives 3006, and one with none of the four
    // bits gives 3004.
    if (ecoInForce)
        return OcModel::kEco;
    if (word & OC_MODE_QBX)
        return OcModel::kQbx;
    if (word & OC_MODE_SPEC)
        return OcModel::kSpec;
    if (word & OC_MODE_QBX_ADVANCED)
        return OcModel::kQbxAdvanced;
    if (word & OC_MODE_MANUAL)
        return OcModel::kManual;
    return OcModel::kDefault;
}

// ---------------------------------------------------------------------------------------------------------
// Own operations

void OcModelHandler::setTuningOcMode(const int& c_iMode)
{
    if (m_pModel)
        m_pModel->setITuningOcModeVal(c_iMode);
}

int OcModelHandler::getTuningOcMode() const
{
    return m_pModel ? m_pModel->getITuningOcModeVal() : -1;
}

void OcModelHandler::emitCurrentOCMode()
{
    if (m_pModel)
        emit notifyCurrentOCModeChanged(m_pModel->currentMode());
}

bool OcModelHandler::isFeatureSupported() const
{
    int word = 0;
    if (!m_c.accessor || m_c.accessor->getOverclockingCapabilities(word) != 0)
        return false;
    // Tests the bit of value 4: a word of 6 passes, 3 does not. A failed read counts as
    // unsupported.
    return (word & 4) != 0;
}

// ---------------------------------------------------------------------------------------------------------
// Registration

int OcModelHandler::qmlregister(QQmlApplicationEngine* engine)
{
    Q_UNUSED(engine);
    if (m_pModel)
        return 0;
    // No accessor means no model, which lets methods that have checked m_pModel dereference
    // m_c.accessor without a test of its own.
    if (!m_c.accessor)
        return -1;
    m_pModel = new OcModel(this);
    registerReadOnlyType<OcModeSwitchListModel>("IXUCPUModel", "OcModeSwitchListModel");
    registerReadOnlyType<AdvancedOcModel>("IXUCPUModel", "AdvancedOcModel");
    registerSingletonObject<OcModel>("IXUCPUModel", "OcModel", m_pModel);
    // The family tests such as hasSocLimits read this member, so it is set before anything is
    // built.
    m_iProcessorType = m_c.processorType;
    // The order counts: the mode list and the controls must exist before readCurrentOcMode can
    // fill them from the hardware, and confirmInForce then records the values just read as the
    // starting point.
    buildControlModeList();
    buildAdvancedModels();
    readCurrentOcMode(false);
    confirmInForce();
    return 0;
}

void OcModelHandler::buildControlModeList()
{
    const SDKAccessor& sdk = *m_c.accessor;
    int word = 0;
    sdk.getCurrentOCMode(kModeId, word);
    m_pModel->setDashboardName(tr("Control Mode"));
    telemetryTunable(kModeId);

    const auto describe
        = [this](int id) { m_pModel->setModeTexts(id, LabelTable::name(id), LabelTable::description(id)); };
    describe(OcModel::kDefault);
    // Available goes first for each mode, because the model ignores the offered and firmware flags
    // of an unavailable one.
    m_pModel->setModeAvailable(OcModel::kDefault, true);
    m_pModel->setModeOffered(OcModel::kDefault, true);
    m_pModel->addMode(OcModel::kDefault);
    telemetryTunable(OcModel::kDefault);

    // Eco Mode is left out altogether unless it can be chosen; the others stay in the list, greyed.
    ComponentDetails details {};
    int scale = 1;
    if (sdk.getComponentDetails(OcModel::kEco, details, scale) != 0) {
        telemetryFlag(OcModel::kEco, 1);
    } else if (operatingmode::canBeChosen(OcModel::kEco, details)) {
        describe(OcModel::kEco);
        m_pModel->setModeAvailable(OcModel::kEco, true);
        m_pModel->setModeOffered(OcModel::kEco, true);
        m_pModel->setModeBiosImplemented(OcModel::kEco, true);
        m_pModel->addMode(OcModel::kEco);
        telemetryTunable(OcModel::kEco);
    }
    // The order of the addMode calls defines the switch positions and must match
    // buildModeSwitchList, which also skips a mode whose details cannot be read. With Eco present
    // Manual lands at position 5, without it at 4, provided the others are read.
    for (int id : { OcModel::kSpec, OcModel::kQbx, OcModel::kQbxAdvanced, OcModel::kManual }) {
        details = {};
        if (sdk.getComponentDetails(id, details, scale) != 0) {
            telemetryFlag(id, 1);
            continue;
        }
        describe(id);
        const bool choosable = operatingmode::canBeChosen(id, details);
        m_pModel->setModeAvailable(id, choosable);
        m_pModel->setModeOffered(id, choosable);
        m_pModel->addMode(id);
        telemetryTunable(id);
    }

    bool eco = false;
    sdk.getValueByIDBool(OcModel::kEco, eco);
    const int mode = decodeMode(word, eco);
    m_pModel->setCurrentMode(mode);
    // Runs after the addMode calls because it looks the mode up in the ID list to set the switch
    // position. The handler's relays are connected later, in buildModeSwitchList, so this first
    // choice triggers no tuning notification.
    m_pModel->setITuningOcModeVal(mode);

    details = {};
    if (sdk.getComponentDetails(3019, details, scale) == 0) {
        // This takes effect only for a mode made available above; for others the flag stays false.
        m_pModel->setModeBiosImplemented(OcModel::kQbx, details.isTunable != 0);
        m_pModel->setModeBiosImplemented(OcModel::kQbxAdvanced, details.isTunable != 0);
    }

    // A missing preference means expanded; the Workspace panel always starts open.
    m_pModel->setBIsOcModeControlMetricsExpanded(
        cputext::preferenceFlag(m_c.preferences, kMetricsSection, QString::number(kExpandedKey)));
    m_pModel->setBIsOcModeControlTuningExpanded(true);
    // Connected after the initial states are set, so loading them does not write them back to the
    // preferences.
    connect(m_pModel, &OcModel::bIsOcModeControlMetricsExpandedChanged, this,
        [this] { storePreference(kMetricsSection, m_pModel->getBIsOcModeControlMetricsExpanded()); });
    connect(m_pModel, &OcModel::bIsOcModeControlTuningExpandedChanged, this,
        [this] { storePreference(kTuningSection, m_pModel->getBIsOcModeControlTuningExpanded()); });

    buildModeSwitchList();
    loadEcoPresets();

    // In a preset family the flag is raised when the Eco component lists exactly two values and
    // the second is 2. importStateRecords then writes preset 2 instead of 1 if Eco has no
    // controls.
    m_bDefaultEcoPreset105W = false;
    details = {};
    if (isEcoPresetFamily() && sdk.getComponentDetails(OcModel::kEco, details, scale) == 0
        && details.valueCount == 2 && details.values[1] == 2)
        m_bDefaultEcoPreset105W = true;
}

void OcModelHandler::buildModeSwitchList()
{
    const SDKAccessor& sdk = *m_c.accessor;
    m_pModel->setGroupIds(kHandlerId, kGroupId);
    m_pModel->setConfigId(kModeId);
    auto* switchList = new OcModeSwitchListModel;

    const auto entry = [](int id, bool on) {
        return SwitchEntry { id, LabelTable::name(id), LabelTable::description(id), on, on };
    };
    switchList->appendMode(entry(OcModel::kDefault, true), true, true);

    ComponentDetails details {};
    int scale = 1;
    if (operatingmode::canBeChosen(sdk, OcModel::kEco))
        switchList->appendMode(entry(OcModel::kEco, true), true, true);

    ComponentDetails scalar {};
    // The state of component 3019 becomes the firmware flag of Spec, QBX and QBX Advanced; Manual
    // gets false in the loop whatever it says.
    const bool scalarInFirmware = sdk.getComponentDetails(3019, scalar, scale) == 0 && scalar.isTunable;
    for (int id : { OcModel::kSpec, OcModel::kQbx, OcModel::kQbxAdvanced, OcModel::kManual }) {
        details = {};
        // Skipping here mirrors buildControlModeList; a row on one side only would shift every
        // later position against the model's ID list.
        if (sdk.getComponentDetails(id, details, scale) != 0)
            continue;
        const bool choosable = operatingmode::canBeChosen(id, details);
        switchList->appendMode(entry(id, choosable), choosable, id != OcModel::kManual && scalarInFirmware);
    }

    m_pModel->setSwitch(switchList);
    connect(m_pModel, &OcModel::systemTuningOcModeSelectedValChanged, this,
        &OcModelHandler::notifySystemTuningOCModeSelectedChanged);
    connect(m_pModel, &OcModel::tuningOcModeValChanged, this, &OcModelHandler::notifyTuningOCModeChanged);
}

// ---------------------------------------------------------------------------------------------------------
// The mode in force

void OcModelHandler::readCurrentOcMode(const bool& c_bToTuning)
{
    // Reads the hardware once and updates either the chosen mode (true) or the mode in force
    // (false), after refreshing the controls to match.
    if (!m_pModel)
        return;
    const SDKAccessor& sdk = *m_c.accessor;
    // The power record first: reading it renews the live data the mode word comes from, so the word and
    // the limits are of the same moment.
    PowerMonitorBlock block {};
    const bool blockRead = sdk.getPowerMonitorDetails(block) == 0;
    int word = 0;
    const bool wordRead = sdk.getCurrentOCMode(kModeId, word) == 0;
    bool eco = false;
    const bool ecoRead = sdk.getValueByIDBool(OcModel::kEco, eco) == 0;

    // A failed read keeps the mode the model knows.
    int mode = m_pModel->currentMode();
    // Eco is not read from the word: a true Eco flag wins even if the word could not be read. If
    // the Eco read fails, the word alone decides.
    if (ecoRead && eco)
        mode = OcModel::kEco;
    else if (wordRead)
        mode = decodeMode(word, false);

    // A null pointer stands for a reading that failed, so refreshModeComponents is not handed an
    // empty block or a zero word as if it were data.
    const PowerMonitorBlock* liveBlock = blockRead ? &block : nullptr;
    const int* liveWord = wordRead ? &word : nullptr;
    // These three lists are refreshed whatever the mode, and only the list of the mode read can
    // get the tuning flag. With QBX in force and c_bToTuning true, the flags are true, false,
    // false.
    for (int listMode : { OcModel::kQbx, OcModel::kSpec, OcModel::kQbxAdvanced })
        refreshModeComponents(listMode, liveBlock, liveWord, listMode == mode && c_bToTuning);
    if (mode == OcModel::kEco)
        refreshModeComponents(OcModel::kEco, liveBlock, liveWord, c_bToTuning);

    if (c_bToTuning) {
        m_pModel->setITuningOcModeVal(mode);
    } else {
        m_pModel->setCurrentMode(mode);
        emit notifyCurrentOCModeChanged(mode);
    }
}

void OcModelHandler::readModeAfterWrites()
{
    // The renewal comes first, so that the read below works from data taken after the writes.
    if (m_c.accessor)
        m_c.accessor->updateAllCPUData();
    readCurrentOcMode(false);
}

int OcModelHandler::refreshValues()
{
    readCurrentOcMode(false);
    return 1;
}

// ---------------------------------------------------------------------------------------------------------
// Handler operations

bool OcModelHandler::isHardwareSupported(const int& c_iHardwareType)
{
    // The model calls modes supported from two listed entries on; Default alone leaves nothing to
    // choose.
    return servesHardware(c_iHardwareType) && m_pModel && m_pModel->getBIsOcModeSupported();
}

void OcModelHandler::handleHardwareViewChanged(const int& c_iHardwareType, const int& c_iHardwareView)
{
    if (servesHardware(c_iHardwareType) && m_pModel)
        m_pModel->setAdvancedView(c_iHardwareView != 0);
}

int OcModelHandler::getPersistenceState(const int& c_iHardwareType)
{
    if (!servesHardware(c_iHardwareType) || !m_pModel)
        return 0;
    const bool inFirmware = writeQbxToBios();
    // The result is 0 for Default or an unknown mode and otherwise 1 or 2. In the Eco line ||
    // binds before ?:, so a preset family with the firmware setting off gives 1 and the other
    // combinations give 2. QBX Advanced follows the family, not the setting.
    switch (m_pModel->currentMode()) {
    case OcModel::kEco:
        return !isEcoPresetFamily() || inFirmware ? 2 : 1;
    case OcModel::kSpec:
    case OcModel::kQbx:
        return inFirmware ? 2 : 1;
    case OcModel::kQbxAdvanced:
        return isRestartFamily() ? 2 : 1;
    case OcModel::kManual:
        return 1;
    default:
        return 0;
    }
}

void OcModelHandler::handleCompTouched(AdvancedOcModel* modelData)
{
    if (!modelData)
        return;
    telemetryFlag(modelData->getIConfigID(), 8);
    // Only the first touch of a control is worth recording.
    disconnect(modelData, &AdvancedOcModel::compTouched, this, &OcModelHandler::handleCompTouched);
}

int OcModelHandler::recordTelemetrySnapshot()
{
    if (!m_pModel || !m_c.telemetry)
        return 0;
    m_c.telemetry->logCurrentSystemState(m_strHandlerName, m_pModel->getStrCurrentOcModeVal());
    for (const AdvancedOcModel* control : m_pModel->controlsOf(m_pModel->currentMode()))
        m_c.telemetry->logCurrentSystemState(control->getStrCompName(), control->getVarCompCurrentVal());
    return 0;
}

int OcModelHandler::discardTuning(const int& c_iHardwareType)
{
    if (!m_pModel)
        return -1;
    // Clearing comes before the hardware check, so touched marks and remembered import adjustments
    // go even when the call returns -1.
    m_pModel->clearTouched();
    m_adjustedImports.clear();
    if (!servesHardware(c_iHardwareType))
        return -1;
    const int current = m_pModel->currentMode();
    m_pModel->setITuningOcModeVal(current);
    if (m_pModel->advancedView()) {
        for (AdvancedOcModel* control : m_pModel->controlsOf(current)) {
            control->setVarCompTuningVal(control->getVarCompCurrentVal());
            if (m_c.telemetry)
                m_c.telemetry->logCurrentSystemState(
                    control->getStrCompName(), control->getVarCompCurrentVal());
        }
    }
    // A new hardware read with true sets the chosen mode again, so after a successful read it ends
    // on what the processor reports rather than on the model's earlier knowledge.
    readCurrentOcMode(true);
    resetModeTuningValues(false, current);
    return 0;
}

int OcModelHandler::resetTuningToStock(const int& c_iHardwareType)
{
    if (!m_pModel)
        return -1;
    m_pModel->clearTouched();
    m_adjustedImports.clear();
    if (!servesHardware(c_iHardwareType))
        return -1;
    m_pModel->setITuningOcModeVal(OcModel::kDefault);
    resetModeTuningValues(true, OcModel::kDefault);
    resetExpandedStates(2, c_iHardwareType, 0);
    return 0;
}

void OcModelHandler::setControlExpandedState(
    const int& c_iPage, const int& c_iHardwareType, const bool& c_bExpanded, const bool&)
{
    if (!m_pModel || c_iHardwareType != 2)
        return;
    // The setters emit only on a real change, and the connections from buildControlModeList then
    // save the new state as a preference.
    if (c_iPage == 1)
        m_pModel->setBIsOcModeControlMetricsExpanded(c_bExpanded);
    else if (c_iPage == 2)
        m_pModel->setBIsOcModeControlTuningExpanded(c_bExpanded);
}

int OcModelHandler::getControlExpandedState(
    const int& c_iPage, const int& c_iHardwareType, bool& expanded, const bool&)
{
    // Page 1 alone is answered; for any other page the expanded argument is left untouched and the
    // caller gets -1.
    if (!m_pModel || c_iHardwareType != 2 || c_iPage != 1)
        return -1;
    expanded = m_pModel->getBIsOcModeControlMetricsExpanded();
    return 0;
}

void OcModelHandler::resetExpandedStates(const int& c_iKind, const int& c_iHardwareType, const int& c_iSource)
{
    if (!m_pModel)
        return;
    switch (c_iKind) {
    case 0:
        m_pModel->setBIsOcModeControlMetricsExpanded(true);
        break;
    case 1:
        m_pModel->setBIsOcModeControlTuningExpanded(true);
        break;
    case 2:
        if (!servesHardware(c_iHardwareType))
            break;
        // The profile panel copies the metrics state for source 1 and the tuning state for source
        // 2, and opens for other sources.
        if (c_iSource == 1)
            m_pModel->setBIsOcModeControlProfileExpanded(m_pModel->getBIsOcModeControlMetricsExpanded());
        else if (c_iSource == 2)
            m_pModel->setBIsOcModeControlProfileExpanded(m_pModel->getBIsOcModeControlTuningExpanded());
        else
            m_pModel->setBIsOcModeControlProfileExpanded(true);
        break;
    default:
        break;
    }
}

void OcModelHandler::pushSystemManualToDefault()
{
    if (!m_c.accessor)
        return;
    // Called by OcModel::setSystemManualToDefaultState, this writes straight away and does not
    // wait for an apply.
    m_c.accessor->setValueByIDBool(OcModel::kManual, false, WriteTargetImmediate);
    // The oldest families run their graphics overclock under the same switch.
    if (m_iProcessorType <= 8)
        m_c.accessor->setValueByIDBool(6002, false, WriteTargetImmediate);
    if (m_pModel) {
        // The reread must precede confirmInForce, which takes the mode from the model. The set
        // holds only kModeId, so confirmed control values are left alone.
        m_pModel->clearTouched();
        readModeAfterWrites();
        confirmInForce({ kModeId });
    }
}

// ---------------------------------------------------------------------------------------------------------
// Records

TuningRecord OcModelHandler::makeRecord(int id, const QVariant& value, int kind) const
{
    // The kinds used by the callers are 1 for a whole number, 3 for a yes or no and 5 for a list.
    TuningRecord record;
    record.iConfigID = id;
    record.value = value;
    record.iGroupConfigID = kGroupId;
    record.iValueKind = kind;
    return record;
}

void OcModelHandler::appendControlRecords(QList<TuningRecord>& records, int mode) const
{
    const bool advanced = m_pModel->advancedView();
    // All CCD optimizers of a list travel as one record holding their values in list order.
    QVariantList optimizers;
    for (const AdvancedOcModel* control : m_pModel->controlsOf(mode)) {
        const int id = control->getIConfigID();
        if (id == 3016) {
            // The Eco preset is 105 W when true.
            records.append(makeRecord(id, getSelectedEcoPreset() == 2, 3));
            continue;
        }
        const int value = selectedValue(control, advanced);
        if (id == 3020)
            optimizers.append(value);
        else
            records.append(makeRecord(id, value, 1));
    }
    // Optimizers of -10 and -15 become one record 3020 holding both in that order; the import
    // pairs them with the CCDs by position.
    if (!optimizers.isEmpty())
        records.append(makeRecord(3020, optimizers, 5));
}

void OcModelHandler::appendConfirmedRecords(QList<TuningRecord>& records, int mode, bool inForceNow) const
{
    // Works like appendControlRecords, but takes the values from m_confirmed instead of the page,
    // so choices not yet applied stay out. A control without a confirmed value is skipped.
    QVariantList optimizers;
    for (const AdvancedOcModel* control : m_pModel->controlsOf(mode)) {
        const QVariant value = m_confirmed.at(confirmedKey(control), inForceNow);
        if (!value.isValid())
            continue;
        const int id = control->getIConfigID();
        if (id == 3016)
            records.append(makeRecord(id, value.toBool(), 3));
        else if (id == 3020)
            optimizers.append(value.toInt());
        else
            records.append(makeRecord(id, value.toInt(), 1));
    }
    if (!optimizers.isEmpty())
        records.append(makeRecord(3020, optimizers, 5));
}

int OcModelHandler::confirmedKey(const AdvancedOcModel* control)
{
    const int id = control->getIConfigID();
    // Each CCD has its own 3020 control, so the CCD index joins the key. Other controls use the
    // bare ID and thus share one entry across the modes' lists.
    return id == 3020 ? ConfirmedState::key(id, control->getICCDIndex()) : id;
}

void OcModelHandler::confirmInForce(const QSet<int>& ids, const QSet<int>& failed)
{
    if (!m_pModel)
        return;
    // An empty set confirms the mode and all controls. A set of kModeId alone confirms the mode,
    // and one holding -1 confirms each control but not the mode unless kModeId is in it too.
    if (ids.isEmpty() || ids.contains(kModeId))
        m_confirmed.took(kModeId, m_pModel->currentMode());
    // The same register stands in several modes' lists; each of its controls holds its value in force.
    const bool everyControl = ids.isEmpty() || ids.contains(-1);
    for (int mode : { OcModel::kEco, OcModel::kSpec, OcModel::kQbx, OcModel::kQbxAdvanced })
        for (const AdvancedOcModel* control : m_pModel->controlsOf(mode)) {
            const int id = control->getIConfigID();
            if (!everyControl && !ids.contains(id))
                continue;
            // The Eco preset is kept as a bool to fit the kind 3 record that
            // appendConfirmedRecords makes of it.
            const QVariant value
                = id == 3016 ? control->getVarCompCurrentVal().toBool() : control->getVarCompCurrentVal();
            // A control whose write failed is filed through reads, apart from the values an apply
            // took.
            if (failed.contains(id))
                m_confirmed.reads(confirmedKey(control), value);
            else
                m_confirmed.took(confirmedKey(control), value);
        }
}

void OcModelHandler::confirmAfterRestart(int mode)
{
    // Files the mode and the selected values of its controls as waiting for the restart, not as in
    // force. The caller must make sure that a model exists.
    m_confirmed.waits(kModeId, mode);
    const bool advanced = m_pModel->advancedView();
    for (const AdvancedOcModel* control : m_pModel->controlsOf(mode))
        m_confirmed.waits(confirmedKey(control),
            control->getIConfigID() == 3016 ? QVariant(getSelectedEcoPreset() == 2)
                                            : QVariant(selectedValue(control, advanced)));
}

namespace {
// A control's range on the page; none for a control the hardware does not let this processor tune.
importedvalues::Range<int> rangeOf(const AdvancedOcModel* control)
{
    return importedvalues::Range<int>::offered(
        control->getICompMinimumVal(), control->getICompMaximumVal(), control->getBCompSupported());
}
} // namespace

int OcModelHandler::adjustedKey(int mode, const AdvancedOcModel* control)
{
    // CCD 1 of QBX Advanced gives 3007 * 100 + 1 = 300701. The keys stay distinct while CCD
    // indexes lie between 0 and 99.
    return mode * 100 + control->getICCDIndex();
}

void OcModelHandler::takeControlRecords(const QList<TuningRecord>& records, int mode, bool write)
{
    // Lays the records over the controls of one mode. With write false only the page's values
    // change, as importTuningRecords needs; with write true the accepted values also go to the
    // hardware at once, apart from the boost overrides of older families, for importStateRecords.
    const SDKAccessor& sdk = *m_c.accessor;
    const auto find = [&records](int id) -> const TuningRecord* {
        for (const TuningRecord& record : records)
            if (record.iConfigID == id)
                return &record;
        return nullptr;
    };
    // Optimizers are set aside in list order, since their values come in one shared record that is
    // handled after the loop.
    QList<AdvancedOcModel*> optimizers;
    for (AdvancedOcModel* control : m_pModel->controlsOf(mode)) {
        const int id = control->getIConfigID();
        if (id == 3020) {
            optimizers.append(control);
            continue;
        }
        const TuningRecord* record = find(id);
        if (!record)
            continue;
        if (id == 3016) {
            // The preset is stored as yes or no on the page but written as a number: 2 for 105 W,
            // 1 otherwise.
            const bool is105 = record->value.toBool();
            control->setVarCompTuningVal(is105);
            if (write)
                sdk.setValueByID(id, is105 ? 2 : 1, WriteTargetImmediate);
            continue;
        }
        // A value that cannot be placed leaves the control as it is; nothing of it is written.
        const importedvalues::Placed<int> placed = importedvalues::place(record->value, rangeOf(control));
        if (!placed.placed)
            continue;
        control->setVarCompTuningVal(placed.value);
        if (!write)
            m_adjustedImports.remember(id, adjustedKey(mode, control), placed);
        // Older families take their boost overrides only through the firmware, at a restart.
        if (write && ((id != 3017 && id != 3018) || m_iProcessorType >= 15))
            sdk.setValueByID(id, placed.value, WriteTargetImmediate);
    }
    const TuningRecord* record = find(3020);
    if (!record || optimizers.isEmpty())
        return;
    const QVariantList values = record->value.toList();
    // One value per active CCD, in order; a list made on another processor fits no CCD for sure. The list
    // is taken whole or not at all, as the import check judges it.
    if (values.size() != optimizers.size() || values.size() != getActiveCcdList().size()
        || !importedvalues::placeList<int>(
            record->value, [&optimizers](int i) { return rangeOf(optimizers.at(i)); }))
        return;
    for (qsizetype i = 0; i < values.size(); ++i) {
        AdvancedOcModel* control = optimizers.at(i);
        const importedvalues::Placed<int> placed = importedvalues::place(values.at(i), rangeOf(control));
        control->setVarCompTuningVal(placed.value);
        if (!write)
            m_adjustedImports.remember(3020, adjustedKey(mode, control), placed);
        if (write)
            sdk.setListValueByID(3020, VoltageSetting { double(placed.value), 1, control->getICCDIndex() },
                WriteTargetImmediate);
    }
}

int OcModelHandler::exportTuningRecords(ImportHardwareEntry& out)
{
    if (!m_pModel)
        return -1;
    // A profile describes the chosen mode, applied or not. In the basic view it carries no control
    // values, just the mode and the panel state.
    const int mode = m_pModel->getITuningOcModeVal();
    TuningRecordGroup group;
    group.strTitle = groupTitle();
    group.iGroupNumber = 2;
    group.listRecords.append(makeRecord(kModeId, mode, 1));
    if (m_pModel->advancedView())
        appendControlRecords(group.listRecords, mode);
    TuningRecord expanded = makeRecord(kExpandedKey, m_pModel->getBIsOcModeControlProfileExpanded(), 3);
    expanded.bViewState = true;
    group.listRecords.append(expanded);
    out.iConfigID = kHandlerId;
    out.setSupported(true);
    out.listGroups.append(group);
    return 0;
}

int OcModelHandler::importTuningRecords(ImportHardwareEntry& in)
{
    if (!m_pModel || in.iConfigID != kHandlerId || in.listGroups.isEmpty())
        return -1;
    const QList<TuningRecord> records = recordsOf(in);
    m_adjustedImports.clear();

    // Starts from the present choice, so records without a mode keep it, while a mode record that
    // holds no whole number gives Default.
    int mode = m_pModel->getITuningOcModeVal();
    for (const TuningRecord& record : records) {
        if (record.iConfigID == kModeId)
            mode = importedvalues::wholeNumber(record.value).value_or(OcModel::kDefault);
        else if (record.iConfigID == kExpandedKey)
            m_pModel->setBIsOcModeControlProfileExpanded(record.value.toBool());
    }
    // A mode this processor cannot be put in falls back to Default.
    if (!modeTunable(mode))
        mode = OcModel::kDefault;
    // The choice is set first, then the mode's tuning values are reset, and only then are the
    // imported ones laid over them; a later reset could undo the import.
    m_pModel->setITuningOcModeVal(mode);
    resetModeTuningValues(false, mode);
    takeControlRecords(records, mode, false);
    m_pModel->clearTouched();
    return 0;
}

bool OcModelHandler::modeTunable(int mode) const
{
    return operatingmode::canBeChosen(*m_c.accessor, mode);
}

int OcModelHandler::exportStateRecords(ImportHardwareEntry& out, const bool& c_bFlag)
{
    if (!m_pModel)
        return -1;
    // A sleep's resume file needs the mode and values in force. The to-do file needs what the confirmed
    // applies leave after the restart, and only what the firmware would not keep by itself.
    const bool inForceNow = c_bFlag;
    // For a resume, QBX, Spec, QBX Advanced and Eco are kept. For the to-do file they are kept
    // only with the firmware setting off, and Eco only outside the restart families. Default and
    // Manual end as -1 either way.
    int mode = m_confirmed.at(kModeId, inForceNow).toInt();
    if (!inForceNow && writeQbxToBios())
        mode = -1;
    else if (!isLimitMode(mode) && !(mode == OcModel::kEco && (inForceNow || !isRestartFamily())))
        mode = -1;

    TuningRecordGroup group;
    group.strTitle = groupTitle();
    group.iGroupNumber = 2;
    // With mode -1 the group goes out empty, which importStateRecords reads as nothing to restore.
    if (mode >= 0) {
        group.listRecords.append(makeRecord(kModeId, mode, 1));
        appendConfirmedRecords(group.listRecords, mode, inForceNow);
        // The CPU boost override of the older families takes effect only through the firmware.
        if (isRestartFamily())
            group.listRecords.removeIf([](const TuningRecord& record) { return record.iConfigID == 3017; });
    }
    out.iConfigID = kHandlerId;
    out.listGroups.append(group);
    return 0;
}

int OcModelHandler::importStateRecords(ImportHardwareEntry& in)
{
    if (!m_pModel || in.iConfigID != kHandlerId || in.listGroups.isEmpty())
        return -1;
    const QList<TuningRecord> records = recordsOf(in);
    int mode = -1;
    for (const TuningRecord& record : records)
        if (record.iConfigID == kModeId)
            mode = importedvalues::wholeNumber(record.value).value_or(-1);
    // A section without a mode is one the firmware kept by itself: nothing to restore. A mode this
    // processor cannot be put in is not restored either, nor any value of it.
    if (mode < 0)
        return 0;
    if (!modeTunable(mode)) {
        Log::write(QStringLiteral("Operating mode %1 of the state file not restored: this processor does "
                                  "not offer it")
                       .arg(mode));
        return 0;
    }
    m_pModel->setITuningOcModeVal(mode);
    // Without a 3016 control, takeControlRecords has nothing through which to write the preset, so
    // the default one is written here.
    if (mode == OcModel::kEco && m_pModel->controlsOf(OcModel::kEco).isEmpty())
        m_c.accessor->setValueByID(3016, m_bDefaultEcoPreset105W ? 2 : 1, WriteTargetImmediate);
    takeControlRecords(records, mode, true);
    // confirmInForce copies from the model, so the hardware is read back first; what is confirmed
    // is what the processor reports, not what the file asked for.
    readModeAfterWrites();
    confirmInForce();
    return 0;
}

int OcModelHandler::checkImportRecords(ImportHardwareEntry& in)
{
    if (in.iConfigID != kHandlerId)
        return -1;
    if (in.listGroups.isEmpty())
        return 0;
    if (!m_pModel || !m_pModel->getBIsOcModeSupported()) {
        importedvalues::refuseSection(in, tr("This processor offers no operating modes to choose."));
        return 0;
    }
    // The mode is looked up across all groups before the judging, because it decides the fate of
    // control records that may stand ahead of it. The last mode record wins.
    int mode = -1;
    for (const TuningRecordGroup& group : in.listGroups)
        for (const TuningRecord& record : group.listRecords)
            if (record.iConfigID == kModeId)
                mode = importedvalues::wholeNumber(record.value).value_or(-1);
    // A mode without controls, such as Default, Manual or the -1 of a missing record, leaves its
    // value records unsupported.
    const bool hasList = !m_pModel->controlsOf(mode).isEmpty();
    const qsizetype activeCcds = getActiveCcdList().size();
    for (TuningRecordGroup& group : in.listGroups) {
        for (TuningRecord& record : group.listRecords) {
            if (record.iConfigID == kModeId) {
                record.bSupported = m_pModel->mode(mode).available;
            } else if (record.iConfigID == kExpandedKey) {
                record.bSupported = true;
            } else {
                record.bSupported = hasList;
                if (record.bSupported)
                    record.iGroupConfigID = kGroupId;
                if (record.iConfigID == 3020)
                    importedvalues::checkLength(record, activeCcds);
            }
        }
        // checkModeWhole counts only records still supported, so it follows the check of single
        // values. The general refusal text comes last, after the specific notes are set.
        const bool advanced = in.judgedAdvanced(m_pModel->advancedView());
        checkControlRecords(group.listRecords, mode, advanced);
        checkModeWhole(group.listRecords, mode, advanced);
        importedvalues::explainRefusals(group.listRecords, tr("This processor does not offer this control."));
    }
    in.setSupported(true);
    return 0;
}

void OcModelHandler::checkModeWhole(QList<TuningRecord>& records, int mode, bool advanced)
{
    // This pointer leads into the list itself, so no record may be added or removed while it is in
    // use.
    TuningRecord* modeRecord = importedvalues::lastRecord(records, kModeId);
    // Spreads the refusal to all records but the mode and the panel state. The text in why is used
    // only when there is no mode record to refer to.
    const auto withTheMode = [&](const QString& why) {
        for (TuningRecord& record : records) {
            if (&record == modeRecord || record.iConfigID == kExpandedKey)
                continue;
            if (modeRecord)
                importedvalues::refuseWith(record, *modeRecord);
            else
                importedvalues::refuse(record, why);
        }
    };
    // A mode this processor cannot be put in is not taken, nor any value of it: the import falls back to
    // Default, where nothing takes them.
    if (!modeRecord || !modeRecord->bSupported) {
        if (modeRecord && modeRecord->strImportNote.isEmpty())
            modeRecord->strImportNote = tr("This processor does not offer this mode.");
        withTheMode(tr("The profile names no operating mode, so nothing takes this value."));
        return;
    }
    // The mode with the values the import would give its controls must be one the apply can take: values
    // that land on this processor's defaults, say, make a QBX that is the same as Default, and the apply
    // would refuse it. Such a mode is refused here with the apply's reason, and the processor keeps its own.
    const auto importedOf = [&records](int id) -> const TuningRecord* {
        const TuningRecord* found = nullptr;
        for (const TuningRecord& record : records)
            if (record.iConfigID == id && record.bSupported)
                found = &record;
        return found;
    };
    QList<const AdvancedOcModel*> optimizers;
    for (const AdvancedOcModel* control : m_pModel->controlsOf(mode))
        if (control->getIConfigID() == 3020)
            optimizers.append(control);
    std::optional<QList<importedvalues::Placed<int>>> optimizerValues;
    if (const TuningRecord* list = importedOf(3020))
        optimizerValues = importedvalues::placeList<int>(list->value, [&optimizers](int i) {
            return i < optimizers.size() ? rangeOf(optimizers.at(i)) : importedvalues::Range<int>::unknown();
        });
    // Gives the value a control would hold after the import: the imported one if it can be placed,
    // otherwise its present tuning value. This way exceptionFor judges the result without any
    // control being changed.
    const auto tuningOf = [&](const AdvancedOcModel* control) {
        const int id = control->getIConfigID();
        if (id == 3020) {
            const qsizetype i = optimizers.indexOf(control);
            if (optimizerValues && i >= 0 && i < optimizerValues->size())
                return optimizerValues->at(i).value;
        } else if (const TuningRecord* record = importedOf(id); record && id != 3016) {
            const importedvalues::Placed<int> placed = importedvalues::place(record->value, rangeOf(control));
            if (placed.placed)
                return placed.value;
        }
        return control->getVarCompTuningVal().toInt();
    };
    const QString exception = exceptionFor(mode, tuningOf, false, advanced);
    if (exception.isEmpty())
        return;
    // The mode is refused first, because refuseWith ties the other records to it.
    importedvalues::refuse(*modeRecord, exception);
    withTheMode(exception);
}

void OcModelHandler::checkControlRecords(QList<TuningRecord>& records, int mode, bool advanced) const
{
    const QList<AdvancedOcModel*> controls = m_pModel->controlsOf(mode);
    QList<const AdvancedOcModel*> optimizers;
    for (const AdvancedOcModel* control : controls)
        if (control->getIConfigID() == 3020)
            optimizers.append(control);
    for (TuningRecord& record : records) {
        const int id = record.iConfigID;
        if (id == kModeId) {
            // A mode value that is not a whole number gets its own explanation ahead of the
            // general one, and either note makes the record unsupported.
            QString problem;
            if (!importedvalues::wholeNumber(record.value, &problem))
                record.strImportNote = problem;
            else if (!record.bSupported)
                record.strImportNote = tr("This processor does not offer this mode.");
            record.bSupported = record.bSupported && record.strImportNote.isEmpty();
            continue;
        }
        if (id == kExpandedKey)
            continue;
        if (!advanced && record.bSupported) {
            record.bSupported = false;
            record.strImportNote = tr("The basic view takes the mode's own values, not the profile's.");
            continue;
        }
        const auto control = std::find_if(controls.cbegin(), controls.cend(),
            [id](const AdvancedOcModel* c) { return c->getIConfigID() == id; });
        if (control == controls.cend()) {
            // Nothing of the mode would take the value.
            const QString name = m_pModel->mode(mode).name;
            record.bSupported = false;
            record.strImportNote = name.isEmpty()
                ? tr("The profile's mode is not one this processor offers, so nothing takes this value.")
                : tr("%1 does not offer this control.").arg(name);
        } else if (id == 3020) {
            // Positions beyond the last optimizer get an unknown range, which avoids indexing past
            // the list.
            importedvalues::checkList<int>(record, [&optimizers](int i) {
                return i < optimizers.size() ? rangeOf(optimizers.at(i))
                                             : importedvalues::Range<int>::unknown();
            });
        } else if (id != 3016) {
            // The power preset is a switch: any value of it is one of its two positions.
            importedvalues::check(record, rangeOf(*control));
        }
    }
}
