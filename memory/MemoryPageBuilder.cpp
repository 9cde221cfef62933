// How the memory handler builds the page from the hardware: one setting from its description, the numbered
// groups, the clock group with its couple switch and unit, the voltage group, the memory-profile controls and
// the header of the DF P-state table.
#include "MemoryModelHandler.h"

#include "CorvidHandler.h"
#include "LabelTable.h"
#include "MemDFPStateModel.h"
#include "MemoryCompCoupleMode.h"
#include "MemoryCompDetails.h"
#include "MemoryControl.h"
#include "MemoryIds.h"
#include "MemoryModel.h"
#include "PopUpDialogDataModel.h"
#include "SDKAccessor.h"
#include "SwitchListModel.h"

#include <cmath>

namespace {

// Preference IDs (the keys of the groups' expanded states).
constexpr int kClockPreference = 1025;
constexpr int kVoltagePreference = 1026;
constexpr int kTimingPreference = 1027;
constexpr int kControllerPreference = 1028;
constexpr int kDataBusPreference = 1029;
constexpr int kCadTimingPreference = 1030;
constexpr int kCadDrivePreference = 1031;
constexpr int kVeltoPreference = 1032;

// Control types of the page: a tunable value, and a value that is only shown.
constexpr int kTunableControl = 1;
constexpr int kDisplayOnlyControl = 4;

// Telemetry states of a control: shown, tunable, and not supported.
constexpr int kTelemetryShown = 2;
constexpr int kTelemetryTunable = 4;
constexpr int kTelemetryUnsupported = 1;

// A decimal step is printed with at most this many decimals, however odd the hardware's scale.
constexpr int kMaxDecimalPrecision = 9;

// The settings the Basic view offers for tuning.
bool tunedInBasicView(int id)
{
    return id == memid::kMemoryClock || id == memid::kFabricClock || id == memid::kUClockMode
        || id == memid::kTcl;
}

// The listed values, or minimum, minimum + step, ... up to the maximum. A range whose step does not move
// (0 or less) is its minimum alone.
QList<qint64> rawValues(const ComponentDetails& details)
{
    // A listed range keeps the hardware's order. A stepped one ends at the last value the step
    // reaches: 100 to 110 by 4 gives 100, 104 and 108, and fillComponentDetails then takes 108 as
    // the maximum. A step of 0 or less still yields one entry, so the first() and last() there
    // have something to read.
    QList<qint64> values;
    if (details.valueCount > 0) {
        for (uint32_t i = 0; i < details.valueCount; ++i)
            values.append(details.values[i]);
        return values;
    }
    if (details.step <= 0) {
        values.append(details.minimum);
        return values;
    }
    for (qint64 v = details.minimum; v <= details.maximum; v += details.step)
        values.append(v);
    return values;
}

// How many decimals show one step: the times the step must be multiplied by 10 to become whole.
int decimalsOf(double step)
{
    // A step of 0.00625 becomes 0.0625, 0.625, 6.25, 62.5 and 625, which gives 5; a whole step or
    // a step of 0 gives 0. The test allows a relative difference of 1e-12, because repeated
    // multiplication of a binary fraction may miss the whole number by a rounding error.
    int precision = 0;
    double value = std::fabs(step);
    while (precision < kMaxDecimalPrecision && value > 0.0
        && std::fabs(value - std::round(value)) >= 1e-12 * value) {
        value *= 10.0;
        ++precision;
    }
    return precision;
}

// Goes through text, so the result is the double nearest to the decimal shown: 1.3499999 at 3
// decimals becomes 1.35.
double roundedTo(double value, int decimals)
{
    return QString::number(value, 'f', decimals).toDouble();
}

} // namespace

// ---- one setting

bool MemoryModelHandler::fillComponentDetails(const int& c_iConfigID, MemoryCompDetails* item)
{
    // Fills the item from the hardware's description of the setting. The caller must have set the
    // data type before, since it is recorded in m_mapDataTypes at the end. False means that the
    // description failed or that the setting is neither supported nor tunable; the callers then
    // delete the item, which may be partly filled by that time.
    if (!m_accessor || !item)
        return false;
    ComponentDetails details {};
    int scale = 1;
    if (m_accessor->getComponentDetails(c_iConfigID, details, scale) != 0)
        return false;
    const bool metrics = details.isSupported != 0;
    const bool tuning = details.isTunable != 0;
    item->setBMetricsSupported(metrics);
    item->setBMetricsVisible(metrics);
    item->setBTuningSupported(tuning);

    // Only the status for index 0 matters here; the text itself is not used. An answer other than
    // kNotHandled marks the setting as one whose values have names.
    QString text;
    item->setBMemMappingReq(
        m_accessor->getMemoryMappingValueFromIndex(c_iConfigID, 0, text) != memid::kNotHandled);

    // The view decides what is shown; a setting the hardware tunes stays usable in every view, so one built
    // while the page is in the Basic view can be edited once the user switches to the Advanced view.
    const int view = m_model ? m_model->getApplicationView() : 0;
    // In other views the visibility of the remaining settings is left as it was, not set to false.
    // Without a model the view counts as 0.
    if (view == 1 || tunedInBasicView(c_iConfigID))
        item->setBTuningVisible(tuning);
    item->setBTuningEnabled(tuning);

    // The scale is a divisor below, so a setting with a scale of 0 gets no range.
    if (tuning && scale != 0) {
        const QList<qint64> raw = rawValues(details);
        QVariantList buffer;
        // At a scale of 1 the values stay integers. Otherwise they are divided into decimals: a
        // minimum of 700 and a step of 5 at a scale of 1000 give 0.7, a step of 0.005 and 3
        // decimals.
        if (scale == 1) {
            for (qint64 v : raw)
                buffer.append(static_cast<int>(v));
            item->setVarStepSize(details.step);
        } else {
            for (qint64 v : raw)
                buffer.append(static_cast<double>(v) / scale);
            const double step = static_cast<double>(details.step) / scale;
            item->setVarStepSize(step);
            item->setIDecimalPrecision(decimalsOf(step));
            // The limit for when LN2 mode is off; kept whenever the hardware names one.
            double limit = 0.0;
            if (m_accessor->getLN2ModeLimit(c_iConfigID, limit) == 0)
                item->setDLN2Limt(limit);
            item->setBLN2Limited(m_model && m_model->getCompLN2Dependent(c_iConfigID));
        }
        item->setVarlDataBuffer(buffer);
        // The bounds come from the buffer and not from the description, so both are values that
        // the list offers.
        item->setVarMinValue(buffer.first());
        item->setVarMaxValue(buffer.last());
        // A setting whose values have names moves by one entry at a time, which replaces the step
        // set above.
        if (item->getBMemMappingReq())
            item->setVarStepSize(1);
    }
    m_mapDataTypes.insert(c_iConfigID, item->getIDataType());
    return metrics || tuning;
}

// Builds the clock list afresh from the hardware, as it is for unit 0 (MHz) and doubled for unit 1
// (MT/s): 2400 becomes 4800. An unknown unit or a failed query gives an empty list, on which
// scaleClockSetting keeps the list the setting already has.
QVariantList MemoryModelHandler::buildClockValueBuffer(const int& c_iUnitType, const int& c_iConfigID)
{
    if (!m_accessor || (c_iUnitType != 0 && c_iUnitType != 1))
        return {};
    ComponentDetails details {};
    int scale = 1;
    if (m_accessor->getComponentDetails(c_iConfigID, details, scale) != 0)
        return {};
    const int factor = c_iUnitType == 1 ? 2 : 1;
    QVariantList buffer;
    for (qint64 v : rawValues(details))
        buffer.append(static_cast<int>(v * factor));
    return buffer;
}

// Does nothing until buildXPRFGroup has found the profile mode tunable, so that group has to be
// built first for the connection to be made here. MemoryModel::connectXPRFModifiedSignals makes
// the same connection; Qt::UniqueConnection keeps the two from adding up, which would report one
// edit twice.
void MemoryModelHandler::connectXprfModified(MemoryCompDetails* item)
{
    if (m_bXPRFGroupAvailable && item->getBXprfSupported())
        connect(item, &MemoryCompDetails::notifyXPRFValueModified, m_model,
            &MemoryModel::handleXPRFMemoryComponentModified, Qt::UniqueConnection);
}

// Makes one integer setting with a manual switch, or returns null when the hardware has nothing to
// show or tune under the ID; buildListGroup then leaves it out. The item has no parent until
// addGroup gives it one. The group index decides how the value is read and whether its name is
// looked up.
MemoryCompDetails* MemoryModelHandler::buildSimpleItem(int id, int groupIndex)
{
    auto* item = new MemoryCompDetails;
    item->setConfigID(id);
    item->setIControlType(kTunableControl);
    item->setIDataType(memid::kKindInteger);
    item->setBIsCompManualVisible(true);
    item->setBIsCompInManual(readManualState(id));
    // Drive strengths and terminations whose lists run from strong to weak.
    if (groupIndex == memid::kControllerIndex && ((id >= 8074 && id <= 8077) || id == 8082 || id == 8083))
        item->setBBufferListInReverseOrder(true);
    if (!fillComponentDetails(id, item)) {
        delete item;
        return nullptr;
    }
    if (groupIndex == memid::kControllerIndex && id == memid::kPowerDownEnable) {
        bool on = false;
        m_accessor->getValueByIDBool(id, on);
        item->setMetricsValue(on ? 1 : 0);
        item->setStrMetricsVal(m_model->getMemoryMappingValueFromIndex(id, on ? 1 : 0));
    } else {
        int value = 0;
        m_accessor->getValueByID(id, value);
        item->setMetricsValue(value);
        // In the two timing groups the reading stays a plain number, even when the hardware has
        // names for the values.
        const bool mappedGroup = groupIndex != memid::kTimingIndex && groupIndex != memid::kCadTimingIndex;
        if (mappedGroup && item->getBMemMappingReq())
            item->setStrMetricsVal(m_model->getMemoryMappingValueFromIndex(id, value));
    }
    connectXprfModified(item);
    // For these two settings a new value and a switch between Auto and manual lead to the same
    // handler. The connections come after the item is filled, so building it does not set the
    // handlers off.
    if (id == memid::kCmd2t) {
        connect(item, &MemoryCompDetails::notifyTuningValChanged, m_model,
            &MemoryModel::handleCmd2tTuningValueChangeExceptions);
        connect(item, &MemoryCompDetails::notifyManualStateChanged, m_model,
            &MemoryModel::handleCmd2tTuningValueChangeExceptions);
    } else if (id == memid::kGearDownEn) {
        connect(item, &MemoryCompDetails::notifyTuningValChanged, m_model,
            &MemoryModel::handleGearDownEnTuningValueChangeExceptions);
        connect(item, &MemoryCompDetails::notifyManualStateChanged, m_model,
            &MemoryModel::handleGearDownEnTuningValueChangeExceptions);
    }
    return item;
}

// ---- groups

int MemoryModelHandler::addGroup(
    int headerId, int index, int preferenceId, const QList<QObject*>& items, bool expanderButton)
{
    // Takes ownership of the items: they become children of the control and are destroyed with it.
    // An empty group is still appended to the model; the result of -1 only reports that it has no
    // items.
    auto* control = new MemoryControl;
    for (QObject* item : items)
        item->setParent(control);
    control->setConfigID(headerId);
    control->setControlIndex(index);
    control->setControlPreferenceID(preferenceId);
    if (expanderButton)
        control->setBMemoryControlTuningExpanderButtonVisible(true);
    control->setListMemoryControl(items);
    control->updateMetricsVisible();
    control->updateTuningVisible();
    // The expanded states are restored before the signal is connected, so putting back a stored
    // state does not write it to the preferences again.
    control->setBIsMemoryControlMetricsExpanded(preferenceBool(memid::kDashboardSection, preferenceId, true));
    control->setBIsMemoryControlTuningExpanded(preferenceBool(memid::kTuningSection, preferenceId, true));
    connect(control, &MemoryControl::notifyMemoryControlExpandedChangedDashboard, this,
        &MemoryModelHandler::saveControlExpandedStateDashboard);
    m_model->appendMemoryControl(control);
    return items.isEmpty() ? -1 : 0;
}

int MemoryModelHandler::buildListGroup(int headerId, int index, int preferenceId, const QList<int>& ids)
{
    // The group index goes to the items as well as to the group, since buildSimpleItem chooses its
    // way of reading by it. IDs the hardware does not offer are skipped, so the group can have
    // fewer rows than there are IDs.
    QList<QObject*> items;
    for (int id : ids) {
        if (MemoryCompDetails* item = buildSimpleItem(id, index))
            items.append(item);
    }
    return addGroup(headerId, index, preferenceId, items, true);
}

int MemoryModelHandler::buildVeltoGroup()
{
    return buildListGroup(memid::kVeltoGroup, memid::kVeltoIndex, kVeltoPreference, m_listVeltoIds);
}

int MemoryModelHandler::buildTimingGroup()
{
    return buildListGroup(memid::kTimingGroup, memid::kTimingIndex, kTimingPreference, m_listTimingIds);
}

int MemoryModelHandler::buildDRAMControllerGroup()
{
    return buildListGroup(
        memid::kControllerGroup, memid::kControllerIndex, kControllerPreference, m_listControllerIds);
}

int MemoryModelHandler::buildDataBusGroup()
{
    return buildListGroup(memid::kDataBusGroup, memid::kDataBusIndex, kDataBusPreference, m_listDataBusIds);
}

int MemoryModelHandler::buildCadTimingGroup()
{
    return buildListGroup(
        memid::kCadTimingGroup, memid::kCadTimingIndex, kCadTimingPreference, { 8092, 8093, 8094 });
}

int MemoryModelHandler::buildCadDriveStrengthGroup()
{
    return buildListGroup(memid::kCadDriveStrengthGroup, memid::kCadDriveStrengthIndex, kCadDrivePreference,
        m_listDriveStrengthIds);
}

// ---- clocks

void MemoryModelHandler::scaleClockSetting(MemoryCompDetails* item, bool toMts)
{
    // Moves a clock setting between MHz and MT/s in place. Call it only when the unit really
    // changes, as nothing here remembers the present one: two calls with toMts set would turn 2400
    // into 4800 and then 9600. Invalid values pass through unchanged. Going back is an integer
    // division, which is exact for a value that was doubled before.
    const int id = item->getIConfigID();
    const auto scaled = [toMts](const QVariant& value) {
        return value.isValid() ? QVariant(toMts ? value.toInt() * 2 : value.toInt() / 2) : value;
    };
    const QString unit = toMts ? tr("MT/s") : tr("MHz");
    if (item->getBTuningSupported()) {
        item->setVarMinValue(scaled(item->getVarMinValue()));
        item->setVarMaxValue(scaled(item->getVarMaxValue()));
        if (id == memid::kMemoryClock || id == memid::kFabricClock) {
            // A loaded profile's value is rescaled with the setting, so the setting still follows it.
            const bool following = item->isFollowingProfile();
            item->setVarXprfProfileVal(scaled(item->getVarXprfProfileVal()));
            if (following) {
                // The stored value is moved to the new unit together with the profile's value, so
                // the two do not end up in different units. The signals are raised by hand to tell
                // listeners about the rescaled value.
                item->setStoredTuningVal(scaled(item->getStoredTuningVal()));
                emit item->varTuningValChanged();
                emit item->notifyTuningValChanged();
            } else if (item->getVarTuningVal().isValid()) {
                item->setVarTuningVal(scaled(item->getVarTuningVal()));
            }
        }
        // Read from the hardware again instead of being scaled entry by entry, so repeated changes
        // of the unit cannot build up rounding errors in the list.
        const QVariantList buffer = buildClockValueBuffer(toMts ? 1 : 0, id);
        if (!buffer.isEmpty())
            item->setVarlDataBuffer(buffer);
        item->setStrUnitsTuning(unit);
    }
    item->setStrUnitsMetrics(unit);
    if (item->getVarMetricsRaw().isValid())
        item->setMetricsValue(scaled(item->getVarMetricsRaw()));
}

int MemoryModelHandler::buildClockControlGroup()
{
    // Adds the rows in this order: couple switch, memory clock, fabric clock, U clock mode, U
    // clock. The couple switch is asked about first, because the clocks made below are told
    // whether it exists, and the memory clock's couple handler is connected only if it does.
    QList<QObject*> items;
    bool coupleSupported = false;
    ComponentDetails details {};
    int scale = 1;
    if (m_accessor->getComponentDetails(memid::kClockCouple, details, scale) == 0) {
        coupleSupported = details.isTunable != 0;
        if (coupleSupported) {
            auto* couple = new MemoryCompCoupleMode;
            couple->setConfigID(memid::kClockCouple);
            bool coupled = false;
            m_accessor->getValueByIDBool(memid::kClockCouple, coupled);
            couple->setBCoupleModeMetricsValue(coupled);
            couple->setBTuningVisible(true);
            couple->setBMetricsVisible(true);
            connect(couple, &MemoryCompCoupleMode::notifyCoupleModeValueChanged, m_model,
                &MemoryModel::handleMemClockCoupleModeChange);
            items.append(couple);
        }
        if (m_telemetry) {
            // A switch that the hardware describes but cannot tune is reported as unsupported.
            // When the description itself fails, no flag is sent.
            if (coupleSupported) {
                m_telemetry->updateCompFlag(memid::kClockCouple, kTelemetryShown);
                m_telemetry->updateCompFlag(memid::kClockCouple, kTelemetryTunable);
            } else {
                m_telemetry->updateCompFlag(memid::kClockCouple, kTelemetryUnsupported);
            }
        }
    }

    // Makes one clock from the hardware's own values and converts it at the end. The reading has
    // to be set before scaleClockSetting, which converts range, list and reading together; a
    // reading set later would stand in MHz among MT/s values.
    const auto clockItem = [&](int id, bool manualSwitch) -> MemoryCompDetails* {
        auto* item = new MemoryCompDetails;
        item->setConfigID(id);
        item->setIControlType(kTunableControl);
        item->setIDataType(memid::kKindInteger);
        if (manualSwitch) {
            item->setBIsCompManualVisible(true);
            item->setBIsCompInManual(readManualState(id));
        }
        item->setBIsBCoupleModeVisible(coupleSupported);
        if (!fillComponentDetails(id, item)) {
            delete item;
            return nullptr;
        }
        int value = 0;
        m_accessor->getValueByID(id, value);
        item->setMetricsValue(value);
        if (m_bClockUnitMts)
            scaleClockSetting(item, true);
        return item;
    };

    // The handlers are connected once the item is filled and scaled, so building it does not run
    // them. The model gets only a pointer for its own use: the item's parent becomes the group's
    // control in addGroup.
    if (MemoryCompDetails* memoryClock = clockItem(memid::kMemoryClock, false)) {
        if (coupleSupported)
            connect(memoryClock, &MemoryCompDetails::notifyTuningValChanged, m_model,
                &MemoryModel::handleMemClockTuningValChange);
        connect(memoryClock, &MemoryCompDetails::notifyTuningValChanged, m_model,
            &MemoryModel::handleUClockTuningValue);
        connectXprfModified(memoryClock);
        m_model->setMemoryClockObjSystem(memoryClock);
        items.append(memoryClock);
    }
    if (MemoryCompDetails* fabricClock = clockItem(memid::kFabricClock, true)) {
        connectXprfModified(fabricClock);
        m_model->setFabricClockObjSystem(fabricClock);
        items.append(fabricClock);
    }

    auto* mode = new MemoryCompDetails;
    mode->setConfigID(memid::kUClockMode);
    mode->setIControlType(kTunableControl);
    mode->setIDataType(memid::kKindOnOff);
    mode->setBIsCompManualVisible(true);
    mode->setBIsCompInManual(readManualState(memid::kUClockMode));
    if (fillComponentDetails(memid::kUClockMode, mode)) {
        bool on = false;
        m_accessor->getValueByIDBool(memid::kUClockMode, on);
        mode->setMetricsValue(on);
        if (mode->getBMemMappingReq())
            mode->setStrMetricsVal(m_model->getMemoryMappingValueFromIndex(memid::kUClockMode, on ? 1 : 0));
        connectXprfModified(mode);
        items.append(mode);
    } else {
        // The pointer is tested again below, so it must not keep the address of the deleted item.
        delete mode;
        mode = nullptr;
    }

    if (mode && mode->getBMetricsSupported()) {
        // Shown only: the U clock follows the memory clock and its mode.
        auto* uClock = new MemoryCompDetails;
        uClock->setConfigID(memid::kUClock);
        uClock->setIControlType(kDisplayOnlyControl);
        uClock->setIDataType(memid::kKindInteger);
        int value = 0;
        m_accessor->getValueByID(memid::kUClock, value);
        uClock->setMetricsValue(value);
        uClock->setVarTuningVal(value);
        // This item does not go through fillComponentDetails, so its support and visibility are
        // set by hand, and it gets no range or value list.
        uClock->setBMetricsSupported(true);
        uClock->setBMetricsVisible(true);
        if (m_bClockUnitMts)
            scaleClockSetting(uClock, true);
        connectXprfModified(uClock);
        items.append(uClock);
    }
    return addGroup(memid::kClockGroup, memid::kClockIndex, kClockPreference, items, false);
}

// ---- voltages

int MemoryModelHandler::buildVoltageGroup()
{
    // Builds the voltages in the order of m_listVoltageIds, behind a couple switch that is made
    // only when the hardware can tune it. Whether the switch exists has to be known before the
    // loop, which marks the two settings it concerns and connects one of them. A voltage the
    // hardware does not offer is left out.
    QList<QObject*> items;
    bool coupled = false;
    ComponentDetails details {};
    int scale = 1;
    if (m_accessor->getComponentDetails(memid::kVoltageCouple, details, scale) == 0
        && details.isTunable != 0) {
        auto* couple = new MemoryCompCoupleMode;
        couple->setConfigID(memid::kVoltageCouple);
        bool inForce = false;
        m_accessor->getValueByIDBool(memid::kVoltageCouple, inForce);
        couple->setBCoupleModeMetricsValue(inForce);
        couple->setBTuningVisible(true);
        couple->setBMetricsVisible(true);
        connect(couple, &MemoryCompCoupleMode::notifyCoupleModeValueChanged, m_model,
            &MemoryModel::handleVddioVddqCoupleModeChange);
        items.append(couple);
        coupled = true;
    }

    for (int id : m_listVoltageIds) {
        // Each of these two IDs stands for one value per CCD, so one ID becomes several rows. They
        // share the config ID and are told apart by the CCD index. Disabled CCDs are skipped
        // without renumbering: with CCDs 0 and 2 enabled, the rows are named 0 and 2.
        if (id == memid::kVddgPerCcd || id == memid::kVddgPerIod) {
            int ccds = 0;
            m_accessor->getCCDCount(ccds);
            for (int k = 0; k < ccds; ++k) {
                const bool enabled = m_model->getBIsCCDEnabled(k);
                if (!enabled)
                    continue;
                auto* item = new MemoryCompDetails;
                item->setConfigID(id);
                const QString name = LabelTable::name(id) + QLatin1Char(' ') + QString::number(k);
                item->setStrDisplayName(name);
                item->setStrTooltip(name);
                item->setICCDIndex(k);
                item->setIControlType(kTunableControl);
                item->setIDataType(memid::kKindDecimal);
                item->setBIsCompManualVisible(true);
                // The manual state of such a row belongs to one CCD, hence the lookup by ID and
                // CCD index in place of readManualState.
                item->setBIsCompInManual(readWorkspaceFlag(id, k));
                if (!fillComponentDetails(id, item)) {
                    delete item;
                    continue;
                }
                item->setBTuningEnabled(enabled);
                item->setBMetricsVisible(enabled);
                double volts = 0.0;
                m_accessor->getVDDGPerDie(id, k, volts);
                // The precision is worked out in fillComponentDetails, so the rounding has to come
                // after that call.
                item->setMetricsValue(roundedTo(volts, item->getIDecimalPrecision()));
                connectXprfModified(item);
                items.append(item);
            }
            continue;
        }
        auto* item = new MemoryCompDetails;
        item->setConfigID(id);
        item->setIControlType(kTunableControl);
        item->setIDataType(memid::kKindDecimal);
        item->setBIsCompManualVisible(true);
        item->setBIsCompInManual(readManualState(id));
        if (coupled && (id == memid::kPmicVdd || id == memid::kVddq))
            item->setBIsBCoupleModeVisible(true);
        if (!fillComponentDetails(id, item)) {
            delete item;
            continue;
        }
        double volts = 0.0;
        m_accessor->getValueByIDDouble(id, volts);
        item->setMetricsValue(roundedTo(volts, item->getIDecimalPrecision()));
        // Of the two coupled voltages only this one drives the model's handlers; the other is
        // marked as coupled above but gets no coupling connection here.
        if (coupled && id == memid::kPmicVdd) {
            connect(item, &MemoryCompDetails::notifyTuningValChanged, m_model,
                &MemoryModel::handleVddioTuningValChange);
            connect(item, &MemoryCompDetails::notifyManualStateChanged, m_model,
                &MemoryModel::handleVddioManualModeChange);
        }
        connectXprfModified(item);
        items.append(item);
    }
    return addGroup(memid::kVoltageGroup, memid::kVoltageIndex, kVoltagePreference, items, true);
}

// ---- memory profiles

int MemoryModelHandler::buildXPRFGroup()
{
    // Both lists reach the model through handOver on each return, so it has list objects even
    // where profiles are not supported; they are then empty. Otherwise the mode and profile in
    // force are shown first and the lists are filled after that. A failed reading of the mode in
    // force becomes the result but does not stop the lists from being filled.
    auto* modes = new SwitchListModel;
    auto* profiles = new SwitchListModel;
    const auto handOver = [&](int result) {
        m_model->setMemXPRFModeSwitchListObj(modes);
        m_model->setMemXPRFProfileSwitchListObj(profiles);
        return result;
    };

    ComponentDetails details {};
    int scale = 1;
    if (m_accessor->getComponentDetails(memid::kXprfMode, details, scale) != 0 || details.isSupported == 0
        || details.isTunable == 0)
        return handOver(-1);

    m_bXPRFGroupAvailable = true;
    m_model->setXprfComponentIds(memid::kXprfGroup, memid::kXprfMode, memid::kXprfProfile,
        memid::kXprfShowParameters, memid::kXprfActivation);
    m_model->setBXPRFControlVisible(true);

    // The firmware's mode list names the on-the-fly mode as 1.
    bool onTheFly = false;
    for (uint32_t i = 0; i < details.valueCount; ++i)
        onTheFly = onTheFly || details.values[i] == 1;
    m_model->setBXprfOtfAvailable(onTheFly);

    ListValue modeInForce { memid::kXprfModeOff, 0 };
    const int status = m_accessor->getListValueByID(memid::kXprfMode, modeInForce);
    m_model->setBXprfOtfFlag(modeInForce.second != 0);
    m_model->setStrXPRFModeTitle(tr("XPRF Mode"));
    m_model->setStrXPRFProfileTitle(tr("XPRF Profile"));
    // The tables have to be cached before the records are used below, because the profile in force
    // is looked up in them.
    m_model->cacheXprfTables();
    const auto& moduleProfiles = m_model->xprfProfileRecords();
    const auto& boardProfiles = m_model->xprfAuxRecords();

    int result = status;
    if (status == 0) {
        const int mode = modeInForce.first;
        m_model->setStrXPRFModeValue(m_model->getMemoryMappingValueFromIndex(memid::kXprfMode, mode));
        m_model->setBXPRFModeDashboardVisible(true);
        m_model->setIAppliedXprfModeID(mode);
        if (mode == memid::kXprfModePersistent || mode == memid::kXprfModeOnTheFly) {
            const bool onTheFlyMode = mode == memid::kXprfModeOnTheFly;
            // The last module profile flagged for the mode in force, else the board profile when it is.
            int index = -1;
            for (const XprfProfileRecord& record : moduleProfiles) {
                if ((onTheFlyMode ? record.onTheFlyActive : record.persistentActive) != 0)
                    index = record.profileNumber;
            }
            if (index < 0 && !boardProfiles.empty()) {
                const OppProfileRecord& board = boardProfiles.front();
                if ((onTheFlyMode ? board.onTheFlyActive : board.persistentActive) != 0)
                    index = board.profileNumber;
            }
            QString name;
            if (m_accessor->getMemoryMappingValueFromIndex(memid::kXprfProfile, index, name) == 0) {
                m_model->setStrXPRFProfileValue(name);
                m_model->setBXPRFProfileDashboardVisible(true);
            }
            if (onTheFlyMode) {
                bool active = false;
                const int activeStatus = m_accessor->getValueByIDBool(memid::kXprfActivation, active);
                if (activeStatus != 0) {
                    result = activeStatus;
                } else {
                    m_model->setStrXPRFProfileActiveTitle(tr("XPRF Profile Active"));
                    m_model->setBXPRFProfileActiveStatus(active);
                    m_model->setStrXPRFProfileActiveValue(active ? tr("Active") : tr("Inactive"));
                }
                m_model->setBXPRFProfileActiveDashboardVisible(true);
            }
            // The index is still -1 when no record is flagged for the mode in force.
            // MemoryModel::isOnTheFlyCapable refuses that index, so the on-the-fly button stays
            // hidden.
            m_model->setIAppliedXprfProfileIndex(index);
        }
    }

    QList<int> modeIds { memid::kXprfModeOff, memid::kXprfModePersistent };
    if (onTheFly)
        modeIds.append(memid::kXprfModeOnTheFly);
    // The switch list and the list of mode IDs are filled in step, because
    // MemoryModel::handleXPRFModeChange receives a row number and checks it against the ID list.
    // Off has to come first: row 0 is taken as switching off.
    for (int id : modeIds) {
        modes->appendSwitch(id, LabelTable::name(id), LabelTable::description(id), true, false);
        m_model->appendXprfModeID(id);
    }

    // One filled table is enough for all three rows: the module profiles 0 and 1 and the board
    // profile 2. A profile without a name is still appended, with the flag false, so that the row
    // number stays equal to the profile index.
    const int count = (!moduleProfiles.empty() || !boardProfiles.empty()) ? 3 : 0;
    m_model->setIXprfProfileCount(count);
    const QStringList tooltips { tr("XPRF Profile 1"), tr("XPRF Profile 2"),
        tr("Optimized Performance Profile") };
    for (int i = 0; i < count; ++i) {
        QString name;
        const bool named = m_accessor->getMemoryMappingValueFromIndex(memid::kXprfProfile, i, name) == 0;
        profiles->appendSwitch(i, name, tooltips.value(i), named, false);
    }

    connect(m_model, &MemoryModel::notifyXPRFModeChanged, this,
        [this](int c_iXPRFMode) { emit notifyXPRFModeChange(c_iXPRFMode); });
    // Without the on-the-fly mode there is nothing to activate, so the button's signal is left
    // unconnected.
    if (onTheFly)
        connect(m_model, &MemoryModel::xprfProfileActivateOrDeactivateClicked, this,
            &MemoryModelHandler::slotActivateOrDeactivateXPRFProfile);
    m_model->setBShowMemoryParamters(preferenceBool(memid::kTuningSection, memid::kShowParametersKey, false));
    m_model->setBIsMemoryXPRFDashboardExpanded(
        preferenceBool(memid::kDashboardSection, memid::kXprfDashboardExpandedKey, true));
    connect(m_model, &MemoryModel::dontShowXPRFPopUpChanged, this,
        &MemoryModelHandler::slotHandleDontShowXPRFPopUpChanged);
    return handOver(result);
}

void MemoryModelHandler::buildXPRFModePopUp()
{
    // Until the model has this object, warnBeforeLoading answers false and profiles load without a
    // question. MemoryModel::showXprfPopUp replaces the title each time and the first button's
    // label for a load, so Cancel has to stay second.
    auto* popUp = new PopUpDialogDataModel;
    popUp->setStrPopUpDialogTitle(tr("Manual Xprf Mode : Load XPRF"));
    popUp->setListPopUpDialogButtons({ tr("Change Xprf Mode"), tr("Cancel") });
    m_model->setObjXprfPopUp(popUp);
}

// ---- DF P-state table

int MemoryModelHandler::buildDFPStateTable()
{
    // Row 0 is the header, and the order of the texts fixes the order of the columns. The header
    // is written and the built flag raised before refreshDFPStateTable is called; the table is
    // made visible only after that.
    m_dfPStateModel->setConfigID(memid::kDfPStateTable);
    MemDFPStateRow header;
    const QStringList texts { LabelTable::name(memid::kDfPStateTable), tr("Residency (%)"),
        LabelTable::name(memid::kFabricClock), LabelTable::name(memid::kUClock),
        LabelTable::name(memid::kMemoryClock), LabelTable::name(memid::kSocVoltage) };
    for (int column = 0; column < texts.size(); ++column) {
        DFPStateCompDetails cell;
        cell.setStrVal(texts.at(column));
        header.setCell(cell, column);
    }
    m_dfPStateModel->setRow(header, 0);
    m_bDfPStateTableBuilt = true;
    refreshDFPStateTable();
    m_dfPStateModel->setStrDFPStateTitle(LabelTable::name(memid::kDfPStateTable));
    m_dfPStateModel->setBDFPStateVisible(true);
    m_dfPStateModel->setBIsDFPStateDashboardExpanded(
        preferenceBool(memid::kDashboardSection, memid::kDfPStateExpandedKey, true));
    return -1;
}
