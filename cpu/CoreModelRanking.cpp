// The live refresh of the cores and their performance ranking, with the rank file that keeps the OC ranks.
#include "CoreModelHandler.h"

#include "CoreComponentIds.h"

#include "StateFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <cmath>

namespace {
constexpr int kManualModeBit = 0x2;
} // namespace

// ---------------------------------------------------------------------------------------------------------
// Refresh

int CoreModelHandler::refreshValues()
{
    if (!m_model)
        return 0;
    CoreModel& model = *m_model;
    int mode = 0;
    // The mode is tested as a bit mask, so other bits may be set beside the manual one. It starts
    // at 0, which counts as not manual.
    m_accessor.getCurrentOCMode(coreid::kOperatingModeWord, mode);
    const QList<int> lcmCcds = ccdsKeptOnByLcm(m_iLcmValue);
    const bool manual = (mode & kManualModeBit) != 0;

    int status = 0;
    double peakMhz = 0.0;
    int peakEffective = 0;
    int commonSpeed = -1;
    for (CCXCoresModel* core : model.listAllCoresModel()) {
        // Skipped cores keep the values they last showed and count neither in the peaks nor in the
        // common speed.
        if (!core->bMetricsCoreEnabled() || !lcmCcds.contains(core->iCCDNumber()))
            continue;
        const int slot = core->iPhyCoreNumber();
        // A failed read keeps the value shown: a gauge that drops to 0 for one tick reads as a fault.
        double effective = 0.0;
        if (m_accessor.getEffectiveFrequency(effective, slot) == 0) {
            core->setIEffectiveSpeed(static_cast<int>(effective));
            peakEffective = std::max(peakEffective, static_cast<int>(std::lround(effective)));
        }
        uint8_t active = 0;
        if (m_accessor.getCurrentCoreActiveState(active, slot) == 0)
            core->setBCoreActive(active != 0);
        double current = core->iMetricsSpeed();
        if (manual) {
            double mhz = 0.0;
            status = m_accessor.getCurrentFrequency(mhz, slot);
            if (status == 0) {
                current = mhz;
                peakMhz = std::max(peakMhz, mhz);
            }
        } else {
            // Outside manual mode no clock is read per core: each one shows the stock speed, and
            // peakMhz stays 0 for the fallback after the loop.
            current = m_iStockCoreMhz;
        }
        core->setIMetricsSpeed(static_cast<int>(std::lround(current)));
        const int truncated = static_cast<int>(current);
        // -1 means no core has been counted yet and 0 means the speeds differ. Cores at 4200, 4200
        // give 4200; 4200, 4300, 4300 give 0, because once the value is 0 no later core brings a
        // speed back.
        if (commonSpeed == -1)
            commonSpeed = truncated;
        else if (commonSpeed != truncated)
            commonSpeed = 0;
    }
    model.setICommonSpeed(commonSpeed);
    // Reached with 0 outside manual mode, or when no manual clock could be read; the processor's
    // maximum clock then stands in.
    if (peakMhz == 0.0) {
        int maxMhz = 0;
        if (m_accessor.getMaxCPUClock(maxMhz) == 0)
            peakMhz = maxMhz;
    }
    model.setStrMaxCpuSpeed(std::round(peakMhz));
    model.setICoresPeakSpeed(peakEffective);

    // The voltages must be read before confirmWhatTheStartHolds, which takes the target voltages
    // and core speeds from the model as the state in force. Passing true sets m_bConfirmedRead, so
    // later refreshes skip that step.
    readVoltages();
    if (!m_bConfirmedRead)
        confirmWhatTheStartHolds(true);
    return status;
}

void CoreModelHandler::readVoltages()
{
    CoreModel& model = *m_model;
    // A failed read returns false and leaves the output alone, so the caller skips the setter and
    // the model keeps its last voltage.
    const auto reading = [this](int id, double& value) {
        double volts = 0.0;
        if (m_accessor.getValueByIDDouble(id, volts) != 0)
            return false;
        value = roundedVoltage(volts);
        return true;
    };
    double volts = 0.0;
    // The single voltage rules out the numbered pair: kPeakVoltage0 and its siblings are read only
    // when the single one is not shown.
    if (model.bPCVVisible()) {
        if (reading(coreid::kPeakVoltage, volts))
            model.setDPCVValue(volts);
        if (reading(coreid::kAverageVoltage, volts))
            model.setDACVValue(volts);
    } else {
        if (model.bPCV0Visible()) {
            if (reading(coreid::kPeakVoltage0, volts))
                model.setDPCV0Value(volts);
            if (reading(coreid::kAverageVoltage0, volts))
                model.setDACV0Value(volts);
        }
        if (model.bPCV1Visible()) {
            if (reading(coreid::kPeakVoltage1, volts))
                model.setDPCV1Value(volts);
            if (reading(coreid::kAverageVoltage1, volts))
                model.setDACV1Value(volts);
        }
    }
}

double CoreModelHandler::roundedVoltage(double volts) const
{
    // With a precision of 3, 1.23456 becomes 1234.56, rounds to 1235 and returns 1.235. Without a
    // model the scale is 1, which rounds to whole volts.
    const double scale = std::pow(10.0, m_model ? m_model->iVoltagePrecision() : 0);
    return std::round(volts * scale) / scale;
}

// ---------------------------------------------------------------------------------------------------------
// Ranking

void CoreModelHandler::initCoreRanking()
{
    CoreModel& model = *m_model;
    const QFileInfo file(rankFilePath());
    bool loaded = false;
    if (file.exists() && file.isFile())
        loaded = rankFileMatches();
    if (!loaded) {
        if (file.exists())
            QFile::remove(rankFilePath());
        // The ranks are computed and written only with no core parked and no LCM set. The order of
        // the tests matters: either condition stops the evaluation before writeCoreRankFile runs.
        if (m_iParkedCores != 0 || m_iLcmValue != 0 || writeCoreRankFile() != 0)
            clearPresentCoreRanks();
    }
    if (!m_ocCoreRanks.isEmpty()) {
        applyOcRanking();
        model.setBOCPerformanceAvailable(true);
    }
    // True selects the OS ranking, as in handleCoreRankingChanged, so both views start on it when
    // there are no OC ranks.
    model.setBCoreRankingModeDashboard(!model.bOCPerformanceAvailable());
    model.setBCoreRankingModeWorkspace(!model.bOCPerformanceAvailable());

    bool supported = false;
    if (m_accessor.isCKestroRankingSupported(supported) == 0 && supported) {
        int fastest = -1, second = -1;
        if (m_accessor.getCKestroFastestCores(fastest, second) == 0) {
            // Both preferred cores get the same rank, 4. A negative number means no such core and
            // is left out.
            if (fastest >= 0)
                m_osCoreRanks.insert(fastest, 4);
            if (second >= 0)
                m_osCoreRanks.insert(second, 4);
        }
    }
}

bool CoreModelHandler::rankFileMatches()
{
    const StateFile::Content content = StateFile::read(rankFilePath());
    if (!content.ok())
        return false;
    const QJsonObject object = content.object();
    const QJsonValue processor = object.value(QStringLiteral("ProcessorType"));
    // Ranks belong to one processor: a file naming another is rejected, and initCoreRanking then
    // deletes it.
    if (!processor.isString() || processor.toString() != m_context.processorName)
        return false;
    const QJsonObject ranks = object.value(m_strRankListKey).toObject();
    for (auto it = ranks.begin(); it != ranks.end(); ++it) {
        bool ok = false;
        const int core = it.key().toInt(&ok);
        if (ok)
            m_ocCoreRanks.insert(core, it.value().toInt());
    }
    return true;
}

int CoreModelHandler::computeOcRanks()
{
    const QList<CCXCoresModel*> cores = m_model->listAllCoresModel();
    // The slot is an index into the list of all cores, while the rank is stored under the display
    // number that applyOcRanking looks up.
    const auto rankCore = [&](int slot, int rank) {
        if (slot >= 0 && slot < cores.size())
            m_ocCoreRanks.insert(cores.at(slot)->iDispCoreNumber(), rank);
    };
    for (int ccd = 0; ccd < m_iCcdCount; ++ccd) {
        QList<int> order;
        if (m_accessor.getCoreRankList(order, ccd) != 0)
            return kRankReadFailed;
        // Splits the CCD's order by CCX, keeping the order within each. With 6 cores per CCX, 12
        // per CCD and the order 7, 2, 0, 9, first holds 2, 0 and second holds 7, 9.
        QList<int> first, second;
        for (int position : std::as_const(order)) {
            if (position >= 0 && position < m_iCoresPerCcx)
                first.append(position);
            else if (position >= m_iCoresPerCcx && position < m_iCoresPerCcd)
                second.append(position);
        }
        // For CCD 1 of that example the base is 12: slots 14 and 19 get rank 2, slots 12 and 21
        // rank 1.
        const int base = ccd * m_iCoresPerCcd;
        for (const QList<int>* ccx : { &first, &second }) {
            if (ccx->isEmpty())
                continue;
            rankCore(base + ccx->at(0), 2);
            if (ccx->size() > 1)
                rankCore(base + ccx->at(1), 1);
        }
        // Must follow the loop, since 3 overwrites the 2 given there: in the example position 7
        // leads the order, so slot 19 ends at 3. An empty order leaves both lists empty, so
        // order.at(0) is not reached.
        if (!first.isEmpty() && first.at(0) == order.at(0))
            rankCore(base + first.at(0), 3);
        else if (!second.isEmpty() && second.at(0) == order.at(0))
            rankCore(base + second.at(0), 3);
    }
    return 0;
}

int CoreModelHandler::writeCoreRankFile()
{
    // No placeholder file first: a failed run leaves no file, and the next start simply tries again.
    if (computeOcRanks() != 0) {
        // A failure on a later CCD leaves the ranks of the earlier ones in the map; they are
        // dropped so that no partial ranking is shown.
        m_ocCoreRanks.clear();
        return kRankReadFailed;
    }
    QJsonObject ranks;
    for (auto it = m_ocCoreRanks.cbegin(); it != m_ocCoreRanks.cend(); ++it)
        ranks.insert(QString::number(it.key()), it.value());
    QJsonObject object { { m_strRankListKey, ranks } };
    m_context.stamp(object);
    if (!StateFile::write(rankFilePath(), object)) {
        // Ranks that are not kept would be computed anew at every start; show none until a write succeeds.
        m_ocCoreRanks.clear();
        return kRankReadFailed;
    }
    return 0;
}

void CoreModelHandler::removeCoreRankFile()
{
    // Only the file goes; the ranks in memory stay until they are replaced or cleared.
    if (QFileInfo::exists(rankFilePath()))
        QFile::remove(rankFilePath());
}

void CoreModelHandler::clearPresentCoreRanks()
{
    for (CCXCoresModel* core : m_model->listAllCoresModel())
        if (core->bPhyAvailable())
            core->setPerformanceRank(0);
}

void CoreModelHandler::applyOcRanking()
{
    for (CCXCoresModel* core : m_model->listAllCoresModel())
        core->setPerformanceRank(m_ocCoreRanks.value(core->iDispCoreNumber(), 0));
}

void CoreModelHandler::applyOsRanking()
{
    // OS ranks are keyed by logical core number, OC ranks by display number; the two maps cannot
    // be exchanged.
    for (CCXCoresModel* core : m_model->listAllCoresModel())
        core->setPerformanceRank(m_osCoreRanks.value(core->iLogicalCoreNumber(), 0));
}

void CoreModelHandler::handleCoreRankingChanged(const bool& c_bCoreRanking)
{
    if (!m_model)
        return;
    // Without OC ranks there is nothing to switch to, so the OS ranking applies whatever was
    // chosen.
    if (!m_model->bOCPerformanceAvailable()) {
        applyOsRanking();
        return;
    }
    clearPresentCoreRanks();
    if (c_bCoreRanking)
        applyOsRanking();
    else
        applyOcRanking();
}
