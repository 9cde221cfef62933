// The cores' profile, state-file and telemetry records.
#include "CoreModelHandler.h"

#include "CoreComponentIds.h"

#include "CorvidHandler.h"
#include "OperatingModeChoice.h"

namespace {

enum Kind { Integer = 1, Double = 2, Bool = 3, IntegerList = 5, BoolList = 7 };

TuningRecord record(int id, int group, Kind kind, const QVariant& value, bool viewState = false)
{
    TuningRecord r;
    r.iConfigID = id;
    r.iGroupConfigID = group;
    r.iValueKind = kind;
    r.value = value;
    r.bViewState = viewState;
    return r;
}

// The present cores in tree order: CCD by CCD, CCX by CCX, core by core.
template <typename F> void forPresentCores(const CoreModel& model, F visit)
{
    for (CCDModel* ccd : model.listCCDModel()) {
        if (!ccd)
            continue;
        for (CCXModel* ccx : ccd->listCCXModel())
            for (CCXCoresModel* core : ccx->listCCXCoreModel())
                if (core->bPhyAvailable())
                    visit(ccd, ccx, core);
    }
}
} // namespace

importedvalues::Range<int> CoreModelHandler::speedRange() const
{
    if (!m_model || m_model->iMaxCoreSpeed() <= 0)
        return importedvalues::Range<int>::unknown();
    const CoreModel& model = *m_model;
    return { model.iMinCoreSpeed(),
        importedvalues::upperLimit(model.iMaxCoreSpeed(), model.iBIOSCoreSpeedLimit()) };
}

importedvalues::Range<double> CoreModelHandler::voltageRange() const
{
    if (!m_model || m_model->dMaxVoltage() <= 0.0)
        return importedvalues::Range<double>::unknown();
    const CoreModel& model = *m_model;
    return { model.dMinVoltage(), importedvalues::upperLimit(model.dMaxVoltage(), model.dMaxVoltageLimit()) };
}

int CoreModelHandler::exportTuningRecords(ImportHardwareEntry& out)
{
    out.iConfigID = kConfigId;
    TuningRecordGroup group { processorTitle(), 0, {} };
    QList<TuningRecord>& records = group.listRecords;
    if (m_model) {
        const CoreModel& model = *m_model;
        const bool advanced = model.bTuningAdvanceViewVisible();
        const bool tunable = model.bBiosOverclockable() && model.bOcManualMode();
        if (tunable && advanced) {
            records << record(coreid::kCoreSync, coreid::kCoresGroup, Bool, model.bMirrorAllCoresSpeed());
            QVariantList speeds;
            forPresentCores(
                model, [&](CCDModel*, CCXModel*, CCXCoresModel* core) { speeds << core->iTuningSpeed(); });
            records << record(coreid::kCoreSpeed, coreid::kCoresGroup, IntegerList, speeds);
        }
        if (tunable) {
            records << record(
                coreid::kAllCoresSpeed, coreid::kCoresGroup, Integer, model.iAllCoreSpeedTuning());
            if (model.bTuningTargetVoltageSupported()) {
                records << record(coreid::kTargetVoltage, coreid::kVoltageGroup, Double,
                    roundedVoltage(model.dTuningTargetVoltage()));
            } else {
                if (model.bTuningTargetVoltage0Supported())
                    records << record(coreid::kTargetVoltage0, coreid::kVoltageGroup, Double,
                        roundedVoltage(model.dTuningTargetVoltage0()));
                if (model.bTuningTargetVoltage1Supported())
                    records << record(coreid::kTargetVoltage1, coreid::kVoltageGroup, Double,
                        roundedVoltage(model.dTuningTargetVoltage1()));
            }
        }
        if (advanced) {
            if (model.bCCDParkingSupported()) {
                QVariantList ccds;
                for (CCDModel* ccd : model.listCCDModel())
                    ccds << (ccd && ccd->bCCDTuningEnable());
                records << record(coreid::kCcdParking, coreid::kCoresGroup, BoolList, ccds);
            } else if (model.bActiveCCDModeSupported()) {
                records << record(
                    coreid::kActiveCcdMode, coreid::kCoresGroup, Integer, selectedActiveCcdMode());
                if (model.bActiveCCDModeCombiSupported())
                    records << record(coreid::kActiveCcdCombination, coreid::kCoresGroup, Integer,
                        selectedActiveCcdCombination());
            }
            QVariantList states;
            forPresentCores(model, [&](CCDModel* ccd, CCXModel*, CCXCoresModel* core) {
                states << (ccd->bCCDTuningEnable() && core->bTuningCoreEnabled());
            });
            records << record(coreid::kCoreParking, coreid::kCoresGroup, BoolList, states);
            records << record(coreid::kViewSelection, 0, Integer, model.iCoresViewSelectionProfile(), true);
            records << record(coreid::kRankingMode, 0, Bool, model.bCoreRankingModeProfile(), true);
            records << record(coreid::kScrollable, 0, Bool, model.bCCDScrollableCoresViewProfile(), true);
            records << record(coreid::kCoresExpanded, 0, Bool, model.bIsCoresControlProfileExpanded(), true);
            records << record(
                coreid::kVoltageExpanded, 0, Bool, model.bIsVoltageControlProfileExpanded(), true);
        }
    }
    out.listGroups = { group };
    out.setSupported(true);
    return 0;
}

int CoreModelHandler::importTuningRecords(ImportHardwareEntry& in)
{
    if (!m_model)
        return -1;
    CoreModel& model = *m_model;
    // The additional controls' section is theirs: the cores only follow its LCM, and decline it so that
    // its own handler still takes every value.
    if (in.iConfigID == coreid::kAdditionalSection) {
        for (const TuningRecordGroup& group : std::as_const(in.listGroups))
            for (const TuningRecord& r : group.listRecords)
                if (r.iConfigID == coreid::kLegacyCompatibilityMode)
                    if (const std::optional<int> lcm
                        = importedvalues::choice(r.value, coreid::isLegacyCompatibilityChoice))
                        model.handleLCMChange(*lcm, true);
        return -1;
    }
    if (in.iConfigID != kConfigId)
        return -1;
    resetTuningToStock(1);
    // A profile without Core Sync leaves the one in force, as the import check reckons.
    model.setBMirrorAllCoresSpeed(coreSyncInForce());
    m_adjustedImports.clear();
    QVariantList ccdStates, coreStates, speeds;
    bool allCoresTaken = false;
    const bool overclockable = model.bBiosOverclockable();
    // A speed or voltage is brought into the panel's range; one that cannot be placed leaves the stock value.
    const auto placeSpeed = [&](const TuningRecord& r, auto set) {
        const importedvalues::Placed<int> placed = importedvalues::place(r.value, speedRange());
        if (placed.placed)
            (model.*set)(placed.value);
        m_adjustedImports.remember(r.iConfigID, 0, placed);
    };
    const auto placeVoltage = [&](const TuningRecord& r, auto set) {
        const importedvalues::Placed<double> placed = importedvalues::place(r.value, voltageRange());
        if (placed.placed)
            (model.*set)(placed.value);
        m_adjustedImports.remember(r.iConfigID, 0, placed);
    };
    if (!in.listGroups.isEmpty()) {
        for (const TuningRecord& r : std::as_const(in.listGroups.first().listRecords)) {
            switch (r.iConfigID) {
            case coreid::kCoreSync:
                if (overclockable)
                    model.setBMirrorAllCoresSpeed(r.value.toBool());
                break;
            case coreid::kAllCoresSpeed:
                if (overclockable) {
                    placeSpeed(r, &CoreModel::setIAllCoreSpeedTuning);
                    allCoresTaken = true;
                }
                break;
            case coreid::kTargetVoltage:
                if (overclockable && model.bTuningTargetVoltageSupported())
                    placeVoltage(r, &CoreModel::setDTuningTargetVoltage);
                break;
            case coreid::kTargetVoltage0:
                if (overclockable && model.bTuningTargetVoltage0Supported())
                    placeVoltage(r, &CoreModel::setDTuningTargetVoltage0);
                break;
            case coreid::kTargetVoltage1:
                if (overclockable && model.bTuningTargetVoltage1Supported())
                    placeVoltage(r, &CoreModel::setDTuningTargetVoltage1);
                break;
            case coreid::kCoreSpeed:
                // Taken whole or not at all, as the import check judges it.
                if (overclockable
                    && importedvalues::placeList<int>(r.value, [this](int) { return speedRange(); }))
                    speeds = r.value.toList();
                break;
            case coreid::kCoresExpanded:
                model.setBIsCoresControlProfileExpanded(r.value.toBool());
                break;
            case coreid::kVoltageExpanded:
                model.setBIsVoltageControlProfileExpanded(r.value.toBool());
                break;
            case coreid::kViewSelection:
                model.setICoresViewSelectionProfile(r.value.toInt());
                break;
            case coreid::kRankingMode:
                model.setBCoreRankingModeProfile(model.bOCPerformanceAvailable() && r.value.toBool());
                break;
            case coreid::kScrollable:
                model.setBCCDScrollableCoresViewProfile(r.value.toBool());
                break;
            case coreid::kCcdParking:
                if (model.bCCDParkingSupported()) {
                    ccdStates = r.value.toList();
                    if (!ccdStates.isEmpty() && ccdStates.size() != m_iCcdCount)
                        ccdStates.clear();
                }
                break;
            case coreid::kCoreParking:
                coreStates = r.value.toList();
                break;
            // A mode or combination the switch does not offer leaves the page's selection as it is.
            case coreid::kActiveCcdMode:
                if (model.bActiveCCDModeSupported())
                    if (const std::optional<int> mode
                        = importedvalues::choice(r.value, [this](int m) { return activeCcdModeOffered(m); }))
                        model.selectActiveCCDMode(*mode);
                break;
            case coreid::kActiveCcdCombination:
                if (model.bActiveCCDModeCombiSupported())
                    if (const std::optional<int> combination = importedvalues::choice(r.value, [this](int c) {
                            return activeCcdCombinationOffered(selectedActiveCcdMode(), c);
                        }))
                        model.selectActiveCCDCombination(*combination);
                break;
            default:
                break;
            }
        }
    }
    if (model.bActiveCCDModeSupported()) {
        QList<int> on;
        m_accessor.getCCDListForCombination(selectedActiveCcdMode(), selectedActiveCcdCombination(), on);
        ccdStates.clear();
        for (int ccd = 0; ccd < m_iCcdCount; ++ccd)
            ccdStates << on.contains(ccd);
    }
    const bool statesTaken
        = coreStates.size() == m_iCoreCount && coreStates.size() <= model.listAllCoresModel().size();
    const bool useSpeeds = overclockable && statesTaken && speeds.size() == coreStates.size();
    // A profile whose page wrote one speed for every core (the basic view, or Core Sync) gives every core
    // that speed wherever the page writes each core's own: the one rule the import check ticks it by.
    if (allCoresTaken && !useSpeeds)
        setEveryCoreSpeed(model.iAllCoreSpeedTuning());
    if (!statesTaken)
        return 0;
    const QList<CCDModel*> ccds = model.listCCDModel();
    for (int i = 0; i < ccds.size(); ++i)
        if (ccds.at(i))
            ccds.at(i)->setBCCDTuningEnable(ccdStates.value(i, true).toBool());
    int k = 0;
    for (CCDModel* ccd : ccds) {
        if (!ccd)
            continue;
        int ccdMax = 0;
        for (CCXModel* ccx : ccd->listCCXModel()) {
            int ccxMax = 0;
            int first = -1;
            bool same = true;
            for (CCXCoresModel* core : ccx->listCCXCoreModel()) {
                if (!core->bPhyAvailable() || k >= coreStates.size())
                    continue;
                // A core cannot stay off inside a CCD that is off: it comes back with its CCD.
                core->setBTuningCoreEnabled(coreStates.at(k).toBool() || !ccd->bCCDTuningEnable());
                if (useSpeeds) {
                    const importedvalues::Placed<int> placed
                        = importedvalues::place(speeds.at(k), speedRange());
                    if (placed.placed)
                        core->setITuningSpeed(placed.value);
                    m_adjustedImports.remember(coreid::kCoreSpeed, core->iPhyCoreNumber(), placed);
                    const int speed = core->iTuningSpeed();
                    ccxMax = std::max(ccxMax, speed);
                    same = same && (first == -1 || first == speed);
                    first = speed;
                }
                ++k;
            }
            if (useSpeeds) {
                ccx->setBMirrorCCX(same);
                ccx->setIAllCoreSpeedTuning(ccxMax);
                ccdMax = std::max(ccdMax, ccxMax);
            }
        }
        if (useSpeeds) {
            ccd->setBMirrorCCD(false);
            ccd->setIAllCoreSpeedTuning(ccdMax);
        }
    }
    model.updateIActiveCCDCount();
    return 0;
}

int CoreModelHandler::checkImportRecords(ImportHardwareEntry& in)
{
    if (in.iConfigID != kConfigId)
        return -1;
    if (!m_model || !m_model->bBiosOverclockable()) {
        importedvalues::refuseSection(in, tr("This processor does not allow overclocking."));
        return 0;
    }
    const CoreModel& model = *m_model;
    const QString noVoltage = tr("This processor offers no such voltage.");
    const QString noActiveCcdMode = tr("This processor has no Active CCD Mode.");
    if (!in.listGroups.isEmpty()) {
        QList<TuningRecord>& records = in.listGroups.first().listRecords;
        int previousMode = -1;
        for (TuningRecord& r : records) {
            bool supported = false;
            int group = coreid::kCoresGroup;
            QString why; // when it is not supported
            switch (r.iConfigID) {
            case coreid::kTargetVoltage:
                supported = model.bTuningTargetVoltageSupported();
                group = coreid::kVoltageGroup;
                why = noVoltage;
                break;
            case coreid::kTargetVoltage0:
                supported = model.bTuningTargetVoltage0Supported();
                group = coreid::kVoltageGroup;
                why = noVoltage;
                break;
            case coreid::kTargetVoltage1:
                supported = model.bTuningTargetVoltage1Supported();
                group = coreid::kVoltageGroup;
                why = noVoltage;
                break;
            case coreid::kCoreSync:
                // Judged with the speed it makes Apply write, once every record has its verdict.
                supported = true;
                break;
            case coreid::kAllCoresSpeed:
                supported = true;
                break;
            case coreid::kCoresExpanded:
            case coreid::kViewSelection:
            case coreid::kRankingMode:
            case coreid::kVoltageExpanded:
            case coreid::kScrollable:
                supported = r.iConfigID != coreid::kScrollable || m_iCcdCount > 3;
                r.bViewState = true;
                group = r.iGroupConfigID;
                break;
            case coreid::kCcdParking:
                supported = model.bCCDParkingSupported();
                why = tr("This processor cannot switch single CCDs off.");
                break;
            case coreid::kCoreParking:
                supported = true;
                break;
            case coreid::kCoreSpeed:
                // Judged with the core states and the view once every record has its verdict.
                supported = true;
                break;
            case coreid::kActiveCcdMode:
                supported = model.bActiveCCDModeSupported();
                why = noActiveCcdMode;
                break;
            case coreid::kActiveCcdCombination:
                // Whether the mode before it has combinations is for the mode's record to say.
                supported = model.bActiveCCDModeSupported();
                why = noActiveCcdMode;
                if (supported && previousMode < 0) {
                    supported = false;
                    r.strImportNote = tr("The combination comes without a valid Active CCD Mode before it.");
                }
                break;
            default:
                why = tr("The cores have no such setting.");
                break;
            }
            r.bSupported = supported;
            if (!supported && r.strImportNote.isEmpty())
                r.strImportNote = why;
            r.iGroupConfigID = group;
            // A combination names its CCDs within the mode of the record just before it.
            const int modeBefore = previousMode;
            previousMode = -1;
            if (r.iConfigID == coreid::kCoreSync)
                importedvalues::checkSwitch(r);
            else if (r.iConfigID == coreid::kCcdParking)
                importedvalues::checkLength(r, m_iCcdCount);
            else if (r.iConfigID == coreid::kCoreParking || r.iConfigID == coreid::kCoreSpeed)
                importedvalues::checkLength(r, m_iCoreCount);
            else if (r.iConfigID == coreid::kActiveCcdMode) {
                importedvalues::checkChoice(r, [this](int m) { return activeCcdModeOffered(m); });
                // The check took only a whole number or a switch's true or false.
                if (r.bSupported)
                    previousMode = r.value.toInt();
            } else if (r.iConfigID == coreid::kActiveCcdCombination)
                importedvalues::checkChoice(
                    r, [this, modeBefore](int c) { return activeCcdCombinationOffered(modeBefore, c); });
            // What the file holds for a speed or a voltage must find its place in the panel's range.
            if (r.iConfigID == coreid::kAllCoresSpeed)
                importedvalues::check(r, speedRange());
            else if (r.iConfigID == coreid::kCoreSpeed)
                importedvalues::checkList<int>(r, [this](int) { return speedRange(); });
            else if (group == coreid::kVoltageGroup)
                importedvalues::check(r, voltageRange());
        }
        // Judged in the view the profile is loaded in, whatever view the page shows now.
        const bool advanced = in.judgedAdvanced(model.bTuningAdvanceViewVisible());
        checkManualValues(records, operatingmode::modeAfterImport(in, model.ocMode()));
        checkSpeedsWhole(records, advanced);
        checkSwitchesInBasicView(records, advanced);
    }
    in.setSupported(true);
    return 0;
}

void CoreModelHandler::checkManualValues(QList<TuningRecord>& records, int modeAfterImport) const
{
    // The speeds and voltages are written in the Manual mode only. A profile that holds them brings that mode
    // along in its operating-mode section, except to a processor whose Control Mode offers no Manual to
    // choose, or where that section is not taken and the mode chosen stays another.
    QString why;
    if (!operatingmode::canBeChosen(m_accessor, coreid::kManualMode))
        why = tr("This processor offers no Manual mode to choose, and this value is written in the Manual mode "
                 "only.");
    else if (modeAfterImport != coreid::kManualMode)
        why = tr("This value is written in the Manual mode only, which the import leaves unchosen.");
    else
        return;
    for (TuningRecord& r : records)
        if (r.iConfigID == coreid::kAllCoresSpeed || r.iConfigID == coreid::kCoreSpeed
            || r.iConfigID == coreid::kTargetVoltage || r.iConfigID == coreid::kTargetVoltage0
            || r.iConfigID == coreid::kTargetVoltage1)
            importedvalues::refuse(r, why);
}

void CoreModelHandler::checkSpeedsWhole(QList<TuningRecord>& records, bool advanced) const
{
    TuningRecord* allCores = importedvalues::lastRecord(records, coreid::kAllCoresSpeed);
    TuningRecord* perCore = importedvalues::lastRecord(records, coreid::kCoreSpeed);
    TuningRecord* sync = importedvalues::lastRecord(records, coreid::kCoreSync);
    // The speeds go to the cores that the core states switch on; without the states they would go nowhere.
    const TuningRecord* states = importedvalues::lastRecord(records, coreid::kCoreParking);
    if (perCore && !(states && states->bSupported))
        importedvalues::refuse(*perCore, tr("The per-core speeds come without the list of core states."));

    // Core Sync is a switch of the page, not of the hardware: in the advanced view of more than one CCD it
    // decides which speed Apply writes, on to the all-cores speed, off each core's own, and it is taken with
    // that speed or not at all. The basic view writes one speed for every core whatever it says, and one CCD
    // has nothing to switch: there a switch that is off only brings the page back as it was saved.
    if (sync && sync->bSupported) {
        const bool on = sync->value.toBool();
        TuningRecord* written = on ? allCores : perCore;
        if (m_iCcdCount < 2 && on)
            importedvalues::refuse(*sync, tr("With one CCD this processor has no Core Sync."));
        else if (m_iCcdCount < 2 || !advanced)
            importedvalues::takeQuietly(*sync);
        else if (!written || !written->bSupported)
            importedvalues::refuse(*sync,
                on ? tr("The all-cores speed it gives every core is not imported.")
                   : tr("The speeds of each core it goes with are not imported."));
    }

    // The page after the import: the view it is loaded in; Core Sync the profile's where it is taken, else the
    // one in force (the import starts from it).
    const bool coreSync = advanced && m_iCcdCount > 1 && sync && sync->bSupported && !sync->bQuiet
        ? sync->value.toBool()
        : coreSyncInForce();
    // The basic view, and Core Sync in the advanced one, write one speed to every core; the advanced view
    // without Core Sync writes each core's own.
    const bool oneSpeedWritten = !advanced || coreSync;

    // Either value still reaches every core when the other one, which is written, gives each core that same
    // speed: a profile saved with Core Sync on holds every core at the all-cores speed.
    const std::optional<int> allCoresSpeed = allCores && allCores->bSupported
        ? std::optional<int>(importedvalues::place(allCores->value, speedRange()).value)
        : std::nullopt;
    const auto perCoreSpeedsAre = [&](int speed) {
        if (!perCore || !perCore->bSupported)
            return false;
        const std::optional<QList<importedvalues::Placed<int>>> speeds
            = importedvalues::placeList<int>(perCore->value, [this](int) { return speedRange(); });
        return speeds && std::all_of(speeds->cbegin(), speeds->cend(), [speed](const auto& placed) {
            return placed.value == speed;
        });
    };

    // The page the profile was saved on wrote one speed for every core where it held no per-core list (the
    // basic view) or had Core Sync on; else it wrote each core's own and only kept the all-cores speed beside
    // them. That kept speed goes with the list: without it, it is no speed anyone ran the cores at.
    const bool allCoresWasWritten = !perCore || (sync && sync->value.toBool());
    const bool perCoreTaken = perCore && perCore->bSupported;
    if (allCores && allCores->bSupported && !allCoresWasWritten && !perCoreTaken)
        importedvalues::refuse(*allCores,
            tr("The page it was saved on wrote each core's own speed, which is not imported, and kept this one "
               "beside them unwritten."));
    // The speed the advanced view keeps but does not write (the all-cores speed without Core Sync, each core's
    // own with it) only brings the page back as it was saved. Without a per-core list to take, the one speed
    // the profile's page wrote is every core's speed, and so written.
    if (allCores && allCores->bSupported && !oneSpeedWritten && perCoreTaken
        && !perCoreSpeedsAre(*allCoresSpeed))
        importedvalues::takeQuietly(*allCores);
    if (perCore && perCore->bSupported && oneSpeedWritten
        && !(allCoresSpeed && perCoreSpeedsAre(*allCoresSpeed))) {
        if (advanced)
            importedvalues::takeQuietly(*perCore);
        else
            importedvalues::refuse(*perCore, tr("The basic view sets one speed for every core."));
    }
}

void CoreModelHandler::checkSwitchesInBasicView(QList<TuningRecord>& records, bool advanced) const
{
    // The basic view switches every core and CCD on, whatever the page was given: a list that switches one
    // off, or an Active CCD Mode of fewer CCDs, would show as taken and never be written.
    if (advanced)
        return;
    const QString why = tr("The basic view keeps every core on.");
    const auto switchesOneOff = [](const TuningRecord& r) {
        const QVariantList states = r.value.toList();
        return std::any_of(states.cbegin(), states.cend(), [](const QVariant& on) { return !on.toBool(); });
    };
    for (TuningRecord& r : records) {
        if (!r.bSupported)
            continue;
        if ((r.iConfigID == coreid::kCoreParking || r.iConfigID == coreid::kCcdParking) && switchesOneOff(r))
            importedvalues::refuse(r, why);
        else if (r.iConfigID == coreid::kActiveCcdMode && r.value.toInt() != m_iCcdCount)
            importedvalues::refuse(r, why);
    }
    // A combination names CCDs within the mode before it.
    if (TuningRecord* combination = importedvalues::lastRecord(records, coreid::kActiveCcdCombination))
        if (const TuningRecord* mode = importedvalues::lastRecord(records, coreid::kActiveCcdMode))
            importedvalues::refuseWith(*combination, *mode);
}

// ---------------------------------------------------------------------------------------------------------
// The confirmed state

const CCXCoresModel* CoreModelHandler::coreAt(int ccdPosition, int ccx, int core) const
{
    const QList<CCDModel*> ccds = m_model ? m_model->listCCDModel() : QList<CCDModel*>();
    const CCDModel* ccd = ccds.value(ccdPosition, nullptr);
    const CCXModel* cluster = ccd ? ccd->listCCXModel().value(ccx, nullptr) : nullptr;
    return cluster ? cluster->listCCXCoreModel().value(core, nullptr) : nullptr;
}

void CoreModelHandler::confirmWhatTheStartHolds(bool speedsRead)
{
    const CoreModel& model = *m_model;
    const auto hold = [this](int key, const QVariant& value) {
        if (!m_confirmed.holds(key))
            m_confirmed.took(key, value);
    };
    bool manual = false;
    m_accessor.getValueByIDBool(coreid::kManualMode, manual);
    hold(coreid::kManualMode, manual);
    // Outside Manual mode the processor holds no target: its voltage is a reading that moves with the load.
    if (manual) {
        hold(coreid::kTargetVoltage, model.dPCVValue());
        hold(coreid::kTargetVoltage0, model.dPCV0Value());
        hold(coreid::kTargetVoltage1, model.dPCV1Value());
    }
    // The speeds are known from the first refresh on.
    m_bConfirmedRead = speedsRead;
    forPresentCores(model, [&](CCDModel* ccd, CCXModel*, CCXCoresModel* core) {
        hold(runsKey(*core), runsNow(*ccd, *core));
        if (speedsRead && manual && runsNow(*ccd, *core))
            hold(speedKey(*core), core->iMetricsSpeed());
    });
}

void CoreModelHandler::confirmApply(const QList<CompData>& taken, bool restartRequired)
{
    if (!m_model)
        return;
    const CoreModel& model = *m_model;
    // Speeds and voltages are left for the restart when it is asked; the cores that run change with it.
    bool coresChanged = false;
    bool overclockTaken = false;
    for (const CompData& row : taken) {
        overclockTaken = overclockTaken || row.iConfigID == coreid::kAllCoresSpeed
            || row.iConfigID == coreid::kCoreSpeed || row.iConfigID == coreid::kTargetVoltage
            || row.iConfigID == coreid::kTargetVoltage0 || row.iConfigID == coreid::kTargetVoltage1;
        const QVariantList values = row.varValues.toList();
        switch (row.iConfigID) {
        case coreid::kAllCoresSpeed:
            forPresentCores(model, [&](CCDModel*, CCXModel*, CCXCoresModel* core) {
                m_confirmed.wrote(speedKey(*core), row.varValues.toInt(), restartRequired);
            });
            break;
        case coreid::kCoreSpeed:
            if (const CCXCoresModel* core
                = coreAt(values.value(0).toInt(), values.value(1).toInt(), values.value(2).toInt()))
                m_confirmed.wrote(speedKey(*core), values.value(3).toInt(), restartRequired);
            break;
        case coreid::kTargetVoltage:
            m_confirmed.wrote(coreid::kTargetVoltage, row.varValues.toDouble(), restartRequired);
            break;
        case coreid::kTargetVoltage0:
        case coreid::kTargetVoltage1:
            m_confirmed.wrote(coreid::kTargetVoltage0, values.value(0).toDouble(), restartRequired);
            m_confirmed.wrote(coreid::kTargetVoltage1, values.value(1).toDouble(), restartRequired);
            break;
        case coreid::kCcdParking:
        case coreid::kCoreParking:
        case coreid::kActiveCcdMode:
            coresChanged = true;
            break;
        default:
            break;
        }
    }
    if (coresChanged)
        forPresentCores(model, [&](CCDModel* ccd, CCXModel*, CCXCoresModel* core) {
            m_confirmed.waits(runsKey(*core), runsAfterApply(*ccd, *core));
        });

    // Manual mode is the operating mode's (operatingModeConfirmed); a speed or a target voltage written
    // switches it on, and one left for the restart switches it on then.
    if (overclockTaken)
        m_confirmed.wrote(coreid::kManualMode, true, restartRequired);
}

void CoreModelHandler::operatingModeConfirmed(int mode, bool waitsForRestart)
{
    const bool manual = mode == coreid::kManualMode;
    if (waitsForRestart)
        m_confirmed.waits(coreid::kManualMode, manual);
    else if (!manual)
        m_confirmed.took(coreid::kManualMode, false);
}

// ---------------------------------------------------------------------------------------------------------
// State records: the values to write again after a restart or a resume

int CoreModelHandler::exportStateRecords(ImportHardwareEntry& out, const bool& c_bFlag)
{
    out.iConfigID = kConfigId;
    TuningRecordGroup group { processorTitle(), 0, {} };
    // The resume file needs what is in force, the to-do file what the confirmed applies leave after the
    // restart. Only Manual mode's values are written again; outside it the processor holds none.
    const bool inForceNow = c_bFlag;
    if (m_model && m_confirmed.at(coreid::kManualMode, inForceNow).toBool()) {
        const CoreModel& model = *m_model;
        QList<TuningRecord>& records = group.listRecords;
        const auto voltage = [&](int id) {
            const QVariant volts = m_confirmed.at(id, inForceNow);
            if (volts.isValid())
                records << record(id, coreid::kVoltageGroup, Double, volts.toDouble());
        };
        if (model.bTuningTargetVoltageSupported()) {
            voltage(coreid::kTargetVoltage);
        } else {
            if (model.bTuningTargetVoltage0Supported())
                voltage(coreid::kTargetVoltage0);
            if (model.bTuningTargetVoltage1Supported())
                voltage(coreid::kTargetVoltage1);
        }
        // One speed for each core that runs, in the order the re-apply hands them out to the cores running
        // then; a core no apply gave a speed keeps the one it runs at, so the others keep their places.
        QVariantList speeds;
        forPresentCores(model, [&](CCDModel*, CCXModel*, CCXCoresModel* core) {
            if (!m_confirmed.at(runsKey(*core), inForceNow).toBool())
                return;
            const QVariant speed = m_confirmed.at(speedKey(*core), inForceNow);
            speeds << (speed.isValid() ? speed.toInt() : core->iMetricsSpeed());
        });
        records << record(coreid::kCoreSpeed, 0, IntegerList, speeds);
    }
    out.listGroups = { group };
    return 0;
}

int CoreModelHandler::importStateRecords(ImportHardwareEntry& in)
{
    // Another area's section is declined, so the state files' walk goes on to the handler it belongs to
    // (the cores come before the additional controls and the memory in the list).
    if (in.iConfigID != kConfigId)
        return -1;
    if (in.listGroups.isEmpty() || !m_model)
        return 0;
    const CoreModel& model = *m_model;
    const double limit = model.dBIOSVoltageLimit();
    // A stored voltage never goes above the firmware's limit in force now, nor outside the panel's range;
    // 0 (and a value that cannot be placed) stands for none.
    const auto capped = [&](const QVariant& value) {
        if (importedvalues::number(value).value_or(0.0) == 0.0)
            return 0.0;
        const importedvalues::Placed<double> placed = importedvalues::place(value, voltageRange());
        if (!placed.placed)
            return 0.0;
        return limit != 0.0 && limit < placed.value ? limit : placed.value;
    };
    double volts0 = 0.0, volts1 = 0.0;
    QVariantList speeds;
    bool haveSpeeds = false;
    // Each write that succeeds is in force; Manual mode comes with the first of them.
    const auto wrote = [this](int key, const QVariant& value, int status) {
        if (status != 0)
            return;
        m_confirmed.took(key, value);
        m_confirmed.took(coreid::kManualMode, true);
    };
    for (const TuningRecord& r : std::as_const(in.listGroups.first().listRecords)) {
        if (r.iConfigID == coreid::kTargetVoltage) {
            const double volts = capped(r.value);
            if (volts != 0.0)
                wrote(coreid::kTargetVoltage, volts,
                    m_accessor.setValueByIDDouble(coreid::kTargetVoltage, volts, WriteTargetImmediate));
        } else if (r.iConfigID == coreid::kTargetVoltage0) {
            volts0 = capped(r.value);
        } else if (r.iConfigID == coreid::kTargetVoltage1) {
            volts1 = capped(r.value);
        } else if (r.iConfigID == coreid::kCoreSpeed) {
            // Written whole or not at all: a speed that cannot be placed would shift every later core's.
            haveSpeeds = bool(importedvalues::placeList<int>(r.value, [this](int) { return speedRange(); }));
            speeds = haveSpeeds ? r.value.toList() : QVariantList();
        }
    }
    if (volts0 != 0.0 && volts1 != 0.0) {
        const int status = m_accessor.setCurrentVoltage(
            coreid::kTargetVoltage0, VoltagePair { volts0, volts1 }, WriteTargetImmediate);
        wrote(coreid::kTargetVoltage0, volts0, status);
        wrote(coreid::kTargetVoltage1, volts1, status);
    }
    if (!haveSpeeds || speeds.size() > model.listAllCoresModel().size())
        return 0;
    int next = 0;
    for (CCDModel* ccd : model.listCCDModel()) {
        if (!ccd)
            continue;
        const QList<CCXModel*> ccxs = ccd->listCCXModel();
        for (int x = 0; x < ccxs.size(); ++x) {
            const QList<CCXCoresModel*> cores = ccxs.at(x)->listCCXCoreModel();
            for (int c = 0; c < cores.size() && next < speeds.size(); ++c) {
                if (!cores.at(c)->bPhyAvailable() || !runsNow(*ccd, *cores.at(c)))
                    continue;
                const int speed = importedvalues::place(speeds.at(next++), speedRange()).value;
                wrote(speedKey(*cores.at(c)), speed,
                    m_accessor.setCurveOptimizer(coreid::kCoreSpeed,
                        CurveOptimizerSetting { ccd->iCCDNumber(), x, c, speed }, WriteTargetImmediate));
            }
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// Telemetry

int CoreModelHandler::recordTelemetrySnapshot()
{
    if (!m_telemetry || !m_model)
        return 0;
    const CoreModel& model = *m_model;
    const auto voltageText
        = [&](double volts) { return QString::number(volts, 'f', model.iVoltagePrecision()); };
    if (model.bTuningTargetVoltageSupported()) {
        m_telemetry->logCurrentSystemState(
            model.strTargetVoltageDisplayName(), voltageText(model.dPCVValue()));
    } else {
        if (model.bTuningTargetVoltage0Supported())
            m_telemetry->logCurrentSystemState(
                model.strTargetVoltage0DisplayName(), voltageText(model.dPCV0Value()));
        if (model.bTuningTargetVoltage1Supported())
            m_telemetry->logCurrentSystemState(
                model.strTargetVoltage1DisplayName(), voltageText(model.dPCV1Value()));
    }
    QStringList speeds, enabled;
    for (CCXCoresModel* core : model.listAllCoresModel()) {
        if (!core->bPhyAvailable())
            continue;
        speeds << QString::number(core->iMetricsSpeed());
        enabled << (core->bMetricsCoreEnabled() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    m_telemetry->logCurrentSystemState(QStringLiteral("CoresSpeed"), speeds.join(QLatin1Char(',')));
    m_telemetry->logCurrentSystemState(QStringLiteral("CoresEnabled"), enabled.join(QLatin1Char(',')));
    return 0;
}
