// The Active CCD Mode: how many CCDs stay on and, for some counts, which combination of them.
#include "CoreModelHandler.h"

#include "CoreComponentIds.h"

#include "CorvidHandler.h"

// Turns a component's reported values into a selectable list of CCD counts, then keeps the
// combination list and the per-CCD tuning marks in step with what is selected. Changing the mode
// selection runs a handler that rebuilds or drops the combination list; changing the combination
// runs a second one. Both ask the accessor for CCD indices and pass them to one marking routine.
// Reading the hardware state works the other way, searching for the combination that yields the
// enabled CCDs. The lists live in the shared model, so selections are read back through it.
void CoreModelHandler::buildActiveCcdModeList(const ComponentDetails& details)
{
    auto* list = new SwitchListModel();
    // The reported count is capped by the array's capacity, so a larger count cannot read past the
    // end of values.
    for (uint32_t i = 0; i < details.valueCount && i < std::size(details.values); ++i) {
        const int mode = details.values[i];
        list->appendSwitch(SwitchEntry {
            mode, QStringLiteral(" %1 ").arg(mode), tr("Switch to %1 CCDs").arg(mode), true, true });
    }
    reportTunable(coreid::kActiveCcdMode, details.isTunable != 0);
    m_model->setPActiveCCDModel(list);
    connect(list, &SwitchListModel::iSelectedCompIndexChanged, this,
        &CoreModelHandler::handleActiveCCDModeTuningChanged);
    m_model->setBActiveCCDModeSupported(details.isTunable != 0);
}

int CoreModelHandler::selectedActiveCcdMode() const
{
    const SwitchListModel* list = m_model ? m_model->pActiveCCDModel() : nullptr;
    // Without a model or list the result is 0, so callers cannot tell that case from a selected
    // index of 0.
    return list ? list->iSelectedCompIndex() : 0;
}

int CoreModelHandler::selectedActiveCcdCombination() const
{
    const SwitchListModel* list = m_model ? m_model->pActiveCCDCombiModel() : nullptr;
    return list ? list->iSelectedCompIndex() : 0;
}

bool CoreModelHandler::activeCcdModeOffered(int mode) const
{
    const SwitchListModel* list = m_model ? m_model->pActiveCCDModel() : nullptr;
    QList<int> ccds;
    // A listed mode counts as offered only if the accessor also succeeds and returns at least one
    // CCD for it with combination 0.
    return list && list->listISwitchCompIndex().contains(mode)
        && m_accessor.getCCDListForCombination(mode, 0, ccds) == 0 && !ccds.isEmpty();
}

bool CoreModelHandler::activeCcdCombinationOffered(int mode, int combination) const
{
    QList<int> combinations;
    // Negative modes are rejected before the accessor is asked.
    return mode >= 0 && m_accessor.getActiveCCDCombinations(mode, combinations) == 0
        && combinations.contains(combination);
}

void CoreModelHandler::selectHardwareActiveCcdState(const QList<int>& enabledCcds)
{
    CoreModel& model = *m_model;
    model.selectActiveCCDMode(static_cast<int>(enabledCcds.size()));
    if (!model.bActiveCCDModeCombiSupported())
        return;
    QList<int> combinations;
    if (m_accessor.getActiveCCDCombinations(static_cast<int>(enabledCcds.size()), combinations) != 0)
        return;
    for (int combination : std::as_const(combinations)) {
        QList<int> ccds;
        m_accessor.getCCDListForCombination(model.iMetricsCCDCount(), combination, ccds);
        // List equality depends on order as well as content: {0, 1} does not match {1, 0}. If
        // nothing matches, the mode stays selected and no combination is recorded.
        if (ccds == enabledCcds) {
            model.setBActiveCCDModeCombiSupportedMetrics(true);
            model.setIActiveCCDModeCombiMetrics(combination);
            model.selectActiveCCDCombination(combination);
            return;
        }
    }
}

void CoreModelHandler::handleActiveCCDModeTuningChanged()
{
    if (!m_model)
        return;
    CoreModel& model = *m_model;
    const int mode = selectedActiveCcdMode();
    QList<int> combinations;
    if (m_accessor.getActiveCCDCombinations(mode, combinations) == 0 && !combinations.isEmpty()) {
        auto* list = new SwitchListModel();
        for (int combination : std::as_const(combinations))
            list->appendSwitch(SwitchEntry { combination, tr("Option-%1").arg(combination),
                tr("Switch to combination %1 of Active Mode CCD %2").arg(combination).arg(mode), true,
                true });
        // The list must be in the model and connected before an index is selected below, because
        // the combination handler reads its selection through the model.
        model.setPActiveCCDCombiModel(list);
        connect(list, &SwitchListModel::iSelectedCompIndexChanged, this,
            &CoreModelHandler::handleActiveCCDCombiChanged);
        list->setISelectedCompIndex(1);
        model.setBActiveCCDModeCombiSupported(true);
        model.setBActiveCCDModeCombiVisible(true);
    } else if (model.bActiveCCDModeCombiSupported()) {
        model.setBActiveCCDModeCombiSupported(false);
        model.setBActiveCCDModeCombiVisible(false);
        model.setPActiveCCDCombiModel(nullptr);
    }
    QList<int> ccds;
    m_accessor.getCCDListForCombination(mode, 0, ccds);
    markTuningCcds(ccds);
}

void CoreModelHandler::handleActiveCCDCombiChanged()
{
    if (!m_model)
        return;
    QList<int> ccds;
    m_accessor.getCCDListForCombination(selectedActiveCcdMode(), selectedActiveCcdCombination(), ccds);
    markTuningCcds(ccds);
}

// Takes the list by value because matching uses up its entries. With {0, 2} and CCDs 0, 1 and 2,
// the marks become true, false, true; an empty list clears every mark. Callers must have checked
// m_model.
void CoreModelHandler::markTuningCcds(QList<int> ccds)
{
    for (CCDModel* ccd : m_model->listCCDModel()) {
        if (!ccd)
            continue;
        // Each listed index switches on one CCD; a CCD listed twice needs two entries.
        ccd->setBCCDTuningEnable(ccds.removeOne(ccd->iCCDNumber()));
    }
    // The count of CCDs the tuning keeps on follows the marks.
    m_model->updateIActiveCCDCount();
    m_model->updateTuningCoresViewButton(-1, false);
    m_model->updateWorkspaceCoresViewButton(-1, false);
}
