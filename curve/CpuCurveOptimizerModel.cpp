/*
 * Holds the curve optimizer's tuning state and works out from the chosen mode and method what the
 * page shows. Offsets are kept in separate lists by scope and by kind, automatic or manual. A new
 * mode, method or view ends in refreshTuningView(), which recomputes the button, the shown lists,
 * the difference offset and the per-core display in that order. Manual tuning, parked cores and
 * LCM switch the mode off and supply the help text. Mode IDs and their marks are matched by
 * position, so they have to be appended in the same order.
 */
#include "CpuCurveOptimizerModel.h"

#include "ModelValue.h"

#include <functional>
#include <algorithm>
#include <cstdlib>

namespace {

// Stores the value and emits the signal only when modelvalue::change() returns true. T is deduced
// from both the member and the value, so the two must have exactly the same type; no conversion is
// applied.
template <typename T, typename Signal>
void assign(CpuCurveOptimizerModel* model, T& member, const T& value, Signal signal)
{
    if (modelvalue::change(member, value))
        emit std::invoke(signal, model);
}

// The help texts are functions and not constants, so tr() runs at each call and uses the
// translator installed at that moment.
QString helpManualTuning()
{
    return CpuCurveOptimizerModel::tr("Curve Optimizer is not enabled for Manual Tuning");
}

QString helpCoresParked()
{
    return CpuCurveOptimizerModel::tr("Curve Optimizer is not enabled when Cores are parked");
}

QString helpLcm()
{
    return CpuCurveOptimizerModel::tr("Curve Optimizer is not enabled when LCM is ON");
}

} // namespace

// Both switches start as empty models parented to this object, so they exist before an owner hands
// over filled ones through setModeSwitchData() and setMethodSwitchData().
CpuCurveOptimizerModel::CpuCurveOptimizerModel(QObject* parent)
    : QObject(parent)
    , m_modeSwitch(new SwitchListModel(this))
    , m_methodSwitch(new SwitchListModel(this))
{
    // Listens to the model's own signal: a request raised while the pop-up is not visible is
    // remembered as pending, while one raised with the pop-up already open leaves the flag alone.
    connect(this, &CpuCurveOptimizerModel::showCpuCurveOptimizerPopUp, this, [this] {
        if (!m_bPopUpVisible)
            m_bPopUpOpenPending = true;
    });
}

CpuCurveOptimizerModel::~CpuCurveOptimizerModel() = default;

// Off and unknown IDs also fall into AllCores, so the result means something only for the three
// scope modes. Callers that may hold another mode check it before they ask.
CpuCurveOptimizerModel::Scope CpuCurveOptimizerModel::scopeOfMode(int modeId)
{
    switch (modeId) {
    case kModePerDie:
        return Scope::PerDie;
    case kModePerCore:
        return Scope::PerCore;
    default:
        return Scope::AllCores;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Simple property writes

void CpuCurveOptimizerModel::setBIsCpuCurveOptimizerTuningVisible(bool value)
{
    // Without tuning support the flag is frozen in both directions, so setAdvancedView() may ask
    // for the tuning part to be shown without checking support itself.
    if (!m_bTuningSupported)
        return;
    assign(this, m_bTuningVisible, value, &CpuCurveOptimizerModel::bIsCpuCurveOptimizerTuningVisibleChanged);
}

void CpuCurveOptimizerModel::setBIsCpuCurveOptimizerControlMetricsExpanded(bool value)
{
    assign(this, m_bMetricsExpanded, value,
        &CpuCurveOptimizerModel::bIsCpuCurveOptimizerControlMetricsExpandedChanged);
}

void CpuCurveOptimizerModel::setBIsCpuCurveOptimizerControlTuningExpanded(bool value)
{
    assign(this, m_bTuningExpanded, value,
        &CpuCurveOptimizerModel::bIsCpuCurveOptimizerControlTuningExpandedChanged);
}

void CpuCurveOptimizerModel::setBIsCpuCurveOptimizerControlProfileExpanded(bool value)
{
    assign(this, m_bProfileExpanded, value,
        &CpuCurveOptimizerModel::bIsCpuCurveOptimizerControlProfileExpandedChanged);
}

void CpuCurveOptimizerModel::setICpuCurveOptimizerDifferenceOffsetMaxVal(int value)
{
    setDifferenceMax(value);
}

void CpuCurveOptimizerModel::setIPopUpSelectedButtonIndex(int value)
{
    // While the pop-up is open every press counts, also the same button twice.
    if (!m_bPopUpVisible && m_popUp.iSelectedButtonIndex == value)
        return;
    // Written and notified without going through assign(), because a repeated press on an open
    // pop-up has to reach listeners although the index stays the same.
    m_popUp.iSelectedButtonIndex = value;
    emit iPopUpSelectedButtonIndexChanged();
}

void CpuCurveOptimizerModel::setIMaxOffsetCurrentValue(int value)
{
    assign(this, m_iMaxOffsetCurrent, value, &CpuCurveOptimizerModel::iMaxOffsetCurrentValueChanged);
}

void CpuCurveOptimizerModel::setIStressTestDurationCurrentValue(int value)
{
    assign(this, m_iDurationCurrent, value, &CpuCurveOptimizerModel::iStressTestDurationCurrentValueChanged);
}

void CpuCurveOptimizerModel::setBCoButtonInModeVisible(bool value)
{
    assign(this, m_bButtonInMode, value, &CpuCurveOptimizerModel::bCoButtonInModeVisibleChanged);
}

void CpuCurveOptimizerModel::setBCoButtonInMethodVisible(bool value)
{
    assign(this, m_bButtonInMethod, value, &CpuCurveOptimizerModel::bCoButtonInMethodVisibleChanged);
}

// The mode ID has no notification here; listeners learn only of the change between off and not
// off. markChanged() and isSystemInStockMode() read the ID directly.
void CpuCurveOptimizerModel::setModeInForce(int modeId)
{
    m_iModeInForce = modeId;
    assign(this, m_bDashboardModeNotOff, modeId != kModeOff,
        &CpuCurveOptimizerModel::bIsCurveOptimizerDashboardModeNotInOFFStateChanged);
}

void CpuCurveOptimizerModel::setStrCpuCurveOptimizerModeMetrics(const QString& value)
{
    assign(this, m_strModeMetrics, value, &CpuCurveOptimizerModel::strCpuCurveOptimizerModeMetricsChanged);
}

void CpuCurveOptimizerModel::setStrCurrentRunningCurveOptimizerMethod(const QString& value)
{
    assign(this, m_strRunningMethod, value,
        &CpuCurveOptimizerModel::strCurrentRunningCurveOptimizerMethodChanged);
}

void CpuCurveOptimizerModel::setStrCurrentRunningCurveOptimizerMode(const QString& value)
{
    assign(
        this, m_strRunningMode, value, &CpuCurveOptimizerModel::strCurrentRunningCurveOptimizerModeChanged);
}

void CpuCurveOptimizerModel::setStrCpuCurveOptimizerTimeRemaining(const QString& value)
{
    assign(
        this, m_strTimeRemaining, value, &CpuCurveOptimizerModel::strCpuCurveOptimizerTimeRemainingChanged);
}

void CpuCurveOptimizerModel::setICpuCurveOptimizerPercentageCompletion(int value)
{
    // Out-of-range progress is pinned before the comparison: 120 is stored as 100 and -5 as 0.
    assign(this, m_iPercentage, std::clamp(value, 0, 100),
        &CpuCurveOptimizerModel::iCpuCurveOptimizerPercentageCompletionChanged);
}

void CpuCurveOptimizerModel::setCpuCurveOptimizerOffsetMetricsAllCoresVisible(bool value)
{
    assign(this, m_bMetricsAllCoresVisible, value,
        &CpuCurveOptimizerModel::cpuCurveOptimizerOffsetMetricsAllCoresVisibleChanged);
}

void CpuCurveOptimizerModel::setCpuCurveOptimizerOffsetMetricsPerDieVisible(bool value)
{
    assign(this, m_bMetricsPerDieVisible, value,
        &CpuCurveOptimizerModel::cpuCurveOptimizerOffsetMetricsPerDieVisibleChanged);
}

void CpuCurveOptimizerModel::setCpuCurveOptimizerOffsetMetricsPerCoreVisible(bool value)
{
    assign(this, m_bMetricsPerCoreVisible, value,
        &CpuCurveOptimizerModel::cpuCurveOptimizerOffsetMetricsPerCoreVisibleChanged);
}

void CpuCurveOptimizerModel::setShowCpuOffsetTuningAllCores(bool value)
{
    assign(this, m_bShowAllCores, value, &CpuCurveOptimizerModel::bShowCpuOffsetTuningAllCoresChanged);
}

void CpuCurveOptimizerModel::setShowCpuOffsetPerDie(bool value)
{
    assign(this, m_bShowPerDie, value, &CpuCurveOptimizerModel::bShowCpuOffsetPerDieChanged);
}

void CpuCurveOptimizerModel::setShowCpuOffsetPerCore(bool value)
{
    assign(this, m_bShowPerCore, value, &CpuCurveOptimizerModel::bShowCpuOffsetPerCoreChanged);
}

void CpuCurveOptimizerModel::setDifferenceOffsetVisible(bool value)
{
    assign(this, m_bDifferenceVisible, value,
        &CpuCurveOptimizerModel::bCpuCurveOptimizerDifferenceOffsetVisibleChanged);
}

// Takes ownership: the previous switch is deleted at once, so pointers to it must not be kept, and
// the new one is parented to this object. Null is accepted, which is why the users of m_modeSwitch
// test it.
void CpuCurveOptimizerModel::setModeSwitchData(SwitchListModel* model)
{
    if (model == m_modeSwitch)
        return;
    delete m_modeSwitch;
    m_modeSwitch = model;
    if (m_modeSwitch)
        m_modeSwitch->setParent(this);
    // The new switch knows nothing of the current mode. Its positions must be appended by now,
    // since the mode is selected only if its ID is in the list.
    syncSwitchSelection();
}

// Same ownership rule as for the mode switch: the old model is deleted, the new one becomes a
// child of this object, and null leaves the page without a method switch.
void CpuCurveOptimizerModel::setMethodSwitchData(SwitchListModel* model)
{
    if (model == m_methodSwitch)
        return;
    delete m_methodSwitch;
    m_methodSwitch = model;
    if (m_methodSwitch)
        m_methodSwitch->setParent(this);
    syncSwitchSelection();
}

// ---------------------------------------------------------------------------------------------------------
// Lists

QList<CpuCurveOptimizerOffset*>& CpuCurveOptimizerModel::list(Scope scope, bool automatic)
{
    switch (scope) {
    case Scope::AllCores:
        return automatic ? m_autoAllCores : m_manualAllCores;
    case Scope::PerDie:
        return automatic ? m_autoPerDie : m_manualPerDie;
    case Scope::PerCore:
    default:
        return automatic ? m_autoPerCore : m_manualPerCore;
    }
}

// The cast lets const callers share the choice made in list(), which picks a member and writes
// nothing. The result has to stay a reference, because updateDisplayLists() keeps its address.
const QList<CpuCurveOptimizerOffset*>& CpuCurveOptimizerModel::offsets(Scope scope, bool automatic) const
{
    return const_cast<CpuCurveOptimizerModel*>(this)->list(scope, automatic);
}

// The position in m_modeIds is the index used for the marks and for the mode index property. The
// off mode belongs first, because setICpuCurveOptimizerModeTuning() treats position 0 as off.
void CpuCurveOptimizerModel::appendModeId(int modeId)
{
    m_modeIds.append(modeId);
    emit modeCpuCoModeIndexModelChanged();
}

void CpuCurveOptimizerModel::appendMethodId(int methodId)
{
    m_methodIds.append(methodId);
    emit modeCpuCoMethodIndexModelChanged();
}

// To be called once per mode, in the order of appendModeId(). A mode without marks reads as
// neither optimized nor interrupted.
void CpuCurveOptimizerModel::appendModeMarks(bool derived, bool interrupted)
{
    m_modeDerived.append(derived);
    m_modeInterrupted.append(interrupted);
}

void CpuCurveOptimizerModel::appendOffset(Scope scope, bool automatic, CpuCurveOptimizerOffset* offset)
{
    list(scope, automatic).append(offset);
    // The two display lists get one row per physical entry of the manual per-core list. Counting
    // the automatic list too would give 16 rows for 8 cores.
    if (scope == Scope::PerCore && !automatic) {
        m_tuningRawPerCore.append(0);
        m_tuningTextPerCore.append(QStringLiteral("0"));
    }
}

// These entries are what updateShownLists() publishes for all cores when neither the manual nor
// the automatic all-cores list applies.
void CpuCurveOptimizerModel::appendBaseAllCoresOffset(CpuCurveOptimizerOffset* offset)
{
    m_baseAllCores.append(offset);
}

// Copies the current value of the first manual all-cores entry to the cores and dies, in the
// automatic and manual lists alike. With -20 there, every core shows -20 as its current value. An
// empty list leaves them untouched.
void CpuCurveOptimizerModel::spreadAllCoresCurrentValue()
{
    if (m_manualAllCores.isEmpty())
        return;
    const int value = m_manualAllCores.first()->iCpuCoOffsetValMetrics();
    for (bool automatic : { true, false }) {
        for (CpuCurveOptimizerOffset* core : list(Scope::PerCore, automatic))
            core->setICpuCoOffsetValMetrics(value);
        if (m_bPerDieSupported)
            for (CpuCurveOptimizerOffset* die : list(Scope::PerDie, automatic))
                die->setICpuCoOffsetValMetrics(value);
    }
}

// Gives each core the current value of its die, taking automatic cores from automatic dies and
// manual cores from manual dies.
void CpuCurveOptimizerModel::spreadPerDieCurrentValues()
{
    // The count is the divisor below, so zero has to be turned away here.
    if (m_iCoresShownPerDie < 1)
        return;
    for (bool automatic : { true, false }) {
        const QList<CpuCurveOptimizerOffset*>& dies = list(Scope::PerDie, automatic);
        const QList<CpuCurveOptimizerOffset*>& cores = list(Scope::PerCore, automatic);
        for (int core = 0; core < cores.size(); ++core) {
            // Cores are numbered through die after die: with 8 shown per die, core 7 belongs to
            // die 0 and core 11 to die 1. A core whose die is not in the list keeps its value.
            const int die = core / m_iCoresShownPerDie;
            if (die < dies.size())
                cores[core]->setICpuCoOffsetValMetrics(dies[die]->iCpuCoOffsetValMetrics());
        }
    }
}

// Clears what the hardware is shown to run, not the chosen tuning values, which
// resetOffsetTuningValues() handles.
void CpuCurveOptimizerModel::clearCurrentValues(Scope scope)
{
    if (scope == Scope::PerDie && !m_bPerDieSupported)
        return;
    for (bool automatic : { true, false })
        for (CpuCurveOptimizerOffset* offset : list(scope, automatic))
            offset->setICpuCoOffsetValMetrics(0);
}

void CpuCurveOptimizerModel::setDashboardPerCore(const QList<int>& values)
{
    // A failed read hands an empty list: the dashboard keeps what it showed.
    if (!values.isEmpty())
        assign(this, m_dashboardPerCore, values,
            &CpuCurveOptimizerModel::cpuCurveOptimizerDashboardDisplayOffsetPerCoreChanged);
}

void CpuCurveOptimizerModel::setDashboardCoreNames(const QStringList& names)
{
    assign(this, m_dashboardCoreNames, names,
        &CpuCurveOptimizerModel::strListCpuCurveOptimizerDashboardCoreNamesChanged);
}

// Zeroes the chosen offsets together with the difference stored for that scope and kind. The
// difference on display is not written here; updateDifferenceOffset() picks up the zero when it
// next runs.
void CpuCurveOptimizerModel::resetOffsetTuningValues(Scope scope, bool automatic)
{
    for (CpuCurveOptimizerOffset* offset : list(scope, automatic))
        offset->setICpuCoOffsetValTuning(0);
    // Manual all-cores tuning has no stored difference, so that combination matches no branch.
    if (scope == Scope::AllCores && automatic)
        m_iDiffAutoAllCores = 0;
    else if (scope == Scope::PerDie)
        (automatic ? m_iDiffAutoPerDie : m_iDiffManualPerDie) = 0;
    else if (scope == Scope::PerCore)
        (automatic ? m_iDiffAutoPerCore : m_iDiffManualPerCore) = 0;
}

// Makes an automatic result the starting point for manual tuning. The raw offsets are copied
// without the difference offset, and the loop stops at the shorter list.
void CpuCurveOptimizerModel::copyAutomaticIntoManual(Scope scope)
{
    const QList<CpuCurveOptimizerOffset*>& from = list(scope, true);
    const QList<CpuCurveOptimizerOffset*>& to = list(scope, false);
    // Positive results are cut to 0, so the copy leaves no manual offset above it: 5 becomes 0 and
    // -15 stays -15.
    for (int i = 0; i < std::min(from.size(), to.size()); ++i)
        to[i]->setICpuCoOffsetValTuning(std::min(from[i]->iCpuCoOffsetValTuning(), 0));
}

// Starts manual tuning from the values in force, with the same cut at 0 as
// copyAutomaticIntoManual().
void CpuCurveOptimizerModel::copyCurrentIntoManual(Scope scope)
{
    for (CpuCurveOptimizerOffset* offset : list(scope, false))
        offset->setICpuCoOffsetValTuning(std::min(offset->iCpuCoOffsetValMetrics(), 0));
}

// Each scope and kind remembers its own difference, so switching between them does not mix the
// values. Manual all-cores tuning has none and answers 0.
int CpuCurveOptimizerModel::storedDifference(Scope scope, bool automatic) const
{
    switch (scope) {
    case Scope::AllCores:
        return automatic ? m_iDiffAutoAllCores : 0;
    case Scope::PerDie:
        return automatic ? m_iDiffAutoPerDie : m_iDiffManualPerDie;
    case Scope::PerCore:
    default:
        return automatic ? m_iDiffAutoPerCore : m_iDiffManualPerCore;
    }
}

// The ID is turned into a position first. An unknown ID, or a mode whose marks were not appended,
// counts as not optimized instead of reading past the list.
bool CpuCurveOptimizerModel::isModeOptimized(int modeId) const
{
    const int index = m_modeIds.indexOf(modeId);
    return index >= 0 && index < m_modeDerived.size() && m_modeDerived[index];
}

bool CpuCurveOptimizerModel::isModeInterrupted(int modeId) const
{
    const int index = m_modeIds.indexOf(modeId);
    return index >= 0 && index < m_modeInterrupted.size() && m_modeInterrupted[index];
}

// Announces the mark alone. Shown lists and status read it the next time refreshTuningView() and
// updateAutomaticStatus() run.
void CpuCurveOptimizerModel::setModeDerived(int index, bool value)
{
    if (index < 0 || index >= m_modeDerived.size())
        return;
    m_modeDerived[index] = value;
    emit modeCpuCoModeDerivedModelChanged();
}

void CpuCurveOptimizerModel::setModeInterrupted(int index, bool value)
{
    if (index < 0 || index >= m_modeInterrupted.size())
        return;
    m_modeInterrupted[index] = value;
    emit modeCpuCoModeInteruptedModelChanged();
    // The status icon depends on this mark, so it is worked out again at once in case the changed
    // mode is the selected one.
    updateAutomaticStatus();
}

// The offsets the current choice stands for: the manual list for manual tuning, the automatic one
// only once the mode has a result. Otherwise the list is empty.
QList<CpuCurveOptimizerOffset*> CpuCurveOptimizerModel::shownOffsets() const
{
    // Needed because scopeOfMode() would map off to the all-cores list.
    if (m_iModeTuning != kModeAllCores && m_iModeTuning != kModePerDie && m_iModeTuning != kModePerCore)
        return {};
    const Scope scope = scopeOfMode(m_iModeTuning);
    if (usesManualLists())
        return offsets(scope, false);
    return isModeOptimized(m_iModeTuning) ? offsets(scope, true) : QList<CpuCurveOptimizerOffset*>();
}

// Judged after the difference offset is applied, so offsets it cancels out count as zero. With
// nothing shown the answer is false.
bool CpuCurveOptimizerModel::hasNonZeroOffsets() const
{
    const QList<CpuCurveOptimizerOffset*> shown = shownOffsets();
    return std::any_of(shown.begin(), shown.end(),
        [this](const CpuCurveOptimizerOffset* offset) { return offset->effectiveValue(m_iDifference) != 0; });
}

// Compares the value that would be applied with the current one, entry by entry; one differing
// entry is enough, and an empty list counts as unchanged.
bool CpuCurveOptimizerModel::isOffsetChangedFromCurrent() const
{
    const QList<CpuCurveOptimizerOffset*> shown = shownOffsets();
    return std::any_of(shown.begin(), shown.end(), [this](const CpuCurveOptimizerOffset* offset) {
        return offset->iCpuCoOffsetValMetrics() != offset->effectiveValue(m_iDifference);
    });
}

// Not const, because it may run the refresh callback.
bool CpuCurveOptimizerModel::isSystemInStockMode()
{
    // Has to come before the test below, which should see the state after the callback has run.
    if (m_refreshSystemState)
        m_refreshSystemState();
    // Parking and LCM are taken from the metrics side, so a choice still pending on the tuning
    // page does not count. For the mode in force both kModeOff and 0 pass.
    return m_iOcMode != kOcModeManual && !m_bMetricsCoresParked && m_iMetricsLcm == 0
        && (m_iModeInForce == kModeOff || m_iModeInForce == 0);
}

bool CpuCurveOptimizerModel::returnSystemToStock()
{
    // Without a callback nothing is returned to stock here, and the stored warm-reset flag is the
    // answer.
    return m_returnToStock ? m_returnToStock() : m_bWarmResetNeeded;
}

// ---------------------------------------------------------------------------------------------------------
// Change slots

void CpuCurveOptimizerModel::markChanged(CpuCurveOptimizerOffset* offset, bool automatic)
{
    // Automatic and manual offsets follow the same rule, so the kind plays no part.
    Q_UNUSED(automatic);
    // Compared as the value that would reach the hardware, so a chosen offset the difference offset
    // cancels out does not count as a change.
    const bool changed = m_iModeInForce == m_iModeTuning
        && offset->effectiveValue(m_iDifference) != offset->iCpuCoOffsetValMetrics();
    // While the tuning mode differs from the mode in force the mark is cleared, even if the offset
    // itself differs from its current value.
    offset->setChanged(changed);
    // The per-core rows are derived from the offsets, so an edit to one all-cores or per-die entry
    // has to be spread over its cores again.
    updateDisplayLists();
}

void CpuCurveOptimizerModel::handleCpuOffsetAutomaticValChanged(CpuCurveOptimizerOffset* cpuOffsetData)
{
    if (cpuOffsetData)
        markChanged(cpuOffsetData, true);
}

void CpuCurveOptimizerModel::handleCpuOffsetManualValChanged(CpuCurveOptimizerOffset* cpuOffsetData)
{
    if (cpuOffsetData)
        markChanged(cpuOffsetData, false);
}

// ---------------------------------------------------------------------------------------------------------
// Enable rules

void CpuCurveOptimizerModel::setHelpText(const QString& text)
{
    assign(
        this, m_strHelpToolTip, text, &CpuCurveOptimizerModel::strCurveOptimizerAdditionalHelpToolTipChanged);
    // The icon follows the text: an empty string hides it, so callers clear both with
    // setHelpText({}).
    assign(this, m_bHelpIconVisible, !text.isEmpty(),
        &CpuCurveOptimizerModel::bShowCurveOptimizerAdditionalHelpIconChanged);
}

// Sets the text from the stored state without touching the mode. Several reasons can hold at once;
// here manual tuning comes first, then parked cores, then LCM.
void CpuCurveOptimizerModel::updateHelpTextForState()
{
    if (m_iOcMode == kOcModeManual)
        setHelpText(helpManualTuning());
    else if (m_bMetricsCoresParked || m_bCoresParkedTuning)
        setHelpText(helpCoresParked());
    else if (m_iMetricsLcm != 0 || m_iLcmTuning != 0)
        setHelpText(helpLcm());
    else
        setHelpText({});
}

// Entering manual operation switches the curve optimizer off. Leaving it does not bring the former
// mode back; it only looks for another reason that still applies and shows that one's text.
void CpuCurveOptimizerModel::handleOCModeChange(int ocMode)
{
    if (ocMode == m_iOcMode)
        return;
    m_iOcMode = ocMode;
    if (ocMode == kOcModeManual) {
        setICpuCurveOptimizerModeTuning(kModeOff);
        setHelpText(helpManualTuning());
    } else if (m_bMetricsCoresParked || m_bCoresParkedTuning) {
        setHelpText(helpCoresParked());
    } else if (m_iMetricsLcm != 0 || m_iLcmTuning != 0) {
        setHelpText(helpLcm());
    } else {
        setHelpText({});
    }
}

// Runs in full also when the value is unchanged, since m_bMetricsCoresParked may have changed
// since the last call.
void CpuCurveOptimizerModel::handleCoresParked(bool coresParked)
{
    m_bCoresParkedTuning = coresParked;
    // Cores that are parked now keep the optimizer off even when the tuning choice is to unpark
    // them: coresParked false with the metrics flag true still ends in this branch.
    if (coresParked || m_bMetricsCoresParked) {
        setICpuCurveOptimizerModeTuning(kModeOff);
        setHelpText(helpCoresParked());
    } else if (m_iMetricsLcm != 0 || m_iLcmTuning != 0) {
        setHelpText(helpLcm());
    } else if (m_iOcMode == kOcModeManual) {
        setHelpText(helpManualTuning());
    } else {
        setHelpText({});
    }
}

// A non-zero LCM value switches the mode off. On the way back to 0 the mode stays as it is and
// only the help text is chosen anew.
void CpuCurveOptimizerModel::handleLCMChange(int lcmValue)
{
    if (lcmValue == m_iLcmTuning)
        return;
    m_iLcmTuning = lcmValue;
    if (lcmValue != 0) {
        setICpuCurveOptimizerModeTuning(kModeOff);
        setHelpText(helpLcm());
    } else if (m_bMetricsCoresParked || m_bCoresParkedTuning) {
        // Parked cores are named before an LCM that is still running, and manual tuning last, so
        // the text differs from updateHelpTextForState() when several reasons hold.
        setHelpText(helpCoresParked());
    } else if (m_iMetricsLcm != 0) {
        setHelpText(helpLcm());
    } else if (m_iOcMode == kOcModeManual) {
        setHelpText(helpManualTuning());
    } else {
        setHelpText({});
    }
}

void CpuCurveOptimizerModel::setModeSwitchEnabled(int modeId, bool enabled)
{
    if (!m_modeSwitch)
        return;
    // The switch keeps its lists in parallel, so the position of the ID is also the position of
    // the enabled flag. A mode the switch does not list is skipped.
    const int index = m_modeSwitch->listISwitchCompIndex().indexOf(modeId);
    if (index >= 0)
        m_modeSwitch->setSwitchEnabled(index, enabled);
}

// Changing to the basic view moves the selection back to something that view offers; changing to
// the advanced view offers every mode again and keeps the current choice.
void CpuCurveOptimizerModel::setAdvancedView(bool advanced)
{
    if (m_advancedView == advanced)
        return;
    m_advancedView = advanced;
    updateHelpTextForState();
    if (!advanced) {
        if (tuningOfferedIn(false)) {
            if (m_bMethodManual) {
                // Uses the inner setter, because setBCpuCurveOptimizerMethodTuning() refuses the
                // change to automatic while that method is disabled. The manual choice is then
                // dropped by switching the mode off.
                setMethodManual(false);
                setICpuCurveOptimizerModeTuning(kModeOff);
            }
            // A mode that the basic view does not offer would otherwise remain selected with no
            // way to see it there.
            if (!modeOfferedIn(false, m_iModeTuning))
                setICpuCurveOptimizerModeTuning(kModeOff);
            setBIsCpuCurveOptimizerTuningVisible(true);
        } else {
            setBIsCpuCurveOptimizerTuningVisible(false);
            setICpuCurveOptimizerModeTuning(kModeOff);
        }
        // The basic view offers only the all-cores result of the automatic optimizer.
        setModeSwitchEnabled(kModePerDie, false);
        setModeSwitchEnabled(kModePerCore, false);
    } else {
        // std::as_const keeps the range loop from detaching the Qt list, which would copy it if it
        // is shared.
        for (int modeId : std::as_const(m_modeIds))
            setModeSwitchEnabled(modeId, true);
        setBIsCpuCurveOptimizerTuningVisible(true);
    }
    // Needed even if the mode stayed the same, because button, lists and difference offset depend
    // on the view. Some paths above do not refresh.
    refreshTuningView();
}

// ---------------------------------------------------------------------------------------------------------
// Mode and method

void CpuCurveOptimizerModel::syncSwitchSelection()
{
    // The ID is checked first because SwitchListModel answers an unknown one by dropping its
    // selection to index -1.
    if (m_modeSwitch && m_modeSwitch->listISwitchCompIndex().contains(m_iModeTuning))
        m_modeSwitch->setISelectedCompIndex(m_iModeTuning);
    // The method is selected by position, not by ID: automatic has to be the first entry of the
    // switch and manual the second.
    if (m_methodSwitch && !m_methodIds.isEmpty())
        m_methodSwitch->setISelectedIndex(m_bMethodManual ? 1 : 0);
}

// Changes the method and the switch but neither checks that automatic is enabled nor refreshes the
// view. Callers have to follow it with refreshTuningView().
void CpuCurveOptimizerModel::setMethodManual(bool manual)
{
    if (m_bMethodManual == manual)
        return;
    m_bMethodManual = manual;
    emit bCpuCurveOptimizerMethodTuningChanged();
    syncSwitchSelection();
}

// The setter for a choice of method: a change to automatic is ignored while that method is
// disabled, and an accepted change refreshes both the view and the status.
void CpuCurveOptimizerModel::setBCpuCurveOptimizerMethodTuning(bool manual)
{
    if (!manual && !m_bAutomaticMethodEnabled)
        return;
    if (manual == m_bMethodManual)
        return;
    setMethodManual(manual);
    refreshTuningView();
    updateAutomaticStatus();
}

// The central way to change the mode. Choosing the same mode again is not skipped, so it also
// rebuilds the view.
void CpuCurveOptimizerModel::setICpuCurveOptimizerModeTuning(int modeId)
{
    // Before any mode ID is appended every non-negative ID is accepted; afterwards only listed
    // ones are.
    if (modeId < 0 || (!m_modeIds.isEmpty() && !m_modeIds.contains(modeId)))
        return;
    m_iModeTuning = modeId;
    // Off carries no manual work, so the method falls back to automatic where it can be used. This
    // runs after the mode is stored because setMethodManual() also selects the mode in the switch.
    if (modeId == kModeOff && m_bAutomaticMethodAvailable && m_bAutomaticMethodEnabled)
        setMethodManual(false);
    refreshTuningView();
    const int index = m_modeIds.indexOf(modeId);
    if (index >= 0 && index != m_iModeIndexTuning) {
        m_iModeIndexTuning = index;
        // Taken from the position rather than the ID, which is why off has to be the first
        // appended mode.
        assign(this, m_bTuningModeNotOff, index != 0,
            &CpuCurveOptimizerModel::bIsCurveOptimizerTuningModeNotInOFFStateChanged);
        emit iCpuCurveOptimizerModeIndexTuningChanged();
    }
    syncSwitchSelection();
    // Comes last because the status looks up its marks by m_iModeIndexTuning, which is updated
    // just above.
    updateAutomaticStatus();
}

void CpuCurveOptimizerModel::setICpuCurveOptimizerModeIndexTuning(int index)
{
    if (index < 0 || index >= m_modeIds.size())
        return;
    setICpuCurveOptimizerModeTuning(m_modeIds[index]);
}

// Works out the button's text and place. Off leaves the text empty; manual lists give a validation
// button, automatic ones an optimization button.
void CpuCurveOptimizerModel::updateButton()
{
    const bool modeOn = m_iModeTuning != kModeOff;
    QString text;
    if (modeOn)
        text = usesManualLists() ? tr("Validate") : tr("Optimize");
    assign(this, m_strButtonText, text, &CpuCurveOptimizerModel::strCurveOptimizerButtonTextChanged);

    bool inMode = false;
    bool inMethod = false;
    bool methodSwitch = false;
    // The button has at most one place: beside the method switch in the advanced view where that
    // switch exists, otherwise beside the mode. The basic view shows it only when the automatic
    // method is available and enabled.
    if (isAdvancedView() && m_bHasMethodSwitch) {
        methodSwitch = modeOn;
        inMethod = modeOn;
    } else if (isAdvancedView() || (m_bAutomaticMethodAvailable && m_bAutomaticMethodEnabled)) {
        inMode = modeOn;
    }
    assign(this, m_bMethodSwitchVisible, methodSwitch, &CpuCurveOptimizerModel::bMethodSwitchVisibleChanged);
    // Compared before the two setters overwrite the old placement, so that the combined signal
    // goes out once, after both flags are final.
    const bool placementChanged = inMode != m_bButtonInMode || inMethod != m_bButtonInMethod;
    setBCoButtonInModeVisible(inMode);
    setBCoButtonInMethodVisible(inMethod);
    if (placementChanged)
        emit listCoButtonVisibleModelChanged();
}

// ---------------------------------------------------------------------------------------------------------
// What the tuning mode shows

void CpuCurveOptimizerModel::updateShownLists()
{
    // The lists and flags are first gathered in locals and then assigned, so listeners see no
    // intermediate values and each property is written once per run.
    const bool manual = usesManualLists();
    const bool advanced = isAdvancedView();

    // All cores.
    QList<CpuCurveOptimizerOffset*> allCores = m_baseAllCores;
    bool showAll = false;
    // Starts from the present flag, so it keeps its value outside the advanced all-cores mode.
    bool allEditable = m_bShowAllCoresEditable;
    if (advanced && m_iModeTuning == kModeAllCores) {
        if (manual) {
            showAll = allEditable = true;
            allCores = m_manualAllCores;
        } else if (isModeOptimized(kModeAllCores)) {
            showAll = true;
            allEditable = false;
            allCores = m_autoAllCores;
        } else {
            // No automatic result yet: the row is hidden, and the base entries stay published
            // behind it.
            showAll = allEditable = false;
        }
    }
    setShowCpuOffsetTuningAllCores(showAll);
    assign(this, m_bShowAllCoresEditable, allEditable,
        &CpuCurveOptimizerModel::bShowCpuOffsetTuningAllCoresEditableChanged);
    assign(this, m_shownAllCores, allCores, &CpuCurveOptimizerModel::cpuCurveOptimizerOffsetAllCoresChanged);

    // Per die.
    QList<CpuCurveOptimizerOffset*> perDie = m_autoPerDie;
    bool showDie = false;
    bool dieEditable = false;
    if (m_iModeTuning == kModePerDie) {
        if (manual) {
            showDie = dieEditable = true;
            perDie = m_manualPerDie;
        } else {
            // The automatic list is already set as the default, so only visibility depends on
            // whether a result exists.
            showDie = isModeOptimized(kModePerDie);
        }
    }
    setShowCpuOffsetPerDie(showDie);
    assign(this, m_bShowPerDieEditable, dieEditable,
        &CpuCurveOptimizerModel::bShowCpuOffsetPerDieEditableChanged);
    assign(this, m_shownPerDie, perDie, &CpuCurveOptimizerModel::cpuCurveOptimizerOffsetPerDieChanged);

    // Per core, and the per-core mirror of the all-cores and per-die values.
    QList<CpuCurveOptimizerOffset*> perCore = m_autoPerCore;
    bool showCore = false;
    bool mirror = false;
    bool coreEditable = false;
    switch (m_iModeTuning) {
    case kModeAllCores:
    case kModePerDie:
        // In these modes the cores repeat the all-cores or per-die values and cannot be edited one
        // by one. The mirror flag is set even while there is no result and the rows stay hidden.
        mirror = true;
        showCore = manual || isModeOptimized(m_iModeTuning);
        break;
    case kModePerCore:
        showCore = manual || isModeOptimized(kModePerCore);
        // Only manual per-core tuning makes the rows editable; automatic results are shown for
        // reading.
        coreEditable = manual;
        if (manual)
            perCore = m_manualPerCore;
        break;
    default:
        break;
    }
    setShowCpuOffsetPerCore(showCore);
    assign(this, m_bShowPerCoreMirror, mirror, &CpuCurveOptimizerModel::bShowCpuOffsetPerCoreMirrorChanged);
    assign(this, m_bShowPerCoreEditable, coreEditable,
        &CpuCurveOptimizerModel::bShowCpuOffsetPerCoreEditableChanged);
    assign(this, m_shownPerCore, perCore, &CpuCurveOptimizerModel::cpuCurveOptimizerOffsetPerCoreChanged);
}

// Changes the difference on display, not the one stored per scope, so showing 0 does not erase a
// stored value.
void CpuCurveOptimizerModel::setDifferenceValue(int value)
{
    assign(this, m_iDifference, value,
        &CpuCurveOptimizerModel::iCpuCurveOptimizerDifferenceOffsetTuningValChanged);
}

void CpuCurveOptimizerModel::setDifferenceMax(int value)
{
    assign(this, m_iDifferenceMax, value,
        &CpuCurveOptimizerModel::iCpuCurveOptimizerDifferenceOffsetMaxValChanged);
}

// Decides whether the difference offset applies, and sets its range and value. Where it does not
// apply it shows 0 but the stored value survives: 5 stored for per-core tuning reads 0 in off mode
// and 5 again on return.
void CpuCurveOptimizerModel::updateDifferenceOffset()
{
    const bool modeOn
        = m_iModeTuning == kModeAllCores || m_iModeTuning == kModePerDie || m_iModeTuning == kModePerCore;
    if (!isAdvancedView() || !modeOn) {
        setDifferenceValue(0);
        setDifferenceOffsetVisible(false);
        return;
    }
    const Scope scope = scopeOfMode(m_iModeTuning);
    if (usesManualLists()) {
        // Manual all-cores tuning has a single offset to edit directly, so no difference is
        // offered.
        if (scope == Scope::AllCores) {
            setDifferenceValue(0);
            setDifferenceOffsetVisible(false);
            return;
        }
        // The range is as wide as the lowest offset is deep: a minimum of -30 gives 30. It is set
        // before the value, so a listener to the value already reads the matching maximum.
        setDifferenceMax(std::abs(m_iMinOffset));
        setDifferenceValue(storedDifference(scope, false));
        setDifferenceOffsetVisible(true);
        return;
    }
    if (!isModeOptimized(m_iModeTuning)) {
        setDifferenceValue(0);
        setDifferenceOffsetVisible(false);
        return;
    }
    // The automatic range follows the largest magnitude in the result: offsets of -10, -25 and 5
    // give 25.
    int largest = 0;
    for (const CpuCurveOptimizerOffset* offset : offsets(scope, true)) {
        largest = std::max(largest, std::abs(offset->iCpuCoOffsetValTuning()));
        // All cores share one offset, so the first entry alone decides.
        if (scope == Scope::AllCores)
            break;
    }
    setDifferenceMax(largest);
    setDifferenceValue(storedDifference(scope, true));
    setDifferenceOffsetVisible(true);
}

// Stores the value under the current scope and kind, so updateDifferenceOffset() can restore it
// later. In a mode without offsets, and in manual all-cores tuning, it changes only the value on
// display.
void CpuCurveOptimizerModel::setICpuCurveOptimizerDifferenceOffsetTuningVal(int value)
{
    const bool modeOn
        = m_iModeTuning == kModeAllCores || m_iModeTuning == kModePerDie || m_iModeTuning == kModePerCore;
    if (modeOn) {
        const Scope scope = scopeOfMode(m_iModeTuning);
        const bool automatic = !usesManualLists();
        if (scope == Scope::AllCores && automatic)
            m_iDiffAutoAllCores = value;
        else if (scope == Scope::PerDie)
            (automatic ? m_iDiffAutoPerDie : m_iDiffManualPerDie) = value;
        else if (scope == Scope::PerCore)
            (automatic ? m_iDiffAutoPerCore : m_iDiffManualPerCore) = value;
    }
    setDifferenceValue(value);
    // The text rows have the difference applied, so they have to be rebuilt after it is stored.
    updateDisplayLists();
}

void CpuCurveOptimizerModel::updateDisplayLists()
{
    const bool manual = usesManualLists();
    // Points at the list that supplies the values for the chosen mode. It stays null in off mode,
    // where the rows keep their last contents.
    const QList<CpuCurveOptimizerOffset*>* governing = nullptr;
    switch (m_iModeTuning) {
    case kModeAllCores:
        governing = &offsets(Scope::AllCores, !manual);
        break;
    case kModePerDie:
        governing = &offsets(Scope::PerDie, !manual);
        break;
    case kModePerCore:
        governing = &offsets(Scope::PerCore, !manual);
        break;
    default:
        break;
    }
    if (governing) {
        for (int core = 0; core < m_tuningRawPerCore.size(); ++core) {
            // Finds the entry that governs this core: entry 0 for all cores, the die's entry for
            // per-die, otherwise its own. With 8 cores per die, core 9 reads entry 1.
            int index = core;
            if (m_iModeTuning == kModeAllCores)
                index = 0;
            else if (m_iModeTuning == kModePerDie)
                index = m_iCoresShownPerDie > 0 ? core / m_iCoresShownPerDie : -1;
            // The -1 given for an unknown die size, or an index past the list, yields no entry and
            // so a raw value of 0.
            const CpuCurveOptimizerOffset* offset
                = index >= 0 && index < governing->size() ? governing->at(index) : nullptr;
            const int raw = offset ? offset->iCpuCoOffsetValTuning() : 0;
            // The raw list keeps the chosen offset, while the text shows it with the difference
            // applied.
            m_tuningRawPerCore[core] = raw;
            m_tuningTextPerCore[core]
                = QString::number(CpuCurveOptimizerOffset::effectiveValue(raw, m_iDifference));
        }
    }
    // The rows are changed in place with no old copy to compare, so both signals go out on every
    // run.
    emit iListCpuCurveOptimizerTuningDisplayOffsetPerCoreChanged();
    emit strListCpuCurveOptimizerTuningDisplayOffsetPerCoreChanged();
}

// The difference offset has to be settled before the display lists, whose text is computed from
// m_iDifference.
void CpuCurveOptimizerModel::refreshTuningView()
{
    updateButton();
    updateShownLists();
    updateDifferenceOffset();
    updateDisplayLists();
}

// ---------------------------------------------------------------------------------------------------------
// Automatic status and pop-up

void CpuCurveOptimizerModel::setStatus(const QString& icon, const QString& text, bool visible)
{
    // Icon and text are set before visibility, so the indicator already has its contents when it
    // appears.
    assign(this, m_strStatusIcon, icon, &CpuCurveOptimizerModel::strCpuCoModeButtonIconSourceChanged);
    assign(this, m_strStatusToolTip, text, &CpuCurveOptimizerModel::strCpuCoAutomaticStatusToolTipChanged);
    assign(this, m_bStatusVisible, visible, &CpuCurveOptimizerModel::bCpuCoAutomaticStatusVisibleChanged);
}

// Shows an outcome only for the automatic method and a selected position within the mode list.
void CpuCurveOptimizerModel::updateAutomaticStatus()
{
    const int index = m_iModeIndexTuning;
    if (m_bAutomaticMethodAvailable && !m_bMethodManual && index >= 0 && index < m_modeIds.size()) {
        // Tested before the interruption mark, so a mode with both marks shows its completed
        // result.
        if (index < m_modeDerived.size() && m_modeDerived[index]) {
            setStatus(QStringLiteral("qrc:/Img/co_check.png"),
                tr("Automatic Curve Optimizer completed successfully"), true);
            return;
        }
        if (index < m_modeInterrupted.size() && m_modeInterrupted[index]) {
            setStatus(QStringLiteral("qrc:/Img/co_notice.png"),
                tr("Automatic Curve Optimizer was Interrupted"), true);
            return;
        }
    }
    // Manual method, no valid position or no mark: an earlier status must not linger beside the
    // new choice.
    setStatus({}, {}, false);
}

void CpuCurveOptimizerModel::showPopUp(const CurveOptimizerPopUpInfo& info)
{
    // Stored first and without a signal, so listeners to the signals below already read the new
    // ID. The other fields change one at a time, so a listener to an early signal may still read
    // old later fields.
    m_popUp.iPopUpId = info.iPopUpId;
    m_popUp.strHeader = info.strHeader;
    emit strCpuCurveOptimizerPopUpHeaderMsgChanged();
    m_popUp.strSubHeader = info.strSubHeader;
    emit strCpuCurveOptimizerPopUpSubHeaderMsgChanged();
    m_popUp.strMessage = info.strMessage;
    emit strCpuCurveOptimizerPopUpMsgChanged();
    m_popUp.listButtons = info.listButtons;
    emit varListButtonsTextChanged();
    m_popUp.listSelection = info.listSelection;
    emit varListPopUpSelectionTextChanged();
    m_popUp.iDefaultButtonIndex = info.iDefaultButtonIndex;
    emit iPopUpDefaultButtonIndexSelectedChanged();
    // Written directly, because setIPopUpSelectedButtonIndex() skips an equal value while the
    // pop-up is closed, and a new pop-up has to announce its starting selection regardless.
    m_popUp.iSelectedButtonIndex = info.iSelectedButtonIndex;
    emit iPopUpSelectedButtonIndexChanged();
    m_popUp.strIcon = info.strIcon;
    emit strPopUpIconChanged();
    m_popUp.bValueSliderVisible = info.bValueSliderVisible;
    emit bPopUpValueSliderVisibleChanged();
    m_popUp.bStressDurationVisible = info.bStressDurationVisible;
    emit bPopUpStressTestDurationVisibleChanged();
}
