/*
 * Keeps the state of one core and prepares the texts and icons its tile shows. Speeds are turned
 * into text as they change, and a performance rank is turned into an icon and a tooltip that names
 * the CCD or CCX only where there are several. A change of the tuning state is also reported to
 * the handler, and without a handler the core works as if the system had one CCD and one CCX.
 */
#include "CCXCoresModel.h"

#include "CoreModelCallbacks.h"
#include "ModelValue.h"
#include "NumberText.h"

namespace {
const QString kNoRankIcon = QStringLiteral("qrc:/Img/ellipse-empty-icon.png");
const QString kSecondIcon = QStringLiteral("qrc:/Img/ellipse-icon.png");
const QString kCcxFastestIcon = QStringLiteral("qrc:/Img/sliverstar-icon.png");
// Used for ranks 3 and 4, which differ only in their tooltip.
const QString kFastestIcon = QStringLiteral("qrc:/Img/goldenstar-icon.png");
} // namespace

CCXCoresModel::CCXCoresModel(CoreModelCallbacks* handler)
    : QObject(nullptr)
    , m_handler(handler)
    , m_strCorePerformanceImg(kNoRankIcon)
{
}

CCXCoresModel::~CCXCoresModel() = default;

QString CCXCoresModel::coreTypeLabel() const
{
    if (m_iCoreType == 0)
        return tr("C");
    if (m_iCoreType == 1)
        return tr("D");
    // An unknown type, such as the initial -1, gives an empty label.
    return {};
}

QString CCXCoresModel::coreTypeTooltip() const
{
    if (m_iCoreType == 0)
        return tr("Classic Core");
    if (m_iCoreType == 1)
        return tr("Dense Core");
    return {};
}

QString CCXCoresModel::strSpeedUnit() const
{
    return tr("MHz");
}

void CCXCoresModel::setBMetricsCoreVisible(bool value)
{
    m_bMetricsCoreVisible = value;
    emit bMetricsCoreVisibleChanged();
}

void CCXCoresModel::setBTuningCoreEnabled(bool value)
{
    // The early return keeps a repeated value from reaching the handler, which would otherwise be
    // told of a change that did not happen.
    if (!modelvalue::change(m_bTuningCoreEnabled, value))
        return;
    emit bTuningCoreEnabledChanged();
    if (m_handler)
        m_handler->tuningCoreEnabledChanged(m_iCCDNumber, m_iCCXNumber, value);
}

void CCXCoresModel::setBTuningCoreVisible(bool value)
{
    if (modelvalue::change(m_bTuningCoreVisible, value))
        emit bTuningCoreVisibleChanged();
}

void CCXCoresModel::setITuningSpeed(int value)
{
    if (modelvalue::change(m_iTuningSpeed, value))
        emit iTuningSpeedChanged();
}

void CCXCoresModel::setIEffectiveSpeed(int value)
{
    if (!modelvalue::change(m_iEffectiveSpeed, value))
        return;
    // The text has no signal of its own and shares iEffectiveSpeedChanged, so it must be ready
    // before the emit.
    m_strEffectiveSpeedText = NumberText::fixed(value, 0);
    emit iEffectiveSpeedChanged();
}

void CCXCoresModel::setStrTooltipInfo(const QString& value)
{
    if (modelvalue::change(m_strTooltipInfo, value))
        emit strTooltipInfoChanged();
}

void CCXCoresModel::setBCoreActive(bool value)
{
    if (modelvalue::change(m_bCoreActive, value))
        emit bCoreActiveChanged();
}

void CCXCoresModel::setIMetricsSpeed(int value)
{
    if (!modelvalue::change(m_iMetricsSpeed, value))
        return;
    // Made before the emit for the same reason: strMetricsSpeedText is read again on
    // iMetricsSpeedChanged.
    m_strMetricsSpeedText = NumberText::fixed(value, 0);
    emit iMetricsSpeedChanged();
}

void CCXCoresModel::setPerformanceRank(int rank)
{
    // A new core already has rank 0 and the empty icon from the constructor, so setting 0 on it
    // does nothing.
    if (rank == m_iPerformanceRank)
        return;
    m_iPerformanceRank = rank;
    // The counts are asked for once and kept. The CCD number has to be set before the first rank
    // change, because the CCX count is looked up with it.
    if (m_iCachedCcdCount < 0) {
        m_iCachedCcdCount = m_handler ? m_handler->ccdCount() : 1;
        m_iCachedCcxCount = m_handler ? m_handler->ccxCountOfCcd(m_iCCDNumber) : 1;
    }
    const bool severalCcds = m_iCachedCcdCount > 1;
    const bool severalCcxs = m_iCachedCcxCount > 1;
    const QString ccd = QStringLiteral("CCD ") + QString::number(m_iCCDNumber);
    const QString ccx = QStringLiteral("CCX ") + QString::number(m_iCCXNumber);
    // Where a CCD has several CCXs the CCX is named, followed by its CCD in brackets when there are
    // several CCDs.
    const QString ccxInCcd
        = ccx + (severalCcds ? QStringLiteral("(") + ccd + QStringLiteral(")") : QString());
    switch (rank) {
    case 0:
        m_strCorePerformanceImg = kNoRankIcon;
        m_strTooltipInfo.clear();
        break;
    case 1:
        m_strCorePerformanceImg = kSecondIcon;
        // The narrowest useful name wins. Several CCXs give the CCX text, one CCX in each of
        // several CCDs gives "CCD 1", and a single CCD with a single CCX gives "System".
        m_strTooltipInfo = tr("Second fastest core of ")
            + (severalCcxs        ? ccxInCcd
                    : severalCcds ? ccd
                                  : QStringLiteral("System"));
        break;
    case 2:
        m_strCorePerformanceImg = kCcxFastestIcon;
        m_strTooltipInfo = tr("Fastest core of ") + (severalCcxs ? ccx : QString())
            + (severalCcds ? QStringLiteral("(") + ccd + QStringLiteral(")") : QString());
        break;
    case 3:
        m_strCorePerformanceImg = kFastestIcon;
        m_strTooltipInfo = tr("Fastest core of ") + (severalCcds ? ccd : QStringLiteral("System"));
        break;
    case 4:
        m_strCorePerformanceImg = kFastestIcon;
        m_strTooltipInfo = tr("Windows Preferred Core (as per current core configuration)");
        break;
    case 5:
        m_strCorePerformanceImg = kNoRankIcon;
        m_strTooltipInfo = tr("Core performance is unavailable because some cores are disabled.")
            + QStringLiteral("\n")
            + tr("It will not be available until launched in stock core configuration");
        break;
    // Any other rank is stored and signalled, but the icon and tooltip of the previous rank stay.
    default:
        break;
    }
    emit strCorePerformanceImgChanged();
    emit strTooltipInfoChanged();
}
