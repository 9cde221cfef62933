/*
 * Connects the integrated graphics panel to the hardware for four settings: mode, clock, voltage
 * and curve offset with its on/off switch. qmlregister has to run first: it makes the model and
 * fills it with limits and values in force, and the other entry points give up while there is no
 * model. A change then runs from the chosen values in the model through validateTuningChanges,
 * which lists rows, to apply, which writes them and removes the rows that succeeded. Beside the
 * model, m_confirmed keeps what the hardware took or will take at a restart, and
 * exportStateRecords builds its files from that. Profile records pass through the same ranges on
 * checking and on import, so both judge a value alike.
 */
#include "ApuGfxModelHandler.h"

#include "CorvidHandler.h"
#include "LabelTable.h"
#include "Log.h"
#include "ModelValue.h"
#include "PreferencesIOHandler.h"
#include "QmlRegistration.h"
#include "SettingsAccess.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// Both panels keep their expanded state under the same key, kExpandedKey, so the section alone
// tells them apart.
const QString kMetricsSection = QStringLiteral("1001");
const QString kTuningSection = QStringLiteral("1002");

// Gives the free functions here the same translation context as the handler. The text is looked up
// at each call, so it follows the translator installed at that moment.
QString tr(const char* text)
{
    return QCoreApplication::translate("ApuGfxModelHandler", text);
}

// Types 1 and 2 both reach this panel for reset, discard, persistence and stock. The view change
// and the expanded state calls are stricter and accept type 2 alone.
bool servesHardware(int type)
{
    return type == 1 || type == 2;
}

// Shared by validateTuningChanges and checkCurveOptimizerWhole, so an offset of 0 is refused in
// the same words whether it was picked in the panel or came from a profile.
QString zeroOffsetText()
{
    return tr(
        "With Curve Optimizer turned ON, setting Curve Offset to '0' is not allowed, as it functions the "
        "same as if Curve Optimizer was turned OFF. Please set a non-zero value for Curve Offset.");
}

} // namespace

// Only stores the collaborators. No hardware is read and no model exists until qmlregister runs.
ApuGfxModelHandler::ApuGfxModelHandler(Collaborators collaborators)
    : m_c(std::move(collaborators))
{
}

// The model may still be null here if qmlregister never made one; deleting null does nothing.
ApuGfxModelHandler::~ApuGfxModelHandler()
{
    delete m_pModel;
}

// The instance is made on the first call and never deleted, so pointers to it hold until the
// process ends.
ApuGfxModelHandler* ApuGfxModelHandler::getInstance()
{
    static ApuGfxModelHandler* instance = new ApuGfxModelHandler(Collaborators::program());
    return instance;
}

// ---------------------------------------------------------------------------------------------------------
// Helpers

int ApuGfxModelHandler::voltagePrecision(double step)
{
    // Infinity and NaN would never settle to a whole number in the loop below, so they count as no
    // decimals.
    if (!std::isfinite(step))
        return 0;
    // Scale until the fraction left is noise against the whole part; a step finer than a nanovolt is
    // shown with nine places.
    double x = std::fabs(step);
    // Counts how many times the step must be multiplied by 10 to become whole. A step of 0.005
    // goes to 0.05, 0.5 and 5, which gives 3. A step of 0 or 1 is whole at once and gives 0.
    int precision = 0;
    while (precision < 9) {
        const double whole = std::floor(x);
        const double fraction = x - whole;
        // The fraction is compared with the whole part times a tiny ratio rather than with 0,
        // because repeated multiplication can leave a remainder such as 1e-13. While the whole
        // part is 0, any fraction above 0 keeps the loop going.
        if (std::min(x, whole) >= fraction * 1e12)
            break;
        x *= 10.0;
        ++precision;
    }
    return precision;
}

// Rounds by way of decimal text, so the result is the double nearest to the figure as displayed:
// 1.23456 with 3 decimals becomes 1.235. Decimals outside 0 to 9 are clamped, and a value that is
// not finite becomes 0.
double ApuGfxModelHandler::roundToDecimals(double value, int decimals)
{
    if (!std::isfinite(value))
        return 0.0;
    return QString::number(value, 'f', std::clamp(decimals, 0, 9)).toDouble();
}

// Without a settings collaborator the answer is false, so curve offsets are then written for
// immediate effect only.
bool ApuGfxModelHandler::writeCoToBios() const
{
    return m_c.settings && m_c.settings->getWriteCOToBIOS();
}

// A tunable component gets flags 2 and 4, any other gets flag 1 alone. Without a telemetry
// collaborator nothing is recorded.
void ApuGfxModelHandler::telemetryFlags(int id, bool tunable) const
{
    if (!m_c.telemetry)
        return;
    if (tunable) {
        m_c.telemetry->updateCompFlag(id, 2);
        m_c.telemetry->updateCompFlag(id, 4);
    } else {
        m_c.telemetry->updateCompFlag(id, 1);
    }
}

// The status of the lookup is not looked at, so if it leaves the text untouched the caller gets an
// empty string.
QString ApuGfxModelHandler::optionText(int id, bool value) const
{
    QString text;
    m_c.accessor->getMemoryMappingValueFromIndex(id, value ? 1 : 0, text);
    return text;
}

bool ApuGfxModelHandler::preference(const QString& section) const
{
    return cputext::preferenceFlag(m_c.preferences, section, QString::number(kExpandedKey));
}

// Does nothing without a preferences collaborator; the panel state then lasts only as long as the
// model.
void ApuGfxModelHandler::storePreference(const QString& section, bool value) const
{
    if (m_c.preferences)
        m_c.preferences->setValue(section, QString::number(kExpandedKey), value);
}

// Reads the voltage in force, rounded to the precision of its step, so it can be compared with
// what the panel holds. On failure it returns false and leaves the argument as it was. It needs
// the model and the accessor, and the precision must be set first, which is why initialise reads
// the limits before the value.
bool ApuGfxModelHandler::readVoltage(double& volts) const
{
    double read = 0.0;
    if (m_c.accessor->getValueByIDDouble(ApuGfxModel::kVoltage, read) != 0)
        return false;
    volts = roundToDecimals(read, m_pModel->getITuningApuGfxVoltagePrecision());
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Registration and the first reads

int ApuGfxModelHandler::qmlregister(QQmlApplicationEngine* engine)
{
    Q_UNUSED(engine);
    // A repeated call returns the status of the first one; a second model would leave QML bound to
    // the old one.
    if (m_pModel)
        return m_iStatus;
    // No model is made without an accessor. The methods that test only m_pModel rely on this when
    // they use the accessor without testing it.
    if (!m_c.accessor)
        return m_iStatus;
    m_pModel = new ApuGfxModel(this);
    registerSingletonObject<ApuGfxModel>("IXUCPUModel", "ApuGfxModel", m_pModel);
    m_iProcessorType = m_c.processorType;
    m_iStatus = initialise();
    // Has to follow initialise, since it copies the values in force that initialise has just put
    // into the model.
    confirmWhatTheStartHolds();
    return m_iStatus;
}

// Fills the model in one pass: mode, clock, voltage, BIOS limits, curve optimizer, voltage floor
// and panel states. A read that fails leaves its part of the model as it was and the pass goes on.
// The result is the status of the power monitor read alone, so 0 does not mean that the other
// reads succeeded.
int ApuGfxModelHandler::initialise()
{
    const SDKAccessor& sdk = *m_c.accessor;
    ApuGfxModel& m = *m_pModel;
    m.setLabels();
    // Stays empty when the mode cannot be tuned, but is handed to the model at the end in either
    // case.
    auto* switchList = new SwitchListModel;

    ComponentDetails details {};
    int scale = 1;
    const bool modeDescribed = sdk.getComponentDetails(ApuGfxModel::kMode, details, scale) == 0;
    // The clock is described only inside this block, so hardware that does not describe the mode
    // gets no clock limits and no clock control either.
    if (modeDescribed) {
        const bool tunable = details.isTunable != 0;
        bool manual = false;
        const bool modeRead = sdk.getValueByIDBool(ApuGfxModel::kMode, manual) == 0;
        // The two options are offered only where the mode can be changed; otherwise the mode is
        // just displayed.
        if (tunable) {
            for (int id : { 6003, 6004 })
                switchList->appendSwitch(id, LabelTable::name(id), LabelTable::description(id), true, true);
        }
        if (modeRead) {
            m.setBApuGfxModeMetrics(manual);
            m.setStrApuGfxModeMetrics(optionText(ApuGfxModel::kMode, manual));
        }
        // The chosen mode starts at Default whatever is in force; a discard reads the mode in force.
        m.setBApuGfxModeTuning(false);
        m.setBApuGfxModeMetricsVisible(details.isSupported != 0);
        m.setModeTunable(tunable);
        m.setBApuGfxModeTuningVisible(tunable);
        int clock = 0;
        // One read fills both the clock in force and the chosen clock, so the two start equal and
        // validateTuningChanges sees no clock change.
        if (sdk.getValueByID(ApuGfxModel::kClock, clock) == 0) {
            m.setICurrentApuGfxClock(clock);
            m.setITuningApuGfxClock(clock);
        }
        telemetryFlags(ApuGfxModel::kMode, tunable);

        details = {};
        if (sdk.getComponentDetails(ApuGfxModel::kClock, details, scale) == 0) {
            m.setIMinimumValApuGfxClock(details.minimum);
            m.setIMaximumValApuGfxClock(details.maximum);
            m.setIStepSizeApuGfxClock(details.step);
            m.setBCurrentApuGfxClockVisible(details.isSupported != 0);
            m.setClockTunable(details.isTunable != 0);
            m.setBTuningApuGfxClockVisible(details.isTunable != 0);
            // Whether the whole panel is supported is taken from the clock first. The curve
            // optimizer below replaces both answers if the clock turns out not to be tunable.
            m.setBIsProcSupportsApuGfxMetrics(details.isSupported != 0);
            m.setBIsProcSupportsApuGfxTuning(details.isTunable != 0);
            telemetryFlags(ApuGfxModel::kClock, details.isTunable != 0);
        }
    }

    // The voltage limits come scaled to whole numbers; the precision is that of the step.
    details = {};
    // Scale is an output of the call and still holds what the earlier calls left there, so it is
    // set back to 1 before the voltage is asked for.
    scale = 1;
    if (sdk.getComponentDetails(ApuGfxModel::kVoltage, details, scale) == 0) {
        // With a scale of 1000, a minimum of 700 becomes 0.7 V. A scale of 0 or less is treated as
        // 1, which avoids a division by zero.
        const double divisor = scale > 0 ? double(scale) : 1.0;
        m.setDMinimumValApuGfxVoltage(details.minimum / divisor);
        m.setDMaximumValApuGfxVoltage(details.maximum / divisor);
        m.setDStepSizeApuGfxVoltage(details.step / divisor);
        // Must be set before readVoltage runs below, because that rounds to this precision.
        m.setITuningApuGfxVoltagePrecision(voltagePrecision(details.step / divisor));
        m.setVoltageTunable(details.isTunable != 0);
        m.setBTuningApuGfxVoltageVisible(details.isTunable != 0);
        telemetryFlags(ApuGfxModel::kVoltage, details.isTunable != 0);
    }
    double volts = 0.0;
    if (readVoltage(volts)) {
        m.setDCurrentApuGfxVoltage(volts);
        m.setDTuningApuGfxVoltage(volts);
        // Remembers the voltage the panel was filled with. validateTuningChanges compares the
        // chosen voltage with it to tell a real change from a voltage that is listed only because
        // Manual mode needs it.
        m_voltageTaken = volts;
    }

    // A limit of 0 is taken as none given and leaves the model's own value. The voltage limit
    // comes in millivolts, so 1300 is stored as 1.3 V.
    ApuBiosLimits limits {};
    if (sdk.getAPUBIOSLimits(limits) == 0) {
        if (limits.clockLimitMhz != 0)
            m.setITuningApuGfxClockBiosLimit(limits.clockLimitMhz);
        if (limits.voltageLimitMv != 0)
            m.setDTuningApuGfxVoltageBiosLimit(limits.voltageLimitMv / 1000.0);
    }

    // The curve optimizer is shown only if three reads succeed: the offset, the description and
    // the on/off state. The range of the offset comes from the description of the optimizer, not
    // from one of the offset itself.
    int offset = 0;
    if (sdk.getValueByID(ApuGfxModel::kCurveOffset, offset) == 0) {
        details = {};
        scale = 1;
        bool on = false;
        if (sdk.getComponentDetails(ApuGfxModel::kCurveOptimizer, details, scale) == 0
            && sdk.getValueByIDBool(ApuGfxModel::kCurveOptimizer, on) == 0) {
            const bool tunable = details.isTunable != 0;
            m.setBCurrentApuGfxCurveOptimizer(on);
            m.setStrMetricsGfxCurveOptimizer(optionText(ApuGfxModel::kCurveOptimizer, on));
            m.setBCurrentApuGfxCurveOptimizerVisible(details.isSupported != 0);
            m.setBTuningApuGfxCurveOptimizerVisible(tunable);
            m.setICurrentApuGfxCurveOffset(offset);
            // The chosen optimizer starts off, with no offset.
            m.setITuningApuGfxCurveOffset(0);
            m.setIMinimumValApuGfxCurveOffset(details.minimum);
            m.setIMaximumValApuGfxCurveOffset(details.maximum);
            m.setIStepSizeApuGfxCurveOffset(details.step);
            m.setCurveOptimizerTunable(tunable);
            m.setBTuningApuGfxCurveOffsetVisible(tunable);
            // A processor whose clock cannot be tuned still gets the panel if its curve optimizer
            // can be. If the clock is tunable, the answers it gave stand.
            if (!m.getBIsProcSupportsApuGfxTuning()) {
                m.setBIsProcSupportsApuGfxMetrics(details.isSupported != 0);
                m.setBIsProcSupportsApuGfxTuning(tunable);
            }
            telemetryFlags(ApuGfxModel::kCurveOptimizer, tunable);
            telemetryFlags(ApuGfxModel::kCurveOffset, tunable);
        }
    }

    // This status is what the method returns. If the read fails, the floor keeps its earlier
    // value.
    PowerMonitorBlock block {};
    const int status = sdk.getPowerMonitorDetails(block);
    if (status == 0)
        m_dVoltageFloor = QString::number(block.values[PM_GFX_VOLTAGE], 'f', 5).toDouble();
    // Manual mode never runs the graphics below the floor (the apply raises a lower voltage to it), so the
    // box offers none below it either: what a person or a profile picks there is what gets written.
    if (m.voltageTunable() && m_dVoltageFloor > m.getDMinimumValApuGfxVoltage())
        m.setDMinimumValApuGfxVoltage(std::min(m_dVoltageFloor, m.getDMaximumValApuGfxVoltage()));

    m.setBIsApuGfxControlMetricsExpanded(preference(kMetricsSection));
    m.setBIsApuGfxControlTuningExpanded(preference(kTuningSection));
    // Connected after the saved states are set, so that restoring them does not write them
    // straight back. Only the metrics panel is stored on each change; the tuning panel is stored
    // by saveAppliedState. The model is the context object, so the connection ends with it.
    QObject::connect(&m, &ApuGfxModel::bIsApuGfxControlMetricsExpandedChanged, &m,
        [this] { storePreference(kMetricsSection, m_pModel->getBIsApuGfxControlMetricsExpanded()); });
    m.setSwitchList(switchList);
    return status;
}

// ---------------------------------------------------------------------------------------------------------
// Refresh and the small operations

int ApuGfxModelHandler::refreshValues()
{
    if (!m_pModel)
        return -1;
    const SDKAccessor& sdk = *m_c.accessor;
    ApuGfxModel& m = *m_pModel;
    int status = -1;
    bool modeRead = false;
    // With the mode hidden, modeRead stays false, and clock, voltage and offset are then not
    // updated at all.
    if (m.getBApuGfxModeMetricsVisible()) {
        bool manual = false;
        status = sdk.getValueByIDBool(ApuGfxModel::kMode, manual);
        modeRead = status == 0;
        if (modeRead) {
            m.setBApuGfxModeMetrics(manual);
            m.setStrApuGfxModeMetrics(optionText(ApuGfxModel::kMode, manual));
        }
    }
    // The values in force follow only a tick whose mode read succeeded.
    if (m.getBCurrentApuGfxClockVisible()) {
        int clock = 0;
        if (sdk.getValueByID(ApuGfxModel::kClock, clock) == 0 && modeRead)
            m.setICurrentApuGfxClock(clock);
    }
    if (m.getBCurrentApuGfxVoltageVisible()) {
        double volts = 0.0;
        if (readVoltage(volts) && modeRead)
            m.setDCurrentApuGfxVoltage(volts);
    }
    // The on/off state is taken whenever its own read succeeds; only the offset also depends on
    // the mode read of this pass.
    if (m.getBCurrentApuGfxCurveOptimizerVisible()) {
        bool on = false;
        if (sdk.getValueByIDBool(ApuGfxModel::kCurveOptimizer, on) == 0) {
            m.setBCurrentApuGfxCurveOptimizer(on);
            m.setStrMetricsGfxCurveOptimizer(optionText(ApuGfxModel::kCurveOptimizer, on));
        }
        int offset = 0;
        if (sdk.getValueByID(ApuGfxModel::kCurveOffset, offset) == 0 && modeRead)
            m.setICurrentApuGfxCurveOffset(offset);
    }
    return status;
}

bool ApuGfxModelHandler::isHardwareSupported(const int& c_iHardwareType)
{
    return servesHardware(c_iHardwareType) && tuningSupported();
}

// Logs the four values as the hardware reports them now, not as the model holds them. The result
// is the status of the mode read alone; another read that fails and leaves its variable untouched
// is logged as 0.
int ApuGfxModelHandler::recordTelemetrySnapshot()
{
    if (!tuningSupported())
        return -1;
    const SDKAccessor& sdk = *m_c.accessor;
    bool manual = false;
    const int status = sdk.getValueByIDBool(ApuGfxModel::kMode, manual);
    int clock = 0;
    sdk.getValueByID(ApuGfxModel::kClock, clock);
    double volts = 0.0;
    sdk.getValueByIDDouble(ApuGfxModel::kVoltage, volts);
    int offset = 0;
    sdk.getValueByID(ApuGfxModel::kCurveOffset, offset);
    if (m_c.telemetry) {
        m_c.telemetry->logCurrentSystemState(LabelTable::name(ApuGfxModel::kMode), manual);
        m_c.telemetry->logCurrentSystemState(LabelTable::name(ApuGfxModel::kClock), clock);
        m_c.telemetry->logCurrentSystemState(LabelTable::name(ApuGfxModel::kVoltage), volts);
        m_c.telemetry->logCurrentSystemState(LabelTable::name(ApuGfxModel::kCurveOffset), offset);
    }
    return status;
}

void ApuGfxModelHandler::handleHardwareViewChanged(const int& c_iHardwareType, const int& c_iHardwareView)
{
    if (c_iHardwareType != 2 || !tuningSupported())
        return;
    // Leaving the advanced view drops what was chosen there: the basic view cannot show it.
    if (m_pModel->advancedView() && c_iHardwareView == 0)
        resetTuningToStock(c_iHardwareType);
    m_pModel->setAdvancedView(c_iHardwareView != 0);
    m_pModel->setBIsApuGfxTuningControlVisible(c_iHardwareView != 0);
}

// Answers 2 when a tunable curve optimizer is on, 1 for Manual mode and 0 otherwise. The optimizer
// is tested first, so with both in force the answer is 2.
int ApuGfxModelHandler::getPersistenceState(const int& c_iHardwareType)
{
    if (!servesHardware(c_iHardwareType) || !m_pModel)
        return 0;
    if (m_pModel->curveOptimizerTunable() && m_pModel->getBCurrentApuGfxCurveOptimizer())
        return 2;
    if (!m_pModel->modeTunable())
        return 0;
    return m_pModel->getBApuGfxModeMetrics() ? 1 : 0;
}

// Sets the chosen values back to what is in force. The reset comes first to give each value a
// starting point and to forget imported adjustments; the reads then lay the hardware's values over
// it. A read that fails leaves the value from the reset, and the result is still 0.
int ApuGfxModelHandler::discardTuning(const int& c_iHardwareType)
{
    if (!servesHardware(c_iHardwareType) || !m_pModel)
        return -1;
    resetTuningToStock(c_iHardwareType);
    if (!tuningSupported() || !m_pModel->getBIsApuGfxTuningControlVisible())
        return 0;
    const SDKAccessor& sdk = *m_c.accessor;
    ApuGfxModel& m = *m_pModel;
    if (m.modeTunable()) {
        bool manual = false;
        if (sdk.getValueByIDBool(ApuGfxModel::kMode, manual) == 0)
            m.setBApuGfxModeTuning(manual);
    }
    if (m.clockTunable()) {
        int clock = 0;
        if (sdk.getValueByID(ApuGfxModel::kClock, clock) == 0)
            m.setITuningApuGfxClock(clock);
    }
    if (m.voltageTunable()) {
        double volts = 0.0;
        if (readVoltage(volts)) {
            m.setDTuningApuGfxVoltage(volts);
            m_voltageTaken = volts;
        }
    }
    if (m.curveOptimizerTunable()) {
        int offset = 0;
        if (sdk.getValueByID(ApuGfxModel::kCurveOffset, offset) == 0) {
            m.setITuningApuGfxCurveOffset(offset);
            // The switch is derived from the offset: an offset of -20 turns it on, and 0 turns it
            // off, since on with 0 would be refused by validateTuningChanges.
            m.setBTuningApuGfxCurveOptimizer(offset != 0);
        }
    }
    return 0;
}

// Changes the chosen values only and writes nothing to the hardware. The mode goes to Default and
// the optimizer to off, while clock and voltage take what is in force. The clock comes from the
// last refresh held in the model, the voltage from a fresh read.
int ApuGfxModelHandler::resetTuningToStock(const int& c_iHardwareType)
{
    // Cleared before the checks, so the notes about imported values are forgotten even when the
    // call returns -1.
    m_adjustedImports.clear();
    if (!servesHardware(c_iHardwareType) || !tuningSupported())
        return -1;
    ApuGfxModel& m = *m_pModel;
    m.setBApuGfxModeTuning(false);
    m.setITuningApuGfxClock(m.getICurrentApuGfxClock());
    double volts = 0.0;
    if (readVoltage(volts)) {
        m.setDTuningApuGfxVoltage(volts);
        m_voltageTaken = volts;
    }
    m.setITuningApuGfxCurveOffset(0);
    m.setBTuningApuGfxCurveOptimizer(false);
    // Kind 2 with source 0 opens the profile panel.
    resetExpandedStates(2, c_iHardwareType, 0);
    return 0;
}

// Keeps the firmware in step with the setting: turning it on stores the offset in force there,
// turning it off stores 0, so that no older offset comes back at a restart. The offset that is
// active now is not touched.
void ApuGfxModelHandler::handleWriteCOToBIOSChanged(const bool& c_bValue)
{
    if (!m_pModel || !m_pModel->curveOptimizerTunable())
        return;
    const int offset = c_bValue ? m_pModel->getICurrentApuGfxCurveOffset() : 0;
    m_c.accessor->setValueByID(ApuGfxModel::kCurveOffset, offset, WriteTargetFirmware);
}

// ---------------------------------------------------------------------------------------------------------
// Panel states

void ApuGfxModelHandler::setControlExpandedState(
    const int& c_iPage, const int& c_iHardwareType, const bool& c_bExpanded, const bool& c_bProfilePage)
{
    if (c_iHardwareType != 2 || !m_pModel)
        return;
    if (c_iPage == 1)
        m_pModel->setBIsApuGfxControlMetricsExpanded(c_bExpanded);
    else if (c_iPage == 2 && c_bProfilePage)
        m_pModel->setBIsApuGfxControlProfileExpanded(c_bExpanded);
    else if (c_iPage == 2)
        m_pModel->setBIsApuGfxControlTuningExpanded(c_bExpanded);
}

// Returns -1 and leaves the output argument as it was when the panel is not available, so a caller
// has to look at the status before using the value.
int ApuGfxModelHandler::getControlExpandedState(
    const int& c_iPage, const int& c_iHardwareType, bool& expanded, const bool& c_bProfilePage)
{
    if (c_iHardwareType != 2 || !m_pModel)
        return -1;
    if (c_iPage == 1 && m_pModel->getBIsProcSupportsApuGfxMetrics()) {
        expanded = m_pModel->getBIsApuGfxControlMetricsExpanded();
        return 0;
    }
    if (c_iPage == 2 && tuningSupported() && m_pModel->getBIsApuGfxTuningControlVisible()) {
        expanded = c_bProfilePage ? m_pModel->getBIsApuGfxControlProfileExpanded()
                                  : m_pModel->getBIsApuGfxControlTuningExpanded();
        return 0;
    }
    return -1;
}

// Stores the tuning panel's state, which restoreSavedState reads back. Until this is called,
// opening or closing that panel changes the model only.
void ApuGfxModelHandler::saveAppliedState()
{
    if (m_pModel)
        storePreference(kTuningSection, m_pModel->getBIsApuGfxControlTuningExpanded());
}

void ApuGfxModelHandler::restoreSavedState()
{
    if (m_pModel)
        m_pModel->setBIsApuGfxControlTuningExpanded(preference(kTuningSection));
}

// Kind 0 opens the metrics panel, kind 1 the tuning panel, and kind 2 sets the profile panel. For
// kind 2 the source decides: 1 copies the metrics panel, 2 copies the tuning panel, anything else
// opens it.
void ApuGfxModelHandler::resetExpandedStates(
    const int& c_iKind, const int& c_iHardwareType, const int& c_iSource)
{
    if (!m_pModel)
        return;
    if (c_iKind == 0) {
        m_pModel->setBIsApuGfxControlMetricsExpanded(true);
    } else if (c_iKind == 1) {
        m_pModel->setBIsApuGfxControlTuningExpanded(true);
    } else if (c_iKind == 2 && servesHardware(c_iHardwareType)) {
        bool expanded = true;
        if (c_iSource == 1)
            expanded = m_pModel->getBIsApuGfxControlMetricsExpanded();
        else if (c_iSource == 2)
            expanded = m_pModel->getBIsApuGfxControlTuningExpanded();
        m_pModel->setBIsApuGfxControlProfileExpanded(expanded);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Validation

CompData ApuGfxModelHandler::makeRow(int id) const
{
    CompData row;
    row.iConfigID = id;
    row.strCompConfigName = LabelTable::name(id);
    row.bApplyReq = true;
    row.iGroupConfigID = ApuGfxModel::kGroupId;
    return row;
}

// Compares the chosen values with those in force and appends a row for each difference. It returns
// 0 if it added at least one row, refused ones included, and -1 if there was nothing to add.
int ApuGfxModelHandler::validateTuningChanges(CompDataGroup& out)
{
    if (!tuningSupported())
        return -1;
    const ApuGfxModel& m = *m_pModel;
    out.strHardwareName = cputext::processorTitle(m_c.processorName);
    out.iHandlerConfigID = ApuGfxModel::kHandlerId;
    // The group may already hold rows, so the result is judged by growth and not by whether the
    // list is empty.
    const qsizetype before = out.listCompData.size();
    const bool manual = m.getBApuGfxModeTuning();
    // Builds a row that explains a refusal: it is displayed with its reason but not offered for
    // applying.
    const auto exception = [this](int id) {
        CompData row = makeRow(id);
        row.bApplyReq = false;
        row.bException = true;
        row.strExceptionString = zeroOffsetText();
        return row;
    };

    if (m.modeTunable() && manual != m.getBApuGfxModeMetrics()) {
        CompData row = makeRow(ApuGfxModel::kMode);
        row.valCurrent = m.getStrApuGfxModeMetrics();
        row.valSelected = optionText(ApuGfxModel::kMode, manual);
        row.varValues = manual;
        out.listCompData.append(row);
    }
    // The clock is listed only in Manual mode and only if it differs. A voltage row can therefore
    // arrive in apply without a clock row, and apply then uses the clock in force.
    if (m.clockTunable() && manual && m.getITuningApuGfxClock() != m.getICurrentApuGfxClock()) {
        CompData row = makeRow(ApuGfxModel::kClock);
        row.valCurrent = m.getICurrentApuGfxClock();
        row.valSelected = m.getITuningApuGfxClock();
        row.varValues = m.getITuningApuGfxClock();
        m_adjustedImports.mark(row, ApuGfxModel::kClock, 0, m.getITuningApuGfxClock());
        out.listCompData.append(row);
    }
    // Manual mode is one write of clock and voltage, so the voltage always goes with it.
    if (manual && m.voltageTunable()) {
        CompData row = makeRow(ApuGfxModel::kVoltage);
        row.valCurrent = tr("NA");
        row.valSelected = m.getDTuningApuGfxVoltage();
        row.varValues = m.getDTuningApuGfxVoltage();
        // True when the chosen voltage equals the one last read or written: the row is there
        // because Manual mode needs a voltage, not because somebody changed it.
        row.bListedWithoutChange
            = m_voltageTaken && modelvalue::same(*m_voltageTaken, m.getDTuningApuGfxVoltage());
        m_adjustedImports.mark(row, ApuGfxModel::kVoltage, 0, m.getDTuningApuGfxVoltage());
        out.listCompData.append(row);
    }
    const bool optimizer = m.getBTuningApuGfxCurveOptimizer();
    const int offset = m.getITuningApuGfxCurveOffset();
    // Starting from off with offset 0: choosing on with -15 gives two ordinary rows, one here and
    // one for the offset. Choosing on with 0 gives a single refused row here, as the offset itself
    // does not differ.
    if (m.curveOptimizerTunable() && optimizer != m.getBCurrentApuGfxCurveOptimizer()) {
        if (!optimizer || offset != 0) {
            CompData row = makeRow(ApuGfxModel::kCurveOptimizer);
            if (!writeCoToBios()) {
                row.bShowAlertSymbol = true;
                row.strAlertString = tr(
                    "CO changes will be applied on-the-fly but may not be preserved after a system restart. "
                    "To ensure applied values persist even after a reboot, turn ON the Write CO to BIOS "
                    "feature in the Settings page.");
            }
            row.valCurrent = m.getStrMetricsGfxCurveOptimizer();
            row.valSelected = optionText(ApuGfxModel::kCurveOptimizer, optimizer);
            row.varValues = optimizer;
            out.listCompData.append(row);
        } else {
            out.listCompData.append(exception(ApuGfxModel::kCurveOptimizer));
        }
    }
    // Reached with refusal when the optimizer was already on: going from -15 to 0 leaves the
    // switch unchanged, so only this block can report it. While the optimizer is chosen off, the
    // offset is not listed at all.
    if (m.curveOptimizerTunable() && optimizer && offset != m.getICurrentApuGfxCurveOffset()) {
        if (offset != 0) {
            CompData row = makeRow(ApuGfxModel::kCurveOffset);
            row.valCurrent = m.getICurrentApuGfxCurveOffset();
            row.valSelected = offset;
            row.varValues = offset;
            m_adjustedImports.mark(row, ApuGfxModel::kCurveOffset, 0, offset);
            out.listCompData.append(row);
        } else {
            out.listCompData.append(exception(ApuGfxModel::kCurveOffset));
        }
    }
    return out.listCompData.size() > before ? 0 : -1;
}

// ---------------------------------------------------------------------------------------------------------
// Apply

void ApuGfxModelHandler::applyTuning(
    QList<CompDataGroup>& selection, const bool& c_bRestartRequired, const bool& c_bCpuSelected, const bool&)
{
    apply(selection, c_bRestartRequired, c_bCpuSelected);
}

// Writes the chosen offset, or 0 to switch the optimizer off. Without a restart it is written for
// immediate effect and then, if the setting is on, to the firmware. With a restart only the
// firmware write remains; if the setting is off, the result is 0 when the processor is selected,
// leaving the change to the to-do file, and -1 otherwise.
int ApuGfxModelHandler::writeCurveOffset(bool optimizerOn, bool restartRequired, bool cpuSelected)
{
    const int value = optimizerOn ? m_pModel->getITuningApuGfxCurveOffset() : 0;
    const bool inFirmware = writeCoToBios();
    if (restartRequired) {
        if (cpuSelected && !inFirmware)
            return 0;
        // Neither written now nor kept for the restart: the record stays as not applied.
        if (!inFirmware)
            return -1;
    } else {
        const int status = m_c.accessor->setValueByID(ApuGfxModel::kCurveOffset, value, WriteTargetImmediate);
        // A failed immediate write ends here, so the firmware is not given an offset that the
        // running system refused.
        if (status != 0)
            return status;
    }
    if (inFirmware)
        return m_c.accessor->setValueByID(ApuGfxModel::kCurveOffset, value, WriteTargetFirmware);
    return 0;
}

// Clock and voltage go out in a single call. A voltage below the floor is raised to it: with a
// floor of 0.85, both 0.8 and a missing voltage passed as 0 are written as 0.85.
int ApuGfxModelHandler::writeManual(int clockMhz, double volts)
{
    const double voltage = std::max(m_dVoltageFloor, volts);
    return m_c.accessor->setGfxClockCurrentValue(ApuGfxModel::kClock, GfxClockSetting { clockMhz, voltage });
}

// Writes the rows of this handler and removes those that were written or left for the restart, so
// what stays in the selection is what failed. Mode, clock and voltage are collected first and
// written together after the loop; the curve optimizer is written row by row. The result is the
// status of the last operation, not a summary, so the remaining rows say more than the number.
int ApuGfxModelHandler::apply(QList<CompDataGroup>& selection, bool restartRequired, bool cpuSelected)
{
    if (!m_pModel)
        return -1;
    int status = -1;
    // Runs backwards because an emptied group is removed at the end of the pass, which would shift
    // the groups still to come.
    for (qsizetype g = selection.size() - 1; g >= 0; --g) {
        if (selection.at(g).iHandlerConfigID != ApuGfxModel::kHandlerId)
            continue;
        QList<CompData>& rows = selection[g].listCompData;
        // A copy of the rows before any is removed. Comparing it with what is left shows which
        // changes were taken.
        QList<CompData> offered;
        for (const CompData& row : std::as_const(rows))
            if (row.iGroupConfigID == ApuGfxModel::kGroupId)
                offered << row;
        bool manualChosen = false;
        // Looks for the mode before the main loop, because a clock or voltage row may come ahead
        // of the mode row and has to know whether Manual mode is chosen.
        for (const CompData& row : rows)
            if (row.iGroupConfigID == ApuGfxModel::kGroupId && row.iConfigID == ApuGfxModel::kMode)
                manualChosen = manualChosen || row.varValues.toBool();
        // Clock and voltage can be written now only if Manual mode is chosen here or already in
        // force, and no restart is asked for.
        const bool feedsManual = (manualChosen || m_pModel->getBApuGfxModeMetrics()) && !restartRequired;

        bool manualPending = false;
        int keptClock = 0;
        double keptVolts = 0.0;
        // The index moves on only when a row stays. After a removal the next row has slid into the
        // same position.
        for (qsizetype i = 0; i < rows.size();) {
            const CompData& row = rows.at(i);
            if (row.iGroupConfigID != ApuGfxModel::kGroupId) {
                ++i;
                continue;
            }
            bool deferred = false;
            switch (row.iConfigID) {
            case ApuGfxModel::kMode:
                // Default mode is written at once even when a restart is asked for. Manual mode
                // either waits for the restart or joins the combined write below.
                if (!row.varValues.toBool())
                    status = m_c.accessor->setValueByIDBool(ApuGfxModel::kMode, false, WriteTargetImmediate);
                else if (restartRequired)
                    status = 0;
                else
                    deferred = manualPending = true;
                break;
            case ApuGfxModel::kClock:
            case ApuGfxModel::kVoltage:
                // Rows that feed Manual mode are only collected here; their removal depends on the
                // combined write after the loop.
                if (feedsManual) {
                    if (row.iConfigID == ApuGfxModel::kClock)
                        keptClock = row.varValues.toInt();
                    else
                        keptVolts = row.varValues.toDouble();
                    deferred = manualPending = true;
                } else if (cpuSelected) {
                    // Left for the restart, which writes it with Manual mode from the to-do file.
                    status = 0;
                } else {
                    // The status of -1 keeps the row in the selection.
                    status = -1;
                }
                break;
            case ApuGfxModel::kCurveOptimizer:
                // Switching on is the offset's write.
                status = row.varValues.toBool() ? 0 : writeCurveOffset(false, restartRequired, cpuSelected);
                break;
            case ApuGfxModel::kCurveOffset:
                status = writeCurveOffset(true, restartRequired, cpuSelected);
                break;
            default:
                // An unknown row is marked as deferred so that a 0 left in status by an earlier
                // row does not remove it.
                deferred = true;
                break;
            }
            // Deferred rows leave status as it was, so it has to be ignored for them.
            if (!deferred && status == 0)
                rows.removeAt(i);
            else
                ++i;
        }
        if (manualPending) {
            // If no clock row came, the clock in force is used. With 2400 in force and only a new
            // voltage chosen, the pair written is 2400 and that voltage. If there is no usable
            // clock in force, nothing is written.
            const std::optional<int> clock = keptClock > 0 ? std::optional<int>(keptClock) : clockInForce();
            if (clock) {
                status = writeManual(*clock, keptVolts);
                // Keeps the voltage as chosen, not as raised to the floor, so the next
                // validateTuningChanges compares it with the same figure the panel holds.
                if (status == 0)
                    m_voltageTaken = keptVolts;
            } else {
                status = -1;
                Log::write(
                    QStringLiteral("Graphics Manual mode not written: no clock was chosen, and no clock in "
                                   "force lies in the panel's range"));
            }
            // The three rows stand for one write, so they leave the selection together or, on
            // failure, stay together.
            if (status == 0)
                rows.removeIf([](const CompData& row) {
                    return row.iGroupConfigID == ApuGfxModel::kGroupId
                        && (row.iConfigID == ApuGfxModel::kMode || row.iConfigID == ApuGfxModel::kClock
                            || row.iConfigID == ApuGfxModel::kVoltage);
                });
        }
        // A change still in the selection failed: the value in force stays. Manual mode, and a clock or
        // voltage that does not go with it at once, wait for the restart when it is asked; a curve offset
        // waits for it unless it was written now.
        for (const CompData& row : std::as_const(offered)) {
            // A row that is still in the selection was not taken and must not be recorded as
            // confirmed.
            if (std::any_of(rows.cbegin(), rows.cend(), [&row](const CompData& left) {
                    return left.iGroupConfigID == row.iGroupConfigID && left.iConfigID == row.iConfigID;
                }))
                continue;
            switch (row.iConfigID) {
            case ApuGfxModel::kMode:
                confirmTaken(row, restartRequired && row.varValues.toBool());
                break;
            case ApuGfxModel::kClock:
            case ApuGfxModel::kVoltage:
                // Without feedsManual a clock or voltage that left the selection was not written,
                // only left for the restart.
                confirmTaken(row, !feedsManual);
                break;
            default:
                confirmTaken(row, restartRequired);
                break;
            }
        }
        // The reference to the rows is no longer valid after this removal; it has to be the last
        // step of the pass.
        if (rows.isEmpty())
            selection.removeAt(g);
    }
    return status;
}

// Records a taken change in m_confirmed, with waits telling whether it is in force now or only
// after the restart. exportStateRecords later asks for one view or the other.
void ApuGfxModelHandler::confirmTaken(const CompData& row, bool waits)
{
    switch (row.iConfigID) {
    case ApuGfxModel::kMode:
        m_confirmed.wrote(ApuGfxModel::kMode, row.varValues.toBool(), waits);
        break;
    case ApuGfxModel::kClock:
        m_confirmed.wrote(ApuGfxModel::kClock, row.varValues.toInt(), waits);
        break;
    case ApuGfxModel::kVoltage:
        m_confirmed.wrote(ApuGfxModel::kVoltage, row.varValues.toDouble(), waits);
        break;
    case ApuGfxModel::kCurveOptimizer:
        // Switching on is the offset's change; switching off writes 0.
        if (!row.varValues.toBool()) {
            m_confirmed.wrote(ApuGfxModel::kCurveOptimizer, false, waits);
            m_confirmed.wrote(ApuGfxModel::kCurveOffset, 0, waits);
        }
        break;
    case ApuGfxModel::kCurveOffset:
        // An offset row implies that the optimizer is on, so both are recorded, even when the
        // switch itself had no row.
        m_confirmed.wrote(ApuGfxModel::kCurveOptimizer, true, waits);
        m_confirmed.wrote(ApuGfxModel::kCurveOffset, row.varValues.toInt(), waits);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Stock values

int ApuGfxModelHandler::readStockValues(const int& c_iHardwareType, CompDataGroup& out)
{
    if (!servesHardware(c_iHardwareType) || !m_pModel)
        return -1;
    out.strHardwareName = cputext::processorTitle(m_c.processorName);
    out.iHandlerConfigID = ApuGfxModel::kHandlerId;
    const SDKAccessor& sdk = *m_c.accessor;
    // Both go back to stock: what a reset leaves in force is what its restart's to-do file keeps. The result
    // is the first failure, else 0; -1 when nothing was away from stock.
    std::optional<int> result;
    // Keeps the first failure. An offset status of 0 followed by a mode status of 5 gives 5, and 5
    // followed by 0 stays 5.
    const auto written = [&](int id, int status) {
        // What stays in the group is what could not be put back to stock.
        if (status != 0)
            out.listCompData.append(makeRow(id));
        if (!result || *result == 0)
            result = status;
    };
    if (m_pModel->curveOptimizerTunable() && m_pModel->getBCurrentApuGfxCurveOptimizer()) {
        int status = sdk.setValueByID(ApuGfxModel::kCurveOffset, 0, WriteTargetImmediate);
        // Recorded as soon as the immediate write succeeds, since the offset is then 0 whatever
        // becomes of the firmware write below.
        if (status == 0) {
            m_confirmed.took(ApuGfxModel::kCurveOptimizer, false);
            m_confirmed.took(ApuGfxModel::kCurveOffset, 0);
        }
        if (status == 0 && writeCoToBios())
            status = sdk.setValueByID(ApuGfxModel::kCurveOffset, 0, WriteTargetFirmware);
        written(ApuGfxModel::kCurveOffset, status);
    }
    if (m_pModel->modeTunable() && m_pModel->getBApuGfxModeMetrics()) {
        const int status = sdk.setValueByIDBool(ApuGfxModel::kMode, false, WriteTargetImmediate);
        if (status == 0)
            m_confirmed.took(ApuGfxModel::kMode, false);
        written(ApuGfxModel::kMode, status);
    }
    return result.value_or(-1);
}

// ---------------------------------------------------------------------------------------------------------
// Records

importedvalues::Range<int> ApuGfxModelHandler::clockRange() const
{
    const ApuGfxModel& m = *m_pModel;
    const int highest
        = importedvalues::upperLimit(m.getIMaximumValApuGfxClock(), m.getITuningApuGfxClockBiosLimit());
    return highest > 0 ? importedvalues::Range<int> { m.getIMinimumValApuGfxClock(), highest }
                       : importedvalues::Range<int>::unknown();
}

// Returns the clock in force only if it fits the range as it stands. One that would have to be
// adjusted, such as the 0 of a clock that was never read, gives no value, so it cannot be paired
// with a voltage and written.
std::optional<int> ApuGfxModelHandler::clockInForce() const
{
    const importedvalues::Placed<int> inForce
        = importedvalues::place(m_pModel->getICurrentApuGfxClock(), clockRange());
    if (inForce.placed && !inForce.adjusted)
        return inForce.value;
    return std::nullopt;
}

// Built like clockRange. The minimum used here may already have been raised to the voltage floor
// by initialise, so imported voltages are held to the same limit as the panel.
importedvalues::Range<double> ApuGfxModelHandler::voltageRange() const
{
    const ApuGfxModel& m = *m_pModel;
    const double highest
        = importedvalues::upperLimit(m.getDMaximumValApuGfxVoltage(), m.getDTuningApuGfxVoltageBiosLimit());
    return highest > 0.0 ? importedvalues::Range<double> { m.getDMinimumValApuGfxVoltage(), highest }
                         : importedvalues::Range<double>::unknown();
}

// Unlike the clock, an offset may have an upper end of 0 and still be described, as in -30 to 0,
// so a test of the maximum alone would not do.
importedvalues::Range<int> ApuGfxModelHandler::offsetRange() const
{
    const ApuGfxModel& m = *m_pModel;
    // Both bounds 0: the hardware did not describe the offset.
    if (m.getIMinimumValApuGfxCurveOffset() == 0 && m.getIMaximumValApuGfxCurveOffset() == 0)
        return importedvalues::Range<int>::unknown();
    return { m.getIMinimumValApuGfxCurveOffset(), m.getIMaximumValApuGfxCurveOffset() };
}

// The kinds passed in here follow the type of the value: 1 for whole numbers, 2 for the voltage, 3
// for switches.
TuningRecord ApuGfxModelHandler::makeRecord(int id, const QVariant& value, int kind) const
{
    TuningRecord record;
    record.iConfigID = id;
    record.value = value;
    record.iGroupConfigID = ApuGfxModel::kGroupId;
    record.iValueKind = kind;
    return record;
}

TuningRecordGroup ApuGfxModelHandler::recordGroup() const
{
    TuningRecordGroup group;
    group.strTitle = cputext::processorTitle(m_c.processorName);
    group.iGroupNumber = 2;
    return group;
}

// Writes the chosen values, not those in force, and only for the controls that can be tuned. It
// returns -1 in the basic view, where these controls are not offered.
int ApuGfxModelHandler::exportTuningRecords(ImportHardwareEntry& out)
{
    if (!tuningSupported() || !m_pModel->advancedView())
        return -1;
    const ApuGfxModel& m = *m_pModel;
    TuningRecordGroup group = recordGroup();
    QList<TuningRecord>& records = group.listRecords;
    if (m.modeTunable())
        records.append(makeRecord(ApuGfxModel::kMode, m.getBApuGfxModeTuning(), 3));
    if (m.clockTunable())
        records.append(makeRecord(ApuGfxModel::kClock, m.getITuningApuGfxClock(), 1));
    if (m.voltageTunable())
        records.append(makeRecord(ApuGfxModel::kVoltage, m.getDTuningApuGfxVoltage(), 2));
    if (m.curveOptimizerTunable()) {
        records.append(makeRecord(ApuGfxModel::kCurveOptimizer, m.getBTuningApuGfxCurveOptimizer(), 3));
        records.append(makeRecord(ApuGfxModel::kCurveOffset, m.getITuningApuGfxCurveOffset(), 1));
    }
    TuningRecord expanded = makeRecord(kExpandedKey, m.getBIsApuGfxControlProfileExpanded(), 3);
    // Marks the record as the state of a panel rather than a tuning value. It is added in any
    // case, so an exported group is not empty.
    expanded.bViewState = true;
    records.append(expanded);
    out.iConfigID = ApuGfxModel::kHandlerId;
    out.setSupported(true);
    out.listGroups.append(group);
    return 0;
}

// Puts the values of a profile into the panel without writing to the hardware; that takes an
// apply. Records are handled in order, so of two for the same setting the later one counts.
int ApuGfxModelHandler::importTuningRecords(ImportHardwareEntry& in)
{
    if (!tuningSupported() || !m_pModel->advancedView() || in.iConfigID != ApuGfxModel::kHandlerId)
        return -1;
    // Runs before the records are read, so a setting the profile does not mention starts from the
    // reset and not from an earlier choice. The reset also happens when the profile turns out to
    // be empty and -1 is returned.
    resetTuningToStock(2);
    const QList<TuningRecord> records = recordsOf(in);
    if (records.isEmpty())
        return -1;
    ApuGfxModel& m = *m_pModel;
    // A value is brought into the panel's range; one that cannot be placed leaves the value in force.
    const auto take = [this](const TuningRecord& record, const auto& range, auto set) {
        const auto placed = importedvalues::place(record.value, range);
        if (placed.placed)
            (m_pModel->*set)(placed.value);
        m_adjustedImports.remember(record.iConfigID, 0, placed);
    };
    for (const TuningRecord& record : records) {
        switch (record.iConfigID) {
        case ApuGfxModel::kMode:
            if (m.modeTunable())
                m.setBApuGfxModeTuning(record.value.toBool());
            break;
        case ApuGfxModel::kClock:
            if (m.clockTunable())
                take(record, clockRange(), &ApuGfxModel::setITuningApuGfxClock);
            break;
        case ApuGfxModel::kVoltage:
            if (m.voltageTunable())
                take(record, voltageRange(), &ApuGfxModel::setDTuningApuGfxVoltage);
            break;
        case ApuGfxModel::kCurveOptimizer:
            if (m.curveOptimizerTunable())
                m.setBTuningApuGfxCurveOptimizer(record.value.toBool());
            break;
        case ApuGfxModel::kCurveOffset:
            if (m.curveOptimizerTunable())
                take(record, offsetRange(), &ApuGfxModel::setITuningApuGfxCurveOffset);
            break;
        case kExpandedKey:
            m.setBIsApuGfxControlProfileExpanded(record.value.toBool());
            break;
        default:
            break;
        }
    }
    return 0;
}

// Judges a profile before it is imported and marks its records; the panel is not changed. A
// section that is refused or empty still returns 0, since it has been dealt with. Only a section
// of another handler returns -1.
int ApuGfxModelHandler::checkImportRecords(ImportHardwareEntry& in)
{
    if (in.iConfigID != ApuGfxModel::kHandlerId)
        return -1;
    bool empty = true;
    for (const TuningRecordGroup& group : in.listGroups)
        empty = empty && group.listRecords.isEmpty();
    if (empty)
        return 0;
    if (!tuningSupported()) {
        importedvalues::refuseSection(in, tr("This processor has no integrated graphics to tune."));
        return 0;
    }
    // The panel is offered in the advanced view only: a profile loaded in the basic view has no place for it.
    if (!in.judgedAdvanced(m_pModel->advancedView())) {
        importedvalues::refuseSection(in, tr("The basic view offers no integrated graphics controls."));
        return 0;
    }
    const ApuGfxModel& m = *m_pModel;
    // An identifier not known here counts as not offered, so such a record is marked as
    // unsupported. The panel state is accepted whatever the hardware can tune.
    const auto tunable = [&m](int id) {
        switch (id) {
        case ApuGfxModel::kMode:
            return m.modeTunable();
        case ApuGfxModel::kClock:
            return m.clockTunable();
        case ApuGfxModel::kVoltage:
            return m.voltageTunable();
        case ApuGfxModel::kCurveOptimizer:
        case ApuGfxModel::kCurveOffset:
            return m.curveOptimizerTunable();
        case kExpandedKey:
            return true;
        default:
            return false;
        }
    };
    for (TuningRecordGroup& group : in.listGroups) {
        for (TuningRecord& record : group.listRecords) {
            // Set before the range checks. The two checks of the whole group come after them,
            // because they read the verdicts on the single records.
            record.bSupported = tunable(record.iConfigID);
            record.iGroupConfigID = ApuGfxModel::kGroupId;
            if (record.iConfigID == ApuGfxModel::kClock)
                importedvalues::check(record, clockRange());
            else if (record.iConfigID == ApuGfxModel::kVoltage)
                importedvalues::check(record, voltageRange());
            else if (record.iConfigID == ApuGfxModel::kCurveOffset)
                importedvalues::check(record, offsetRange());
            else if (record.iConfigID == ApuGfxModel::kMode
                || record.iConfigID == ApuGfxModel::kCurveOptimizer)
                importedvalues::checkSwitch(record);
        }
        checkCurveOptimizerWhole(group.listRecords);
        checkManualWhole(group.listRecords);
        importedvalues::explainRefusals(
            group.listRecords, tr("The integrated graphics of this processor offer no such control."));
    }
    in.setSupported(true);
    return 0;
}

// Judges switch and offset together, as each may pass alone and still make a pair that apply would
// refuse. A switch that is missing, refused or off needs no check, and its offset is then left as
// it was judged.
void ApuGfxModelHandler::checkCurveOptimizerWhole(QList<TuningRecord>& records) const
{
    TuningRecord* optimizer = importedvalues::lastRecord(records, ApuGfxModel::kCurveOptimizer);
    TuningRecord* offset = importedvalues::lastRecord(records, ApuGfxModel::kCurveOffset);
    if (!optimizer || !optimizer->bSupported || !optimizer->value.toBool())
        return;
    // Turned ON, the optimizer takes the file's offset, or none (the import starts from stock): an offset
    // refused, missing or 0 would make it the same as OFF, which the apply refuses.
    if (offset && !offset->bSupported) {
        importedvalues::refuseWith(*optimizer, *offset);
        return;
    }
    // The placed value decides, not the one in the file: an offset that becomes 0 when brought
    // into the range is refused like a plain 0.
    if (offset && importedvalues::place(offset->value, offsetRange()).value != 0)
        return;
    importedvalues::refuse(*optimizer, zeroOffsetText());
    // The offset is refused along with the switch, so that half of the pair is not imported alone.
    if (offset)
        importedvalues::refuseWith(*offset, *optimizer);
}

// Clock and voltage depend on the mode. If the mode was refused they are refused with it; if it is
// Default or missing they are taken without promising a write; with Manual mode their own verdicts
// stand.
void ApuGfxModelHandler::checkManualWhole(QList<TuningRecord>& records) const
{
    const TuningRecord* mode = importedvalues::lastRecord(records, ApuGfxModel::kMode);
    // The import starts from stock, so a profile without a mode leaves the graphics in Default.
    const bool manual = mode && mode->bSupported && mode->value.toBool();
    for (TuningRecord& record : records) {
        if (record.iConfigID != ApuGfxModel::kClock && record.iConfigID != ApuGfxModel::kVoltage)
            continue;
        if (mode && !mode->bSupported) {
            importedvalues::refuseWith(record, *mode);
        } else if (!manual && record.bSupported) {
            // Kept in the panel while the graphics are in Default, as the page held them when the profile
            // was saved; nothing writes them, so the tree promises no write.
            importedvalues::takeQuietly(record);
        }
    }
}

// Gives m_confirmed its first entries from what was in force at the start, so exportStateRecords
// has something to go by before the first apply.
void ApuGfxModelHandler::confirmWhatTheStartHolds()
{
    if (!m_pModel)
        return;
    const ApuGfxModel& m = *m_pModel;
    m_confirmed.took(ApuGfxModel::kMode, m.getBApuGfxModeMetrics());
    const std::optional<int> clock = clockInForce();
    // An empty QVariant marks a clock that could not be used, and the same goes for the voltage
    // below. exportStateRecords tests for it and leaves out the pair.
    m_confirmed.took(ApuGfxModel::kClock, clock ? QVariant(*clock) : QVariant());
    double volts = 0.0;
    m_confirmed.took(ApuGfxModel::kVoltage, readVoltage(volts) ? QVariant(volts) : QVariant());
    m_confirmed.took(ApuGfxModel::kCurveOptimizer, m.getBCurrentApuGfxCurveOptimizer());
    m_confirmed.took(ApuGfxModel::kCurveOffset, m.getICurrentApuGfxCurveOffset());
}

// With the flag true it describes what is in force, for the resume; with false, what holds after
// the restart. The values come from m_confirmed, not from the panel, so choices that were not
// applied stay out. It returns -1 if there is nothing to restore.
int ApuGfxModelHandler::exportStateRecords(ImportHardwareEntry& out, const bool& c_bFlag)
{
    if (!tuningSupported())
        return -1;
    const ApuGfxModel& m = *m_pModel;
    // The resume's file: what is in force. The to-do file: what the confirmed applies leave after the
    // restart, their changes written or left for it.
    const auto at = [this, c_bFlag](int id) { return m_confirmed.at(id, c_bFlag); };
    TuningRecordGroup group = recordGroup();
    QList<TuningRecord>& records = group.listRecords;
    // Default mode has nothing to re-apply: a restart or a sleep leaves the graphics in it.
    const QVariant clock = at(ApuGfxModel::kClock);
    const QVariant volts = at(ApuGfxModel::kVoltage);
    // The pair is written only if both values are known. No mode record goes with it:
    // importStateRecords takes a voltage to mean Manual mode.
    if (m.clockTunable() && m.voltageTunable() && at(ApuGfxModel::kMode).toBool() && clock.isValid()
        && volts.isValid()) {
        records.append(makeRecord(ApuGfxModel::kClock, clock.toInt(), 1));
        records.append(makeRecord(ApuGfxModel::kVoltage, volts.toDouble(), 2));
    }
    // After a restart the firmware puts back the offset it was given; a sleep loses it all the same.
    const int offset = at(ApuGfxModel::kCurveOffset).toInt();
    if (m.curveOptimizerTunable() && at(ApuGfxModel::kCurveOptimizer).toBool() && offset != 0
        && (c_bFlag || !writeCoToBios())) {
        // The switch has to come before the offset, because importStateRecords skips an offset
        // that it meets before the switch.
        records.append(makeRecord(ApuGfxModel::kCurveOptimizer, true, 3));
        records.append(makeRecord(ApuGfxModel::kCurveOffset, offset, 1));
    }
    if (records.isEmpty())
        return -1;
    out.iConfigID = ApuGfxModel::kHandlerId;
    out.listGroups.append(group);
    return 0;
}

// Writes a state file straight to the hardware, past the panel, and records in m_confirmed what
// succeeded. The offset is written as its record is met, clock and voltage together at the end. A
// value that cannot be placed is logged or skipped but does not by itself change the status, which
// stays 0 if no write failed.
int ApuGfxModelHandler::importStateRecords(ImportHardwareEntry& in)
{
    if (!m_pModel || in.iConfigID != ApuGfxModel::kHandlerId)
        return -1;
    const QList<TuningRecord> records = recordsOf(in);
    if (records.isEmpty())
        return -1;
    int status = 0;
    bool failed = false;
    std::optional<int> clock;
    double volts = 0.0;
    bool voltageFound = false;
    // A clock or voltage that cannot be placed leaves Manual mode unwritten: the pair goes together.
    bool manualPlaceable = true;
    bool optimizerOn = false;
    for (const TuningRecord& record : records) {
        switch (record.iConfigID) {
        case ApuGfxModel::kClock: {
            const importedvalues::Placed<int> placed = importedvalues::place(record.value, clockRange());
            clock = placed.value;
            // One value that cannot be placed blocks the pair for good, even if the other one is
            // fine.
            manualPlaceable = manualPlaceable && placed.placed;
            if (!placed.placed)
                Log::write(QStringLiteral("Graphics clock of the state file not written: ") + placed.note);
            break;
        }
        case ApuGfxModel::kVoltage: {
            const importedvalues::Placed<double> placed = importedvalues::place(record.value, voltageRange());
            volts = placed.value;
            voltageFound = true;
            manualPlaceable = manualPlaceable && placed.placed;
            if (!placed.placed)
                Log::write(QStringLiteral("Graphics voltage of the state file not written: ") + placed.note);
            break;
        }
        case ApuGfxModel::kCurveOptimizer:
            optimizerOn = record.value.toBool();
            break;
        case ApuGfxModel::kCurveOffset: {
            const importedvalues::Placed<int> placed = importedvalues::place(record.value, offsetRange());
            // Written for immediate effect only; this path does not touch the firmware.
            if (optimizerOn && placed.placed) {
                status = m_c.accessor->setValueByID(
                    ApuGfxModel::kCurveOffset, placed.value, WriteTargetImmediate);
                failed = failed || status != 0;
                if (status == 0) {
                    m_confirmed.took(ApuGfxModel::kCurveOptimizer, true);
                    m_confirmed.took(ApuGfxModel::kCurveOffset, placed.value);
                }
            }
            break;
        }
        default:
            break;
        }
    }
    // A voltage without its clock goes with the clock in force, as the apply pairs them; a clock in force
    // that the panel's range does not hold (none read) refuses the pair rather than write it.
    if (voltageFound && manualPlaceable && !clock) {
        clock = clockInForce();
        if (!clock)
            Log::write(QStringLiteral("Graphics voltage of the state file not written: it comes without a "
                                      "clock, and no clock in force lies in the panel's range"));
    }
    // A failed offset write stops the pair as well, so its status is what the caller gets. A clock
    // without a voltage writes nothing.
    if (!failed && voltageFound && manualPlaceable && clock) {
        status = writeManual(*clock, volts);
        if (status == 0) {
            m_confirmed.took(ApuGfxModel::kMode, true);
            m_confirmed.took(ApuGfxModel::kClock, *clock);
            m_confirmed.took(ApuGfxModel::kVoltage, volts);
        }
    }
    return status;
}
