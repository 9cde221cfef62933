// The additional controls' handler: reading the hardware, the view and expanded states, the validation,
// the apply and the stock writes. Profile, state and telemetry records are in AdditionalRecords.cpp.
#include "AdditionalModelHandler.h"

#include "AdditionalModel.h"
#include "CorvidHandler.h"
#include "CpuShared.h"
#include "PreferencesIOHandler.h"
#include "QmlRegistration.h"
#include "SDKAccessor.h"
#include "SystemUtils.h"

#include <optional>

namespace {

const QString kDashboardPreferences = QStringLiteral("1001");
const QString kWorkspacePreferences = QStringLiteral("1002");

constexpr int kOcModeWordId = 3002;
// Bit 1 of the operating-mode word: manual overclocking, in which the board sets the temperature limit.
constexpr int kManualModeBit = 2;

// Telemetry states of a described control.
constexpr int kShownOnly = 1;
constexpr int kTunable = 2;
constexpr int kTunableToo = 4;

} // namespace

AdditionalModelHandler::AdditionalModelHandler(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , m_accessor(collaborators.accessor)
    , m_preferences(collaborators.preferences)
    , m_telemetry(collaborators.telemetry)
    , m_iProcessorType(collaborators.processorType)
    , m_strProcessorName(std::move(collaborators.processorName))
    , m_bootOptionLcm(std::move(collaborators.bootOptionLcm))
{
    if (!m_bootOptionLcm)
        m_bootOptionLcm
            = [](int coreCount, bool smtOn) { return SystemUtils::getNumProcBootOption(coreCount, smtOn); };
}

AdditionalModelHandler::~AdditionalModelHandler()
{
    if (m_model)
        disconnect(m_model, &AdditionalModel::varTuningLCMChanged, this,
            &AdditionalModelHandler::handleLCMTuningChange);
    delete m_model;
}

AdditionalModelHandler* AdditionalModelHandler::getInstance()
{
    static AdditionalModelHandler* instance = nullptr;
    if (!instance)
        instance = new AdditionalModelHandler(Collaborators::program());
    return instance;
}

int AdditionalModelHandler::qmlregister(QQmlApplicationEngine* engine)
{
    Q_UNUSED(engine);
    if (m_model)
        return 0;
    initialise();
    registerSingletonObject<AdditionalModel>("IXUCPUModel", "AdditionalModel", m_model);
    return 0;
}

// ---- reading the hardware

void AdditionalModelHandler::initialise()
{
    if (m_model)
        return;
    const bool lcmLocksSmt = m_accessor && m_accessor->isProcessorType17Or22();
    m_model = new AdditionalModel(this, lcmLocksSmt);
    connect(
        m_model, &AdditionalModel::varTuningLCMChanged, this, &AdditionalModelHandler::handleLCMTuningChange);
    if (!m_accessor)
        return;

    m_bInitialising = true;
    int coreCount = 1;
    if (m_accessor->getCoreCount(coreCount) != 0)
        coreCount = 1;
    const bool manualNow = isManualNow();
    m_model->setBRestartSMT(true);
    readSmt();
    readMam();
    readLcm(coreCount);
    readMaxTemperature(manualNow);
    readIoClock();
    m_model->setBIsAdditionalControlMetricsExpanded(panelFlag(kDashboardPreferences));
    m_model->setBIsAdditionalControlTuningExpanded(panelFlag(kWorkspacePreferences));
    m_bInitialising = false;
}

bool AdditionalModelHandler::describe(int id, ComponentDetails& details)
{
    int scale = 1;
    if (m_accessor->getComponentDetails(id, details, scale) != 0)
        return false;
    if (m_telemetry) {
        if (details.isTunable) {
            m_telemetry->updateCompFlag(id, kTunable);
            m_telemetry->updateCompFlag(id, kTunableToo);
        } else {
            m_telemetry->updateCompFlag(id, kShownOnly);
        }
    }
    return true;
}

void AdditionalModelHandler::readSmt()
{
    ComponentDetails details {};
    if (!describe(AdditionalModel::kSmtId, details))
        return;
    m_model->setSmtSupport({ details.isSupported != 0, details.isTunable != 0 });
    m_model->setBCurrentSMTVisible(details.isSupported != 0);
    m_model->setBTuningSMTVisible(details.isTunable != 0);
    bool on = false;
    if (m_accessor->getValueByIDBool(AdditionalModel::kSmtId, on) == 0 && m_model->getBCurrentSMTVisible()) {
        m_model->setBCurrentSMT(on);
        m_model->setBTuningSMT(on);
        m_model->setStrCurrentSMT(valueText(AdditionalModel::kSmtId, on ? 1 : 0));
    }
}

void AdditionalModelHandler::readMam()
{
    ComponentDetails details {};
    if (!describe(AdditionalModel::kMamId, details))
        return;
    m_model->setMamSupport({ details.isSupported != 0, details.isTunable != 0 });
    m_model->setBCurrentMAMVisible(details.isSupported != 0);
    m_model->setBTuningMAMVisible(details.isTunable != 0);
    QString text;
    if (m_model->getBCurrentMAMVisible() && m_accessor->getMAMValue(AdditionalModel::kMamId, text) == 0)
        m_model->setStrCurrentMAM(text);
}

void AdditionalModelHandler::readLcm(int coreCount)
{
    m_model->setBRestartLCM(true);
    ComponentDetails details {};
    if (!describe(AdditionalModel::kLcmId, details))
        return;
    const auto show = [this] {
        m_model->setLcmSupport({ true, true });
        m_model->setBCurrentLCMVisible(true);
        m_model->setBTuningLCMVisible(true);
    };
    if (details.isSupported && details.isTunable) {
        show();
        bool on = false;
        if (m_accessor->getValueByIDBool(AdditionalModel::kLcmId, on) == 0) {
            m_model->setStrCurrentLCM(valueText(AdditionalModel::kLcmId, on ? 1 : 0));
            m_model->setVarCurrentLCM(on);
            m_model->setVarTuningLCM(on);
        }
    } else if (coreCount > 8) {
        // Parts whose firmware does not offer LCM limit the processor count through the boot options.
        show();
        bool smtOn = false;
        m_accessor->getValueByIDBool(AdditionalModel::kSmtId, smtOn);
        const int value = m_bootOptionLcm(coreCount, smtOn);
        m_model->setVarCurrentLCM(value);
        m_model->setVarTuningLCM(value);
        m_model->setStrCurrentLCM(valueText(AdditionalModel::kLcmId, value));
    }
}

void AdditionalModelHandler::readMaxTemperature(bool manualNow)
{
    ComponentDetails details {};
    if (!describe(AdditionalModel::kMaxTemperatureId, details))
        return;
    m_model->setMaxTemperatureSupport({ details.isSupported != 0, details.isTunable != 0 });
    if (details.isSupported) {
        m_model->setBCurrentMaxTemperatureVisible(!manualNow);
        int celsius = 0;
        if (m_accessor->getValueByID(AdditionalModel::kMaxTemperatureId, celsius) == 0) {
            m_model->setVarCurrentMaxTemperature(celsius);
            m_confirmed.took(AdditionalModel::kMaxTemperatureId, manualNow ? QVariant() : QVariant(celsius));
        }
    }
    if (details.isTunable) {
        m_model->setBTuningMaxTemperatureVisible(m_model->isAdvancedView() && !manualNow);
        m_model->setVarMaxTemperatureMinLimit(details.minimum);
        m_model->setVarMaxTemperatureMaxLimit(details.maximum);
        m_model->setIMaxTemperatureStepSize(details.step);
        // Until the view or the operating mode sets it, the tuning value is the limit in force, so an apply
        // in between writes no value the user never chose.
        m_model->setVarTuningMaxTemperature(m_model->getVarCurrentMaxTemperature());
    }
}

void AdditionalModelHandler::readIoClock()
{
    const bool roundingFirmware = m_iProcessorType == cputext::kRoundedIoClockType;
    const bool manualNow = isManualNow();
    ListValue pair { 0, 0 };
    bool pairRead = false;

    ComponentDetails minimum {};
    if (describe(AdditionalModel::kIoClockMinId, minimum)) {
        m_model->setIoClockMetricsSupported(minimum.isSupported != 0);
        m_model->setIoClockMinTunable(minimum.isTunable != 0);
        if (roundingFirmware)
            m_model->setStrTooltipIOClockMin(
                cputext::withIoClockRoundingNote(m_model->getStrTooltipIOClockMin()));
        if (minimum.isSupported && m_accessor->getListValueByID(AdditionalModel::kIoClockMinId, pair) == 0) {
            pairRead = true;
            m_model->setBMetricsIOClockVisible(true);
            m_model->setIMetricsIOClockMinValue(pair.first);
        }
        if (minimum.isTunable) {
            m_model->setBTuningIOClockMinVisible(m_model->isAdvancedView() && manualNow);
            m_model->setITuningIOClockMinValueMin(minimum.minimum);
            // Until the maximum's own value bounds it, the minimum may go as high as the hardware allows.
            m_model->setITuningIOClockMinValueMax(minimum.maximum);
            m_model->setITuningIOClockMinValue(pairRead ? pair.first : 0);
            m_model->setIIOClockStepSize(minimum.step);
        }
    }

    ComponentDetails maximum {};
    if (!describe(AdditionalModel::kIoClockMaxId, maximum))
        return;
    m_model->setIoClockMetricsSupported(maximum.isSupported != 0);
    m_model->setIoClockMaxTunable(maximum.isTunable != 0);
    if (roundingFirmware)
        m_model->setStrTooltipIOClockMax(
            cputext::withIoClockRoundingNote(m_model->getStrTooltipIOClockMax()));
    if (maximum.isSupported && m_accessor->getListValueByID(AdditionalModel::kIoClockMaxId, pair) == 0) {
        pairRead = true;
        m_model->setBMetricsIOClockVisible(true);
        m_model->setIMetricsIOClockMaxValue(pair.second);
    }
    if (!maximum.isTunable)
        return;
    m_model->setBTuningIOClockMaxVisible(m_model->isAdvancedView() && manualNow);
    if (m_model->ioClockMinTunable()) {
        m_model->setITuningIOClockMinValueMax(pair.second);
        m_model->setITuningIOClockMaxValueMin(pair.first);
    } else {
        m_model->setITuningIOClockMaxValueMin(maximum.minimum);
    }
    m_model->setITuningIOClockMaxValueMax(maximum.maximum);
    m_model->setITuningIOClockMaxValue(pair.second);
    m_model->setIIOClockStepSize(maximum.step);
}

bool AdditionalModelHandler::isManualNow() const
{
    int word = 0;
    if (!m_accessor || m_accessor->getCurrentOCMode(kOcModeWordId, word) != 0)
        return false;
    return (word & kManualModeBit) != 0;
}

QString AdditionalModelHandler::valueText(int id, int value) const
{
    QString text;
    if (m_accessor)
        m_accessor->getMemoryMappingValueFromIndex(id, value, text);
    return text;
}

QString AdditionalModelHandler::processorTitle() const
{
    return cputext::processorTitle(m_strProcessorName);
}

bool AdditionalModelHandler::panelFlag(const QString& section) const
{
    return cputext::preferenceFlag(m_preferences, section, QString::number(kPanelKey));
}

void AdditionalModelHandler::saveMetricsExpanded(bool c_bValue)
{
    if (m_preferences && !m_bInitialising)
        m_preferences->setValue(kDashboardPreferences, QString::number(kPanelKey), c_bValue);
}

int AdditionalModelHandler::refreshValues()
{
    if (!m_model || !m_accessor || !m_model->maxTemperatureSupport().metrics)
        return 0;
    if (isManualNow()) {
        m_model->setBCurrentMaxTemperatureVisible(false);
        return 0;
    }
    m_model->setBCurrentMaxTemperatureVisible(true);
    int celsius = 0;
    if (m_accessor->getValueByID(AdditionalModel::kMaxTemperatureId, celsius) == 0)
        m_model->setVarCurrentMaxTemperature(celsius);
    return 0;
}

// ---- LCM slots

bool AdditionalModelHandler::pushSystemLCMModeToStock()
{
    if (!m_model || !m_accessor || !m_model->lcmSupport().tunable)
        return false;
    const int smt = m_model->smtSupport().tunable && m_model->getBCurrentSMT() ? 1 : 0;
    return m_accessor->setCoreConfigByID(AdditionalModel::kLcmId, { 0, smt }, WriteTargetImmediate) == 0;
}

void AdditionalModelHandler::handleLCMTuningChange()
{
    if (!m_model || !m_model->getBLCMSMTException())
        return;
    if (m_model->isLcmOnInTuning())
        m_model->setSmtHelp(true, tr("SMT is not available when LCM is ON"));
    else
        m_model->setSmtHelp(false, QString());
}

// ---- views and panels

bool AdditionalModelHandler::isHardwareSupported(const int& c_iHardwareType)
{
    return isServed(c_iHardwareType) && m_model && m_model->getBIsAdditionalControlsSupported();
}

void AdditionalModelHandler::handleHardwareViewChanged(const int& c_iHardwareType, const int& c_iHardwareView)
{
    if (c_iHardwareType != 2 || !m_model)
        return;
    AdditionalModel& m = *m_model;
    const bool advanced = c_iHardwareView != 0;
    m.setAdvancedView(advanced);
    if (advanced) {
        m.setBIsAdditionalControlsSupported(m.isAnyTunable());
        if (m.maxTemperatureSupport().tunable)
            m.setBTuningMaxTemperatureVisible(m.selectedOcMode() != AdditionalModel::kManualModeId);
        m.setBTuningIOClockMinVisible(true);
        m.setBTuningIOClockMaxVisible(true);
        return;
    }
    m.setBIsAdditionalControlsSupported(
        m.smtSupport().tunable || m.mamSupport().tunable || m.lcmSupport().tunable);
    m.setBTuningMaxTemperatureVisible(false);
    m.setVarTuningMaxTemperature(m.getVarMaxTemperatureMaxLimit());
    m.setBTuningIOClockMinVisible(false);
    m.setBTuningIOClockMaxVisible(false);
    if (m.ioClockMinTunable())
        m.setITuningIOClockMinValue(m.getIMetricsIOClockMinValue());
    if (m.ioClockMaxTunable())
        m.setITuningIOClockMaxValue(m.getIMetricsIOClockMaxValue());
}

void AdditionalModelHandler::setControlExpandedState(
    const int& c_iPage, const int& c_iHardwareType, const bool& c_bExpanded, const bool& c_bProfilePage)
{
    if (c_iHardwareType != 2 || !m_model)
        return;
    if (c_iPage == 1)
        m_model->setBIsAdditionalControlMetricsExpanded(c_bExpanded);
    else if (c_iPage == 2 && c_bProfilePage)
        m_model->setBIsAdditionalControlProfileExpanded(c_bExpanded);
    else if (c_iPage == 2)
        m_model->setBIsAdditionalControlTuningExpanded(c_bExpanded);
}

int AdditionalModelHandler::getControlExpandedState(
    const int& c_iPage, const int& c_iHardwareType, bool& expanded, const bool& c_bProfilePage)
{
    if (c_iHardwareType != 2 || !m_model)
        return -1;
    const AdditionalModel& m = *m_model;
    if (c_iPage == 1) {
        const bool anyShown = m.getBCurrentSMTVisible() || m.getBCurrentMAMVisible()
            || m.getBCurrentLCMVisible() || m.maxTemperatureSupport().metrics || m.ioClockMetricsSupported();
        if (!anyShown)
            return -1;
        expanded = m.getBIsAdditionalControlMetricsExpanded();
        return 0;
    }
    if (c_iPage == 2 && m.getBIsAdditionalControlsSupported()) {
        expanded = c_bProfilePage ? m.getBIsAdditionalControlProfileExpanded()
                                  : m.getBIsAdditionalControlTuningExpanded();
        return 0;
    }
    return -1;
}

void AdditionalModelHandler::saveAppliedState()
{
    if (m_preferences && m_model)
        m_preferences->setValue(kWorkspacePreferences, QString::number(kPanelKey),
            m_model->getBIsAdditionalControlTuningExpanded());
}

void AdditionalModelHandler::restoreSavedState()
{
    if (m_model)
        m_model->setBIsAdditionalControlTuningExpanded(panelFlag(kWorkspacePreferences));
}

void AdditionalModelHandler::resetExpandedStates(
    const int& c_iKind, const int& c_iHardwareType, const int& c_iSource)
{
    if (!m_model)
        return;
    switch (c_iKind) {
    case 0:
        m_model->setBIsAdditionalControlMetricsExpanded(true);
        break;
    case 1:
        m_model->setBIsAdditionalControlTuningExpanded(true);
        break;
    case 2:
        if (!isServed(c_iHardwareType))
            break;
        if (c_iSource == 1)
            m_model->setBIsAdditionalControlProfileExpanded(
                m_model->getBIsAdditionalControlMetricsExpanded());
        else if (c_iSource == 2)
            m_model->setBIsAdditionalControlProfileExpanded(m_model->getBIsAdditionalControlTuningExpanded());
        else
            m_model->setBIsAdditionalControlProfileExpanded(true);
        break;
    default:
        break;
    }
}

// ---- tuning values

int AdditionalModelHandler::discardTuning(const int& c_iHardwareType)
{
    if (!isServed(c_iHardwareType) || !m_model)
        return -1;
    m_adjustedImports.clear();
    AdditionalModel& m = *m_model;
    if (m.smtSupport().tunable)
        m.setBTuningSMT(m.getBCurrentSMT());
    if (m.mamSupport().tunable)
        m.setBTuningMAM(m.getBCurrentMAM());
    if (m.lcmSupport().tunable)
        m.setVarTuningLCM(m.getVarCurrentLCM());
    // Hidden while Manual is chosen, the limit is still the page's value of it, which a profile holds: the one
    // in force, not what the last profile read left there. The basic view keeps the board's limit.
    if (m.maxTemperatureSupport().tunable && m.isAdvancedView())
        m.setVarTuningMaxTemperature(m.getVarCurrentMaxTemperature());
    if (m.ioClockMinTunable())
        m.setITuningIOClockMinValue(m.getIMetricsIOClockMinValue());
    if (m.ioClockMaxTunable())
        m.setITuningIOClockMaxValue(m.getIMetricsIOClockMaxValue());
    return 0;
}

int AdditionalModelHandler::resetTuningToStock(const int& c_iHardwareType)
{
    if (!isServed(c_iHardwareType) || !m_model)
        return -1;
    m_adjustedImports.clear();
    AdditionalModel& m = *m_model;
    if (m.smtSupport().tunable)
        m.setBTuningSMT(true);
    if (m.mamSupport().tunable)
        m.setBTuningMAM(false);
    if (m.lcmSupport().tunable)
        m.setVarTuningLCM(0);
    if (m.maxTemperatureSupport().tunable)
        m.setVarTuningMaxTemperature(m.getVarMaxTemperatureMaxLimit());
    if (m.ioClockMinTunable())
        m.setITuningIOClockMinValue(m.getIMetricsIOClockMinValue());
    if (m.ioClockMaxTunable())
        m.setITuningIOClockMaxValue(m.getIMetricsIOClockMaxValue());
    resetExpandedStates(2, c_iHardwareType, 0);
    return -1;
}

int AdditionalModelHandler::getPersistenceState(const int& c_iHardwareType)
{
    if (!isServed(c_iHardwareType) || !m_model)
        return 0;
    const AdditionalModel& m = *m_model;
    if ((m.smtSupport().tunable && !m.getBCurrentSMT()) || (m.lcmSupport().tunable && m.isLcmOnNow()))
        return 2;
    if (m.maxTemperatureSupport().tunable
        && m.getVarCurrentMaxTemperature().toInt() != m.getVarMaxTemperatureMaxLimit().toInt())
        return 1;
    return 0;
}

// ---- validation

CompData AdditionalModelHandler::changeRow(int id, const QString& name) const
{
    CompData row;
    row.iConfigID = id;
    row.strCompConfigName = name;
    row.iGroupConfigID = kGroupId;
    row.bApplyReq = true;
    return row;
}

int AdditionalModelHandler::validateTuningChanges(CompDataGroup& out)
{
    out.strHardwareName = processorTitle();
    out.iHandlerConfigID = kHandlerId;
    if (!m_model)
        return 0;
    const AdditionalModel& m = *m_model;
    const bool manualNow = isManualNow();
    QList<CompData> rows;

    if (m.smtSupport().tunable && m.getBTuningSMT() != m.getBCurrentSMT()
        && !(m.getBLCMSMTException() && m.isLcmOnInTuning())) {
        CompData row = changeRow(AdditionalModel::kSmtId, m.getStrNameSMT());
        row.bRestartReq = true;
        row.valCurrent = valueText(AdditionalModel::kSmtId, m.getBCurrentSMT() ? 1 : 0);
        row.valSelected = valueText(AdditionalModel::kSmtId, m.getBTuningSMT() ? 1 : 0);
        row.varValues = QVariantList { m.getBTuningSMT(), m.getVarTuningLCM() };
        rows.append(row);
    }
    if (m.mamSupport().tunable && m.getBTuningMAM() != m.getBCurrentMAM()) {
        CompData row = changeRow(AdditionalModel::kMamId, m.getStrNameMAM());
        row.bRestartReq = true;
        row.valCurrent = valueText(AdditionalModel::kMamId, m.getBCurrentMAM() ? 1 : 0);
        row.valSelected = valueText(AdditionalModel::kMamId, m.getBTuningMAM() ? 1 : 0);
        row.varValues = m.getBTuningMAM();
        rows.append(row);
    }
    if (m.lcmSupport().tunable && m.getVarTuningLCM().toInt() != m.getVarCurrentLCM().toInt()) {
        if (!m.isAdvancedView() && (m.metricsCoresParked() || m.metricsCurveOptimizerOn())) {
            // In the basic view the user cannot undo what blocks LCM, so the change is refused alone.
            CompData row = changeRow(AdditionalModel::kLcmId, m.getStrNameLCM());
            row.bApplyReq = false;
            row.bException = true;
            row.strExceptionString = m.metricsCoresParked()
                ? tr("LCM cannot be enabled when Cores are currently disabled")
                : tr("LCM cannot be enabled when Curve Optimizer mode is currently ON");
            out.listCompData = { row };
            return 0;
        }
        CompData row = changeRow(AdditionalModel::kLcmId, m.getStrNameLCM());
        row.bRestartReq = true;
        row.valCurrent = valueText(AdditionalModel::kLcmId, m.getVarCurrentLCM().toInt());
        row.valSelected = valueText(AdditionalModel::kLcmId, m.getVarTuningLCM().toInt());
        row.varValues = QVariantList { m.getVarTuningLCM(), m.getBTuningSMT() };
        rows.append(row);
    }
    validateMaxTemperature(rows, manualNow);

    const QVariantList ioClockPair { m.getITuningIOClockMinValue(), m.getITuningIOClockMaxValue() };
    const auto ioClockRow = [&](int id, const QString& name, const QString& unit, int current, int tuning) {
        CompData row = changeRow(id, name);
        row.bRestartReq = true;
        row.valCurrent = current;
        row.valSelected = tuning;
        row.strCompCurrentUnit = unit;
        row.strCompSelectedUnit = unit;
        row.varValues = ioClockPair;
        m_adjustedImports.mark(row, id, 0, tuning);
        rows.append(row);
    };
    if (m.getBTuningIOClockMinVisible() && m.getIMetricsIOClockMinValue() != m.getITuningIOClockMinValue())
        ioClockRow(AdditionalModel::kIoClockMinId, m.getStrNameIOClockMin(), m.getStrUnitIOClockMin(),
            m.getIMetricsIOClockMinValue(), m.getITuningIOClockMinValue());
    if (m.getBTuningIOClockMaxVisible() && m.getIMetricsIOClockMaxValue() != m.getITuningIOClockMaxValue())
        ioClockRow(AdditionalModel::kIoClockMaxId, m.getStrNameIOClockMax(), m.getStrUnitIOClockMax(),
            m.getIMetricsIOClockMaxValue(), m.getITuningIOClockMaxValue());

    out.listCompData = rows;
    return 0;
}

// The maximum temperature is shown as "NA" on the side where the board sets it: now, when the processor
// runs in manual overclocking (M), and in the tuning, when Manual is chosen (T).
//
//   view      control shown  M    T    row
//   basic     any            no   yes  current -> "NA" (nothing is written)
//   basic     any            yes  no   "NA" -> tuning
//   basic     any            no   no   current -> tuning, when they differ
//   basic     any            yes  yes  none
//   advanced  no             no   yes  current -> "NA" (nothing is written)
//   advanced  no             yes  any  none
//   advanced  no             no   no   none
//   advanced  yes            no   any  current -> tuning, when they differ
//   advanced  yes            yes  any  "NA" -> tuning
void AdditionalModelHandler::validateMaxTemperature(QList<CompData>& rows, bool manualNow) const
{
    const AdditionalModel& m = *m_model;
    if (!m.maxTemperatureSupport().tunable)
        return;
    const bool manualChosen = m.selectedOcMode() == AdditionalModel::kManualModeId;
    const QVariant current = m.getVarCurrentMaxTemperature();
    const QVariant tuning = m.getVarTuningMaxTemperature();
    const bool differ = current.toInt() != tuning.toInt();
    enum class Row { None, CurrentToNa, NaToTuning, CurrentToTuning };
    Row kind = Row::None;
    if (!m.isAdvancedView()) {
        if (!manualNow && manualChosen)
            kind = Row::CurrentToNa;
        else if (manualNow && !manualChosen)
            kind = Row::NaToTuning;
        else if (!manualNow && !manualChosen && differ)
            kind = Row::CurrentToTuning;
    } else if (!m.getBTuningMaxTemperatureVisible()) {
        if (!manualNow && manualChosen)
            kind = Row::CurrentToNa;
    } else if (!manualNow) {
        if (differ)
            kind = Row::CurrentToTuning;
    } else {
        kind = Row::NaToTuning;
    }
    if (kind == Row::None)
        return;

    CompData row = changeRow(AdditionalModel::kMaxTemperatureId, m.getStrNameMaxTemperature());
    const QString na = tr("NA");
    const QString unit = m.getStrMaxTemperatureUnit();
    row.valCurrent = kind == Row::NaToTuning ? QVariant(na) : current;
    row.strCompCurrentUnit = kind == Row::NaToTuning ? QString() : unit;
    row.valSelected = kind == Row::CurrentToNa ? QVariant(na) : tuning;
    row.strCompSelectedUnit = kind == Row::CurrentToNa ? QString() : unit;
    if (kind != Row::CurrentToNa)
        m_adjustedImports.mark(row, AdditionalModel::kMaxTemperatureId, 0, tuning);
    // An empty text: the board takes the limit over, nothing is written.
    row.varValues = kind == Row::CurrentToNa ? QVariant(QString()) : tuning;
    rows.append(row);
}

// ---- writes

void AdditionalModelHandler::applyTuning(QList<CompDataGroup>& selection, const bool& c_bRestartRequired,
    const bool& c_bCpuSelected, const bool& c_bMemorySelected)
{
    Q_UNUSED(c_bMemorySelected);
    if (!m_accessor)
        return;
    for (qsizetype g = selection.size() - 1; g >= 0; --g) {
        CompDataGroup& group = selection[g];
        if (group.iHandlerConfigID != kHandlerId)
            continue;
        // Both I/O clock rows write the one pair; the second row takes the first one's result.
        std::optional<int> ioClockStatus;
        for (qsizetype i = group.listCompData.size() - 1; i >= 0; --i) {
            const CompData& row = group.listCompData.at(i);
            const QVariantList values = row.varValues.toList();
            int status = -1;
            switch (row.iConfigID) {
            case AdditionalModel::kSmtId:
                status = m_accessor->setCoreConfigByID(AdditionalModel::kSmtId,
                    { values.value(0).toBool() ? 1 : 0, values.value(1).toInt() }, WriteTargetImmediate);
                break;
            case AdditionalModel::kMamId:
                status = m_accessor->setValueByIDBool(
                    AdditionalModel::kMamId, row.varValues.toBool(), WriteTargetImmediate);
                break;
            case AdditionalModel::kLcmId:
                status = m_accessor->setCoreConfigByID(AdditionalModel::kLcmId,
                    { values.value(0).toInt(), values.value(1).toBool() ? 1 : 0 }, WriteTargetImmediate);
                break;
            case AdditionalModel::kMaxTemperatureId:
                if (!c_bCpuSelected)
                    continue;
                if (row.varValues.toString().isEmpty()) {
                    // "NA": the board takes the limit over, so nothing is written, neither now nor after the
                    // restart.
                    status = 0;
                    m_confirmed.wrote(AdditionalModel::kMaxTemperatureId, QVariant(), c_bRestartRequired);
                } else if (c_bRestartRequired) {
                    // Written after the restart, from the to-do file.
                    status = 0;
                    m_confirmed.waits(AdditionalModel::kMaxTemperatureId, row.varValues.toInt());
                } else {
                    status = m_accessor->setValueByID(
                        AdditionalModel::kMaxTemperatureId, row.varValues.toInt(), WriteTargetImmediate);
                    if (status == 0)
                        m_confirmed.took(AdditionalModel::kMaxTemperatureId, row.varValues.toInt());
                }
                break;
            case AdditionalModel::kIoClockMinId:
            case AdditionalModel::kIoClockMaxId:
                if (!ioClockStatus)
                    ioClockStatus = m_accessor->setCoreConfigByID(AdditionalModel::kIoClockPairId,
                        { values.value(0).toInt(), values.value(1).toInt() }, WriteTargetImmediate);
                status = *ioClockStatus;
                break;
            default:
                continue;
            }
            if (status == 0)
                group.listCompData.removeAt(i);
        }
        if (group.listCompData.isEmpty())
            selection.removeAt(g);
    }
}

int AdditionalModelHandler::readStockValues(const int& c_iHardwareType, CompDataGroup& out)
{
    if (!isServed(c_iHardwareType) || !m_model || !m_accessor)
        return -1;
    const AdditionalModel& m = *m_model;
    out.strHardwareName = processorTitle();
    out.iHandlerConfigID = kHandlerId;
    const auto failed = [&](int id, const QString& name) { out.listCompData.append(changeRow(id, name)); };
    int result = -1;
    if (m.smtSupport().tunable && !m.getBCurrentSMT()) {
        result = m_accessor->setCoreConfigByID(AdditionalModel::kSmtId, { 1, 0 }, WriteTargetImmediate);
        if (result != 0)
            failed(AdditionalModel::kSmtId, m.getStrNameSMT());
    }
    if (m.lcmSupport().tunable && m.isLcmOnNow()) {
        const int smt = m.smtSupport().tunable && m.getBTuningSMT() ? 1 : 0;
        result = m_accessor->setCoreConfigByID(AdditionalModel::kLcmId, { 0, smt }, WriteTargetImmediate);
        if (result != 0)
            failed(AdditionalModel::kLcmId, m.getStrNameLCM());
    }
    if (m.maxTemperatureSupport().tunable
        && m.getVarCurrentMaxTemperature().toInt() != m.getVarMaxTemperatureMaxLimit().toInt()) {
        const int board = m.getVarMaxTemperatureMaxLimit().toInt();
        if (m_accessor->setValueByID(AdditionalModel::kMaxTemperatureId, board, WriteTargetImmediate) != 0)
            failed(AdditionalModel::kMaxTemperatureId, m.getStrNameMaxTemperature());
        else
            m_confirmed.took(AdditionalModel::kMaxTemperatureId, board);
    }
    return result;
}
