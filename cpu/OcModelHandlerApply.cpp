// Validation of a mode change and of changed limits, the apply with its write targets, the stock writes,
// and the writes that follow a change of "Write QBX to BIOS".
#include "OcModelHandler.h"

#include "LabelTable.h"
#include "SettingsAccess.h"

#include <algorithm>

namespace {

// Covers the ids that addValueRows() shows with a unit. 3009 lies in the range too, so the caller
// still has to separate it: watts for 3009, amperes for 3010 to 3015.
bool isCurrentLimit(int id)
{
    return id >= 3009 && id <= 3015;
}

// Anything but 2 gives the 65 W text, 0 included. A caller has to rule out "no preset" first, as
// addValueRows() does with its check of inForce.
QString presetText(int preset)
{
    return preset == 2 ? QStringLiteral("105 W") : QStringLiteral("65 W");
}

// Leaving QBX Advanced: a boost override already at 0 needs no write.
constexpr int kNothingToWrite = 9;

} // namespace

// A query that fails counts as not tunable, so a caller leaves out the write rather than trying it
// on a control the processor may not have.
bool OcModelHandler::tuningFlagOf(int id) const
{
    ComponentDetails details {};
    int scale = 1;
    return m_c.accessor->getComponentDetails(id, details, scale) == 0 && details.isTunable;
}

// The value a control stands for in the change: what the user chose in the advanced view; in the basic
// view, where the controls are hidden, the most the mode allows (the CPU boost override its neutral 100).
int OcModelHandler::selectedValue(const AdvancedOcModel* control, bool advanced) const
{
    if (advanced)
        return control->getVarCompTuningVal().toInt();
    return control->getIConfigID() == 3017 ? 100 : control->getICompMaximumVal();
}

// Tells whether choosing QBX or Valmor Spec in the basic view would ask for exactly the limits
// that Default writes. One control with another value is enough to make it a real change. A
// control that is no power or current limit can't match, because effectiveLimitOf() gives the
// smallest int for it.
bool OcModelHandler::isDefaultInTheBasicView(int mode) const
{
    if (m_pModel->advancedView() || (mode != OcModel::kQbx && mode != OcModel::kSpec))
        return false;
    const QList<AdvancedOcModel*> controls = m_pModel->controlsOf(mode);
    // std::all_of is true for an empty list, so without the check a mode that has no controls
    // would pass for a twin of Default.
    return !controls.isEmpty()
        && std::all_of(controls.cbegin(), controls.cend(), [this](const AdvancedOcModel* c) {
               return selectedValue(c, false) == effectiveLimitOf(c->getIConfigID());
           });
}

// The group id set here is what apply() looks for: a row without it is skipped there and stays in
// the selection.
CompData OcModelHandler::makeRow(int id, const QString& name) const
{
    CompData row;
    row.iConfigID = id;
    row.strCompConfigName = name;
    row.bApplyReq = true;
    row.iGroupConfigID = kGroupId;
    return row;
}

// ---------------------------------------------------------------------------------------------------------
// Validation

int OcModelHandler::validateTuningChanges(CompDataGroup& out)
{
    // Returns 0 when `out` holds something to show, be it changes or an exception, and -1 when
    // there is nothing to ask. The rows are collected first and judged afterwards, because an
    // exception replaces them.
    if (!m_pModel)
        return -1;
    // A preset noted by an earlier validation must not survive into this one: enterMode() would
    // write its limits for values that have since been changed.
    m_iMatchedEcoPreset = 0;
    out.strHardwareName = groupTitle();
    out.iHandlerConfigID = kHandlerId;
    // The group may arrive with rows in it, so a change is recognised by growth against this count
    // and not by the list being non-empty.
    const qsizetype before = out.listCompData.size();
    const int selected = m_pModel->getITuningOcModeVal();
    const int current = m_pModel->currentMode();
    // A mode the processor would run as the one in force is no change: the question would show a mode the
    // apply cannot leave in force, and every later Apply would show it again. A rule it breaks still shows.
    const bool defaultsTwin
        = selected != current && current == OcModel::kDefault && isDefaultInTheBasicView(selected);
    // The mode row goes in ahead of the value rows, and apply() works through them in that order.
    // The old mode is thus left before the new values are written; the other way round, leaving
    // QBX Advanced would undo boost values just set.
    if (selected != current && !defaultsTwin)
        addModeChangeRow(out);
    addValueRows(out, selected);
    // A twin of Default goes on even without rows, so that exceptionFor() can still report a
    // broken rule. If it finds none, the second size check below ends with -1.
    if (out.listCompData.size() == before && !defaultsTwin)
        return -1;
    // The exception rules judge a change; a mode in force that happens to match one must not block
    // every later apply, so they run only when there is a change.
    const QString exception = exceptionFor(
        selected, [](const AdvancedOcModel* control) { return control->getVarCompTuningVal().toInt(); }, true,
        m_pModel->advancedView());
    // This comes before the size check because a twin of Default can break a rule without having
    // produced a single row.
    if (!exception.isEmpty())
        addException(out, exception);
    else if (out.listCompData.size() == before)
        return -1;
    return 0;
}

// Builds the one row that stands for the change of mode, and decides whether it asks for a
// restart, carries advice, or neither. A restart takes precedence over advice.
void OcModelHandler::addModeChangeRow(CompDataGroup& out)
{
    const int current = m_pModel->currentMode();
    const int selected = m_pModel->getITuningOcModeVal();
    CompData row = makeRow(kModeId, tr("Mode"));
    row.valCurrent = LabelTable::name(current);
    row.valSelected = LabelTable::name(selected);
    // The order matters: applyModeChange() reads the first entry as the mode to leave and the
    // second as the mode to enter.
    row.varValues = QVariantList { current, selected };

    bool restart = false;
    // On these processors a restart is due when Eco Mode is entered or left, and when QBX Advanced
    // is left with a CPU boost override other than 0. For example, leaving it with an override of
    // 50 asks for a restart, with 0 it doesn't. If the override can't be read, no restart is asked
    // for.
    if (isRestartFamily()) {
        restart = current == OcModel::kEco || selected == OcModel::kEco;
        int boost = 0;
        if (!restart && current == OcModel::kQbxAdvanced && m_c.accessor->getValueByID(3017, boost) == 0)
            restart = boost != 0;
    }
    QString alert;
    // The branches exclude each other, so a row has at most one message. Entering Manual gets
    // advice on what has not been touched yet, and none when both frequency and voltage have been.
    // The hint about the BIOS setting is left to the other modes.
    if (restart) {
        row.bRestartReq = true;
    } else if (selected == OcModel::kManual && current != OcModel::kManual) {
        const bool frequency = m_pModel->coreFreqTouched();
        const bool voltage = m_pModel->voltageTouched();
        if (!frequency && !voltage)
            alert
                = tr("Consider setting Core Frequency and Peak Core(s) Voltage before engaging Manual mode");
        else if (!voltage)
            alert = tr("Consider setting Peak Core(s) Voltage before engaging Manual mode");
        else if (!frequency)
            alert = tr("Consider setting Core Frequency before engaging Manual mode");
    } else if (!writeQbxToBios()) {
        alert = LabelTable::name(selected) + QLatin1Char(' ')
            + tr("is dependent on Write QBX to BIOS setting, changes will be applied on-the-fly but may not "
                 "be "
                 "preserved after a system restart. To ensure applied values persist even after a reboot, "
                 "turn ON the Write QBX to BIOS feature in the Settings page.");
    }
    if (!alert.isEmpty()) {
        row.strAlertString = alert;
        row.bShowAlertSymbol = true;
    }
    out.listCompData.append(row);
}

// Adds a row for each value that differs from the one in force. It runs whether or not the mode
// changes too, so adjusting a limit within the running mode takes the same path as entering
// another mode.
void OcModelHandler::addValueRows(CompDataGroup& out, int mode)
{
    if (mode == OcModel::kEco) {
        if (!isEcoPresetFamily() || !m_pModel->ecoPresetFlag())
            return;
        int word = 0;
        if (m_c.accessor->getCurrentOCMode(kModeId, word) != 0)
            return;
        // The shift turns the masked bits into the preset numbers used elsewhere: 0x10 becomes 1
        // (65 W) and 0x20 becomes 2 (105 W). With 0 no preset is in force, and enterMode() writes
        // the chosen one as part of the mode change, so a row of its own would write it twice.
        const int inForce = (word & OC_MODE_ECO_MASK) >> 4;
        const int selected = getSelectedEcoPreset();
        if (inForce == 0 || inForce == selected)
            return;
        CompData row = makeRow(3016, LabelTable::name(OcModel::kEco));
        row.valCurrent = (word & OC_MODE_ECO_MASK) == 0x20 ? presetText(2) : presetText(1);
        row.valSelected = presetText(selected);
        row.varValues = selected;
        out.listCompData.append(row);
        return;
    }
    // Default and Manual offer no values to compare; their limits are written by enterMode()
    // through writeDefaultLimits().
    if (mode != OcModel::kSpec && mode != OcModel::kQbx && mode != OcModel::kQbxAdvanced)
        return;

    for (const AdvancedOcModel* control : m_pModel->controlsOf(mode)) {
        const int id = control->getIConfigID();
        const bool advancedOnly = id == 3017 || id == 3018 || id == 3019 || id == 3020;
        if (advancedOnly && mode != OcModel::kQbxAdvanced)
            continue;
        if (id == 3020 && !control->getBCompSupported())
            continue;
        // In the basic view this is not what the hidden control holds. A limit left at 90 with a
        // maximum of 142 is compared, and later written, as 142.
        const int selected = selectedValue(control, m_pModel->advancedView());
        const int inForce = control->getVarCompCurrentVal().toInt();
        // A value that is in force already gets no row, even when the mode changes. enterMode()
        // relies on a noted Eco preset to cover the case where leaving Eco Mode takes such values
        // away.
        if (selected == inForce)
            continue;
        CompData row = makeRow(id, control->getStrCompName());
        if (id == 3017 || id == 3018) {
            // Boost overrides are signed offsets in MHz.
            row.valCurrent = inForce;
            row.valSelected = selected;
            row.strCompCurrentUnit = row.strCompSelectedUnit = tr("MHz");
            row.varValues = selected;
            if (isRestartFamily())
                row.bRestartReq = true;
        } else if (id == 3020) {
            row.valCurrent = inForce;
            row.valSelected = selected;
            // Each CCD has its own row under the same id 3020, so the index travels with the
            // value; writeRow() needs both and refuses a shorter list.
            row.varValues = QVariantList { selected, control->getICCDIndex() };
        } else {
            // Limits and the scalar are shown unsigned, unlike the boost offsets above. The scalar
            // falls outside isCurrentLimit() and so gets no unit.
            row.valCurrent = static_cast<uint>(inForce);
            row.valSelected = static_cast<uint>(selected);
            if (isCurrentLimit(id))
                row.strCompCurrentUnit = row.strCompSelectedUnit = id == 3009 ? tr("W") : tr("A");
            row.varValues = selected;
        }
        m_adjustedImports.mark(row, id, adjustedKey(mode, control), selected);
        out.listCompData.append(row);
    }
}

// Drops the rows collected so far, so that none of the changes can be applied alongside the
// exception. The row left has no varValues, and apply() therefore finds no pair of modes in it to
// act on.
void OcModelHandler::addException(CompDataGroup& out, const QString& text) const
{
    out.listCompData.clear();
    CompData row = makeRow(kModeId, LabelTable::name(m_pModel->getITuningOcModeVal()));
    row.bException = true;
    row.strExceptionString = text;
    out.listCompData.append(row);
}

// The rule a change of the selected mode breaks, the later rule winning; empty when none. `tuningOf` gives
// the value each control is to have: the one chosen on the page, or the one a profile would give it. With
// `noteEcoPreset` it also notes the Eco preset that QBX Advanced values match while Eco Mode is in force.
QString OcModelHandler::exceptionFor(
    int selected, const TuningOf& tuningOf, bool noteEcoPreset, bool advanced)
{
    // The rules run in order and a later one overwrites the text of an earlier one. The
    // comparisons with Default are made in the advanced view only; the comparison with the Eco
    // presets is made in both views.
    const QList<AdvancedOcModel*> controls = m_pModel->controlsOf(selected);
    // True for an empty list as well, so each caller checks the size of the list before asking.
    const auto atDefaults = [&](const QList<AdvancedOcModel*>& list) {
        for (const AdvancedOcModel* control : list)
            if (tuningOf(control) != effectiveLimitOf(control->getIConfigID()))
                return false;
        return true;
    };
    // With `tuning` set, or in the advanced view, the value comes from `tuningOf`; otherwise it is
    // what the basic view would apply. A control that isn't in the list counts as 0.
    const auto valueOf = [&](int id, bool tuning) {
        for (const AdvancedOcModel* control : controls)
            if (control->getIConfigID() == id)
                return tuning || advanced ? tuningOf(control) : selectedValue(control, advanced);
        return 0;
    };

    QString text;
    if (advanced && selected == OcModel::kQbx && !controls.isEmpty() && atDefaults(controls))
        text = tr("Surgeboost (QBX) Parameter values are same as 'Default' Control Mode");

    // Applies only where Valmor Spec has exactly the three CPU limits. With more controls the mode
    // can differ from Default in the others, so equal CPU limits prove nothing.
    if (advanced && selected == OcModel::kSpec && controls.size() == 3 && atDefaults(controls)) {
        QList<int> ids;
        for (const AdvancedOcModel* control : controls)
            ids.append(control->getIConfigID());
        // Sorted so that the comparison below depends on which controls there are and not on the
        // order they were added in.
        std::sort(ids.begin(), ids.end());
        if (ids == QList<int> { 3009, 3010, 3011 })
            text = tr("Valmor Spec Parameter values are same as 'Default' Control Mode");
    }

    // Only PPT, TDC and EDC are compared, since a preset holds no more than these. If the 65 W
    // preset were 88, 60 and 90, a QBX choice of exactly those three would be refused, whatever
    // the SOC currents are; a TDC of 61 would pass.
    if ((selected == OcModel::kSpec || selected == OcModel::kQbx) && m_pModel->mode(OcModel::kEco).available
        && matchEcoPreset(valueOf(3009, false), valueOf(3010, false), valueOf(3011, false)) != 0) {
        if (selected == OcModel::kQbx) {
            text = tr("The default values of Surgeboost (QBX) Parameter values are same as Eco-Mode.");
            if (!advanced)
                text += QLatin1Char(' ')
                    + tr("To use custom Surgeboost (QBX) values, switch to Advanced Mode.");
        } else {
            text = tr("The default values of Valmor Spec Parameter values are same as Eco-Mode.");
            if (!advanced)
                text += QLatin1Char(' ') + tr("To use custom Valmor Spec values, switch to Advanced Mode.");
        }
    }

    if (advanced && selected == OcModel::kQbxAdvanced) {
        // Each flag comes from its own control, whatever the others hold.
        const auto supportedAt = [&](int id, int value) {
            for (const AdvancedOcModel* control : controls)
                if (control->getIConfigID() == id)
                    return control->getBCompSupported() && tuningOf(control) == value;
            // A control that is missing can't be at the refused value, so a rule that needs it
            // doesn't apply.
            return false;
        };
        const bool cpuZero = supportedAt(3017, 0);
        const bool gpuZero = supportedAt(3018, 0);
        const bool scalarOne = supportedAt(3019, 1);
        // With SOC limits all three values have to coincide; elsewhere the CPU override and the
        // scalar are enough. An override of 0 for the CPU and 50 for the GPU with a scalar of 1 is
        // accepted on the first kind, while on the second the GPU value isn't looked at and the
        // choice is refused.
        if (hasSocLimits()) {
            if (cpuZero && gpuZero && scalarOne)
                text = tr(
                    "QBX Advanced Control mode does not support Boost Override CPU & GPU set to zero and QBX "
                    "scalar set to one at the same time");
        } else if (cpuZero && scalarOne) {
            text = tr(
                "QBX Advanced Control mode does not support Boost Override CPU set to zero and QBX scalar "
                "set to one at the same time");
        }
        // Noted only when no rule is broken, and used by enterMode() once Eco Mode has been left.
        // A caller that merely tests values passes false for `noteEcoPreset` and leaves the member
        // alone.
        if (noteEcoPreset && text.isEmpty() && m_pModel->currentMode() == OcModel::kEco)
            m_iMatchedEcoPreset
                = matchEcoPreset(valueOf(3009, true), valueOf(3010, true), valueOf(3011, true));
    }
    return text;
}

// ---------------------------------------------------------------------------------------------------------
// Apply

void OcModelHandler::applyTuning(
    QList<CompDataGroup>& selection, const bool& c_bRestartRequired, const bool& c_bCpuSelected, const bool&)
{
    // The return value is dropped here, but the outcome stays available in m_iLastApplyStatus,
    // which apply() sets on every path.
    apply(selection, c_bRestartRequired, c_bCpuSelected);
}

// Writes the rows of this handler's group and removes each one that succeeds, so what remains in
// the selection is what failed. The status returned is that of the last row handled; the rows left
// over are the way to tell which ones failed.
int OcModelHandler::apply(QList<CompDataGroup>& selection, bool restartRequired, bool cpuSelected)
{
    if (!cpuSelected) {
        m_iLastApplyStatus = 0;
        return 0;
    }
    // Searched from the end, so if the selection holds several groups of this handler, the last
    // one is applied.
    qsizetype g = selection.size() - 1;
    while (g >= 0 && selection.at(g).iHandlerConfigID != kHandlerId)
        --g;
    if (g < 0 || selection.at(g).listCompData.isEmpty() || !m_pModel) {
        m_iLastApplyStatus = -1;
        return -1;
    }
    // Values the firmware does not keep are of no use across a restart: the state file re-applies them.
    const bool skipWrites = restartRequired && !isRestartFamily() && !writeQbxToBios();
    // A reference into the selection, to avoid working on a copy: the rows have to disappear from
    // the caller's list. It stays valid only until the group itself is removed below.
    QList<CompData>& rows = selection[g].listCompData;
    int status = -1;
    // What the apply took: the mode (and with it whatever leaving one mode and entering another writes),
    // and the controls whose rows were written; a row that failed leaves its value as it was.
    bool modeTaken = false;
    QList<CompData> taken;
    // The index moves on only past a row that stays, because a removal brings the next row to the
    // same place. With rows A, B and C where B fails, A is removed at 0, B stays at 0, and C is
    // then handled at 1 and removed, which leaves B.
    for (qsizetype i = 0; i < rows.size();) {
        const CompData& row = rows.at(i);
        // Rows of other groups stay where they are, and with them the selection's group:
        // everyRowTaken is then false.
        if (row.iGroupConfigID != kGroupId) {
            ++i;
            continue;
        }
        // Nothing is written, but the row still counts as taken and leaves the question, as its
        // value is re-applied after the restart.
        if (skipWrites) {
            status = 0;
        } else if (row.iConfigID == kModeId) {
            const QVariantList values = row.varValues.toList();
            if (values.size() >= 2)
                status = applyModeChange(values);
        } else {
            status = writeRow(row, status);
        }
        // Status 9 means the hardware already held the value: as good as written.
        if (status == 0 || status == kNothingToWrite) {
            if (row.iConfigID == kModeId)
                modeTaken = true;
            else
                taken.append(row);
            // `row` refers to the element removed here, so everything needed from it has to be
            // read or copied before this call.
            rows.removeAt(i);
        } else {
            ++i;
        }
    }
    // Collected by id alone: optimizer rows of different CCDs share 3020, so one that fails marks
    // the id for all of them.
    QSet<int> failed;
    for (const CompData& row : std::as_const(rows))
        failed.insert(row.iConfigID);
    // Kept in a variable because `rows` must not be touched once removeAt() below has taken its
    // group out of the selection, while the answer is needed again further down.
    const bool everyRowTaken = rows.isEmpty();
    if (everyRowTaken) {
        selection.removeAt(g);
        selection.squeeze();
    }
    if (!skipWrites) {
        // Leaving one mode and entering another write more than their rows, and read the values in force
        // anew where they do; each row written is in force as written.
        if (modeTaken) {
            m_confirmed.took(kModeId, m_pModel->getITuningOcModeVal());
            confirmInForce(QSet<int> { -1 }, failed);
        }
        for (const CompData& row : std::as_const(taken)) {
            const QVariantList values = row.varValues.toList();
            // The rows carry their values in different shapes. An optimizer is recorded per CCD
            // under a key made from its index, the Eco preset as a bool that is true for 105 W, as
            // its control holds it, and the rest as plain numbers.
            if (row.iConfigID == 3020)
                m_confirmed.took(ConfirmedState::key(3020, values.value(1).toInt()), values.value(0).toInt());
            else if (row.iConfigID == 3016)
                m_confirmed.took(3016, row.varValues.toInt() == 2);
            else
                m_confirmed.took(row.iConfigID, row.varValues.toInt());
        }
    }
    // The question's mode and values come into force with the restart, from the firmware or the to-do file.
    if (restartRequired && everyRowTaken)
        confirmAfterRestart(m_pModel->getITuningOcModeVal());
    // Sent after the values in force have been settled, and also when the writes were left out;
    // the second argument tells the receiver which of the two happened.
    if (modeTaken)
        emit m_pModel->ocModeConfirmed(m_pModel->getITuningOcModeVal(), skipWrites);
    m_iLastApplyStatus = status;
    return status;
}

// Chooses the write by id: limits, preset and scalar follow settingTarget(), boost overrides
// follow boostTarget(), and an optimizer goes through the list call with its CCD. For an id it
// doesn't handle, the status passed in comes back unchanged.
int OcModelHandler::writeRow(const CompData& row, int status)
{
    const SDKAccessor& sdk = *m_c.accessor;
    const int id = row.iConfigID;
    if ((id >= 3009 && id <= 3016) || id == 3019)
        return sdk.setValueByID(id, row.varValues.toInt(), settingTarget());
    if (id == 3017 || id == 3018)
        return sdk.setValueByID(id, row.varValues.toInt(), boostTarget());
    if (id == 3020) {
        const QVariantList values = row.varValues.toList();
        if (values.size() < 2)
            return -1;
        // The 1 in the middle goes with a write for the single CCD named after it; the form with 0
        // in both places, used in leaveMode(), addresses all CCDs.
        return sdk.setListValueByID(
            3020, VoltageSetting { values.at(0).toDouble(), 1, values.at(1).toInt() }, settingTarget());
    }
    return status;
}

// The old mode is undone before the new one is entered. The status of leaving is handed on,
// because entering Valmor Spec or QBX writes nothing itself and returns it as it is: going from
// QBX Advanced to QBX may end with 9, which apply() accepts as written.
int OcModelHandler::applyModeChange(const QVariantList& values)
{
    const int left = values.at(0).toInt();
    const int entered = values.at(1).toInt();
    const int status = leaveMode(left);
    return enterMode(entered, left, status);
}

// Takes back what the mode set beyond plain limits. Limits are left alone, as the mode entered
// brings its own through the value rows or writeDefaultLimits().
int OcModelHandler::leaveMode(int mode)
{
    const SDKAccessor& sdk = *m_c.accessor;
    int status = 0;
    switch (mode) {
    case OcModel::kEco: {
        int preset = 0;
        sdk.getValueByID(3016, preset);
        // Writing 0 switches the preset off. Where presets can be chosen, the target follows the
        // setting; elsewhere Eco Mode is written to the firmware alone.
        if (preset != 0)
            status = sdk.setValueByID(3016, 0, isEcoPresetFamily() ? settingTarget() : WriteTargetFirmware);
        else
            status = -1;
        readModeAfterWrites();
        break;
    }
    case OcModel::kQbxAdvanced:
        // Stands only if the mode has none of the controls handled below.
        status = -1;
        for (const AdvancedOcModel* control : m_pModel->controlsOf(OcModel::kQbxAdvanced)) {
            switch (control->getIConfigID()) {
            case 3019:
                // The scalar's neutral value is 1, whereas the overrides and the optimizers go
                // back to 0.
                status = sdk.setValueByID(3019, 1, settingTarget());
                break;
            case 3017:
            case 3018:
                if (control->getVarCompCurrentVal().toInt() != 0)
                    status = sdk.setValueByID(control->getIConfigID(), 0, boostTarget());
                else
                    status = kNothingToWrite;
                break;
            case 3020:
                // With the firmware following, every CCD's optimizer goes back in both places. Without it
                // the firmware never held one, but a CCD's optimizer in force keeps QBX Advanced in force
                // under the mode the question entered: that CCD's goes back on the fly.
                if (writeQbxToBios())
                    status = sdk.setListValueByID(3020, VoltageSetting { 0.0, 0, 0 }, WriteTargetBoth);
                else if (control->getVarCompCurrentVal().toInt() != 0)
                    status = sdk.setListValueByID(
                        3020, VoltageSetting { 0.0, 1, control->getICCDIndex() }, WriteTargetImmediate);
                else
                    status = kNothingToWrite;
                break;
            default:
                break;
            }
        }
        readModeAfterWrites();
        break;
    case OcModel::kManual:
        status = sdk.setValueByIDBool(OcModel::kManual, false, WriteTargetImmediate);
        // Manual mode's hold on the button ends here whatever the write returned. The settings
        // object is optional, hence the check.
        if (m_c.settings)
            m_c.settings->setPROCHOTButtonDisabled(false);
        break;
    // Default, Valmor Spec and QBX consist of limits alone, so there is nothing to undo and the
    // status stays 0.
    default:
        break;
    }
    return status;
}

// Writes what the mode needs besides its value rows. `status` comes from leaveMode() and is
// returned untouched by a mode that has no writes here.
int OcModelHandler::enterMode(int mode, int left, int status)
{
    switch (mode) {
    case OcModel::kEco: {
        int preset = 0;
        m_c.accessor->getValueByID(3016, preset);
        // Either 1 or 2 and never 0, so the write below can't switch the preset off by accident.
        const int selected = getSelectedEcoPreset();
        if (preset != selected)
            status = m_c.accessor->setValueByID(
                3016, selected, isEcoPresetFamily() ? settingTarget() : WriteTargetFirmware);
        else
            status = -1;
        readModeAfterWrites();
        break;
    }
    case OcModel::kDefault:
        status = writeDefaultLimits(false);
        break;
    case OcModel::kManual:
        // Coming from Default, its limits are the ones already written. From another mode they are
        // set first, so that Manual doesn't start on limits that mode left behind.
        if (left != OcModel::kDefault)
            status = writeDefaultLimits(false);
        break;
    case OcModel::kQbxAdvanced:
        // Values equal to the Eco preset in force produced no rows, yet leaving Eco Mode has just
        // switched that preset off. The three limits are therefore written explicitly, and the
        // note is cleared so that a later apply doesn't repeat them.
        if (m_iMatchedEcoPreset != 0) {
            applyEcoPreset(m_iMatchedEcoPreset);
            m_iMatchedEcoPreset = 0;
        }
        break;
    default:
        break;
    }
    return status;
}

// Writes the effective limits that make up Default. With `forced` they go to both places whatever
// the BIOS setting says, which restoring stock values needs.
int OcModelHandler::writeDefaultLimits(bool forced)
{
    const int target = forced ? WriteTargetBoth : settingTarget();
    // Several ids share one limit: 3012 takes the same TDC as 3010, and 3014 the same EDC as 3011.
    QList<std::pair<int, Limit>> writes { { 3009, Ppt }, { 3010, Tdc }, { 3011, Edc } };
    if (hasSocLimits())
        writes += { { 3012, Tdc }, { 3014, Edc }, { 3013, SocTdc }, { 3015, SocEdc } };
    int firstFailure = 0;
    for (const auto& [id, limit] : writes) {
        // A limit the hardware never reported is not written as -1 W: it counts as a failed write.
        const int value = m_effectiveLimits[limit];
        const int status = value < 0 ? -1 : m_c.accessor->setValueByID(id, value, target);
        // A failure doesn't stop the writes that follow; only the first one is kept. Statuses of
        // 0, -1 and 0 return -1, with the third limit still written.
        if (status != 0 && firstFailure == 0)
            firstFailure = status;
    }
    readModeAfterWrites();
    return firstFailure;
}

// ---------------------------------------------------------------------------------------------------------
// Stock values

void OcModelHandler::stockWrite(CompDataGroup& out, int id, int status) const
{
    // Only failures leave a row, so a group that gains no rows means that every stock write
    // reported 0.
    if (status != 0)
        out.listCompData.append(makeRow(id, LabelTable::name(id)));
}

// Puts the processor back to stock: first what the mode in force added, then the default limits.
// It returns -1 on every path, so the outcome is to be read from the rows in `out`, which name the
// writes that failed.
int OcModelHandler::readStockValues(const int& c_iHardwareType, CompDataGroup& out)
{
    if (!m_pModel)
        return -1;
    // For other hardware types nothing is written; only the record of touched controls is cleared.
    if (c_iHardwareType != 1 && c_iHardwareType != 2) {
        m_pModel->clearTouched();
        return -1;
    }
    const SDKAccessor& sdk = *m_c.accessor;
    out.strHardwareName = groupTitle();
    out.iHandlerConfigID = kHandlerId;
    const int current = m_pModel->currentMode();
    switch (current) {
    case OcModel::kEco: {
        int preset = 0;
        sdk.getValueByID(3016, preset);
        if (preset != 0)
            stockWrite(out, 3016,
                sdk.setValueByID(3016, 0, isEcoPresetFamily() ? WriteTargetBoth : WriteTargetFirmware));
        break;
    }
    case OcModel::kQbxAdvanced:
        // The same undoing as in leaveMode(), but with fixed targets, because stock values have to
        // reach the firmware even when "Write QBX to BIOS" is off. On the restart family the boost
        // overrides go to the firmware only.
        for (const AdvancedOcModel* control : m_pModel->controlsOf(OcModel::kQbxAdvanced)) {
            const int id = control->getIConfigID();
            if (id == 3019)
                stockWrite(out, id, sdk.setValueByID(id, 1, WriteTargetBoth));
            else if ((id == 3017 || id == 3018) && control->getVarCompCurrentVal().toInt() != 0)
                stockWrite(out, id,
                    sdk.setValueByID(id, 0, isRestartFamily() ? WriteTargetFirmware : WriteTargetBoth));
            else if (id == 3020)
                stockWrite(out, id, sdk.setListValueByID(id, VoltageSetting { 0.0, 0, 0 }, WriteTargetBoth));
        }
        break;
    case OcModel::kManual:
        stockWrite(
            out, OcModel::kManual, sdk.setValueByIDBool(OcModel::kManual, false, WriteTargetImmediate));
        if (m_c.settings)
            m_c.settings->setPROCHOTButtonDisabled(false);
        break;
    default:
        break;
    }
    if (current == OcModel::kEco || current == OcModel::kQbxAdvanced)
        readModeAfterWrites();
    // Done in every mode, and for Valmor Spec and QBX it is the only write needed. However many
    // limits fail, they show as a single row for Default.
    stockWrite(out, OcModel::kDefault, writeDefaultLimits(true));
    // Written to the firmware too: what the stock writes left in force stays after the restart.
    confirmInForce();
    m_pModel->clearTouched();
    return -1;
}

// ---------------------------------------------------------------------------------------------------------
// "Write QBX to BIOS" changed

void OcModelHandler::handleWriteQBXToBIOSChanged(const bool& c_bValue)
{
    if (!m_pModel)
        return;
    // The new value is compared with the setting as it still stands, so this has to run before the
    // setting is changed. Called afterwards, both would be equal and the firmware would get no
    // write.
    if (c_bValue == writeQbxToBios()) {
        readModeAfterWrites();
        return;
    }
    const SDKAccessor& sdk = *m_c.accessor;
    const int current = m_pModel->currentMode();
    // Results are not looked at: a firmware write that fails doesn't keep the others from being
    // tried.
    const auto firmware = [&sdk](int id, int value) { sdk.setValueByID(id, value, WriteTargetFirmware); };

    if (!c_bValue) {
        // The firmware stops following: it goes back to the defaults, so a restart starts at stock.
        if (current == OcModel::kSpec || current == OcModel::kQbx || current == OcModel::kQbxAdvanced) {
            firmware(3009, m_effectiveLimits[Ppt]);
            firmware(3010, m_effectiveLimits[Tdc]);
            firmware(3011, m_effectiveLimits[Edc]);
            if (hasSocLimits()) {
                sdk.setValueByIDBool(6002, false, WriteTargetImmediate);
                firmware(3013, m_effectiveLimits[SocTdc]);
                firmware(3015, m_effectiveLimits[SocEdc]);
            }
            // The writes widen with the processor type: the scalar for 11 to 24, the CPU override
            // from 15 on, the GPU override for 18, 19, 23 and 24 only. Type 20, for example, gets
            // the scalar and the CPU override but no GPU write.
            if (current == OcModel::kQbxAdvanced && m_iProcessorType >= 11 && m_iProcessorType <= 24) {
                firmware(3019, 1);
                if (m_iProcessorType >= 15)
                    firmware(3017, 0);
                switch (m_iProcessorType) {
                case 18:
                case 19:
                case 23:
                case 24:
                    firmware(3018, 0);
                    break;
                default:
                    break;
                }
                // The optimizer is not tied to the type numbers, so the hardware is asked whether
                // it has one.
                if (tuningFlagOf(3020))
                    sdk.setListValueByID(3020, VoltageSetting { 0.0, 0, 0 }, WriteTargetFirmware);
            }
        } else if (current == OcModel::kEco && isEcoPresetFamily()) {
            firmware(3016, 0);
        }
    } else {
        // The firmware starts following: it takes what is in force now.
        if (current == OcModel::kEco && isEcoPresetFamily()) {
            int word = 0;
            sdk.getCurrentOCMode(kModeId, word);
            // Gives the preset number that 3016 takes: a word with 0x20 set gives 2, one with 0x10
            // gives 1. If the read fails the word is still 0, and 0 is what gets written.
            firmware(3016, (word >> 4) & 3);
        } else if (current == OcModel::kSpec || current == OcModel::kQbx
            || current == OcModel::kQbxAdvanced) {
            for (const AdvancedOcModel* control : m_pModel->controlsOf(current)) {
                const int id = control->getIConfigID();
                // The value in force is taken and not the one chosen on the page, as a choice that
                // hasn't been applied must not reach the firmware.
                const int value = control->getVarCompCurrentVal().toInt();
                if (current == OcModel::kSpec && id != 3009 && id != 3010 && id != 3011)
                    continue;
                if (id == 3020)
                    sdk.setListValueByID(3020, VoltageSetting { double(value), 1, control->getICCDIndex() },
                        WriteTargetFirmware);
                else
                    firmware(id, value);
            }
        }
    }
    // Reached from both directions, after the last firmware write.
    readModeAfterWrites();
}
