// The memory page's change group and its writes: which settings a change lists, the one hard rule (the
// fabric clock never above the memory clock), the advisory note on uncoupled PMIC voltages, and the writes of
// the confirmed entries in page order.
#include "MemoryModelHandler.h"

#include "LabelTable.h"
#include "MemoryCompDetails.h"
#include "MemoryControl.h"
#include "MemoryIds.h"
#include "MemoryModel.h"
#include "SDKAccessor.h"

#include <cmath>
#include <optional>

namespace {

bool isPerDieVoltage(int id)
{
    return id == memid::kVddgPerCcd || id == memid::kVddgPerIod;
}

} // namespace

void MemoryModelHandler::clearChangeGroup(CompDataGroup& group)
{
    group.strHardwareName.clear();
    group.iHandlerConfigID = -1;
    group.listCompData.clear();
}

bool MemoryModelHandler::isTuningSupported(int id) const
{
    if (!m_accessor)
        return false;
    ComponentDetails details {};
    int scale = 1;
    return m_accessor->getComponentDetails(id, details, scale) == 0 && details.isTunable != 0;
}

QVariant MemoryModelHandler::profileValueAsLoaded(MemoryCompDetails* item, int profileIndex) const
{
    const QVariant profile = m_model->getXprfProfileValue(item->getIConfigID(), profileIndex);
    if (!profile.isValid())
        return {};
    switch (item->getIDataType()) {
    case memid::kKindInteger:
        return std::min(profile.toInt(), item->getVarUpperLimit().toInt());
    case memid::kKindDecimal:
        return std::min(profile.toDouble(), item->getVarUpperLimit().toDouble());
    case memid::kKindOnOff:
        return profile.toBool();
    default:
        return profile;
    }
}

bool MemoryModelHandler::differsFromCurrent(MemoryCompDetails* item, const QVariant& value)
{
    const QVariant current = item->getVarMetricsRaw();
    switch (item->getIDataType()) {
    case memid::kKindInteger:
        return value.toInt() != current.toInt();
    case memid::kKindDecimal: {
        // Exact: both sides are rounded to the setting's decimals. A value that is not a number differs.
        const double a = value.toDouble();
        const double b = current.toDouble();
        return std::isnan(a) || std::isnan(b) || a != b;
    }
    case memid::kKindOnOff:
        return value.toBool() != current.toBool();
    default:
        return false;
    }
}

void MemoryModelHandler::appendProfileEntries(CompDataGroup& out) const
{
    if (!m_bXPRFGroupAvailable)
        return;
    const int applied = m_model->getIAppliedXprfModeID();
    const int selected = m_model->getIXprfModeID();
    const int selectedProfile = m_model->getIMemXPRFProfileTuning();
    if (applied != selected) {
        CompData entry;
        entry.iConfigID = m_model->getIMemoryXPRFModeConfigID();
        entry.iGroupConfigID = memid::kXprfGroup;
        entry.strCompConfigName = m_model->getStrXPRFModeTitle();
        entry.bApplyReq = entry.bRestartReq = true;
        entry.valCurrent = m_model->getStrXPRFModeValue();
        const int shown = selected == memid::kXprfModeOnTheFly || selected == memid::kXprfModePersistent
            ? selected
            : memid::kXprfModeOff;
        entry.valSelected = LabelTable::name(shown);
        entry.varValues = selected;
        out.listCompData.append(entry);
    }
    const bool sameProfileInForce
        = applied != memid::kXprfModeOff && m_model->getIAppliedXprfProfileIndex() == selectedProfile;
    if (selected == memid::kXprfModeOff || sameProfileInForce)
        return;
    CompData entry;
    entry.iConfigID = memid::kXprfProfile;
    entry.iGroupConfigID = memid::kXprfGroup;
    entry.strCompConfigName = m_model->getStrXPRFProfileTitle();
    entry.bApplyReq = entry.bRestartReq = true;
    entry.valCurrent = m_model->getStrXPRFProfileValue();
    entry.valSelected = selectedProfile >= 0 && selectedProfile < m_model->getIXprfProfileCount()
        ? m_model->getMemoryMappingValueFromIndex(memid::kXprfProfile, selectedProfile)
        : QString();
    entry.varValues = selectedProfile;
    out.listCompData.append(entry);
}

bool MemoryModelHandler::takesPart(
    MemoryCompDetails* item, bool clockCoupleTunable, bool voltageCoupleTunable) const
{
    const int id = item->getIConfigID();
    // A coupled follower is disabled on the page, yet it is written with its leader's value.
    const bool coupledFollower = (id == memid::kVddq && voltageCoupleTunable && m_model->areVoltagesCoupled())
        || (id == memid::kFabricClock && clockCoupleTunable && m_model->areClocksCoupled());
    if (!item->getBTuningEnabled() && !coupledFollower)
        return false;
    const bool profileShown
        = m_bXPRFGroupAvailable && m_model->getBIsXPRFLoaded() && item->getBXprfSupported();
    if (!item->getBTuningVisible() && !profileShown)
        return false;
    // A setting left to Auto is the firmware's to choose.
    return !(item->getBIsCompManualVisible() && !item->getBIsCompInManual());
}

void MemoryModelHandler::appendSettingEntry(CompDataGroup& out, const MemoryControl* control,
    MemoryCompDetails* item, const QVariant& selected, int memoryClock, bool voltageCoupleTunable) const
{
    const int id = item->getIConfigID();
    CompData entry;
    entry.iConfigID = id;
    entry.iGroupConfigID = control->getIConfigID();
    entry.strCompConfigName = item->getStrDisplayName();
    switch (item->getIDataType()) {
    case memid::kKindInteger: {
        const int value = selected.toInt();
        if ((m_bProcessorFamilyA || m_bProcessorFamilyB) && id == memid::kFabricClock
            && value > memoryClock) {
            entry.bException = true;
            entry.strExceptionString = tr("Fabric Clock value can not be greater than Memory Clock value.");
            out.listCompData.append(entry);
            return;
        }
        entry.valSelected = item->getBMemMappingReq()
            ? QVariant(m_model->getMemoryMappingValueFromIndex(id, value))
            : QVariant(value);
        entry.strCompCurrentUnit = entry.strCompSelectedUnit = item->getStrUnitsTuning();
        entry.varValues = value;
        break;
    }
    case memid::kKindDecimal: {
        const double volts = selected.toDouble();
        // Nothing is written above the limit the box holds (the LN2 mode's while it is off), wherever the
        // value came from.
        const importedvalues::Range<double> range = rangeOf(item);
        if (range.known() && volts - range.highest > 1e-9) {
            const double limit = range.highest;
            const bool ln2 = item->getBLN2Limited() && limit < item->getVarMaxValue().toDouble();
            entry.bException = true;
            entry.strExceptionString
                = (ln2 ? tr("Cannot set value beyond LN2 limit:") : tr("Cannot set value beyond BIOS limit:"))
                + QLatin1Char(' ') + QString::number(limit, 'g', 6);
            out.listCompData.append(entry);
            return;
        }
        entry.valSelected = volts;
        entry.strCompCurrentUnit = entry.strCompSelectedUnit = item->getStrUnitsTuning();
        entry.varValues
            = isPerDieVoltage(id) ? QVariant(QVariantList { volts, item->getICCDIndex() }) : QVariant(volts);
        if ((id == memid::kPmicVdd || id == memid::kVddq) && voltageCoupleTunable
            && !m_model->areVoltagesCoupled()) {
            const MemoryControl* voltages = m_model->getMemoryControl(memid::kVoltageIndex);
            if (voltages) {
                const auto tuned = [voltages](int settingId) {
                    const MemoryCompDetails* setting = voltages->findSetting(settingId);
                    return setting ? setting->getVarTuningVal().toDouble() : 0.0;
                };
                entry.bShowAlertSymbol = tuned(memid::kPmicVdd) != tuned(memid::kVddq);
                if (entry.bShowAlertSymbol)
                    entry.strAlertString
                        = tr("NOTE: Setting not same values for PMIC VDD and VDDQ (non-coupled "
                             "mode) may cause memory stability issues. Recommended for advanced "
                             "users only.");
            }
        }
        break;
    }
    case memid::kKindOnOff:
        entry.valSelected = selected.toBool() ? tr("ON") : tr("OFF");
        entry.varValues = selected.toBool();
        break;
    default:
        return;
    }
    entry.bApplyReq = entry.bRestartReq = true;
    entry.valCurrent = item->getStrMetricsVal();
    m_adjustedImports.mark(entry, id, isPerDieVoltage(id) ? item->getICCDIndex() : 0, selected);
    out.listCompData.append(entry);
}

int MemoryModelHandler::validateTuningChanges(CompDataGroup& out)
{
    if (!m_model) {
        clearChangeGroup(out);
        return -1;
    }
    const bool clockCoupleTunable = isTuningSupported(memid::kClockCouple);
    const bool voltageCoupleTunable = isTuningSupported(memid::kVoltageCouple);
    const bool clockRule = m_bProcessorFamilyA || m_bProcessorFamilyB;
    const int selectedProfile = m_model->getIMemXPRFProfileTuning();
    // In the Basic view a loaded profile whose values were changed in force is listed with the profile's
    // own values.
    const bool profileValues = m_bXPRFGroupAvailable && m_bXPRFValuesModified
        && m_model->getApplicationView() == 0 && m_model->getIAppliedXprfProfileIndex() == selectedProfile;

    // A first pass looks for any setting that differs from the value in force; only then does a second pass
    // list every setting that takes part, changed or not, so the confirmation shows the whole memory state.
    for (const bool build : { false, true }) {
        clearChangeGroup(out);
        out.strHardwareName = memoryHardwareName();
        out.iHandlerConfigID = kConfigId;
        appendProfileEntries(out);
        int memoryClock = 0;
        bool differs = false;
        for (const MemoryControl* control : groups()) {
            for (MemoryCompDetails* item : control->settings()) {
                const int id = item->getIConfigID();
                if (clockRule && id == memid::kMemoryClock)
                    memoryClock = item->getVarTuningVal().toInt();
                if (!takesPart(item, clockCoupleTunable, voltageCoupleTunable))
                    continue;
                QVariant selected;
                if (profileValues && item->getBXprfSupported() && id != memid::kMemoryClock
                    && id != memid::kTcl)
                    selected = profileValueAsLoaded(item, selectedProfile);
                if (!selected.isValid())
                    selected = item->getVarTuningVal();
                if (build) {
                    appendSettingEntry(out, control, item, selected, memoryClock, voltageCoupleTunable);
                } else if (differsFromCurrent(item, selected)) {
                    differs = true;
                    break;
                }
            }
            if (differs)
                break;
        }
        if (!differs)
            break;
    }
    for (const CompData& entry : std::as_const(out.listCompData)) {
        if (entry.bApplyReq)
            return 0;
    }
    return -1;
}

void MemoryModelHandler::applyTuning(
    QList<CompDataGroup>& selection, const bool&, const bool&, const bool& c_bMemorySelected)
{
    if (!c_bMemorySelected) {
        // The memory entry was not ticked: nothing is written now, and what is in force (an active
        // on-the-fly profile among it) stays what the state files bring back.
        m_iApplyStatus = 0;
        return;
    }
    m_iApplyStatus = -1;
    qsizetype g = selection.size() - 1;
    while (g >= 0 && selection.at(g).iHandlerConfigID != kConfigId)
        --g;
    if (g < 0)
        return;
    if (selection.at(g).listCompData.isEmpty()) {
        selection.removeAt(g);
        selection.squeeze();
        return;
    }

    // A setting written, with its ID and CCD, in the hardware's units (clocks in MHz).
    struct Written {
        int id = 0;
        int ccd = 0;
        QVariant value;
    };
    const auto toWrite = [this](const CompData& entry) -> std::optional<Written> {
        if (!m_accessor || entry.bException || !entry.bApplyReq)
            return std::nullopt;
        const int id = entry.iConfigID;
        if (entry.iGroupConfigID == memid::kXprfGroup) {
            if (id != memid::kXprfMode && id != memid::kXprfProfile)
                return std::nullopt;
            return Written { id, 0, entry.varValues.toInt() };
        }
        if (isPerDieVoltage(id)) {
            const QVariantList values = entry.varValues.toList();
            return Written { id, values.value(1).toInt(), values.value(0).toDouble() };
        }
        switch (m_mapDataTypes.value(id, 0)) {
        case memid::kKindInteger:
            // The page holds the clocks in the unit shown; the hardware takes MHz.
            return Written { id, 0, hardwareValue(id, entry.varValues.toInt()) };
        case memid::kKindDecimal:
            return Written { id, 0, entry.varValues.toDouble() };
        case memid::kKindOnOff:
            return Written { id, 0, entry.varValues.toBool() };
        default:
            return std::nullopt;
        }
    };

    // In list order: the profile mode and profile first, then the settings group by group in page order.
    // Each is stored for the next restart; over an active on-the-fly profile a setting is in force at once.
    const bool overActiveProfile = onTheFlyActive(true);
    QList<CompData>& entries = selection[g].listCompData;
    for (qsizetype i = 0; i < entries.size();) {
        const std::optional<Written> written = toWrite(entries.at(i));
        // An entry this handler does not write stays in the selection and leaves the apply's status alone.
        if (!written) {
            ++i;
            continue;
        }
        const int status = writeSetting(written->id, written->ccd, written->value);
        m_iApplyStatus = status;
        if (status != 0) {
            ++i;
            continue;
        }
        if (written->id == memid::kXprfMode) {
            m_confirmed.waits(kModeKey, written->value);
            // The to-do file activates an on-the-fly profile once the restart brought its mode.
            m_confirmed.waits(kActivationKey, written->value.toInt() == memid::kXprfModeOnTheFly);
        } else if (written->id == memid::kXprfProfile) {
            m_confirmed.waits(kProfileKey, written->value);
        } else {
            m_confirmed.wrote(
                ConfirmedState::key(written->id, written->ccd), written->value, !overActiveProfile);
        }
        entries.removeAt(i);
    }
    if (entries.isEmpty())
        selection.removeAt(g);
}
