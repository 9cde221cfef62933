// The memory page in profiles and state files: what a profile keeps of the page, how a profile's records
// come back onto it, the check of a profile's records against this machine, and the one state record that
// re-activates an on-the-fly memory profile after a restart or a resume.
#include "MemoryModelHandler.h"

#include "ApuGfxModel.h"

#include "MemoryCompCoupleMode.h"
#include "MemoryCompDetails.h"
#include "MemoryControl.h"
#include "MemoryIds.h"
#include "MemoryModel.h"
#include "SDKAccessor.h"
#include "SettingValues.h"

#include <QHash>

#include <algorithm>

namespace {

// Record kinds beyond the settings' own data kinds.
constexpr int kKindDecimalList = 6;
constexpr int kKindOnOffList = 7;

TuningRecord record(
    int id, int group, int kind, const QVariant& value, bool manual = false, bool viewState = false)
{
    TuningRecord r;
    r.iConfigID = id;
    r.iGroupConfigID = group;
    r.iValueKind = kind;
    r.value = value;
    r.bMarked = manual;
    r.bViewState = viewState;
    return r;
}

bool isPerDieVoltage(int id)
{
    return id == memid::kVddgPerCcd || id == memid::kVddgPerIod;
}

// The record of the per-CCD voltages' manual states that goes right before their values (8031, 8033).
int manualListId(int perDieId)
{
    return perDieId + 1;
}

bool isClock(int id)
{
    return id == memid::kMemoryClock || id == memid::kFabricClock || id == memid::kUClock;
}

// The settings of the Basic view; a profile saved there keeps only these.
bool keptInBasicView(int id)
{
    return id == memid::kMemoryClock || id == memid::kFabricClock || id == memid::kUClockMode
        || id == memid::kTcl;
}

// Why a record is not taken whose setting the page will not show for tuning: the basic view shows the clocks
// and Tcl alone, and while a memory profile is loaded with its parameters shown, only those.
QString notShownText(bool profileParameters)
{
    return profileParameters
        ? MemoryModelHandler::tr("With the memory profile's parameters shown, this setting is not written.")
        : MemoryModelHandler::tr("The basic view does not set this memory setting; the advanced view does.");
}

} // namespace

QList<MemoryControl*> MemoryModelHandler::groups() const
{
    QList<MemoryControl*> out;
    if (!m_model)
        return out;
    for (QObject* object : m_model->getListAllMemoryControls()) {
        if (auto* control = qobject_cast<MemoryControl*>(object))
            out.append(control);
    }
    return out;
}

QString MemoryModelHandler::manualStateKey(const MemoryCompDetails* item)
{
    const int id = item->getIConfigID();
    if (isPerDieVoltage(id))
        return QString::number(id) + QLatin1Char('_') + QString::number(item->getICCDIndex());
    return QString::number(id);
}

bool MemoryModelHandler::followsLoadedProfile(const MemoryCompDetails* item) const
{
    return m_model && m_model->getBIsXPRFLoaded() && item->isFollowingProfile();
}

bool MemoryModelHandler::isModeSelectable(int modeID) const
{
    return m_bXPRFGroupAvailable && m_model->getXprfModeIndex(modeID) >= 0;
}

bool MemoryModelHandler::isProfileSelectable(int profileIndex) const
{
    if (!m_bXPRFGroupAvailable || !m_accessor || profileIndex < 0
        || profileIndex >= m_model->getIXprfProfileCount())
        return false;
    QString name;
    return m_accessor->getMemoryMappingValueFromIndex(memid::kXprfProfile, profileIndex, name) == 0;
}

// ---- profiles

int MemoryModelHandler::exportTuningRecords(ImportHardwareEntry& out)
{
    TuningRecordGroup group { memoryHardwareName(), kConfigId, {} };
    QList<TuningRecord>& records = group.listRecords;
    const QList<MemoryControl*> controls = groups();
    if (m_model && m_bXPRFGroupAvailable) {
        const int mode = m_model->getIXprfModeID();
        records << record(memid::kXprfMode, memid::kXprfGroup, memid::kKindInteger, mode);
        if (mode != memid::kXprfModeOff) {
            records << record(memid::kXprfProfile, memid::kXprfGroup, memid::kKindInteger,
                m_model->getIMemXPRFProfileTuning());
            records << record(memid::kShowParametersKey, memid::kXprfGroup, memid::kKindOnOff,
                m_model->getBShowMemoryParamters(), false, true);
        }
    }
    const bool advanced = m_model && m_model->getApplicationView() == 1;
    for (const MemoryControl* control : controls) {
        const int groupId = control->getIConfigID();
        const QList<QObject*> entries = control->getListMemoryControl();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (auto* couple = qobject_cast<MemoryCompCoupleMode*>(entries.at(i))) {
                if (advanced)
                    records << record(couple->getIConfigID(), groupId, memid::kKindOnOff,
                        couple->getBCoupleModeTuningValue());
                continue;
            }
            auto* item = qobject_cast<MemoryCompDetails*>(entries.at(i));
            if (!item)
                continue;
            const int id = item->getIConfigID();
            if (!advanced && !keptInBasicView(id))
                continue;
            if (isPerDieVoltage(id)) {
                // The run of one voltage's per-CCD settings: their manual states, then their values.
                QVariantList manual;
                QVariantList values;
                qsizetype end = i;
                for (; end < entries.size(); ++end) {
                    auto* die = qobject_cast<MemoryCompDetails*>(entries.at(end));
                    if (!die || die->getIConfigID() != id)
                        break;
                    manual << die->getBIsCompInManual();
                    values << die->getVarTuningVal().toDouble();
                }
                records << record(manualListId(id), groupId, kKindOnOffList, manual);
                records << record(id, groupId, kKindDecimalList, values, item->getBIsCompInManual());
                i = end - 1;
                continue;
            }
            // Records always hold MHz.
            records << record(id, groupId, item->getIDataType(), hardwareValue(id, item->getVarTuningVal()),
                item->getBIsCompInManual());
        }
        records << record(control->getIControlPreferenceID(), groupId, memid::kKindOnOff,
            control->getBIsMemoryControlProfileExpanded(), false, true);
    }
    out.iConfigID = kConfigId;
    out.listGroups = { group };
    out.setSupported(true);
    return controls.isEmpty() ? -1 : 0;
}

MemoryModelHandler::ImportedSelection MemoryModelHandler::importXprfSelection(
    const QList<TuningRecord>& records)
{
    int mode = 0;
    bool modeFound = false;
    std::optional<int> profile;
    // Text or a fraction names no mode or profile: such a record selects nothing, as one out of range.
    for (const TuningRecord& r : records) {
        if (r.iConfigID == memid::kXprfMode) {
            const std::optional<int> chosen = importedvalues::wholeNumber(r.value);
            mode = chosen.value_or(0);
            modeFound = chosen.has_value();
        } else if (r.iConfigID == memid::kXprfProfile) {
            profile = importedvalues::wholeNumber(r.value).value_or(-1);
            break;
        }
    }
    const int modeIndex = m_model->getXprfModeIndex(mode);
    const bool off = mode == memid::kXprfModeOff;
    // Off loads no profile: the page's own index stays beside it. A mode that loads one takes it from the
    // file alone, never from the page.
    const int index = off ? profile.value_or(m_model->getIMemXPRFProfileTuning()) : profile.value_or(-1);
    const bool selectable = modeFound && modeIndex >= 0
        && (off ? index >= 0 && index < m_model->getIXprfProfileCount() : isProfileSelectable(index));
    // A profile that selects nothing this machine can load leaves the page with the choice in force, so that
    // nothing shows as the profile's that it did not give.
    if (!selectable) {
        showXprfInForce();
        return {};
    }
    // The load takes the pending choice; without these it would restore whatever the user last picked.
    m_model->setIPendingXprfModeIndex(modeIndex);
    m_model->setIPendingXprfProfileIndex(index);
    m_model->loadXPRFProfileValuesToTuning(!off);
    return { true, index };
}

bool MemoryModelHandler::showXprfInForce()
{
    const int applied = m_model->getIAppliedXprfModeID();
    const int appliedIndex = m_model->getXprfModeIndex(applied);
    if (appliedIndex < 0 || (applied == memid::kXprfModeOff && m_model->getIXprfModeID() == applied))
        return false;
    m_model->setIPendingXprfModeIndex(appliedIndex);
    m_model->setIPendingXprfProfileIndex(m_model->getIAppliedXprfProfileIndex());
    const bool loaded = applied != memid::kXprfModeOff;
    m_model->loadXPRFProfileValuesToTuning(loaded);
    return loaded;
}

QVariant MemoryModelHandler::shownValue(int id, const QVariant& stored) const
{
    if (!isClock(id) || !m_bClockUnitMts)
        return stored;
    const std::optional<double> mhz = importedvalues::number(stored);
    return mhz ? QVariant(*mhz * 2) : stored;
}

importedvalues::Range<double> MemoryModelHandler::rangeOf(const MemoryCompDetails* item)
{
    const QVariant lowest = item->getVarMinValue();
    const QVariant highest = item->getVarMaxValue();
    const bool numeric
        = item->getIDataType() == memid::kKindInteger || item->getIDataType() == memid::kKindDecimal;
    if (!numeric || !lowest.isValid() || !highest.isValid())
        return importedvalues::Range<double>::unknown();
    // A setting only shown here (the U clock follows the memory clock) takes no value from a file. A file
    // gives no value above what the box takes, the LN2 limit while that holds.
    return importedvalues::Range<double>::offered(
        lowest.toDouble(), item->getVarUpperLimit().toDouble(), item->getBTuningSupported());
}

importedvalues::Placed<double> MemoryModelHandler::placeInSetting(
    const MemoryCompDetails* item, const QVariant& value)
{
    if (!item->getBTuningSupported()) {
        importedvalues::Placed<double> shownOnly;
        shownOnly.note = tr("This setting is only shown on this machine; it cannot be set.");
        return shownOnly;
    }
    const importedvalues::Range<double> range = rangeOf(item);
    if (item->getIDataType() == memid::kKindInteger && range.known() && item->getBMemMappingReq()) {
        // A named code (a drive strength, a termination) is one of the setting's choices or none: the codes
        // between them name nothing, and another memory's codes mean other things.
        const QVariantList choices = item->getVarlDataBuffer();
        importedvalues::Placed<double> out;
        const std::optional<int> picked = importedvalues::choice(
            value,
            [&choices](int code) {
                return std::any_of(choices.cbegin(), choices.cend(),
                    [code](const QVariant& choice) { return choice.toInt() == code; });
            },
            &out.note);
        out.placed = picked.has_value();
        out.value = picked.value_or(0);
        return out;
    }
    if (item->getIDataType() != memid::kKindInteger || !range.known())
        return importedvalues::place(value, range);
    const importedvalues::Placed<int> placed = importedvalues::place(value,
        importedvalues::Range<int> { static_cast<int>(range.lowest), static_cast<int>(range.highest) });
    return { static_cast<double>(placed.value), placed.placed, placed.adjusted, placed.note };
}

void MemoryModelHandler::importSettingRecord(
    const QList<TuningRecord>& records, int index, const ImportedSelection& xprf, bool& uClockDue)
{
    const TuningRecord& r = records.at(index);
    const int id = r.iConfigID;
    if (xprf.applied && id == memid::kShowParametersKey)
        m_model->setBShowMemoryParamters(r.value.toBool());
    for (MemoryControl* control : groups()) {
        if (control->getIControlPreferenceID() == id)
            control->setBIsMemoryControlProfileExpanded(r.value.toBool());
        QList<MemoryCompDetails*> perDie;
        for (QObject* object : control->getListMemoryControl()) {
            if (auto* couple = qobject_cast<MemoryCompCoupleMode*>(object)) {
                if (couple->getIConfigID() == id)
                    if (const std::optional<int> on
                        = importedvalues::choice(r.value, importedvalues::onOrOff))
                        couple->setBCoupleModeTuningValue(*on != 0);
                continue;
            }
            auto* item = qobject_cast<MemoryCompDetails*>(object);
            if (!item || item->getIConfigID() != id)
                continue;
            if (isPerDieVoltage(id)) {
                perDie.append(item);
                continue;
            }
            // A coupled follower takes its leader's value and state, whatever the file gives it: the page
            // couples the two, and so does the Apply.
            if (m_model->followsLeaderNow(id))
                continue;
            // A value that cannot be placed leaves the setting as it is.
            importedvalues::Placed<double> placed;
            const QVariant value = placedValue(item, r, &placed);
            if (!value.isValid())
                continue;
            m_adjustedImports.remember(id, 0, placed);
            // A loaded profile's setting that still holds the profile's value stays with the profile.
            if (xprf.applied && followsLoadedProfile(item)
                && sameSettingValue(item->getIDataType(), value, item->getVarXprfProfileVal()))
                continue;
            item->setVarTuningVal(value);
            item->setBIsCompInManual(r.bMarked);
            if (id == memid::kMemoryClock)
                uClockDue = true;
        }
        if (perDie.isEmpty())
            continue;
        // The manual states come from the record right before, when it is this voltage's list; without it
        // the settings keep the states they have (the record's own flag is the first CCD's alone, and would
        // put every CCD into that one state). Settings, values and states beyond the shortest list are left
        // alone.
        const QVariantList values = r.value.toList();
        const bool statesGiven = index > 0 && records.at(index - 1).iConfigID == manualListId(id);
        const QVariantList states = statesGiven ? records.at(index - 1).value.toList() : QVariantList();
        qsizetype count = std::min(values.size(), perDie.size());
        if (statesGiven)
            count = std::min(count, states.size());
        // The values are taken whole or not at all, each in its own setting's range.
        QList<importedvalues::Placed<double>> placed;
        for (qsizetype k = 0; k < count; ++k)
            placed << placeInSetting(perDie.at(k), values.at(k));
        if (std::any_of(placed.cbegin(), placed.cend(), [](const auto& p) { return !p.placed; }))
            continue;
        for (qsizetype k = 0; k < count; ++k) {
            m_adjustedImports.remember(id, perDie.at(k)->getICCDIndex(), placed.at(k));
            perDie.at(k)->setVarTuningVal(placed.at(k).value);
            if (statesGiven)
                perDie.at(k)->setBIsCompInManual(states.at(k).toBool());
        }
    }
}

int MemoryModelHandler::importTuningRecords(ImportHardwareEntry& in)
{
    if (in.iConfigID != kConfigId || in.listGroups.isEmpty() || !m_model)
        return -1;
    const QList<TuningRecord> records = in.listGroups.first().listRecords;
    m_adjustedImports.clear();
    const ImportedSelection xprf
        = m_bXPRFGroupAvailable ? importXprfSelection(records) : ImportedSelection {};
    MemoryControl* clocks = m_model->getMemoryControl(memid::kClockIndex);
    MemoryCompDetails* memoryClock = clocks ? clocks->findSetting(memid::kMemoryClock) : nullptr;
    MemoryCompDetails* fabricClock = clocks ? clocks->findSetting(memid::kFabricClock) : nullptr;
    const bool coupledBefore = m_model->followsLeaderNow(memid::kFabricClock);
    const QVariant memoryClockBefore = memoryClock ? memoryClock->getVarTuningVal() : QVariant();
    bool uClockDue = false;
    for (int i = 0; i < records.size(); ++i)
        importSettingRecord(records, i, xprf, uClockDue);
    // Once, after the memory clock and the U clock mode have both arrived.
    if (uClockDue)
        m_model->handleUClockTuningValue();
    // The coupling sets the fabric clock to Manual where the memory clock moves or the coupling comes on.
    // Where neither happened the records gave the coupled fabric clock nothing, and it showed the state the
    // page held before (Auto once the Workspace was loaded) in place of its record's, which the next Save
    // wrote: it takes its record's state, which the page that wrote the file held under the same coupling.
    if (fabricClock && memoryClock && coupledBefore && m_model->followsLeaderNow(memid::kFabricClock)
        && memoryClock->getVarTuningVal() == memoryClockBefore)
        for (const TuningRecord& r : records)
            if (r.iConfigID == memid::kFabricClock)
                fabricClock->setBIsCompInManual(r.bMarked);
    return 0;
}

void MemoryModelHandler::checkSettingValue(TuningRecord& r) const
{
    QList<const MemoryCompDetails*> settings;
    for (const MemoryCompDetails* item : m_model->allSettings())
        if (item->getIConfigID() == r.iConfigID)
            settings.append(item);
    if (settings.isEmpty() || !r.bSupported)
        return;
    const MemoryCompDetails* first = settings.first();
    if (first->getIDataType() == memid::kKindOnOff) {
        importedvalues::checkSwitch(r);
        return;
    }
    if (first->getIDataType() != memid::kKindInteger && first->getIDataType() != memid::kKindDecimal)
        return;
    // The per-CCD voltages travel as one list, an entry per CCD's setting. A profile from a machine of more
    // CCDs gives this one its first entries; the others are left out, and the note says which.
    if (isPerDieVoltage(r.iConfigID)) {
        const bool isList = r.value.typeId() == QMetaType::QVariantList;
        const qsizetype given = isList ? r.value.toList().size() : 0;
        TuningRecord shown = r;
        shown.value = isList ? QVariant(r.value.toList().mid(0, settings.size())) : r.value;
        importedvalues::checkList<double>(shown, [&settings](int k) { return rangeOf(settings.at(k)); });
        r.bSupported = shown.bSupported;
        r.strImportNote = shown.strImportNote;
        if (r.bSupported && given > settings.size()) {
            // Only this machine's entries are taken, so only they are shown.
            r.value = shown.value;
            // Named as the import tree names the list's rows, from CCD 0.
            const QString leftOut = given == settings.size() + 1
                ? tr("The value for CCD %1 is for a CCD this processor does not have; it is left out.")
                      .arg(settings.size())
                : tr("The values for CCD %1 to CCD %2 are for CCDs this processor does not have; they are "
                     "left out.")
                      .arg(settings.size())
                      .arg(given - 1);
            r.strImportNote
                = r.strImportNote.isEmpty() ? leftOut : r.strImportNote + QLatin1Char('\n') + leftOut;
        }
        return;
    }
    const importedvalues::Placed<double> placed = placeInSetting(first, shownValue(r.iConfigID, r.value));
    r.bSupported = placed.placed;
    r.strImportNote = placed.note;
}

QVariant MemoryModelHandler::placedValue(
    const MemoryCompDetails* item, const TuningRecord& r, importedvalues::Placed<double>* placedNumber) const
{
    switch (item->getIDataType()) {
    case memid::kKindInteger:
    case memid::kKindDecimal: {
        // A number is brought into the control's range.
        const importedvalues::Placed<double> placed
            = placeInSetting(item, shownValue(item->getIConfigID(), r.value));
        if (placedNumber)
            *placedNumber = placed;
        if (!placed.placed)
            return {};
        return item->getIDataType() == memid::kKindInteger ? QVariant(static_cast<int>(placed.value))
                                                           : QVariant(placed.value);
    }
    case memid::kKindOnOff: {
        // A switch is on or off; any other value from a file names neither.
        const std::optional<int> on = importedvalues::choice(r.value, importedvalues::onOrOff);
        return on ? QVariant(*on != 0) : QVariant();
    }
    default:
        return r.value;
    }
}

void MemoryModelHandler::judgeWrites(
    QList<TuningRecord>& records, bool advanced, int loadedProfile, bool socHeldByGraphics) const
{
    // While a memory profile is loaded with its parameters shown, the page shows no other setting.
    bool profileParameters = false;
    if (loadedProfile >= 0) {
        const TuningRecord* shown = importedvalues::lastRecord(records, memid::kShowParametersKey);
        profileParameters
            = shown && shown->bSupported ? shown->value.toBool() : m_model->getBShowMemoryParamters();
    }
    struct Setting {
        const MemoryControl* control = nullptr;
        MemoryCompDetails* item = nullptr;
    };
    QHash<int, Setting> settings;
    QHash<int, const MemoryCompCoupleMode*> couples;
    for (const MemoryControl* control : groups()) {
        for (QObject* object : control->getListMemoryControl()) {
            if (const auto* couple = qobject_cast<MemoryCompCoupleMode*>(object))
                couples.insert(couple->getIConfigID(), couple);
            else if (auto* item = qobject_cast<MemoryCompDetails*>(object);
                     item && !settings.contains(item->getIConfigID()))
                settings.insert(item->getIConfigID(), { control, item });
        }
    }
    // The record the import takes for a setting; null when none (the check folded repeats into one).
    const auto takenRecord = [&records](int id) -> const TuningRecord* {
        const auto found = std::find_if(records.cbegin(), records.cend(),
            [id](const TuningRecord& r) { return r.iConfigID == id && r.bSupported; });
        return found == records.cend() ? nullptr : &*found;
    };
    // Whether the import leaves a setting in manual. The discard before an import puts every setting with
    // the choice in Auto; its record, if taken, then gives the state, except that a value the loaded memory
    // profile gives too stays with the profile, in manual.
    const auto inManual = [&](MemoryCompDetails* item, const TuningRecord* r) {
        if (!item->getBIsCompManualVisible())
            return true;
        if (!r)
            return false;
        if (r->bMarked)
            return true;
        if (loadedProfile < 0)
            return false;
        const QVariant profile = profileValueAsLoaded(item, loadedProfile);
        return profile.isValid() && sameSettingValue(item->getIDataType(), placedValue(item, *r), profile);
    };
    const auto valueLeft = [&](MemoryCompDetails* item, const TuningRecord* r) {
        return r ? placedValue(item, *r) : valueInForce(item);
    };
    // Cmd2t and GearDownEn: the one left in manual with a value other than 0 disables the other.
    const auto disables = [&](int id) {
        MemoryCompDetails* item = settings.value(id).item;
        const TuningRecord* r = takenRecord(id);
        return item && inManual(item, r) && valueLeft(item, r).toInt() != 0;
    };
    // The couple switches as the import leaves them: the file's position, else the coupling in force.
    const auto coupled = [&](const MemoryModel::CoupledSettings& pair) {
        const MemoryCompCoupleMode* couple = couples.value(pair.coupleID);
        if (!couple)
            return false;
        if (const TuningRecord* r = takenRecord(pair.coupleID))
            if (const std::optional<int> on = importedvalues::choice(r->value, importedvalues::onOrOff))
                return *on != 0;
        return couple->getBCoupleModeMetricsValue();
    };

    const auto judge = [&](TuningRecord& r) {
        const Setting s = settings.value(r.iConfigID);
        if (!r.bSupported || r.bViewState || !s.item || isPerDieVoltage(r.iConfigID))
            return;
        MemoryCompDetails* item = s.item;
        const int id = r.iConfigID;
        if (const MemoryModel::CoupledSettings* pair = MemoryModel::couplingOfFollower(id);
            pair && coupled(*pair)) {
            // A coupled follower is written with its leader's value, in its leader's state where it takes
            // that: the file's own value holds only where it is that value.
            MemoryCompDetails* leader = settings.value(pair->leaderID).item;
            const TuningRecord* led = takenRecord(pair->leaderID);
            const QVariant leaderValue = !leader ? QVariant()
                : led                            ? shownValue(pair->leaderID, led->value)
                                                 : valueInForce(leader);
            if (!leader || !sameSettingValue(item->getIDataType(), shownValue(id, r.value), leaderValue)) {
                importedvalues::refuse(r,
                    tr("With Coupled Mode on, %1 takes the value of %2.")
                        .arg(item->getStrDisplayName(), leader ? leader->getStrDisplayName() : QString()));
                return;
            }
            if (pair->followsLeaderManual && !inManual(leader, led)) {
                importedvalues::takeQuietly(r);
                return;
            }
            // Brought into range as its leader is.
            r.strImportNote = led ? led->strImportNote : QString();
            return;
        }
        const bool manual = inManual(item, &r);
        if (id == memid::kCmd2t || id == memid::kGearDownEn) {
            // Either one on disables the other, and its write switches the other off: the other's record
            // holds where it is off.
            const int other = id == memid::kCmd2t ? memid::kGearDownEn : memid::kCmd2t;
            if (disables(other)) {
                if (!manual)
                    importedvalues::takeQuietly(r);
                else if (placedValue(item, r).toInt() != 0)
                    importedvalues::refuse(r,
                        tr("With %1 on, this setting is switched off.")
                            .arg(settings.value(other).item->getStrDisplayName()));
                return;
            }
        }
        // A setting the loaded profile gives is written wherever it shows; the others where the view shows
        // them.
        const bool fromProfile = loadedProfile >= 0 && profileValueAsLoaded(item, loadedProfile).isValid();
        const bool shown = fromProfile
            || (!profileParameters
                && (advanced || s.control->getIControlIndex() == memid::kClockIndex || id == memid::kTcl));
        // A follower the file uncouples is enabled again; the exclusion above is judged on its own.
        const bool enabled = id == memid::kSocVoltage ? item->getBTuningSupported() && !socHeldByGraphics
                                                      : MemoryModel::couplingOfFollower(id)
                || id == memid::kCmd2t || id == memid::kGearDownEn || item->getBTuningEnabled();
        if (manual && shown && enabled)
            return;
        // Not written, the value holds where it is in force already and nothing else moves it: not the SOC
        // voltage, whose rail the graphics take whenever their Manual mode comes into force, nor a setting
        // the loaded memory profile trains.
        const QVariant value = placedValue(item, r);
        if (id != memid::kSocVoltage && !fromProfile && value.isValid()
            && sameSettingValue(item->getIDataType(), value, valueInForce(item)))
            return;
        // Left to Auto, it only brings the page back to what the file holds; nothing writes it.
        if (!manual) {
            importedvalues::takeQuietly(r);
            return;
        }
        if (!shown)
            importedvalues::refuse(r, notShownText(profileParameters));
        else if (id == memid::kSocVoltage && socHeldByGraphics)
            importedvalues::refuse(r,
                tr("While the integrated graphics are set by hand, the SOC rail carries their voltage; this "
                   "value is not written."));
        else
            importedvalues::refuse(
                r, tr("This setting cannot be set on this page now; the value is not written."));
    };

    // Cmd2t, first on the page, decides: GearDownEn is judged first, so that one Cmd2t switches off is left
    // out before Cmd2t is judged against what remains.
    for (TuningRecord& r : records)
        if (r.iConfigID == memid::kGearDownEn)
            judge(r);
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (records.at(i).iConfigID == memid::kGearDownEn)
            continue;
        if (isPerDieVoltage(records.at(i).iConfigID))
            judgePerDieList(records, i, advanced && !profileParameters, profileParameters);
        else
            judge(records[i]);
    }
    // The manual states of a per-CCD list are of use only with its values: refused with them, so that nothing
    // counts them as taken when the import leaves them unused.
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (!isPerDieVoltage(records.at(i).iConfigID) || records.at(i).bSupported)
            continue;
        qsizetype before = i - 1;
        while (before >= 0 && !records.at(before).bSupported)
            --before;
        if (before >= 0 && records.at(before).iConfigID == manualListId(records.at(i).iConfigID))
            importedvalues::refuseWith(records[before], records.at(i));
    }
}

void MemoryModelHandler::judgePerDieList(
    QList<TuningRecord>& records, qsizetype index, bool shown, bool profileParameters) const
{
    TuningRecord& r = records[index];
    if (!r.bSupported)
        return;
    QList<MemoryCompDetails*> dies;
    for (MemoryCompDetails* item : m_model->allSettings())
        if (item->getIConfigID() == r.iConfigID)
            dies.append(item);
    if (dies.isEmpty())
        return;
    const QVariantList values = r.value.toList();
    // A list for fewer CCDs would leave this machine's others as they are, partly set: it fits here nowhere.
    if (values.size() < dies.size()) {
        importedvalues::refuse(r, importedvalues::lengthProblem(r.value, dies.size()));
        return;
    }
    // The manual states come from the record the import takes right before, when it is this list's.
    qsizetype before = index - 1;
    while (before >= 0 && !records.at(before).bSupported)
        --before;
    const bool statesGiven = before >= 0 && records.at(before).iConfigID == manualListId(r.iConfigID);
    const QVariantList states = statesGiven ? records.at(before).value.toList() : QVariantList();
    bool anyManual = false;
    QStringList unset;
    for (qsizetype k = 0; k < dies.size(); ++k) {
        // Without its state a CCD keeps the one the discard before the import gives it: Auto.
        const bool manual = k < states.size() && states.at(k).toBool();
        anyManual = anyManual || manual;
        if (manual && shown && dies.at(k)->getBTuningEnabled())
            continue;
        const importedvalues::Placed<double> placed = placeInSetting(dies.at(k), values.at(k));
        if (placed.placed && sameSettingValue(memid::kKindDecimal, placed.value, valueInForce(dies.at(k))))
            continue;
        unset << QString::number(dies.at(k)->getICCDIndex());
    }
    if (unset.isEmpty())
        return;
    if (!anyManual) {
        // The note still tells which CCDs' values are left out.
        const QString note = r.strImportNote;
        importedvalues::takeQuietly(r);
        r.strImportNote = note;
        return;
    }
    if (!shown)
        importedvalues::refuse(r, notShownText(profileParameters));
    else if (unset.size() == 1)
        importedvalues::refuse(r,
            tr("The list is taken whole or not at all, and the value for CCD %1 is neither written (it is "
               "left "
               "to Auto or cannot be set) nor in force.")
                .arg(unset.first()));
    else
        importedvalues::refuse(r,
            tr("The list is taken whole or not at all, and the values for CCDs %1 are neither written (they "
               "are left to Auto or cannot be set) nor in force.")
                .arg(unset.join(QStringLiteral(", "))));
}

int MemoryModelHandler::checkImportRecords(ImportHardwareEntry& in)
{
    if (in.iConfigID != kConfigId || in.listGroups.isEmpty())
        return -1;
    if (!m_model || !m_model->getBMemoryOcCapable()) {
        in.setSupported(false);
        return -1;
    }
    QList<TuningRecord>& records = in.listGroups.first().listRecords;
    const QList<MemoryControl*> controls = groups();
    // The group that shows a record: a setting's or couple switch's group, the group whose expanded state
    // it is, or the voltage group for the manual states of the per-CCD voltages. 0 when none.
    const auto owningGroup = [&controls](int id) {
        for (const MemoryControl* control : controls) {
            if (control->getIControlPreferenceID() == id)
                return control->getIConfigID();
            for (QObject* object : control->getListMemoryControl()) {
                int objectId = 0;
                if (auto* couple = qobject_cast<MemoryCompCoupleMode*>(object))
                    objectId = couple->getIConfigID();
                else if (auto* item = qobject_cast<MemoryCompDetails*>(object))
                    objectId = item->getIConfigID();
                if (objectId == id || (isPerDieVoltage(objectId) && manualListId(objectId) == id))
                    return control->getIConfigID();
            }
        }
        return 0;
    };

    int mode = memid::kXprfModeOff;
    int profile = -1;
    bool modeCompatible = false;
    bool profileCompatible = false;
    TuningRecord* modeRecord = nullptr;
    TuningRecord* profileRecord = nullptr;
    for (TuningRecord& r : records) {
        switch (r.iConfigID) {
        case memid::kXprfMode:
            r.bSupported = true;
            importedvalues::checkChoice(r, [this](int m) { return isModeSelectable(m); });
            modeCompatible = r.bSupported;
            mode = modeCompatible ? r.value.toInt() : memid::kXprfModeOff;
            r.iGroupConfigID = memid::kXprfGroup;
            modeRecord = &r;
            break;
        case memid::kXprfProfile:
            r.bSupported = true;
            importedvalues::checkChoice(r, [this](int p) { return isProfileSelectable(p); });
            profileCompatible = r.bSupported;
            profile = profileCompatible ? r.value.toInt() : -1;
            r.iGroupConfigID = memid::kXprfGroup;
            profileRecord = &r;
            break;
        case memid::kShowParametersKey:
            r.bSupported = m_bXPRFGroupAvailable;
            r.iGroupConfigID = memid::kXprfGroup;
            break;
        case memid::kUClock:
            // The U clock follows the memory clock and its mode on every machine: a profile carries it as
            // shown when saved, never as a value to set, so it gives no row and counts as no refusal.
            r.bSupported = false;
            r.bViewState = true;
            break;
        default: {
            const int group = owningGroup(r.iConfigID);
            r.bSupported = group != 0;
            if (group != 0)
                r.iGroupConfigID = group;
            else
                r.strImportNote = tr("This memory has no such setting.");
            // A couple switch is on or off, like every switch.
            if (r.iConfigID == memid::kClockCouple || r.iConfigID == memid::kVoltageCouple)
                importedvalues::checkSwitch(r);
            checkSettingValue(r);
            break;
        }
        }
    }
    importedvalues::explainRefusals(records, tr("This memory has no such setting."));

    // A mode that loads a memory profile is judged with the profile it loads: without one this module has,
    // it selects nothing either.
    if (modeCompatible && mode != memid::kXprfModeOff && !profileCompatible) {
        modeRecord->bSupported = false;
        modeRecord->strImportNote
            = tr("This mode needs a memory profile; this module has none the file names.");
    }
    // A profile that loads a memory profile and then changes some of its settings shows as modified.
    if (modeCompatible && profileCompatible && mode != memid::kXprfModeOff && profileRecord) {
        const QList<MemoryCompDetails*> settings = m_model->allSettings();
        for (const TuningRecord& r : std::as_const(records)) {
            if (isPerDieVoltage(r.iConfigID))
                continue;
            const auto found = std::find_if(settings.cbegin(), settings.cend(),
                [&r](const MemoryCompDetails* item) { return item->getIConfigID() == r.iConfigID; });
            if (found == settings.cend())
                continue;
            MemoryCompDetails* item = *found;
            const QVariant profileValue = profileValueAsLoaded(item, profile);
            if (!profileValue.isValid())
                continue;
            const int id = item->getIConfigID();
            const QVariant value = isClock(id) && m_bClockUnitMts ? QVariant(r.value.toInt() * 2) : r.value;
            if (!sameSettingValue(item->getIDataType(), value, profileValue)) {
                profileRecord->strUnit += tr(": Modified");
                break;
            }
        }
    }
    // What the Apply after the import writes, judged in the view the profile is loaded in.
    const int loadedProfile
        = modeCompatible && profileCompatible && mode != memid::kXprfModeOff ? profile : -1;
    // The graphics the profile leaves set by hand hold the SOC rail, whatever the page shows before it is
    // taken; without a graphics section taken, the page's choice stands.
    const bool socHeldByGraphics
        = importedvalues::takenElsewhere(in, ApuGfxModel::kHandlerId, ApuGfxModel::kMode)
              .value_or(QVariant(m_model->isSocRailHeldByGraphics()))
              .toBool();
    judgeWrites(
        records, in.judgedAdvanced(m_model->getApplicationView() == 1), loadedProfile, socHeldByGraphics);
    in.setSupported(true);
    return 0;
}

// ---- the confirmed state

int MemoryModelHandler::settingKey(const MemoryCompDetails* item)
{
    return ConfirmedState::key(
        item->getIConfigID(), isPerDieVoltage(item->getIConfigID()) ? item->getICCDIndex() : 0);
}

QVariant MemoryModelHandler::hardwareValue(int id, const QVariant& shown) const
{
    return isClock(id) && m_bClockUnitMts ? QVariant(shown.toInt() / 2) : shown;
}

void MemoryModelHandler::confirmWhatTheStartHolds()
{
    if (!m_model)
        return;
    const int mode = m_model->getIAppliedXprfModeID();
    m_confirmed.took(kModeKey, mode);
    m_confirmed.took(kProfileKey, m_model->getIAppliedXprfProfileIndex());
    m_confirmed.took(
        kActivationKey, mode == memid::kXprfModeOnTheFly && m_model->getBXPRFProfileActiveStatus());
    for (const MemoryCompDetails* item : m_model->allSettings())
        m_confirmed.took(settingKey(item), hardwareValue(item->getIConfigID(), item->getVarMetricsRaw()));
}

void MemoryModelHandler::readSettingsInForce()
{
    for (const MemoryCompDetails* item : m_model->allSettings())
        m_confirmed.reads(settingKey(item), hardwareValue(item->getIConfigID(), item->getVarMetricsRaw()));
}

int MemoryModelHandler::writeSetting(int id, int ccd, const QVariant& value) const
{
    if (!m_accessor)
        return -1;
    if (id == memid::kXprfMode || id == memid::kXprfProfile)
        return m_accessor->setValueByID(id, value.toInt(), WriteTargetImmediate);
    if (isPerDieVoltage(id))
        return m_accessor->setListValueByID(
            id, VoltageSetting { value.toDouble(), 1, ccd }, WriteTargetImmediate);
    switch (m_mapDataTypes.value(id, 0)) {
    case memid::kKindInteger:
        return m_accessor->setValueByID(id, value.toInt(), WriteTargetImmediate);
    case memid::kKindDecimal:
        return m_accessor->setValueByIDDouble(id, value.toDouble(), WriteTargetImmediate);
    case memid::kKindOnOff:
        return m_accessor->setValueByIDBool(id, value.toBool(), WriteTargetImmediate);
    default:
        return -1;
    }
}

bool MemoryModelHandler::onTheFlyActive(bool inForceNow) const
{
    return m_confirmed.at(kModeKey, inForceNow).toInt() == memid::kXprfModeOnTheFly
        && m_confirmed.at(kActivationKey, inForceNow).toBool();
}

QList<std::pair<int, QVariant>> MemoryModelHandler::settingsOverTheProfile(bool inForceNow) const
{
    QList<std::pair<int, QVariant>> out;
    if (!m_accessor)
        return out;
    const int profile = m_confirmed.at(kProfileKey, inForceNow).toInt();
    for (const int key : m_confirmed.keys()) {
        const int id = ConfirmedState::idOf(key);
        const QVariant value = m_confirmed.at(key, inForceNow);
        // A memory setting is written for the next restart too: one that waits for it (a reset's stock, a
        // later value) is not written again with what is in force now.
        if (inForceNow && m_confirmed.waitsForRestart(key))
            continue;
        QVariant profileValue;
        if (!value.isValid() || id == memid::kXprfMode || id == memid::kXprfProfile
            || id == memid::kXprfActivation
            || m_accessor->getXPRFProfileValueByID(id, profile, profileValue) != 0 || !profileValue.isValid())
            continue;
        if (!sameSettingValue(m_mapDataTypes.value(id, 0), value, profileValue))
            out.append({ key, value });
    }
    return out;
}

int MemoryModelHandler::activateOnTheFly(bool on, const QList<std::pair<int, QVariant>>* fromFile)
{
    if (!m_accessor)
        return -1;
    const int status = m_accessor->setValueByIDBool(memid::kXprfActivation, on, WriteTargetImmediate);
    if (status != 0)
        return status;
    m_confirmed.took(kActivationKey, on);
    // The profile's settings replaced, or gave back, what was in force before.
    if (m_accessor->updateAllCPUData() == 0)
        refreshXPRFComponentValues();
    readSettingsInForce();
    if (!on)
        return status;
    // What the profile holds of its own is replaced by what was confirmed over it. A reading is no guide:
    // an older part reports some timings as its firmware holds them, whatever the profile put in force.
    bool written = false;
    for (const auto& [key, value] : fromFile ? *fromFile : settingsOverTheProfile(false)) {
        const int id = ConfirmedState::idOf(key);
        if (writeSetting(id, ConfirmedState::indexOf(key), value) == 0) {
            m_confirmed.took(key, value);
            written = true;
        }
    }
    if (written && m_accessor->updateAllCPUData() == 0)
        refreshXPRFComponentValues();
    return status;
}

// ---- state files

int MemoryModelHandler::exportStateRecords(ImportHardwareEntry& out, const bool& c_bFlag)
{
    if (!m_model || !m_model->getBMemoryOcCapable())
        return -1;
    TuningRecordGroup group { memoryHardwareName(), kConfigId, {} };
    // The on-the-fly profile is activated again where it is active now (a resume) or once the restart
    // brought its mode (the to-do file), and the settings confirmed over it are written again after it.
    const bool reactivate = m_bXPRFGroupAvailable && onTheFlyActive(c_bFlag);
    if (reactivate) {
        group.listRecords << record(memid::kXprfActivation, 0, memid::kKindOnOff, true);
        for (const auto& [key, value] : settingsOverTheProfile(c_bFlag)) {
            const int id = ConfirmedState::idOf(key);
            group.listRecords << record(id, ConfirmedState::indexOf(key), m_mapDataTypes.value(id, 0), value);
        }
    }
    out.iConfigID = kConfigId;
    out.listGroups.append(group);
    return reactivate ? 0 : -1;
}

int MemoryModelHandler::importStateRecords(ImportHardwareEntry& in)
{
    if (in.iConfigID != kConfigId)
        return -1;
    if (in.listGroups.isEmpty())
        return 0;
    std::optional<bool> activation;
    QList<std::pair<int, QVariant>> over;
    for (const TuningRecord& r : std::as_const(in.listGroups.first().listRecords)) {
        if (r.iConfigID == memid::kXprfActivation) {
            if (!activation)
                activation = r.value.toBool();
            continue;
        }
        // A setting confirmed over the profile: its ID, its CCD in the group field, a value it can take.
        const MemoryCompDetails* item = nullptr;
        for (const MemoryCompDetails* candidate :
            m_model ? m_model->allSettings() : QList<MemoryCompDetails*>())
            if (candidate->getIConfigID() == r.iConfigID
                && (!isPerDieVoltage(r.iConfigID) || candidate->getICCDIndex() == r.iGroupConfigID))
                item = candidate;
        if (!item)
            continue;
        // A number is written where the setting's box would take it; a switch is one or the other.
        QVariant value = r.value.toBool();
        if (item->getIDataType() != memid::kKindOnOff) {
            const importedvalues::Placed<double> placed
                = placeInSetting(item, shownValue(r.iConfigID, r.value));
            if (!placed.placed)
                continue;
            value = item->getIDataType() == memid::kKindInteger ? QVariant(int(placed.value))
                                                                : QVariant(placed.value);
            value = hardwareValue(r.iConfigID, value);
        }
        over.append({ settingKey(item), value });
    }
    // The same road as the page's activation button: write, refresh, then the modified check.
    if (activation) {
        activateOnTheFly(*activation, &over);
        if (*activation && !m_bXPRFValuesModified)
            checkXPRFValuesModified(m_bXPRFValuesModified);
    }
    return 0;
}
