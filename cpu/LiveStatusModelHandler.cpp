/*
 * Builds the live gauges, refreshes their readings from the accessor and keeps their visibility in
 * the preferences. buildNodes() makes one node for each supported component, restores its stored
 * flags and only then connects its signals, so later changes flow to the preferences, the
 * telemetry and the model's page-wide flags. updateValues() then reads each gauge through
 * updateNode(), which also picks the colour from how near the reading is to its limit. The model
 * lists the nodes, but this handler creates and deletes both. Calls made before the model exists
 * do nothing or report a default.
 */
#include "LiveStatusModelHandler.h"

#include "CorvidHandler.h"
#include "CpuShared.h"
#include "HardwareConversions.h"
#include "LiveStatusModel.h"
#include "LiveStatusModelNode.h"
#include "PreferencesIOHandler.h"
#include "QmlRegistration.h"
#include "SDKAccessor.h"

#include <cmath>

namespace {

// These numeric strings are preference sections, apart from the last, which is a key. The System
// and processor sections hold one flag per gauge, keyed by the gauge's ID, such as "2006".
const QString kSystemPreferences = QStringLiteral("1005");
const QString kCpuPreferences = QStringLiteral("1006");
const QString kDashboardPreferences = QStringLiteral("1001");
const QString kCpuPanelKey = QStringLiteral("1004");

constexpr int kDecimals = 3;
// A temperature gauge runs up to the maximum temperature limit in force.
constexpr int kMaxTemperatureId = 7005;
constexpr int kPptLimitId = 3009;

// Range of the I/O clock gauge where the firmware rounds the clock (MHz).
constexpr double kRoundedIoClockMinimumMhz = 55.0;
constexpr double kRoundedIoClockMaximumMhz = 1600.0;

const QString kGreen = QStringLiteral("#7EA331");
const QString kOrange = QStringLiteral("#CD6224");
const QString kRed = QStringLiteral("#DD0333");

// The operating-mode limit a "% of" gauge is measured against.
int limitIdOf(int gaugeId)
{
    // Several gauges map to one limit: 2007, 2011 and 2012 all use 3010, which is why readLimit()
    // caches. This switch must cover the same IDs as isShareGauge(), or a gauge would be measured
    // against limit ID 0.
    switch (gaugeId) {
    case 2006:
        return kPptLimitId;
    case 2007:
    case 2011:
    case 2012:
        return 3010;
    case 2008:
        return 3013;
    case 2009:
    case 2013:
    case 2014:
        return 3011;
    case 2010:
        return 3015;
    default:
        return 0;
    }
}

// True for gauges whose current value is a percentage of a limit, not the reading itself. They
// also get no minimum/maximum in their tooltip.
bool isShareGauge(int id)
{
    return id >= 2006 && id <= 2014;
}

// The places a gauge shows, fixed per gauge so its text keeps its width from tick to tick: the powers and
// voltages, read in fractions, with every place of the precision; the clocks, whole degrees and the
// percentages of a limit, which are whole numbers once rounded to it, with none.
int shownPlacesOf(int id)
{
    const bool fractional = id == 2004 || id == 2005 || (id >= 2015 && id <= 2018);
    return fractional ? kDecimals : 0;
}

} // namespace

LiveStatusModelHandler::LiveStatusModelHandler(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , m_accessor(collaborators.accessor)
    , m_preferences(collaborators.preferences)
    , m_telemetry(collaborators.telemetry)
    , m_iProcessorType(collaborators.processorType)
    , m_strProcessorName(std::move(collaborators.processorName))
{
}

LiveStatusModelHandler::~LiveStatusModelHandler()
{
    if (m_model) {
        // The list is copied out first because it goes away with the model. The gauges were
        // created without a parent, so they must be deleted by hand; the model too, as the "this"
        // it was given is its handler and not its QObject parent.
        const QList<LiveStatusModelNode*> nodes = m_model->getCurrentLiveStatusModel();
        delete m_model;
        qDeleteAll(nodes);
    }
}

LiveStatusModelHandler* LiveStatusModelHandler::getInstance()
{
    static LiveStatusModelHandler* instance = nullptr;
    if (!instance)
        instance = new LiveStatusModelHandler(Collaborators::program());
    return instance;
}

// Returns null before the build, and also for a component that buildNodes() skipped as
// unsupported, so callers must check the result.
LiveStatusModelNode* LiveStatusModelHandler::node(int c_iConfigID) const
{
    if (!m_model)
        return nullptr;
    for (LiveStatusModelNode* candidate : m_model->getCurrentLiveStatusModel()) {
        if (candidate->componentId() == c_iConfigID)
            return candidate;
    }
    return nullptr;
}

int LiveStatusModelHandler::qmlregister(QQmlApplicationEngine* engine)
{
    Q_UNUSED(engine);
    // An existing model marks the work as done, so a repeated call changes nothing. For the same
    // reason this call has to come before any direct call to buildNodes(), which creates a model
    // of its own.
    if (m_model)
        return 0;
    m_model = new LiveStatusModel(this);
    registerReadOnlyType<LiveStatusModelNode>("IXUCPUModel", "LiveStatusModelNode");
    registerSingletonObject<LiveStatusModel>("IXUCPUModel", "LiveStatusModel", m_model);
    buildNodes();
    return 0;
}

void LiveStatusModelHandler::buildNodes()
{
    if (!m_model)
        m_model = new LiveStatusModel(this);
    const QString cpuPage = cpuPageName();
    // Counting upwards is what puts the model's list in component-ID order. A gauge that is
    // unsupported, or whose details can't be read, is left out altogether rather than listed
    // empty.
    for (int id = kFirstGaugeId; id <= kLastGaugeId; ++id) {
        ComponentDetails details {};
        int scale = 1;
        if (!m_accessor || m_accessor->getComponentDetails(id, details, scale) != 0 || !details.isSupported)
            continue;
        auto* node = new LiveStatusModelNode;
        node->setComponentId(id);
        node->setILiveStatusCompPrecision(kDecimals);
        node->setShownPlaces(shownPlacesOf(id));
        node->setBLiveStatusSystemCompVisible(
            cputext::preferenceFlag(m_preferences, kSystemPreferences, QString::number(id)));
        node->setBLiveStatusCPUCompVisible(
            cputext::preferenceFlag(m_preferences, kCpuPreferences, QString::number(id)));
        node->setBLiveStatusCompTooltipMinMaxVisible(!isShareGauge(id));
        // On this processor type the last gauge takes the fixed range above in place of the
        // library's, and its tooltip gains the rounding note.
        if (id == kLastGaugeId && m_iProcessorType == cputext::kRoundedIoClockType) {
            node->setDLiveStatusCompMinimumVal(kRoundedIoClockMinimumMhz);
            node->setDLiveStatusCompMaximumVal(kRoundedIoClockMaximumMhz);
            node->setStrLiveStatusCompTooltip(
                cputext::withIoClockRoundingNote(node->getStrLiveStatusCompTooltip()));
        } else {
            // The library reports its range as scaled integers: a minimum of 250 with a scale of
            // 10 becomes 25.0. A scale of 0 is taken as 1 to avoid dividing by zero.
            const double divisor = scale != 0 ? static_cast<double>(scale) : 1.0;
            node->setDLiveStatusCompMinimumVal(static_cast<double>(details.minimum) / divisor);
            // The library's maximum is unsigned.
            node->setDLiveStatusCompMaximumVal(
                static_cast<double>(static_cast<uint32_t>(details.maximum)) / divisor);
        }
        // A starting colour, replaced by the first successful reading. The peak clock gauge keeps
        // it, as updateNode() never recolours that one.
        node->setStrLiveStatusCompColor(kGreen);
        // Connected after the first values, so reading the preferences writes nothing back.
        connect(node, &LiveStatusModelNode::notifySystemLiveStatusVisbility, this,
            &LiveStatusModelHandler::updateLiveStatusSystemPreferences);
        connect(node, &LiveStatusModelNode::notifyCPULiveStatusVisbility, this,
            &LiveStatusModelHandler::updateLiveStatusCPUPreferences);
        connect(node, &LiveStatusModelNode::notifySystemLiveStatusVisbility, m_model,
            &LiveStatusModel::updateLiveStatusCompSystemDashboardVisibleChanged);
        connect(node, &LiveStatusModelNode::notifyCPULiveStatusVisbility, m_model,
            &LiveStatusModel::updateLiveStatusCompVisibleChanged);
        // The starting visibility is logged here because the connections above report only later
        // changes.
        logVisibility(QStringLiteral("System"), id, node->getBLiveStatusSystemCompVisible());
        logVisibility(cpuPage, id, node->getBLiveStatusCPUCompVisible());
        m_model->appendNode(node);
    }
    // Values are read before the list is announced, so pages that react to the signal find gauges
    // already filled if the read succeeded.
    updateValues();
    emit m_model->currentLiveStatusModelChanged();

    // Reading the stored choice back is no change to save.
    m_bBuilding = true;
    m_model->setBIsLiveStatusControlCPUMetricsExpanded(
        cputext::preferenceFlag(m_preferences, kDashboardPreferences, kCpuPanelKey));
    m_bBuilding = false;
    // Connected before the two updates below so that the first result is passed on as well.
    // qOverload is needed because the signal also exists without an argument.
    connect(m_model, qOverload<bool>(&LiveStatusModel::bIsLiveStatusSystemDashboardCompVisibleChanged), this,
        &LiveStatusModelHandler::notifyLiveStatusSystemCompVisiblity);
    // Both flags start as false, so these calls signal only if some gauge is shown on the page
    // concerned.
    m_model->updateLiveStatusCompSystemDashboardVisibleChanged();
    m_model->updateLiveStatusCompVisibleChanged();
}

void LiveStatusModelHandler::updateValues()
{
    if (!m_model || !m_accessor)
        return;
    // The block's contents are not used here; a nonzero status ends the tick and leaves every
    // gauge with its previous value and colour.
    PowerMonitorBlock block {};
    if (m_accessor->getPowerMonitorDetails(block) != 0)
        return;
    // Several gauges share a limit; within one tick it is the same value, so each is read once.
    m_tickLimits.clear();
    // A snapshot: the list is fixed after the build, but a tick must not depend on that.
    const QList<LiveStatusModelNode*> nodes = m_model->getCurrentLiveStatusModel();
    for (LiveStatusModelNode* gauge : nodes)
        updateNode(gauge);
}

// Each branch reads one kind of gauge and sets percent, which decides the colour at the end. A
// failed reading returns false before anything is set, so the gauge keeps its last value and
// colour.
bool LiveStatusModelHandler::updateNode(LiveStatusModelNode* gauge)
{
    const int id = gauge->componentId();
    double percent = 0.0;
    double value = 0.0;
    if (id == 2003) {
        if (m_accessor->getValueByIDDouble(id, value) != 0)
            return false;
        gauge->setDLiveStatusCompCurrentVal(value);
        percent = value; // degrees: 80 °C and up is warm, 90 °C and up hot
        int maximum = 0;
        // If the limit can't be read, the gauge keeps the maximum it had.
        if (m_accessor->getValueByID(kMaxTemperatureId, maximum) == 0)
            gauge->setDLiveStatusCompMaximumVal(maximum);
    } else if (id == 2004 || id == 2005) {
        if (m_accessor->getValueByIDDouble(id, value) != 0)
            return false;
        gauge->setDLiveStatusCompCurrentVal(value);
        // The gauge shows the reading itself, with the limit as its maximum; the percentage only
        // drives the colour. A reading of 120 against a limit of 150 gives 80, which is orange.
        const int limit = readLimit(kPptLimitId);
        percent = percentOf(value, limit);
        gauge->setDLiveStatusCompMaximumVal(limit);
    } else if (isShareGauge(id)) {
        if (m_accessor->getValueByIDDouble(id, value) != 0)
            return false;
        const int limit = readLimit(limitIdOf(id));
        percent = percentOf(value, limit);
        // Here the percentage is the value shown, with the limit kept beside it: a reading of 71
        // against 142 is stored as 50 with limit 142.
        gauge->setILiveStatusCompCurrentLimitVal(limit);
        gauge->setDLiveStatusCompCurrentVal(percent);
    } else if (id >= 2015 && id <= 2018) {
        if (m_accessor->getValueByIDDouble(id, value) != 0)
            return false;
        gauge->setDLiveStatusCompCurrentVal(value);
        // No limit applies to these gauges, so the reading itself is compared with the colour
        // thresholds.
        percent = value;
    } else if (id == kLastGaugeId) {
        ComponentDetails details {};
        int scale = 1;
        int mhz = 0;
        // Support is checked again on each tick, and the clock is read only if the component still
        // reports it.
        if (m_accessor->getComponentDetails(id, details, scale) != 0 || !details.isSupported
            || m_accessor->getValueByID(id, mhz) != 0)
            return false;
        gauge->setDLiveStatusCompCurrentVal(mhz);
        // The maximum is the one set in buildNodes(). With 1600, a clock of 1400 MHz is at 87.5
        // percent and shows orange.
        const int maximum = static_cast<int>(gauge->getDLiveStatusCompMaximumVal());
        percent = percentOf(mhz, maximum);
    } else {
        // The peak clock is the core view's; the pages show that one.
        return true;
    }
    gauge->setStrLiveStatusCompColor(colourFor(percent));
    return true;
}

int LiveStatusModelHandler::readLimit(int limitId)
{
    // A failed read is cached as 0 like any other value, so it is not tried again until
    // updateValues() clears the cache on the next tick.
    const auto known = m_tickLimits.constFind(limitId);
    if (known != m_tickLimits.constEnd())
        return *known;
    int limit = 0;
    if (m_accessor->getValueByID(limitId, limit) != 0)
        limit = 0;
    m_tickLimits.insert(limitId, limit);
    return limit;
}

QString LiveStatusModelHandler::colourFor(double c_dPercent)
{
    // Truncating means a colour changes only when the whole number is reached: 79.9 is still
    // green, 80 is orange, 89.9 is still orange and 90 is red.
    const double whole = std::trunc(c_dPercent);
    if (whole < 80)
        return kGreen;
    if (whole < 90)
        return kOrange;
    return kRed;
}

int LiveStatusModelHandler::percentOf(double c_dValue, double c_dLimit)
{
    // A limit of 0 also stands for one that couldn't be read; the result 0 avoids a division by
    // zero and leaves the gauge green.
    if (c_dLimit == 0)
        return 0;
    return hwconv::roundHalfAway(c_dValue * 100.0 / c_dLimit);
}

// Returns 0 even when the reading failed; the outcome of the tick is not reported.
int LiveStatusModelHandler::refreshValues()
{
    updateValues();
    return 0;
}

QString LiveStatusModelHandler::snapshotText(const LiveStatusModelNode& c_node)
{
    // At most six significant digits are written. A value of 50 with a limit of 142 gives "50% off
    // 142", then a blank and the unit.
    QString text = QString::number(c_node.getDLiveStatusCompCurrentVal(), 'g', 6);
    if (c_node.limit() != 0)
        text += QStringLiteral("% off ") + QString::number(c_node.limit());
    // Gauges without a limit keep the blank before their (empty) limit unit.
    return text + QLatin1Char(' ') + c_node.getStrLiveStatusCompLimitUnit();
}

int LiveStatusModelHandler::recordTelemetrySnapshot()
{
    if (!m_telemetry || !m_model)
        return 0;
    // Logs the values of the last tick without reading the hardware again, and includes gauges
    // that are hidden on the pages.
    for (const LiveStatusModelNode* gauge : m_model->getCurrentLiveStatusModel())
        m_telemetry->logCurrentSystemState(gauge->getStrLiveStatusCompName(), snapshotText(*gauge));
    return 0;
}

void LiveStatusModelHandler::setControlExpandedState(
    const int& c_iPage, const int& c_iHardwareType, const bool& c_bExpanded, const bool& c_bProfilePage)
{
    Q_UNUSED(c_bProfilePage);
    // Only page 1 with hardware type 2 names the panel kept here; other combinations are ignored.
    if (c_iPage == 1 && c_iHardwareType == 2 && m_model)
        m_model->setBIsLiveStatusControlCPUMetricsExpanded(c_bExpanded);
}

int LiveStatusModelHandler::getControlExpandedState(
    const int& c_iPage, const int& c_iHardwareType, bool& expanded, const bool& c_bProfilePage)
{
    Q_UNUSED(c_bProfilePage);
    // Returns -1 and leaves "expanded" untouched when the request is for another panel or when the
    // processor page shows no gauge, so callers must check the result before using it.
    if (c_iPage != 1 || c_iHardwareType != 2 || !m_model || !m_model->getBIsLiveStatusCpuMetricsCompVisible())
        return -1;
    expanded = m_model->getBIsLiveStatusControlCPUMetricsExpanded();
    return 0;
}

void LiveStatusModelHandler::resetExpandedStates(
    const int& c_iKind, const int& c_iHardwareType, const int& c_iSource)
{
    Q_UNUSED(c_iHardwareType);
    Q_UNUSED(c_iSource);
    // Only kind 0 resets anything: every gauge becomes visible on both pages and the panel opens.
    // The usual setters are used, so a changed panel state is saved too.
    if (c_iKind != 0 || !m_model)
        return;
    m_model->toggleAllLiveStatusSystemComponentVisiblity(true);
    m_model->toggleAllLiveStatusCPUComponentVisiblity(true);
    m_model->setBIsLiveStatusControlCPUMetricsExpanded(true);
}

void LiveStatusModelHandler::toggleAllLiveStatusSystemComponentVisiblity(const bool& c_bValue)
{
    if (m_model)
        m_model->toggleAllLiveStatusSystemComponentVisiblity(c_bValue);
}

// Sends the current state on request, for listeners that can't wait for the next change. Without a
// model it reports false.
void LiveStatusModelHandler::emitSystemCompVisibility()
{
    emit notifyLiveStatusSystemCompVisiblity(
        m_model && m_model->getBIsLiveStatusSystemDashboardCompVisible());
}

void LiveStatusModelHandler::saveCpuPanelExpanded(bool c_bValue)
{
    // The building flag blocks the write while buildNodes() applies the stored state, which
    // reaches this method through the model's setter.
    if (m_preferences && !m_bBuilding)
        m_preferences->setValue(kDashboardPreferences, kCpuPanelKey, c_bValue);
}

void LiveStatusModelHandler::updateLiveStatusSystemPreferences(int c_iLivestatusCompConfigID, bool c_bValue)
{
    if (m_preferences)
        m_preferences->setValue(kSystemPreferences, QString::number(c_iLivestatusCompConfigID), c_bValue);
    // The change is logged even when there are no preferences to save it in.
    logVisibility(QStringLiteral("System"), c_iLivestatusCompConfigID, c_bValue);
}

void LiveStatusModelHandler::updateLiveStatusCPUPreferences(int c_iLivestatusCompConfigID, bool c_bValue)
{
    if (m_preferences)
        m_preferences->setValue(kCpuPreferences, QString::number(c_iLivestatusCompConfigID), c_bValue);
    logVisibility(cpuPageName(), c_iLivestatusCompConfigID, c_bValue);
}

// The telemetry names the processor page by its card title, so the logged page name varies with
// the processor.
QString LiveStatusModelHandler::cpuPageName() const
{
    return cputext::processorTitle(m_strProcessorName);
}

void LiveStatusModelHandler::logVisibility(const QString& page, int id, bool value) const
{
    if (m_telemetry)
        m_telemetry->logLiveStatusVisibility(page, id, value);
}
