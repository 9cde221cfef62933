// The accessor itself and the forwarders of the wrapper operations that have no component ID.

#include "SDKAccessor.h"

// Default-built accessors share one wrapper. The accessor holds its address and never deletes it.
SDKAccessor::SDKAccessor()
    : m_sdk(&TQ2SDKInterface::getInstance())
{
}

// The pointer is stored without a check and used by every operation, so it has to be non-null and
// outlive this accessor and its copies.
SDKAccessor::SDKAccessor(TQ2SDKInterface* sdk)
    : m_sdk(sdk)
{
}

SDKAccessor* SDKAccessor::getInstance()
{
    // Built on the first call, which C++ makes safe between threads. Callers must not delete the
    // returned pointer.
    static SDKAccessor instance;
    return &instance;
}

int SDKAccessor::initialise() const
{
    m_sdk->initialise();
    // 0 means only that the wrapper came back without an exception; callers handle failure by
    // catching, not by testing the result.
    return 0;
}

int SDKAccessor::getBIOSDetails(BiosDetails& details) const
{
    m_sdk->getBIOSVendor(details.vendor);
    m_sdk->getBIOSVersion(details.version);
    // The status is that of the date read alone. A vendor or version that could not be read does
    // not show in it, so those texts need their own check.
    return m_sdk->getBIOSDate(details.date);
}

int SDKAccessor::getCacheDetails(CacheDetails& details) const
{
    // Caches are read for processor index 0, and the returned status covers the L3 read alone.
    const int processor0 = 0;
    m_sdk->getL1DataCache(details.l1Data, processor0);
    m_sdk->getL1InstructionCache(details.l1Instruction, processor0);
    m_sdk->getL2Cache(details.l2, processor0);
    return m_sdk->getL3Cache(details.l3, processor0);
}

int SDKAccessor::getLN2ModeLimit(int id, double& limit) const
{
    return m_sdk->getLN2ModeLimit(id, limit);
}

int SDKAccessor::getPowerMonitorDetails(PowerMonitorBlock& block) const
{
    // Fixed to processor index 0; callers cannot choose another one here.
    const int processor0 = 0;
    return m_sdk->getPowerMonitorDetails(block, processor0);
}

int SDKAccessor::updateAllCPUData() const
{
    return m_sdk->updateAllCPUData();
}

// Nothing here remembers that a sequence was begun, so pairing this with endApplySequence(), on
// early returns too, is up to the caller.
int SDKAccessor::beginApplySequence() const
{
    return m_sdk->beginApplySequence();
}

int SDKAccessor::endApplySequence() const
{
    return m_sdk->endApplySequence();
}

int SDKAccessor::getAPUBIOSLimits(ApuBiosLimits& limits) const
{
    return m_sdk->getAPUBIOSLimits(limits);
}

int SDKAccessor::getActiveCCDCount(int& count, const int& cpu) const
{
    return m_sdk->getActiveCCDCount(count, cpu);
}

int SDKAccessor::getProcessorType19Flag(bool& flag) const
{
    return m_sdk->getProcessorType19Flag(flag);
}

int SDKAccessor::getCCDCount(int& count) const
{
    return m_sdk->getCCDCount(count);
}

// getCKestroFastestCores() ends here as well, so a change affects callers of both names.
int SDKAccessor::getCPPCFastestCores(int& first, int& second) const
{
    return m_sdk->getCPPCFastestCores(first, second);
}

int SDKAccessor::getCPUBIOSLimits(CpuBiosLimits& limits) const
{
    return m_sdk->getCPUBIOSLimits(limits);
}

int SDKAccessor::getComponentDetails(int id, ComponentDetails& details, int& scale) const
{
    return m_sdk->getComponentDetails(id, details, scale);
}

int SDKAccessor::getChipsetName(QString& text, const int& cpu) const
{
    return m_sdk->getChipsetName(text, cpu);
}

int SDKAccessor::getCoreCount(int& count) const
{
    return m_sdk->getCoreCount(count);
}

int SDKAccessor::getCurrentCoreActiveState(uint8_t& active, const int& core) const
{
    return m_sdk->getCurrentCoreActiveState(active, core);
}

int SDKAccessor::getCurrentCoreOrientation(int& orientation, const int& ccd, const int& cpu) const
{
    return m_sdk->getCurrentCoreOrientation(orientation, ccd, cpu);
}

int SDKAccessor::getCurrentFrequency(double& mhz, const int& core) const
{
    return m_sdk->getCurrentFrequency(mhz, core);
}

// Takes an index and fills the text; getBufferIndexFromValue() goes the other way, with text and
// index swapped in its argument list.
int SDKAccessor::getMemoryMappingValueFromIndex(int id, const int& index, QString& text) const
{
    return m_sdk->getMemoryMappingValueFromIndex(id, index, text);
}

// The QVariant's type is set by the wrapper, so a caller checks it before converting.
int SDKAccessor::getXPRFProfileValueByID(int id, const int& profile, QVariant& value) const
{
    return m_sdk->getXPRFProfileValueByID(id, profile, value);
}

int SDKAccessor::getEffectiveFrequency(double& mhz, const int& core) const
{
    return m_sdk->getEffectiveFrequency(mhz, core);
}

int SDKAccessor::getFrequencyByFID(const int& fid, int& mhz, const int& arg) const
{
    return m_sdk->getFrequencyByFID(fid, mhz, arg);
}

int SDKAccessor::getFusedCoreOrientation(int& orientation, const int& ccd) const
{
    return m_sdk->getFusedCoreOrientation(orientation, ccd);
}

int SDKAccessor::getBufferIndexFromValue(int id, const QString& text, int& index) const
{
    return m_sdk->getBufferIndexFromValue(id, text, index);
}

int SDKAccessor::getLN2Mode(bool& on) const
{
    return m_sdk->getLN2Mode(on);
}

// There is no out parameter: the wrapper's return value is the whole answer.
int SDKAccessor::getLogicalCoreCount() const
{
    return m_sdk->getLogicalCoreCount();
}

int SDKAccessor::getMaxCPUClock(int& mhz, const int& cpu) const
{
    return m_sdk->getMaxCPUClock(mhz, cpu);
}

int SDKAccessor::getOCCapability(int& capability) const
{
    return m_sdk->getOCCapability(capability);
}

int SDKAccessor::getOverclockingCapabilities(int& word) const
{
    return m_sdk->getOverclockingCapabilities(word);
}

int SDKAccessor::getQBXScalarValue(int& value, const int& cpu) const
{
    return m_sdk->getQBXScalarValue(value, cpu);
}

int SDKAccessor::getPackageType(QString& text, const int& cpu) const
{
    return m_sdk->getPackageType(text, cpu);
}

int SDKAccessor::getStockFID(int& fid, const int& cpu) const
{
    return m_sdk->getStockFID(fid, cpu);
}

// Both isCKestroRankingSupported() overloads lead here, the reference one by passing its flag's
// address.
int SDKAccessor::isCPPCRankingSupported(bool* supported) const
{
    return m_sdk->isCPPCRankingSupported(supported);
}

// The bool& overload in the header passes its flag's address to this one; isQbxSupported() and
// isResetMemoryParametersAvailable() are paired in the same way.
int SDKAccessor::isHwOverclockable(bool* overclockable, const int& cpu) const
{
    return m_sdk->isHwOverclockable(overclockable, cpu);
}

int SDKAccessor::isQbxSupported(bool* supported, const int& cpu) const
{
    return m_sdk->isQbxSupported(supported, cpu);
}

int SDKAccessor::isResetMemoryParametersAvailable(bool* available) const
{
    return m_sdk->isResetMemoryParametersAvailable(available);
}

// const covers just the pointer held here, not the wrapper behind it, so a const accessor can
// still carry out operations that change settings.
int SDKAccessor::resetMemoryParameters() const
{
    return m_sdk->resetMemoryParameters();
}

int SDKAccessor::setEnabeledOverclockingStatusFlag(bool value) const
{
    return m_sdk->setEnabeledOverclockingStatusFlag(value);
}

int SDKAccessor::setOCFuseStatus() const
{
    return m_sdk->setOCFuseStatus();
}

int SDKAccessor::setPROCHOTDisable(const int& cpu) const
{
    return m_sdk->setPROCHOTDisable(cpu);
}

int SDKAccessor::getCoreTypeLists(QList<QList<int>>& lists) const
{
    return m_sdk->getCoreTypeLists(lists);
}

// Named differently from the wrapper's getCcdChoiceList(), so search for both names when tracing a
// call. getCCDListForCombination() takes a count of the same name along with one combination.
int SDKAccessor::getActiveCCDCombinations(const int& activeCcdCount, QList<int>& combinations) const
{
    return m_sdk->getCcdChoiceList(activeCcdCount, combinations);
}

int SDKAccessor::getCCDListForCombination(
    const int& activeCcdCount, const int& combination, QList<int>& ccds) const
{
    // The wrapper's name speaks of cores, while this interface hands the list on as CCDs; the
    // contents pass through unconverted.
    return m_sdk->getCoreChoiceList(activeCcdCount, combination, ccds);
}

// Returns a plain bool with no status, so a caller cannot tell a failed query from a false answer.
// The processor test itself is the wrapper's.
bool SDKAccessor::isProcessorType17Or22() const
{
    return m_sdk->isDualVoltageRailProcessor();
}

// Nothing is cached at this level: each call asks the wrapper again.
int SDKAccessor::getCachedCpuLimits(QbxLimits& limits) const
{
    return m_sdk->getQbxLimitRecord(limits);
}

int SDKAccessor::getActiveCCDModeOptions(QList<int>& options) const
{
    return m_sdk->getCoreNumberList(options);
}

// No scaling happens here; the records arrive as the wrapper fills them.
int SDKAccessor::getScaledLimitRecords(std::vector<EcoPresetRecord>& records) const
{
    return m_sdk->getCoreFrequencyRecords(records);
}

// Table A is the OPP profile list and table B the XPRF one. Their record types differ, so mixing
// up the two calls does not compile.
int SDKAccessor::getBiosTableA(std::vector<OppProfileRecord>& records) const
{
    return m_sdk->readOppProfileList(records);
}

int SDKAccessor::getBiosTableB(std::vector<XprfProfileRecord>& records) const
{
    return m_sdk->readXprfProfileList(records);
}

// Gives two answers beside the list: the status tells how the call went, applies is a separate
// flag, so a caller looks at both.
int SDKAccessor::getEnabledCCDList(const int& lcmValue, QList<int>& ccds, bool& applies) const
{
    return m_sdk->getCcdIndexChoices(lcmValue, ccds, applies);
}

// The output list comes first and the CCD second, the reverse of getEnabledCCDList(), where the
// input leads.
int SDKAccessor::getCoreRankList(QList<int>& ranks, const int& ccd) const
{
    return m_sdk->getCcdCoreMap(ranks, ccd);
}
