/*
 * Loads the hardware-access library at run time, finds its firmware and processor devices and
 * keeps them with what start-up reads from them. initialise must succeed before the device calls
 * have anything to talk to; it fixes the processor classification first, because the choice of
 * snapshot mode and of the source for the power limits depends on it. Later calls fetch a device
 * pointer, forward to the library and pass its status back, some of them tracing the result.
 * Shutdown releases the platform once, from either the exit handler or the destructor, after which
 * the device pointers must not be used.
 */
#include "TQ2SDKInterface.h"

#include "HardwareConversions.h"
#include "Log.h"
#include "SDKCallTrace.h"
#include "StartupErrors.h"
#include "SystemUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
using GetPlatformFn = IPlatform* (*)();

constexpr int kProcessorKind = 0;
constexpr int kFirmwareKind = 1;

[[noreturn]] void throwStartupError(int code)
{
    throw StartupErrors::make(code);
}

ProcessorClass readProcessorClass()
{
    ProcessorClass facts;
    facts.type = SystemUtils::getProcessorType(); // sets the per-generation values read below
    facts.familyFlagA = bFamilyFlagA;
    facts.familyFlagB = bFamilyFlagB;
    facts.familyFlagC = bFamilyFlagC;
    facts.familyFlagD = bFamilyFlagD;
    facts.peakClockLimitMhz = iPeakClockLimitMhz;
    return facts;
}
} // namespace

// ---------------------------------------------------------------------------------------------------------
// Lifecycle

TQ2SDKInterface& TQ2SDKInterface::getInstance()
{
    // Built on the first call, which only stores the path and fills the option tables. The flag is
    // set before the reference is handed out, so initialise sees it and registers the exit handler
    // for this instance but not for separately constructed ones.
    static TQ2SDKInterface instance(SystemUtils::getHwplatLibraryPath());
    instance.m_releaseAtExit = true;
    return instance;
}

namespace {
// The program's instance outlives the library's own objects at process exit (they were made later, so
// they are destroyed first). It therefore releases the platform from an exit handler registered once the
// platform exists, which runs before the library's objects go.
void releaseProgramPlatformAtExit()
{
    TQ2SDKInterface::getInstance().releasePlatform();
}
} // namespace

void TQ2SDKInterface::releasePlatform()
{
    // Nothing to release before a successful load, and nothing the second time, so the exit
    // handler and the destructor can both call this.
    if (m_platformReleased || !m_library || !m_library->isLoaded())
        return;
    m_platformReleased = true;
    auto getPlatform = reinterpret_cast<GetPlatformFn>(m_library->resolve("GetPlatform"));
    if (IPlatform* platform = getPlatform ? getPlatform() : nullptr)
        platform->Release();
}

TQ2SDKInterface::TQ2SDKInterface(const QString& libraryPath)
    : m_libraryPath(libraryPath)
{
    m_liveData = LiveDataBlock {};
    buildOptionTables();
}

// The delegated constructor does the common set-up; the flag then makes initialise keep these
// facts instead of reading the machine's.
TQ2SDKInterface::TQ2SDKInterface(const QString& libraryPath, const ProcessorClass& processorClass)
    : TQ2SDKInterface(libraryPath)
{
    m_hasOwnProcessorClass = true;
    m_processorClass = processorClass;
}

TQ2SDKInterface::~TQ2SDKInterface()
{
    // When the exit handler has already released the platform, this returns without unloading.
    // QLibrary's own destructor does not unload either, so the library stays mapped until the
    // process ends.
    if (m_platformReleased || !m_library || !m_library->isLoaded())
        return;
    // Without the entry point there is no platform to release, and unloading a library whose objects
    // may still be alive is unsafe: it stays loaded.
    if (!m_library->resolve("GetPlatform"))
        return;
    // The release runs code inside the library, so it has to come before the unload.
    releasePlatform();
    m_library->unload();
}

// Maps the raw code of a setting to its label, text or a number in ohms. Codes may have gaps and
// mean different things per table: code 1 is RZQ in rtt but RZQ/4 in rzqa, so a label must be
// looked up in the table of its own setting.
void TQ2SDKInterface::buildOptionTables()
{
    const OptionLabelTable rtt { { 0, "RTT_OFF" }, { 1, "RZQ" }, { 2, "RZQ/2" }, { 3, "RZQ/3" },
        { 4, "RZQ/4" }, { 5, "RZQ/5" }, { 6, "RZQ/6" }, { 7, "RZQ/7" } };
    const OptionLabelTable rzqa { { 0, "Disabled" }, { 1, "RZQ/4" }, { 2, "RZQ/2" }, { 3, "RZQ/6" },
        { 4, "RZQ/1" }, { 5, "RZQ/5" }, { 6, "RZQ/3" }, { 7, "RZQ/7" } };
    // Each further low bit set adds one more 120-ohm step in parallel: 7 has three bits set,
    // giving 120 / 4 = 30.
    const OptionLabelTable ohm6 { { 0, 120.0 }, { 1, 60.0 }, { 3, 40.0 }, { 7, 30.0 }, { 15, 24.0 },
        { 31, 20.0 } };
    m_optionTables = {
        { "ONOFF", { { 0, "OFF" }, { 1, "ON" } } },
        { "ENABLE", { { 0, "Disabled" }, { 1, "Enabled" } } },
        { "CMDRATE", { { 0, "1T" }, { 1, "2T" } } },
        { "MODE", { { 0, "Default" }, { 1, "Manual" } } },
        { "RZQA1", rzqa },
        { "RTT1", rtt },
        { "RZQB", { { 0, "OFF" }, { 1, "RZQ/2" }, { 2, "RZQ/1" }, { 3, "Hi-Z" }, { 4, "RZQ/3" } } },
        { "RTT2", rtt },
        { "RZQA2", rzqa },
        { "RTT3", rtt },
        { "RTT4", rtt },
        { "RTT5", rtt },
        { "OHM3", { { 0, 34.0 }, { 1, 40.0 }, { 2, 48.0 } } },
        { "OHM8",
            { { 0, "Hi Impedance" }, { 2, 240.0 }, { 4, 120.0 }, { 6, 80.0 }, { 12, 60.0 }, { 14, 48.0 },
                { 28, 40.0 }, { 30, 34.3 } } },
        { "OHM5", { { 0, "Hi Impedance" }, { 30, 30.0 }, { 40, 40.0 }, { 60, 60.0 }, { 120, 120.0 } } },
        { "OHM20",
            { { 0, "Hi Impedance" }, { 1, 480.0 }, { 2, 240.0 }, { 3, 160.0 }, { 4, 120.0 }, { 5, 96.0 },
                { 6, 80.0 }, { 7, 68.6 }, { 12, 60.0 }, { 13, 53.3 }, { 14, 48.0 }, { 15, 43.6 },
                { 28, 40.0 }, { 29, 36.9 }, { 30, 34.3 }, { 31, 32.0 }, { 60, 30.0 }, { 61, 28.2 },
                { 62, 26.7 }, { 63, 25.3 } } },
        { "OHM18",
            { { 0, "Hi Impedance" }, { 1, 480.0 }, { 2, 240.0 }, { 3, 160.0 }, { 8, 120.0 }, { 9, 96.0 },
                { 10, 80.0 }, { 11, 68.6 }, { 24, 60.0 }, { 25, 53.3 }, { 26, 48.0 }, { 27, 43.6 },
                { 56, 40.0 }, { 57, 36.9 }, { 58, 34.3 }, { 59, 32.0 }, { 62, 30.0 }, { 63, 28.2 } } },
        { "OHM6N1", ohm6 },
        { "OHM6N2", ohm6 },
        { "OHM6N3", ohm6 },
        { "OHM6N4", ohm6 },
        { "ACCESS", { { 0, "None" }, { 1, "Channel Mode" }, { 3, "Die Mode" } } },
        { "NPS", { { 0, "NPS0" }, { 1, "NPS1" }, { 2, "NPS2" }, { 4, "NPS4" }, { 7, "Auto" } } },
    };
}

// An unknown name yields a shared empty table, so the returned reference is valid either way and
// the lookup adds no entry to the map.
const OptionLabelTable& TQ2SDKInterface::optionTable(const QString& name) const
{
    static const OptionLabelTable empty;
    const auto it = m_optionTables.find(name);
    return it == m_optionTables.end() ? empty : it->second;
}

int TQ2SDKInterface::initialise()
{
    // A non-null m_library marks that start-up was already tried, whether or not it worked;
    // m_startupError tells the two apart.
    if (m_library) {
        // A start-up that failed stays failed: the devices it did not find are still missing.
        if (m_startupError != 0)
            throwStartupError(m_startupError);
        return 0;
    }

    // A relative name would be looked up from the working folder, where anybody may have put a library.
    const bool absolute = QDir::isAbsolutePath(m_libraryPath);
    // A relative path still gets a QLibrary object, without a name and not loaded, so that the
    // next call finds m_library set and repeats error 107.
    m_library = absolute ? std::make_unique<QLibrary>(m_libraryPath) : std::make_unique<QLibrary>();
    if (!absolute || !m_library->load()) {
        Log::write(QStringLiteral("SDK Not found"));
        m_startupError = 107;
        throwStartupError(107);
    }
    auto getPlatform = reinterpret_cast<GetPlatformFn>(m_library->resolve("GetPlatform"));
    if (!getPlatform) {
        m_startupError = 107;
        throwStartupError(107);
    }

    IPlatform* platform = getPlatform();
    const bool started = platform && platform->Start(0, 0);
    // After the start, when the library has made what its release needs.
    if (m_releaseAtExit)
        std::atexit(releaseProgramPlatformAtExit);
    if (started) {
        IDeviceEnumerator* enumerator = platform->GetDeviceEnumerator();
        if (enumerator) {
            // The cast gives null for a device of another type, which the check below turns into
            // error 110.
            m_bios = dynamic_cast<IBIOSEx*>(enumerator->GetDevice(kFirmwareKind, 0));
            const int count = enumerator->GetDeviceCount(kProcessorKind);
            // Null results are kept so that position i in the list stays the library's device
            // number i.
            for (int i = 0; i < count; ++i)
                m_cpus.push_back(dynamic_cast<ICPUEx*>(enumerator->GetDevice(kProcessorKind, i)));
        }
    }
    // Only processor 0 is required; later entries may be null, which is why users of processor()
    // test the pointer.
    if (!started || !m_bios || m_cpus.empty() || !m_cpus[0]) {
        Log::write(QStringLiteral("Get Device Failed"));
        m_startupError = 110;
        throwStartupError(110);
    }

    if (!m_hasOwnProcessorClass)
        m_processorClass = readProcessorClass();
    // Must follow the classification above: type 14 switches snapshot mode on, type 15 leaves it
    // off.
    m_snapshotMode = m_processorClass.type < 15;

    ICPUEx* cpu0 = m_cpus[0];
    // Read through a temporary so that a failed call leaves the cached count at 0.
    int32_t scratch = 0;
    if (cpu0->GetCoreCount(scratch) == 0)
        m_coreCount = scratch;
    if (cpu0->GetCCDCount(scratch) == 0)
        m_ccdCount = scratch;

    // These reads are optional: their statuses are not checked and a failure does not stop
    // start-up.
    m_bios->ReadXprfProfileList(m_xprfProfiles);
    m_bios->ReadOppProfileList(m_oppProfiles);
    cpu0->GetCppcRanking(m_cppcRanking);
    MemoryTimingSnapshot snapshot {};
    // Copies no more than the 85 bytes of the cache; if the record is shorter, the remaining bytes
    // stay zero.
    if (m_bios->GetMemoryTimingSnapshot(snapshot) == 0)
        std::memcpy(m_memorySnapshot.data(), &snapshot, std::min(sizeof snapshot, m_memorySnapshot.size()));
    // Needs both the classification and m_bios, so it cannot move further up.
    updateQbxData();
    uint32_t capability = 0;
    if (cpu0->GetOverclockingCapabilities(capability) == 0)
        m_ocCapabilityWord = capability;

    m_initialised = true;
    return 0;
}

// Null means either an index outside the list or a device of another type; hasProcessorIndex
// separates the two.
ICPUEx* TQ2SDKInterface::processor(int index) const
{
    // An index outside the list is a caller's mistake; treat it like an absent device instead of
    // reading past the list.
    if (index < 0 || static_cast<std::size_t>(index) >= m_cpus.size())
        return nullptr;
    return m_cpus[static_cast<std::size_t>(index)];
}

bool TQ2SDKInterface::hasProcessorIndex(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_cpus.size();
}

int TQ2SDKInterface::noSuchProcessor(const QString& name, int index)
{
    SDKCallTrace::trace(name, -1, index);
    return -1;
}

int TQ2SDKInterface::noSuchFirmware(const QString& name)
{
    SDKCallTrace::trace(name, -1);
    return -1;
}

int TQ2SDKInterface::beginApplySequence()
{
    return m_bios ? m_bios->BeginApplySequence() : -1;
}

int TQ2SDKInterface::endApplySequence()
{
    return m_bios ? m_bios->EndApplySequence() : -1;
}

// Without a processor 0 this answers 0 but leaves bLiveDataValid alone, so the flag, not the
// status, tells whether a refresh has happened.
int TQ2SDKInterface::updateAllCPUData()
{
    ICPUEx* cpu0 = processor(0);
    if (!cpu0)
        return 0;
    const int status = cpu0->UpdateAllCPUData(m_liveData);
    // Set on success and not cleared on failure, so one good refresh is enough for the flag to
    // stay set here.
    if (status == 0)
        bLiveDataValid = true;
    return status;
}

// Fills m_qbxLimits from one firmware record, or from component details when familyFlagB or
// familyFlagC is set. A failed firmware read keeps the previous limits.
int TQ2SDKInterface::updateQbxData()
{
    const ProcessorClass& pc = m_processorClass;
    if (!pc.familyFlagB && !pc.familyFlagC) {
        if (!m_bios)
            return -1;
        QbxLimitsRaw record {};
        const int status = m_bios->GetQbxLimits(record);
        if (status == 0) {
            if (pc.familyFlagA) {
                m_qbxLimits.pptW = record.first;
                m_qbxLimits.tdcA = record.second;
                m_qbxLimits.edcA = record.third;
            } else {
                // Here the record carries PPT and the two SOC currents, each in the low 16 bits:
                // 0x000100A0 gives 160. The other two currents are set to 0, which differs from
                // the -1 of a limit not yet read.
                m_qbxLimits.pptW = record.first & 0xFFFF;
                m_qbxLimits.tdcA = 0;
                m_qbxLimits.edcA = 0;
                m_qbxLimits.tdcSocA = record.second & 0xFFFF;
                m_qbxLimits.edcSocA = record.third & 0xFFFF;
            }
        }
        return status;
    }

    ComponentDetails details {};
    int scale = 1;
    const auto limitFrom = [&](int componentId, int32_t& limit) {
        const int status = getComponentDetails(componentId, details, scale);
        // Scales 0 and 1 take the maximum as it is, which also rules out a division by zero; a
        // maximum of 1420 with scale 10 becomes 142.
        limit = (scale > 1 || scale < 0) ? details.maximum / scale : details.maximum;
        return status;
    };
    limitFrom(3009, m_qbxLimits.pptW);
    limitFrom(3010, m_qbxLimits.tdcA);
    // The status returned is that of the last limit queried: 3011, or 3015 when familyFlagC adds
    // the SOC currents.
    int status = limitFrom(3011, m_qbxLimits.edcA);
    if (pc.familyFlagC) {
        limitFrom(3013, m_qbxLimits.tdcSocA);
        status = limitFrom(3015, m_qbxLimits.edcSocA);
    }
    return status;
}

int TQ2SDKInterface::IsXPRFProfileApplied(bool* applied, const int& index)
{
    if (!hasProcessorIndex(index))
        return noSuchProcessor(QStringLiteral("IsXPRFProfileApplied"), index);
    // Stays 0 for a listed device of another type, and *applied is then left as the caller set it;
    // an index outside the list has already returned -1.
    int status = 0;
    if (ICPUEx* cpu = processor(index))
        status = cpu->IsXPRFProfileApplied(applied, index);
    SDKCallTrace::trace(QStringLiteral("IsXPRFProfileApplied"), status, applied ? *applied : false, index);
    return status;
}

// Goes to processor 0 only; with no such device nothing is called and the traced and returned
// status is 0.
int TQ2SDKInterface::activateXPRFProfile(const uint16_t& profile)
{
    int status = 0;
    if (ICPUEx* cpu = processor(0))
        status = cpu->ActivateXPRFProfile(profile);
    SDKCallTrace::trace(QStringLiteral("activateXPRFProfile"), status, profile);
    return status;
}
