// The simulated hardware-access library as a caller sees it: the real bin/libHwplat.so, copied into a
// temporary installation and loaded with dlopen.

#include "TempInstallation.h"

#include "hwplat/Hwplat.h"
#include "hwplat/HwplatTestApi.h"
#include "platform/SimulatedPc.h"
#include "platform/StressLoad.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>

namespace {

using tmtest::TempInstallation;

// A loaded copy of the library. Each copy lives in its own folder, so each test gets a fresh library.
class Library {
public:
    // dlopen returns the library already loaded when it is given the same file again. Copying the
    // file into the installation first is what gives this object static data of its own.
    explicit Library(TempInstallation& installation)
    {
        const auto path = installation.copyBuilt("bin/libHwplat.so");
        // RTLD_NOW makes an unresolved symbol fail here rather than at some later call, and
        // RTLD_LOCAL keeps this copy's symbols from being used to resolve those of other
        // libraries.
        m_handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m_handle)
            throw std::runtime_error(std::string("dlopen failed: ") + ::dlerror());
        auto getPlatform = reinterpret_cast<GetPlatformFunction>(::dlsym(m_handle, "GetPlatform"));
        auto callRecord = reinterpret_cast<HwplatCallRecordFunction>(::dlsym(m_handle, "HwplatCallRecord"));
        if (!getPlatform || !callRecord)
            throw std::runtime_error("exports missing");
        // Both objects belong to the library: nothing here deletes them, and they, like the device
        // pointers, must not be used after the destructor has closed the handle.
        platform = getPlatform();
        record = callRecord();
    }
    ~Library()
    {
        if (m_handle)
            ::dlclose(m_handle);
    }
    // Copying is ruled out because two objects with one handle would each call dlclose on it.
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Starts the platform and looks the devices up as the wrapper does.
    bool start()
    {
        // Cleared before Start so that a failed start leaves null pointers, not the devices found
        // by an earlier one. Tests call start() again on the same object to play a new run of the
        // program.
        firmware = nullptr;
        processor = nullptr;
        if (!platform->Start(0, 0))
            return false;
        IDeviceEnumerator* enumerator = platform->GetDeviceEnumerator();
        // dynamic_cast turns both a null device and a device of another type into null. A missing
        // device therefore does not make start() fail: it returns true, and the tests look at the
        // two pointers themselves.
        firmware = dynamic_cast<IBIOSEx*>(enumerator->GetDevice(HW_DEVICE_FIRMWARE, 0));
        processor = dynamic_cast<ICPUEx*>(enumerator->GetDevice(HW_DEVICE_PROCESSOR, 0));
        return true;
    }

    // Reads one tick of live data: the simulated values move on with each call, so two calls in
    // one test are two moments. The processor pointer must be set, which means after a start()
    // that found it. The check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    LiveDataBlock live()
    {
        LiveDataBlock block {};
        EXPECT_EQ(processor->UpdateAllCPUData(block), 0);
        return block;
    }

    // Copies the matching calls in the order they were recorded, so element 0 is the earliest.
    std::vector<HwplatCall> callsNamed(const std::string& name) const
    {
        std::vector<HwplatCall> out;
        for (const auto& call : record->calls())
            if (call.name == name)
                out.push_back(call);
        return out;
    }

    IPlatform* platform = nullptr;
    IHwplatCallRecord* record = nullptr;
    IBIOSEx* firmware = nullptr;
    ICPUEx* processor = nullptr;

private:
    void* m_handle = nullptr;
};

// A profile made of the default one with some fields replaced (a JSON merge patch).
std::string profileWith(const std::string& patch, const std::string& base = "default.json")
{
    auto document = nlohmann::json::parse(tmtest::readFile(TempInstallation::shippedProfile(base)));
    // In a merge patch objects are merged field by field, an array replaces the old one whole, and
    // null removes a field. Tests that change the number of cores use this to drop the floors with
    // `"stabilityFloors": null`, since that list has one entry per core.
    document.merge_patch(nlohmann::json::parse(patch));
    return document.dump();
}

// A shipped profile's file name as a test's name: "four-ccd.json" is four_ccd.
std::string profileTestName(std::string profile)
{
    // GoogleTest accepts only letters, digits and underscores in the name of a parameterized case,
    // so the extension and the dashes have to go.
    profile = profile.substr(0, profile.find('.'));
    std::replace(profile.begin(), profile.end(), '-', '_');
    return profile;
}

// Each test gets a fresh installation. As a member of the fixture it outlives any Library declared
// in the test body, so the copied file and the state folder are still there when the library is
// closed.
class HwplatTest : public ::testing::Test {
protected:
    TempInstallation installation;
};

TEST_F(HwplatTest, EnumeratesTheDefaultMachine)
{
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    ASSERT_NE(lib.firmware, nullptr);
    ASSERT_NE(lib.processor, nullptr);
    IDeviceEnumerator* enumerator = lib.platform->GetDeviceEnumerator();
    EXPECT_EQ(enumerator->GetDeviceCount(HW_DEVICE_FIRMWARE), 1);
    EXPECT_EQ(enumerator->GetDeviceCount(HW_DEVICE_PROCESSOR), 1);
    // Index 1 is one past the single device of each kind, and the enumerator answers with null.
    EXPECT_EQ(enumerator->GetDevice(HW_DEVICE_PROCESSOR, 1), nullptr);
    EXPECT_EQ(enumerator->GetDevice(HW_DEVICE_FIRMWARE, 1), nullptr);
    // The firmware device is not a processor device, nor the other way round.
    EXPECT_EQ(dynamic_cast<ICPUEx*>(enumerator->GetDevice(HW_DEVICE_FIRMWARE, 0)), nullptr);
    EXPECT_EQ(dynamic_cast<IBIOSEx*>(enumerator->GetDevice(HW_DEVICE_PROCESSOR, 0)), nullptr);

    int32_t cores = 0, ccds = 0;
    bool smt = false;
    EXPECT_EQ(lib.processor->GetCoreCount(cores), 0);
    EXPECT_EQ(lib.processor->GetCCDCount(ccds), 0);
    EXPECT_EQ(lib.processor->IsSMTEnabled(smt), 0);
    // Sixteen cores on two CCDs: eight to a CCD, the layout behind slot numbers such as 11 or 14
    // in later tests.
    EXPECT_EQ(cores, 16);
    EXPECT_EQ(ccds, 2);
    EXPECT_TRUE(smt);

    const char16_t* date = nullptr;
    ASSERT_EQ(lib.firmware->GetBiosDate(date), 0);
    EXPECT_EQ(std::u16string(date), u"20240315");
}

// What a shipped profile must look like through the library. `graphics` is checked by whether the
// graphics clock can be read, and `ddr5` by how many memory profiles are listed.
struct ShippedCase {
    const char* profile;
    int32_t cores;
    int32_t ccds;
    bool graphics;
    bool ddr5;
};

class ShippedProfileTest : public ::testing::TestWithParam<ShippedCase> { };

TEST_P(ShippedProfileTest, StartsWithTheProfilesLayout)
{
    const ShippedCase& c = GetParam();
    TempInstallation installation;
    installation.useShippedProfile(c.profile);
    Library lib(installation);
    // When Start fails, the reason stands in the arguments of its recorded call, so the message
    // shows why a profile was rejected.
    ASSERT_TRUE(lib.start()) << lib.record->calls().front().arguments;
    ASSERT_NE(lib.firmware, nullptr);
    ASSERT_NE(lib.processor, nullptr);
    int32_t cores = 0, ccds = 0, gfx = 0;
    EXPECT_EQ(lib.processor->GetCoreCount(cores), 0);
    EXPECT_EQ(lib.processor->GetCCDCount(ccds), 0);
    EXPECT_EQ(cores, c.cores);
    EXPECT_EQ(ccds, c.ccds);
    // A processor without graphics answers with a status other than 0, so the comparison covers
    // both directions: a clock that should be readable and one that should not.
    EXPECT_EQ(lib.processor->GetGfxClockCurrentValue(gfx) == 0, c.graphics);

    // The stress library pairs each core's offset in force with the profile's floor for that core.
    const auto profile = nlohmann::json::parse(tmtest::readFile(TempInstallation::shippedProfile(c.profile)));
    // The floors are optional in a profile. Where they are given, their number must equal the core
    // count, or the pairing by core would not line up.
    if (profile["processor"].contains("stabilityFloors")) {
        EXPECT_EQ(profile["processor"]["stabilityFloors"].size(), static_cast<std::size_t>(c.cores));
    }

    const LiveDataBlock block = lib.live();
    EXPECT_EQ(block.perCoreCount, c.cores);
    EXPECT_EQ(block.vddgPerCcd.size(), static_cast<std::size_t>(c.ccds));
    // Nothing has been written since the start, so the mode word must be the default one.
    EXPECT_EQ(block.ocModeWord, OC_MODE_DEFAULT);
    EXPECT_GT(block.powerMonitor.values[PM_PPT_VALUE], 0.0f);

    // Module profiles: DDR5 parts carry two and a board profile, the DDR4 part one and none.
    std::vector<XprfProfileRecord> xprf;
    std::vector<OppProfileRecord> opp;
    EXPECT_EQ(lib.firmware->ReadXprfProfileList(xprf), 0);
    EXPECT_EQ(lib.firmware->ReadOppProfileList(opp), 0);
    EXPECT_EQ(xprf.size(), c.ddr5 ? 2u : 1u);
    EXPECT_EQ(opp.size(), c.ddr5 ? 1u : 0u);
}

// Each row has eight cores per CCD, up to 96 cores on 12. The foreign vendor and unsupported
// profiles are expected to start and list devices like the others.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedProfileTest,
    ::testing::Values(ShippedCase { "default.json", 16, 2, true, true },
        ShippedCase { "one-ccd.json", 8, 1, true, true }, ShippedCase { "four-ccd.json", 32, 4, false, true },
        ShippedCase { "ddr4-older.json", 8, 1, false, false },
        ShippedCase { "foreign-vendor.json", 8, 1, true, true },
        ShippedCase { "unsupported.json", 8, 1, true, true },
        ShippedCase { "max-cores.json", 96, 12, false, true }),
    [](const auto& info) { return profileTestName(info.param.profile); });

TEST_F(HwplatTest, ImmediateWritesLastUntilARestartFirmwareWritesStartAfterOne)
{
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    // Taken before any write, as the value the limit must return to after the restart.
    const float stockPpt = lib.live().powerMonitor.values[PM_PPT_LIMIT];

    // Writes are in milliwatts and milliamperes and live data in watts and amperes, so 88000 must
    // read back as 88.0. PPT goes through the processor and TDC through the firmware, so one run
    // shows both lifetimes.
    ASSERT_EQ(lib.processor->SetPPT(88000, 0), 0);
    ASSERT_EQ(lib.firmware->SetTDC(100000), 0);
    EXPECT_EQ(lib.live().powerMonitor.values[PM_PPT_LIMIT], 88.0f);
    EXPECT_NE(lib.live().powerMonitor.values[PM_TDC_LIMIT], 100.0f)
        << "firmware value in force before a restart";

    // The program starts again without a restart of the PC: both stay as they were.
    ASSERT_TRUE(lib.start());
    EXPECT_EQ(lib.live().powerMonitor.values[PM_PPT_LIMIT], 88.0f);
    EXPECT_NE(lib.live().powerMonitor.values[PM_TDC_LIMIT], 100.0f);

    // A restart takes two steps in these tests: the request, then the next start(), where the
    // simulated machine comes up again. Without the request, start() is only the program starting
    // anew.
    plat::requestRestart("test");
    ASSERT_TRUE(lib.start());
    // The immediate PPT is gone and the firmware TDC has come into force, the reverse of what held
    // before the restart.
    EXPECT_EQ(lib.live().powerMonitor.values[PM_PPT_LIMIT], stockPpt);
    EXPECT_EQ(lib.live().powerMonitor.values[PM_TDC_LIMIT], 100.0f);

    // A second restart keeps the stored firmware value.
    plat::requestRestart("test");
    ASSERT_TRUE(lib.start());
    EXPECT_EQ(lib.live().powerMonitor.values[PM_TDC_LIMIT], 100.0f);
}

// The PC sleeps through the test interface, or as the simulated PC itself sleeps (the `power` tool's
// suspend), which a running library notices at its next operation and one started later at its start.
class SleepTest : public HwplatTest, public ::testing::WithParamInterface<bool> {
protected:
    // The parameter chooses the route: true records the sleep on the simulated PC, outside the
    // library, and false tells the loaded library directly.
    void sleep(Library& lib) const
    {
        if (GetParam())
            plat::recordSleep();
        else
            lib.record->sleep();
    }
};

TEST_P(SleepTest, ASleepLosesTheImmediateWritesAndKeepsTheFirmwares)
{
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    const float stockPpt = lib.live().powerMonitor.values[PM_PPT_LIMIT];
    ASSERT_EQ(lib.processor->SetPPT(88000, 0), 0);
    ASSERT_EQ(lib.firmware->SetTDC(100000), 0);
    // Manual mode and its clock are immediate writes too, so the sleep must clear them along with
    // the PPT.
    ASSERT_EQ(lib.processor->EnableOverclocking(), 0);
    ASSERT_EQ(lib.processor->SetOverclockFreqAllCores(5000), 0);

    sleep(lib);
    // This read is the operation at which a running library notices a sleep recorded outside it.
    // It has to come before the registers are read below, or they could still show the state from
    // before the sleep.
    EXPECT_EQ(lib.live().powerMonitor.values[PM_PPT_LIMIT], stockPpt);
    const auto registers = lib.record->registers();
    // A register may be absent or hold 0, and both mean that Manual mode is off.
    const auto manual = registers.find("oc.manual");
    EXPECT_TRUE(manual == registers.end() || manual->second == 0.0) << "Manual mode is gone with the sleep";
    EXPECT_NE(lib.live().powerMonitor.values[PM_TDC_LIMIT], 100.0f) << "a sleep is no restart";
    // The firmware's TDC is still stored, in milliamperes, though not in force. The restart at the
    // end of the test depends on that.
    EXPECT_EQ(lib.record->registers().at("stored tdc.ma"), 100000.0);
    // A sleep must be applied once. If it were noticed again at the next operation, this new limit
    // would be lost.
    ASSERT_EQ(lib.processor->SetPPT(77000, 0), 0);
    EXPECT_EQ(lib.live().powerMonitor.values[PM_PPT_LIMIT], 77.0f) << "a write after the sleep stays";

    // Only a sleep recorded on the simulated PC can happen while the program is not running, so
    // the other route skips this part.
    if (GetParam()) {
        // The program ends, the PC sleeps, the program starts again; then it starts with no sleep between.
        plat::recordSleep();
        ASSERT_TRUE(lib.start());
        EXPECT_EQ(lib.live().powerMonitor.values[PM_PPT_LIMIT], stockPpt) << "a start after a sleep";
        ASSERT_EQ(lib.processor->SetPPT(66000, 0), 0);
        // The second start has no new sleep before it, so the 66 W limit must survive. A start
        // that acted on the old sleep again would bring back the stock value.
        ASSERT_TRUE(lib.start());
        EXPECT_EQ(lib.live().powerMonitor.values[PM_PPT_LIMIT], 66.0f) << "a start with no sleep since";
    }

    // Two or more starts and the sleeps have passed since the TDC was stored; it comes into force
    // only now, with the restart.
    plat::requestRestart("test");
    ASSERT_TRUE(lib.start());
    EXPECT_EQ(lib.live().powerMonitor.values[PM_TDC_LIMIT], 100.0f);
}

INSTANTIATE_TEST_SUITE_P(Sleeps, SleepTest, ::testing::Bool(),
    [](const auto& info) { return info.param ? "of_the_simulated_pc" : "of_the_test_interface"; });

// The core voltage target is described in 5 mV steps, and every such target is held as it was given, up to
// the top of the description; the graphics rail keeps its 6.25 mV steps.
TEST_F(HwplatTest, CoreVoltageTargetsAreHeldInTheStepsTheyAreDescribedWith)
{
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    ComponentDetails details {};
    // Component 84 describes the core voltage target in microvolts, so a step of 5000 is 5 mV.
    ASSERT_EQ(lib.firmware->GetComponentDetails(84, details), 0);
    ASSERT_EQ(details.step, 5000);
    ASSERT_EQ(lib.processor->EnableOverclocking(), 0);
    // The maximum is included, so the top of the described range is converted, written and checked
    // like the other targets.
    for (int32_t microvolts = details.minimum; microvolts <= details.maximum; microvolts += details.step) {
        const double volts = microvolts / 1e6;
        uint32_t vid = 0;
        // The voltage makes the full trip: to an identifier, through the write and back to volts
        // in the register. A conversion in coarser steps than the description would return a
        // neighbouring value and fail at the first target between two steps.
        ASSERT_EQ(lib.processor->ConvertVoltageToVid(CMD_CORE_VOLTAGE, volts, vid), 0) << volts;
        ASSERT_EQ(lib.processor->SetOverclockCPUVoltage(vid, 0, 0), 0) << volts;
        ASSERT_DOUBLE_EQ(lib.record->registers().at("oc.vcore.v"), volts);
    }
    uint32_t vid = 0;
    // 1.115 V is 178.4 steps of 6.25 mV, so it cannot be held exactly. It becomes step 178, and
    // 178 x 6.25 mV is the 1.1125 V expected below.
    ASSERT_EQ(lib.processor->ConvertVoltageToVid(CMD_GFX_VOLTAGE, 1.115, vid), 0);
    ASSERT_EQ(lib.processor->SetGfxClock(2600, vid), 0);
    EXPECT_DOUBLE_EQ(lib.record->registers().at("gfx.v"), 1.1125);
}

TEST_F(HwplatTest, PendingFuseIsAcceptedAtTheRestartAfterItWasSet)
{
    OcFuseRecord fuse {};
    // The profile starts the machine with the fuse set and its acceptance pending, a state the
    // test then moves on from in two restarts.
    installation.writeMachineProfile(profileWith(R"({"processor": {"ocFusePending": true}})"));
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    ASSERT_EQ(lib.firmware->GetOCFuseRecord(fuse), 0);
    EXPECT_EQ(fuse.fused, 1);
    EXPECT_EQ(fuse.accepted, 0);

    // Restarting without the acceptance leaves it pending.
    plat::requestRestart("test");
    ASSERT_TRUE(lib.start());
    ASSERT_EQ(lib.firmware->GetOCFuseRecord(fuse), 0);
    EXPECT_EQ(fuse.accepted, 0);

    // This stores the acceptance like a firmware write: the record read straight after it is
    // unchanged, and the restart turns it into accepted. The earlier restart showed that
    // restarting alone does not.
    ASSERT_EQ(lib.firmware->SetOCFuseStatus(), 0);
    ASSERT_EQ(lib.firmware->GetOCFuseRecord(fuse), 0);
    EXPECT_EQ(fuse.accepted, 0) << "accepted only once the PC restarted";
    plat::requestRestart("test");
    ASSERT_TRUE(lib.start());
    ASSERT_EQ(lib.firmware->GetOCFuseRecord(fuse), 0);
    EXPECT_EQ(fuse.fused, 1);
    EXPECT_EQ(fuse.accepted, 1);
}

TEST_F(HwplatTest, FirmwareMemoryAndCoreSettingsTakeEffectAfterARestart)
{
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    uint8_t tcl = 0;
    // This getter returns the setting in force, not the stored one. That is why it reads 30 again
    // after 28 is written and shows 28 only after the restart.
    ASSERT_EQ(lib.firmware->GetMemCtrlTcl(tcl), 0);
    EXPECT_EQ(tcl, 30);
    ASSERT_EQ(lib.firmware->SetMemCtrlTcl(28), 0);
    // The low byte selects cores and the byte above it the CCD, with the top bit set: 0x81 is CCD
    // 1, and 0xFF is its eight cores.
    ASSERT_EQ(lib.firmware->SetDownCoreConfig(0x81FF), 0); // CCD 1 off
    ASSERT_EQ(lib.firmware->GetMemCtrlTcl(tcl), 0);
    EXPECT_EQ(tcl, 30);

    plat::requestRestart("test");
    ASSERT_TRUE(lib.start());
    // The mask starts at -1 because 0 is the expected answer: a call that left its output
    // untouched would otherwise pass.
    int32_t cores = 0, active = 0, mask = -1;
    ASSERT_EQ(lib.firmware->GetMemCtrlTcl(tcl), 0);
    EXPECT_EQ(tcl, 28);
    EXPECT_EQ(lib.processor->GetCoreCount(cores), 0);
    EXPECT_EQ(lib.processor->GetActiveCCDCount(active), 0);
    EXPECT_EQ(lib.processor->GetCurrentCoreOrientation(1, mask), 0);
    EXPECT_EQ(cores, 16) << "the cores the processor has, running or not";
    EXPECT_EQ(active, 1);
    EXPECT_EQ(mask, 0);
    MemoryTimingSnapshot snapshot {};
    ASSERT_EQ(lib.firmware->GetMemoryTimingSnapshot(snapshot), 0);
    // Byte 14 of the snapshot carries the same tCL as the getter, so the two ways to read it must
    // agree after the restart.
    EXPECT_EQ(snapshot.bytes[14], 28);
}

TEST_F(HwplatTest, DownCoreWordThatLeavesNoCoreIsIgnoredAtTheNextStart)
{
    // With one CCD left, the word 0x80FF below names each core the machine has. The floors are
    // dropped because their number would no longer match the cores.
    installation.writeMachineProfile(profileWith(R"({"processor": {"ccds": 1, "stabilityFloors": null}})"));
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    ASSERT_EQ(lib.firmware->SetDownCoreConfig(0x80FF), 0);
    plat::requestRestart("test");
    ASSERT_TRUE(lib.start());
    int32_t mask = 0;
    EXPECT_EQ(lib.processor->GetCurrentCoreOrientation(0, mask), 0);
    // The write itself succeeds; it is the start that disregards the word, and the full mask shows
    // that all eight cores run.
    EXPECT_EQ(mask, 0xFF);
}

TEST_F(HwplatTest, OlderFirmwareReadsAFullLowByteAsEveryCore)
{
    // The shipped older machine has a single CCD. A second one is added so that the word can
    // address CCD 1, as in the test for the newer firmware.
    installation.writeMachineProfile(
        profileWith(R"({"processor": {"ccds": 2, "stabilityFloors": null}})", "ddr4-older.json"));
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    ASSERT_EQ(lib.firmware->SetDownCoreConfig(0x81FF), 0);
    plat::requestRestart("test");
    ASSERT_TRUE(lib.start());
    int32_t mask = 0;
    EXPECT_EQ(lib.processor->GetCurrentCoreOrientation(1, mask), 0);
    // The same 0x81FF that switches CCD 1 off on the default machine leaves it fully running here,
    // because the older firmware takes a low byte of 0xFF as no restriction.
    EXPECT_EQ(mask, 0xFF);
}

// The wrapper is a function-local static made before the library is loaded, so its destructor runs after the
// library's own static objects at exit, and it then reaches the platform again to release it.
TEST_F(HwplatTest, PlatformCanBeReleasedWhileTheProcessExits)
{
    // The block runs in a child process, so its exit does not end the test program. The library
    // object is created with new and not deleted: its destructor would close the library before
    // the late static gets to use it.
    EXPECT_EXIT(
        {
            struct LateRelease {
                // The pointers are null until start() has succeeded. A failed start leaves through
                // _Exit, which runs no static destructors, so the destructor below does not meet
                // them unset.
                IPlatform* platform = nullptr;
                ICPUEx* processor = nullptr;
                ~LateRelease()
                {
                    // A device call comes before the release, so the exit covers both the platform
                    // and a device being used after the library's own static objects were
                    // destroyed. A crash in either would change the exit code.
                    int32_t cores = 0;
                    processor->GetCoreCount(cores);
                    platform->Release();
                }
            };
            static LateRelease late;
            auto* lib = new Library(installation);
            if (!lib->start())
                std::_Exit(1);
            late.platform = lib->platform;
            late.processor = lib->processor;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(HwplatTest, LimitsCapPowerAndCurrent)
{
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    // The three limits are 40 W, 30 A and 35 A once converted from the thousandths they are
    // written in.
    ASSERT_EQ(lib.processor->SetPPT(40000, 0), 0);
    ASSERT_EQ(lib.processor->SetTDC(30000, 0), 0);
    ASSERT_EQ(lib.processor->SetEDC(35000, 0), 0);
    // The values move from tick to tick, so a single reading could lie below a limit by chance;
    // twenty make a missing cap likely to show.
    for (int tick = 0; tick < 20; ++tick) {
        const LiveDataBlock block = lib.live();
        EXPECT_LE(block.powerMonitor.values[PM_PPT_VALUE], 40.0f);
        EXPECT_LE(block.powerMonitor.values[PM_TDC_VALUE], 30.0f);
        EXPECT_LE(block.powerMonitor.values[PM_EDC_VALUE], 35.0f);
    }
}

TEST_F(HwplatTest, WrittenClocksAndVoltagesShowUpInTheLiveData)
{
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    uint32_t vid = 0;
    // The same voltage is converted once for each rail because the rails count in different steps.
    // 1.3 V is a whole number of both, 260 of 5 mV and 208 of 6.25 mV, so it must come back exact
    // on each.
    ASSERT_EQ(lib.processor->ConvertVoltageToVid(CMD_CORE_VOLTAGE, 1.3, vid), 0);
    uint32_t gfxVid = 0;
    ASSERT_EQ(lib.processor->ConvertVoltageToVid(CMD_GFX_VOLTAGE, 1.3, gfxVid), 0);
    ASSERT_EQ(lib.processor->EnableOverclocking(), 0);
    ASSERT_EQ(lib.processor->SetOverclockFreqAllCores(5000), 0);
    ASSERT_EQ(lib.processor->SetOverclockCPUVoltage(vid, 0, 0), 0);
    // The boost override is not a clock of its own in the live data: it appears as the distance
    // between the maximum and the reference clock, which must be the 100 written here.
    ASSERT_EQ(lib.processor->SetAutoOverClockingCPU(100, 0), 0);
    ASSERT_EQ(lib.processor->SetGfxClock(2600, gfxVid), 0);
    const LiveDataBlock block = lib.live();
    ASSERT_EQ(block.perCoreCount, 16);
    for (int core = 0; core < block.perCoreCount; ++core)
        EXPECT_EQ(block.currentFrequencyMhz[core], 5000.0);
    EXPECT_DOUBLE_EQ(block.coreVoltageV, 1.3);
    EXPECT_EQ(
        block.powerMonitor.values[PM_CPU_MAX_CLOCK] - block.powerMonitor.values[PM_CPU_REF_CLOCK], 100.0f);
    // The value is stored as a float, so it is compared with float tolerance; the core voltage
    // above is a double.
    EXPECT_FLOAT_EQ(block.powerMonitor.values[PM_GFX_VOLTAGE], 1.3f);
    int32_t gfx = 0;
    EXPECT_EQ(lib.processor->GetGfxClockCurrentValue(gfx), 0);
    EXPECT_EQ(gfx, 2600);
}

// Limits all within the maker's rated values name the Valmor Spec mode only on a part that offers it; on
// another they are what QBX's lower range set, and read as QBX.
struct SpecModeCase {
    // `patch` is merged into `profile`, and `word` is the mode the live data must then report. The
    // writes are the same in each case, so only the processor makes the difference.
    const char* name;
    const char* profile;
    const char* patch;
    uint32_t word;
};

class SpecModeWordTest : public ::testing::TestWithParam<SpecModeCase> { };

TEST_P(SpecModeWordTest, LimitsWithinTheRatedValuesNameTheModesThePartOffers)
{
    TempInstallation installation;
    installation.writeMachineProfile(profileWith(GetParam().patch, GetParam().profile));
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    // Half of each limit: within the rated values of every shipped part.
    ASSERT_EQ(lib.processor->SetPPT(60000, 0), 0);
    // With the PPT before it, this makes 60 W, 40 A and 60 A, against 162 W, 120 A and 170 A rated
    // for the default part.
    ASSERT_EQ(lib.processor->SetTDC(40000, 0), 0);
    ASSERT_EQ(lib.processor->SetEDC(60000, 0), 0);
    EXPECT_EQ(lib.live().ocModeWord, GetParam().word);
}

// The default part reports the spec mode. Changing one field of its profile, the power mode
// support or the signature, is enough to make the same limits read as QBX.
INSTANTIATE_TEST_SUITE_P(Processors, SpecModeWordTest,
    ::testing::Values(SpecModeCase { "offers_valmor_spec", "default.json", "{}", OC_MODE_SPEC },
        SpecModeCase { "earlier_part_without_valmor_spec", "one-ccd.json", "{}", OC_MODE_QBX },
        SpecModeCase { "same_part_without_power_modes", "default.json",
            R"({"processor": {"qbxSupported": false}})", OC_MODE_QBX },
        SpecModeCase {
            "unknown_part", "default.json", R"({"processor": {"signature": "0x00FF0F00"}})", OC_MODE_QBX }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HwplatTest, IoClockPairBoundsTheIoClockFromTheNextStart)
{
    // 2200 lies inside the stock range of 800 to 2400, which leaves room to move each bound past
    // it.
    installation.writeMachineProfile(profileWith(R"({"processor": {"ioClockMhz": 2200}})"));
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    uint16_t minimum = 0, maximum = 0;
    ASSERT_EQ(lib.processor->GetIOClockMinMax(minimum, maximum), 0);
    EXPECT_EQ(minimum, 800);
    EXPECT_EQ(maximum, 2400);
    EXPECT_EQ(lib.live().powerMonitor.values[PM_IO_CLOCK], 2200.0f);

    ASSERT_EQ(lib.firmware->SetIOClock(1000, 2000), 0);
    ASSERT_EQ(lib.processor->GetIOClockMinMax(minimum, maximum), 0);
    EXPECT_EQ(maximum, 2400) << "a firmware value waits for the restart";

    plat::requestRestart("test");
    ASSERT_TRUE(lib.start());
    ASSERT_EQ(lib.processor->GetIOClockMinMax(minimum, maximum), 0);
    EXPECT_EQ(minimum, 1000);
    EXPECT_EQ(maximum, 2000);
    // The configured 2200 is above the new maximum of 2000, so the clock runs at that maximum.
    EXPECT_EQ(lib.live().powerMonitor.values[PM_IO_CLOCK], 2000.0f) << "held below the new maximum";

    // Now the whole range lies above the configured 2200, so it is the minimum that has to lift
    // the clock.
    ASSERT_EQ(lib.firmware->SetIOClock(2300, 2400), 0);
    plat::requestRestart("test");
    ASSERT_TRUE(lib.start());
    EXPECT_EQ(lib.live().powerMonitor.values[PM_IO_CLOCK], 2300.0f) << "held above the new minimum";
}

// `write` is a plain function pointer, so the lambdas in the table cannot capture anything: all
// they can reach is the processor passed to them.
struct ModeCase {
    const char* name;
    void (*write)(ICPUEx&);
    uint32_t word;
};

class ModeWordTest : public ::testing::TestWithParam<ModeCase> { };

TEST_P(ModeWordTest, FollowsTheWrites)
{
    TempInstallation installation;
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    // The writes are made on a newly started machine, so the word read next depends on them alone
    // and not on an earlier case.
    GetParam().write(*lib.processor);
    EXPECT_EQ(lib.live().ocModeWord, GetParam().word);
}

// Default profile: board PPT 230 W, TDC 160 A, EDC 225 A; rated values 162 W, 120 A, 170 A.
INSTANTIATE_TEST_SUITE_P(Writes, ModeWordTest,
    ::testing::Values(ModeCase { "nothing", [](ICPUEx&) {}, OC_MODE_DEFAULT },
        ModeCase { "board limits written back",
            [](ICPUEx& cpu) {
                // These are the board's own 230 W and 160 A. The word depends on the values in
                // force and not on whether something was written, so it stays at the default.
                cpu.SetPPT(230000, 0);
                cpu.SetTDC(160000, 0);
            },
            OC_MODE_DEFAULT },
        ModeCase { "limits within spec",
            [](ICPUEx& cpu) {
                // 150 W, 110 A and 160 A are each below the rated 162, 120 and 170, which makes
                // this the spec mode. The next case sets 200 W, above the rated 162 and below the
                // board's 230, and reads as QBX.
                cpu.SetPPT(150000, 0);
                cpu.SetTDC(110000, 0);
                cpu.SetEDC(160000, 0);
            },
            OC_MODE_SPEC },
        ModeCase { "limits above spec", [](ICPUEx& cpu) { cpu.SetPPT(200000, 0); }, OC_MODE_QBX },
        ModeCase {
            "boost override", [](ICPUEx& cpu) { cpu.SetAutoOverClockingCPU(100, 0); }, OC_MODE_QBX_ADVANCED },
        ModeCase { "scalar", [](ICPUEx& cpu) { cpu.SetQBXScalarValue(4, 0); }, OC_MODE_QBX_ADVANCED },
        ModeCase { "eco 65 W", [](ICPUEx& cpu) { cpu.SetEcoMode(1); }, 0x10u },
        ModeCase { "eco 105 W", [](ICPUEx& cpu) { cpu.SetEcoMode(2); }, 0x20u },
        ModeCase { "manual", [](ICPUEx& cpu) { cpu.EnableOverclocking(); }, OC_MODE_MANUAL },
        ModeCase { "manual switched off",
            [](ICPUEx& cpu) {
                cpu.EnableOverclocking();
                // The argument 1 ends the processor's Manual mode; the graphics test further down
                // passes 2 to give back the graphics side.
                cpu.DisableOverclocking(1);
            },
            OC_MODE_DEFAULT }),
    [](const auto& info) {
        std::string name = info.param.name;
        // The case names are written with spaces, which GoogleTest does not accept in a test name.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(HwplatTest, EcoPresetSetsItsLimits)
{
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    std::vector<Pstate> presets;
    // The preset records describe what SetEcoMode will do: the first has kind 1 and 88000 mW, and
    // selecting mode 1 below must put exactly that limit, 88 W, in force.
    ASSERT_EQ(lib.processor->GetCoreFrequencyRecords(presets), 0);
    ASSERT_EQ(presets.size(), 2u);
    // Copies: the records are packed, their fields cannot be bound to references.
    const uint16_t kind = presets[0].kind;
    const uint32_t pptMw = presets[0].pptMw;
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(pptMw, 88000u);
    ASSERT_EQ(lib.processor->SetEcoMode(1), 0);
    const LiveDataBlock block = lib.live();
    EXPECT_EQ(block.powerMonitor.values[PM_PPT_LIMIT], 88.0f);
    EXPECT_LE(block.powerMonitor.values[PM_PPT_VALUE], 88.0f);
}

nlohmann::json activeFile(const TempInstallation& installation)
{
    // The file is read again at each call, so a check after a write sees what the library has just
    // stored. A missing or malformed file throws, which fails the test that asked for it.
    return nlohmann::json::parse(tmtest::readFile(installation.systemRoot() / "hwplat" / "active.json"));
}

TEST_F(HwplatTest, CurveOffsetsInForceAreReportedAndWrittenForTheStressLibrary)
{
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    // The file exists after the start alone, with one zero per core, so a reader finds valid
    // offsets before anything is written.
    EXPECT_EQ(activeFile(installation)["curveOffsets"], nlohmann::json(std::vector<int>(16, 0)));

    ASSERT_EQ(lib.processor->SetCurveOptimizerAllCores(-10), 0);
    // Slot 11 is CCD 1 x 8 cores + core 3.
    ASSERT_EQ(lib.processor->SetCurveOptimizerPerCore(1, 3, -25), 0); // core slot 11
    // This replaces the -10 in slots 0-7 only. The -25 on slot 11 belongs to the other CCD and
    // must stay.
    ASSERT_EQ(lib.processor->SetCurveOptimizerPerCcd(0, -5), 0);
    uint16_t scope = 0;
    std::vector<int16_t> offsets;
    ASSERT_EQ(lib.processor->GetCurrentCurveOptimizerStatus(scope, offsets), 0);
    EXPECT_EQ(scope, 3);
    std::vector<int16_t> expected(16, -10);
    // The expected list repeats the writes: -10 everywhere, -5 over the first eight, -25 at slot
    // 11. The library's answer and the file must both equal it, since the stress library judges
    // stability from the file.
    std::fill_n(expected.begin(), 8, -5);
    expected[11] = -25;
    EXPECT_EQ(offsets, expected);
    EXPECT_EQ(activeFile(installation)["curveOffsets"], nlohmann::json(expected));

    // Zero for all cores switches the optimizer off.
    ASSERT_EQ(lib.processor->SetCurveOptimizerAllCores(0), 0);
    ASSERT_EQ(lib.processor->GetCurrentCurveOptimizerStatus(scope, offsets), 0);
    EXPECT_EQ(scope, 0);
    EXPECT_EQ(offsets, std::vector<int16_t>(16, 0));

    // Addresses outside the processor are refused and change nothing.
    EXPECT_EQ(lib.processor->SetCurveOptimizerPerCore(2, 0, -5), 5);
    // CCD 2 and core 8 are each one past the last valid number, counting from 0.
    EXPECT_EQ(lib.processor->SetCurveOptimizerPerCore(0, 8, -5), 5);
    EXPECT_EQ(lib.processor->SetCurveOptimizerPerCcd(2, -5), 5);
}

TEST_F(HwplatTest, FirmwareCurveOffsetsAddressPresentCoresAndTakeMagnitudes)
{
    // Core slot 1 is fused off: firmware core 1 is slot 2.
    installation.writeMachineProfile(
        profileWith(R"({"processor": {"ccds": 1, "fusedCoreMasks": [253], "stabilityFloors": null}})"));
    // The mask 253 is 11111101 in binary: bit 1 is clear, so slot 1 has no core and seven are
    // left.
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    int32_t cores = 0;
    ASSERT_EQ(lib.processor->GetCoreCount(cores), 0);
    EXPECT_EQ(cores, 7);
    // The arguments are the scope, the core and a magnitude. The 9 is given without a sign and
    // comes into force as -9.
    ASSERT_EQ(lib.firmware->SetCurveOptimizer(2, 1, 9), 0);
    // Firmware core numbers run from 0 to 6 here. A check against the eight slots would wrongly
    // accept 7.
    EXPECT_EQ(lib.firmware->SetCurveOptimizer(2, 7, 9), 5) << "there are only seven present cores";
    uint16_t scope = 0;
    std::vector<int16_t> offsets;
    ASSERT_EQ(lib.processor->GetCurrentCurveOptimizerStatus(scope, offsets), 0);
    // Still zero: the accepted offset is stored and waits for the restart.
    EXPECT_EQ(offsets, std::vector<int16_t>(7, 0));

    plat::requestRestart("test");
    ASSERT_TRUE(lib.start());
    ASSERT_EQ(lib.processor->GetCurrentCurveOptimizerStatus(scope, offsets), 0);
    EXPECT_EQ(scope, 2);
    // The list has one entry per present core, so firmware core 1 is entry 1 although it sits in
    // slot 2. The file uses the same packed order.
    EXPECT_EQ(offsets, (std::vector<int16_t> { 0, -9, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(activeFile(installation)["curveOffsets"], nlohmann::json({ 0, -9, 0, 0, 0, 0, 0 }));
}

// `faults` is the JSON text of the fault object. The flags say whether start() succeeds and which
// device pointers it finds, and `processorCount` is what the enumerator reports.
struct FaultCase {
    const char* name;
    const char* faults;
    bool starts;
    bool firmware;
    bool processor;
    int32_t processorCount;
};

class FaultSwitchTest : public ::testing::TestWithParam<FaultCase> { };

TEST_P(FaultSwitchTest, ShapeWhatTheWrapperFinds)
{
    const FaultCase& c = GetParam();
    TempInstallation installation;
    installation.writeMachineProfile(profileWith(std::string(R"({"faults": {"hwplat": )") + c.faults + "}}"));
    Library lib(installation);
    ASSERT_EQ(lib.start(), c.starts);
    // After a failed start there are no devices to look at, so the remaining fields of such a case
    // are not compared.
    if (!c.starts)
        return;
    IDeviceEnumerator* enumerator = lib.platform->GetDeviceEnumerator();
    EXPECT_EQ(lib.firmware != nullptr, c.firmware);
    EXPECT_EQ(lib.processor != nullptr, c.processor);
    EXPECT_EQ(enumerator->GetDeviceCount(HW_DEVICE_PROCESSOR), c.processorCount);
}

// The count and the device are separate faults: without a processor device the enumerator still
// reports one, while a count of zero leaves no device either. The mismatch case reports two and
// leaves the first usable.
INSTANTIATE_TEST_SUITE_P(Faults, FaultSwitchTest,
    ::testing::Values(FaultCase { "none", "{}", true, true, true, 1 },
        FaultCase { "startFails", R"({"startFails": true})", false, false, false, 0 },
        FaultCase { "noFirmwareDevice", R"({"noFirmwareDevice": true})", true, false, true, 1 },
        FaultCase { "noProcessorDevice", R"({"noProcessorDevice": true})", true, true, false, 1 },
        FaultCase { "processorCountZero", R"({"processorCount": 0})", true, true, false, 0 },
        FaultCase { "secondDeviceMismatch", R"({"secondDeviceMismatch": true})", true, true, true, 2 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HwplatTest, SecondDeviceOfMismatchingTypeFailsTheDowncast)
{
    installation.writeMachineProfile(
        profileWith(R"({"faults": {"hwplat": {"secondDeviceMismatch": true}}})"));
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    IDevice* second = lib.platform->GetDeviceEnumerator()->GetDevice(HW_DEVICE_PROCESSOR, 1);
    // The device exists and only its type is wrong. Without this check a null device would satisfy
    // the next line as well, because a cast of null gives null.
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(dynamic_cast<ICPUEx*>(second), nullptr);
}

TEST_F(HwplatTest, OperationStatusesFromTheProfileAndAtRunTime)
{
    // An operation can be named by device and number or by its method name. 96 is the processor's
    // SetPPT and 138 the firmware's, so the same method can fail with a different status on each
    // device.
    installation.writeMachineProfile(profileWith(
        R"({"faults": {"hwplat": {"operations": {"cpu.96": 4, "bios.138": 3, "GetCoreCount": 7}}}})"));
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    int32_t cores = 0;
    EXPECT_EQ(lib.processor->SetPPT(88000, 0), 4);
    EXPECT_EQ(lib.firmware->SetPPT(88000), 3);
    EXPECT_EQ(lib.processor->GetCoreCount(cores), 7);
    EXPECT_EQ(cores, 0) << "a failing read leaves its output alone";
    // SetTDC is none of the named operations and goes through, so a fault does not spread to its
    // neighbours.
    EXPECT_EQ(lib.processor->SetTDC(88000, 0), 0);
    // The write that failed asked for 88 W. The successful 88 A after it is a different limit, so
    // it does not blur this check.
    EXPECT_NE(lib.live().powerMonitor.values[PM_PPT_LIMIT], 88.0f) << "a failed write changes nothing";

    // Status 0 at run time overrides the profile's fault for this one operation. The next line
    // adds a new fault, with the device written as cpu0.
    lib.record->setOperationStatus("bios.138", 0);
    lib.record->setOperationStatus("cpu0.95", 9);
    EXPECT_EQ(lib.firmware->SetPPT(88000), 0);
    EXPECT_EQ(lib.processor->SetTDC(88000, 0), 9);
    // Clearing also removes faults that came from the profile: the processor's SetPPT had returned
    // 4 since the start and now succeeds.
    lib.record->clearFaults();
    EXPECT_EQ(lib.processor->SetPPT(88000, 0), 0);
}

TEST_F(HwplatTest, CurveShaperRowsAtOnceAndInTheFirmwareWithAFaultOnOneRow)
{
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    // Reads the whole table into a new vector each time, so no row is left over from an earlier
    // read.
    const auto table = [&] {
        std::vector<std::vector<int8_t>> rows;
        EXPECT_EQ(lib.processor->GetCurveShaper(rows), 0);
        return rows;
    };
    // Five rows of three values, the full size of the table, all zero on a machine without writes.
    const std::vector<std::vector<int8_t>> zeros(5, std::vector<int8_t>(3, 0));
    EXPECT_EQ(table(), zeros);

    // The number in parentheses limits the fault to calls with that row, so row 1 can still be
    // written while row 2 answers 5.
    lib.record->setOperationStatus("cpu.128(2)", 5);
    // Values go in as bytes and come back signed: 0xFB is 251, and 251 - 256 = -5.
    EXPECT_EQ(lib.processor->SetCurveShaper(1, { 0xFB, 0, 20 }), 0);
    EXPECT_EQ(lib.processor->SetCurveShaper(2, { 7, 7, 7 }), 5) << "only the calls for row 2 fail";
    EXPECT_EQ(lib.firmware->SetCurveShaper(2, { 3, 0, 0 }), 0) << "the firmware operation is another one";
    // Rows count from 0, so 5 is the first one outside the table.
    EXPECT_EQ(lib.processor->SetCurveShaper(5, { 1, 1, 1 }), 5) << "there are five rows";
    std::vector<std::vector<int8_t>> expected = zeros;
    expected[1] = { -5, 0, 20 };
    EXPECT_EQ(table(), expected);

    lib.record->clearFaults();
    plat::requestRestart("test");
    ASSERT_TRUE(lib.start());
    // Row 1 was an immediate write and is gone. Row 2 shows the 3 stored by the firmware, not the
    // 7s whose immediate write had failed.
    expected = zeros;
    expected[2] = { 3, 0, 0 };
    EXPECT_EQ(table(), expected) << "immediate rows end with the restart; the firmware's come into force";
}

TEST_F(HwplatTest, AnyOperationStatusAnswersEveryDeviceOperation)
{
    installation.writeMachineProfile(profileWith(R"({"faults": {"hwplat": {"status": 6}}})"));
    Library lib(installation);
    ASSERT_TRUE(lib.start()) << "the platform itself still starts";
    ASSERT_NE(lib.firmware, nullptr);
    LiveDataBlock block {};
    ComponentDetails details {};
    EXPECT_EQ(lib.processor->UpdateAllCPUData(block), 6);
    EXPECT_EQ(lib.firmware->GetComponentDetails(53, details), 6);
    // This method returns a bool and has no status to pass on, so the fault shows as the answer
    // false.
    EXPECT_FALSE(lib.firmware->IsResetMemoryParametersAvailable());
}

TEST_F(HwplatTest, RecordsEveryCallWithItsArguments)
{
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    // Drops what start() recorded, so the four calls below are the whole list and can be checked
    // by position.
    lib.record->clear();
    ASSERT_EQ(lib.processor->SetPPT(88000, 0), 0);
    ASSERT_EQ(lib.firmware->SetPPT(88000), 0);
    // There is no preset 7, so the call is refused with 5. It must appear in the record all the
    // same, with that status.
    EXPECT_EQ(lib.processor->SetEcoMode(7), 5);
    // Room for three characters and the terminator, which is why the name arrives as "Val". The
    // record shows the buffer size together with the text that was returned.
    char16_t buffer[4];
    ASSERT_EQ(lib.processor->GetChipsetName(buffer, 4), 0);

    const auto calls = lib.record->calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].device, "cpu0");
    EXPECT_EQ(calls[0].ordinal, 96);
    EXPECT_EQ(calls[0].name, "SetPPT");
    EXPECT_EQ(calls[0].arguments, "88000,0");
    EXPECT_EQ(calls[0].status, 0);
    EXPECT_EQ(calls[1].device, "bios");
    EXPECT_EQ(calls[1].ordinal, 138);
    EXPECT_EQ(calls[1].arguments, "88000");
    EXPECT_EQ(calls[2].status, 5);
    EXPECT_EQ(calls[3].arguments, "4,\"Val\"");
    EXPECT_EQ(std::u16string(buffer), u"Val") << "the name is cut to the buffer and terminated";
}

TEST_F(HwplatTest, LiveDataIsDeterministicForASeed)
{
    // Each call builds its own installation and library, so the seed is the only thing that
    // differs between two sequences.
    auto sequence = [](const std::string& seed) {
        TempInstallation installation;
        installation.writeMachineProfile(profileWith(R"({"seed": )" + seed + "}"));
        Library lib(installation);
        EXPECT_TRUE(lib.start());
        std::vector<double> values;
        // Four values are added per tick: power, temperature, one core's clock and another core's
        // effective clock.
        auto ticks = [&](int count) {
            for (int tick = 0; tick < count; ++tick) {
                const LiveDataBlock block = lib.live();
                values.push_back(block.powerMonitor.values[PM_PPT_VALUE]);
                values.push_back(block.coreTemperatureC);
                values.push_back(block.currentFrequencyMhz[3]);
                values.push_back(block.effectiveFrequencyMhz[7]);
            }
        };
        ticks(5);
        // The same load at the same ticks gives the same sequence too.
        {
            // The load is published for as long as this object lives; leaving the block ends it.
            // The ticks after the block therefore cover the fall back to idle, which has to repeat
            // exactly as well.
            const plat::PublishedStressLoad run({ { 0, 1, 2, 3, 4, 5, 6, 7 }, 2 }, installation.systemRoot());
            EXPECT_TRUE(run.published());
            ticks(5);
        }
        ticks(5);
        return values;
    };
    // Fifteen ticks give 60 values, compared without tolerance: the same seed must reproduce them
    // bit for bit.
    const auto first = sequence("7");
    EXPECT_EQ(first, sequence("7"));
    EXPECT_NE(first, sequence("8"));
    // The data moves from tick to tick.
    EXPECT_NE(first[0], first[4]);
}

TEST_F(HwplatTest, BrokenProfileOrStateFailsTheStartNamingTheFile)
{
    // The field must be something other than a number, so the profile is valid JSON that cannot be
    // used. The failed start has to name both the file and the field.
    const auto profile
        = installation.writeMachineProfile(profileWith(R"({"processor": {"voltageRails": 3}})"));
    {
        // The block closes the first library before the profile is replaced, so the second part
        // begins with a new copy and an empty record.
        Library lib(installation);
        EXPECT_FALSE(lib.start());
        const auto start = lib.callsNamed("Start");
        ASSERT_EQ(start.size(), 1u);
        EXPECT_NE(start[0].arguments.find(profile.string()), std::string::npos) << start[0].arguments;
        EXPECT_NE(start[0].arguments.find("voltageRails"), std::string::npos) << start[0].arguments;
    }
    installation.useShippedProfile("default.json");
    // The profile is good again and now the stored firmware state is not. The start must fail on
    // it rather than begin with empty settings, which would lose what was stored.
    const auto state = installation.systemRoot() / "hwplat" / "firmware.json";
    tmtest::writeFile(state, "{ not json");
    Library lib(installation);
    EXPECT_FALSE(lib.start());
    EXPECT_NE(lib.callsNamed("Start").at(0).arguments.find(state.string()), std::string::npos);
    EXPECT_EQ(tmtest::readFile(state), "{ not json") << "the broken file is kept as it was";
}

TEST_F(HwplatTest, WriteTheSystemRootCannotTakeFailsAndChangesNothing)
{
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    // Read before the files are blocked, to compare with after the refused writes.
    const float stockPpt = lib.live().powerMonitor.values[PM_PPT_LIMIT];
    // A folder where the state files belong: renaming the new file over it fails, even for root.
    for (const char* file : { "runtime.json", "firmware.json" }) {
        const auto path = installation.systemRoot() / "hwplat" / file;
        std::filesystem::remove(path);
        // The folder is given content because a file cannot be renamed over a folder. Taking away
        // write permission would not do, since root ignores it.
        std::filesystem::create_directories(path / "blocked");
    }
    // Status 3 from both writes, the immediate and the firmware one: a change that cannot be saved
    // is not applied either, as the unchanged limit below shows.
    EXPECT_EQ(lib.processor->SetPPT(88000, 0), 3);
    EXPECT_EQ(lib.firmware->SetPPT(88000), 3);
    EXPECT_EQ(lib.live().powerMonitor.values[PM_PPT_LIMIT], stockPpt);
    EXPECT_EQ(lib.processor->SetTDC(88000, 0), 3) << "no failure is left over for the next operation to hide";
    int32_t cores = 0;
    // A read needs nothing saved, so it keeps working while the writes fail.
    EXPECT_EQ(lib.processor->GetCoreCount(cores), 0);
}

TEST_F(HwplatTest, DescribesControlsByComponentIndex)
{
    // The patch gives two components a special answer: a failing status for 13 and a cleared
    // tunable flag for 81. The others keep their normal description.
    installation.writeMachineProfile(profileWith(
        R"({"processor": {"componentDetails": {"13": {"status": 2}, "81": {"isTunable": false}}}})"));
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    ComponentDetails details {};
    ASSERT_EQ(lib.firmware->GetComponentDetails(53, details), 0); // PPT in mW
    // The maximum is the board's 230 W limit, in milliwatts.
    EXPECT_EQ(details.maximum, 230000);
    EXPECT_EQ(details.isSupported, 1);
    ASSERT_EQ(lib.firmware->GetComponentDetails(77, details), 0); // U-clock mode follows the setting in force
    EXPECT_EQ(details.currentSetting, 1);
    ASSERT_EQ(lib.firmware->GetComponentDetails(81, details), 0);
    EXPECT_EQ(details.isTunable, 0);
    EXPECT_EQ(lib.firmware->GetComponentDetails(13, details), 2);
    // An index that describes nothing is refused with 5, unlike 13, which exists and returns the
    // profile's status.
    EXPECT_EQ(lib.firmware->GetComponentDetails(500, details), 5);

    // Index 62 is described in voltage identifiers that the processor converts.
    ASSERT_EQ(lib.firmware->GetComponentDetails(62, details), 0);
    // The minimum is an identifier and not a voltage, so it has to pass through the processor's
    // conversion before it can be compared with 0.9 V.
    double volts = 0;
    ASSERT_EQ(lib.processor->ConvertVidToVoltage(details.minimum, volts), 0);
    EXPECT_DOUBLE_EQ(volts, 0.9);
}

TEST_F(HwplatTest, MemoryProfilesCarryTheIndexTheProgramNamesThemBy)
{
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    std::vector<XprfProfileRecord> xprf;
    std::vector<OppProfileRecord> opp;
    ASSERT_EQ(lib.firmware->ReadXprfProfileList(xprf), 0);
    ASSERT_EQ(lib.firmware->ReadOppProfileList(opp), 0);
    ASSERT_EQ(xprf.size(), 2u);
    ASSERT_EQ(opp.size(), 1u);
    // Module and board profiles share one numbering: 0 and 1 for the two modules, then 2 for the
    // board. The same number is what SetXPRFProfile takes.
    EXPECT_EQ(xprf[0].profileNumber, 0);
    EXPECT_EQ(xprf[1].profileNumber, 1);
    EXPECT_EQ(opp[0].profileNumber, 2);
    // With the mode off no profile is flagged.
    for (const auto& r : xprf)
        EXPECT_EQ(r.onTheFlyActive + r.persistentActive, 0);
    // The sum of the two flags is 0 only when both are clear.
    EXPECT_EQ(opp[0].onTheFlyActive + opp[0].persistentActive, 0);
}

TEST_F(HwplatTest, MemoryProfileOnTheFlyIsSwitchedOnAndOff)
{
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    // Starts as true so that the false below must have been written by the call.
    bool applied = true;
    ASSERT_EQ(lib.processor->IsXPRFProfileApplied(&applied, 0), 0);
    EXPECT_FALSE(applied);
    // Without the on-the-fly mode in force there is nothing to switch on.
    EXPECT_EQ(lib.processor->ActivateXPRFProfile(1), 5);
    ASSERT_EQ(lib.processor->IsXPRFProfileApplied(&applied, 0), 0);
    EXPECT_FALSE(applied);

    // Mode 1 is the on-the-fly mode and profile 1 the second in the list. Both are firmware
    // settings, so the restart has to come before the profile can be activated.
    ASSERT_EQ(lib.firmware->SetXPRFMode(1), 0);
    ASSERT_EQ(lib.firmware->SetXPRFProfile(1), 0);
    plat::requestRestart("test");
    ASSERT_TRUE(lib.start());
    std::vector<XprfProfileRecord> list;
    ASSERT_EQ(lib.firmware->ReadXprfProfileList(list), 0);
    EXPECT_EQ(list[0].onTheFlyActive, 0);
    // The flag marks the profile chosen for on-the-fly use. It is already set here, before the
    // activation below, so it does not tell whether the profile is applied.
    EXPECT_EQ(list[1].onTheFlyActive, 1);
    EXPECT_EQ(list[1].persistentActive, 0);
    uint8_t stockTcl = 0;
    // Read before the activation, as the value that switching off must restore.
    ASSERT_EQ(lib.firmware->GetMemCtrlTcl(stockTcl), 0);

    // The argument switches on with 1 and off with 0; it is not a profile number. Which profile is
    // applied was settled by SetXPRFProfile.
    ASSERT_EQ(lib.processor->ActivateXPRFProfile(1), 0);
    ASSERT_EQ(lib.processor->IsXPRFProfileApplied(&applied, 0), 0);
    EXPECT_TRUE(applied);
    uint8_t tcl = 0;
    ASSERT_EQ(lib.firmware->GetMemCtrlTcl(tcl), 0);
    const uint16_t profileTcl = list[1].tcl; // a copy: the record is packed
    EXPECT_EQ(tcl, profileTcl);
    // If the profile's tCL equalled the stock one, the checks around this line could not tell an
    // applied profile from an ignored one.
    EXPECT_NE(tcl, stockTcl);

    ASSERT_EQ(lib.processor->ActivateXPRFProfile(0), 0);
    ASSERT_EQ(lib.processor->IsXPRFProfileApplied(&applied, 0), 0);
    EXPECT_FALSE(applied);
    ASSERT_EQ(lib.firmware->GetMemCtrlTcl(tcl), 0);
    EXPECT_EQ(tcl, stockTcl);
}

// While the on-the-fly profile is active the memory runs its settings on the fly: one written over it takes
// the profile's place at once and stays after the restart; without the profile active a write waits for it.
TEST_F(HwplatTest, ASettingWrittenOverAnActiveOnTheFlyProfileTakesItsPlaceAtOnce)
{
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    ASSERT_EQ(lib.firmware->SetXPRFMode(1), 0);
    ASSERT_EQ(lib.firmware->SetXPRFProfile(0), 0);
    plat::requestRestart("test");
    ASSERT_TRUE(lib.start());
    uint8_t stockTcl = 0;
    ASSERT_EQ(lib.firmware->GetMemCtrlTcl(stockTcl), 0);
    // The profile is selected but not active yet, so this goes the normal way of a firmware write
    // and is not visible until a restart.
    ASSERT_EQ(lib.firmware->SetMemCtrlTcl(stockTcl + 4), 0);
    uint8_t tcl = 0;
    ASSERT_EQ(lib.firmware->GetMemCtrlTcl(tcl), 0);
    EXPECT_EQ(tcl, stockTcl) << "no profile active: the write waits for the restart";

    ASSERT_EQ(lib.processor->ActivateXPRFProfile(1), 0);
    std::vector<XprfProfileRecord> list;
    ASSERT_EQ(lib.firmware->ReadXprfProfileList(list), 0);
    const uint16_t profileTcl = list[0].tcl;
    ASSERT_EQ(lib.firmware->GetMemCtrlTcl(tcl), 0);
    EXPECT_EQ(tcl, profileTcl);
    // Now the profile is active and holds a tCL, so the new value replaces it at once. It also
    // replaces the stock + 4 stored before, as the restart below shows.
    ASSERT_EQ(lib.firmware->SetMemCtrlTcl(profileTcl + 6), 0);
    ASSERT_EQ(lib.firmware->GetMemCtrlTcl(tcl), 0);
    EXPECT_EQ(tcl, profileTcl + 6) << "written over the active profile";
    uint8_t tcwl = 0;
    // The active profile has no value for this setting, so the write waits although the profile is
    // running.
    ASSERT_EQ(lib.firmware->SetMemCtrlTcwl(30), 0);
    ASSERT_EQ(lib.firmware->GetMemCtrlTcwl(tcwl), 0);
    EXPECT_NE(tcwl, 30) << "a setting the profile does not hold waits for the restart";

    plat::requestRestart("test");
    ASSERT_TRUE(lib.start());
    ASSERT_EQ(lib.firmware->GetMemCtrlTcl(tcl), 0);
    // The restart ended the activation, so the stored value is what the memory runs at.
    EXPECT_EQ(tcl, profileTcl + 6) << "stored, in force after the restart";
    ASSERT_EQ(lib.processor->ActivateXPRFProfile(1), 0);
    ASSERT_EQ(lib.firmware->GetMemCtrlTcl(tcl), 0);
    // The earlier write changed the setting in force and the stored one but not the profile, so
    // activating it brings back its original value.
    EXPECT_EQ(tcl, profileTcl) << "activated again, the profile's own";
}

TEST_F(HwplatTest, MemoryProfilePersistentIsTrainedAtTheNextStart)
{
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    // Mode 2 makes the chosen profile persistent. Number 2 is the board profile, which follows the
    // two module profiles.
    ASSERT_EQ(lib.firmware->SetXPRFMode(2), 0);
    ASSERT_EQ(lib.firmware->SetXPRFProfile(2), 0);
    // The highest profile number is 2, so 3 is refused. The choice made just before stays, as the
    // mode read after the restart confirms.
    EXPECT_EQ(lib.firmware->SetXPRFProfile(3), 5);
    // Stored, not yet in force: no flag before the restart.
    std::vector<OppProfileRecord> opp;
    ASSERT_EQ(lib.firmware->ReadOppProfileList(opp), 0);
    EXPECT_EQ(opp[0].persistentActive, 0);

    plat::requestRestart("test");
    ASSERT_TRUE(lib.start());
    ASSERT_EQ(lib.firmware->ReadOppProfileList(opp), 0);
    EXPECT_EQ(opp[0].persistentActive, 1);
    EXPECT_EQ(opp[0].onTheFlyActive, 0);
    std::vector<XprfProfileRecord> xprf;
    ASSERT_EQ(lib.firmware->ReadXprfProfileList(xprf), 0);
    for (const auto& r : xprf)
        EXPECT_EQ(r.onTheFlyActive + r.persistentActive, 0);
    uint8_t tcl = 0;
    ASSERT_EQ(lib.firmware->GetMemCtrlTcl(tcl), 0);
    // The profile's tCL is in force without any activation, because a persistent profile is
    // applied by the start itself.
    EXPECT_EQ(tcl, opp[0].tcl);
    uint8_t mode = 0, profile = 0;
    ASSERT_EQ(lib.firmware->GetXPRFMode(mode, profile), 0);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(profile, 2);
    // Persistent is not on the fly: nothing to switch on.
    EXPECT_EQ(lib.processor->ActivateXPRFProfile(1), 5);
}

TEST_F(HwplatTest, OlderPartOffersItsStockMemoryClockAndAFasterModuleProfile)
{
    installation.useShippedProfile("ddr4-older.json");
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    ComponentDetails clock {};
    ASSERT_EQ(lib.firmware->GetComponentDetails(2, clock), 0);
    // Only the first valueCount entries of the array are filled, so the copy stops there.
    const std::vector<int32_t> values(clock.values, clock.values + clock.valueCount);
    ASSERT_FALSE(values.empty());
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(clock.currentSetting, 1600);
    // The stock clock has to be among the offered values, or a list built from them could not show
    // the current setting.
    EXPECT_NE(std::find(values.begin(), values.end(), 1600), values.end());

    std::vector<XprfProfileRecord> xprf;
    ASSERT_EQ(lib.firmware->ReadXprfProfileList(xprf), 0);
    ASSERT_EQ(xprf.size(), 1u);
    EXPECT_EQ(xprf[0].profileNumber, 0);
    const uint16_t profileClock = xprf[0].memClockMhz;
    // The module's clock must differ from the stock one and still be on offer, so that choosing
    // the profile is a real change to a value the machine accepts.
    EXPECT_NE(profileClock, 1600);
    EXPECT_NE(std::find(values.begin(), values.end(), profileClock), values.end());
}

TEST_F(HwplatTest, MemoryProfilesFromTheProfileKeepUnnamedFieldsFromTheStockOne)
{
    // Arrays are replaced whole by the patch, so one module profile and no board profile remain.
    // The entry names only a clock and a tCL.
    installation.writeMachineProfile(profileWith(
        R"({"memory": {"xprfProfiles": [{"memClockMhz": 3200, "tcl": 32}], "oppProfiles": []}})"));
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    std::vector<XprfProfileRecord> xprf;
    // Starts with one element, so that an empty result proves the call replaced the list instead
    // of adding to it.
    std::vector<OppProfileRecord> opp { OppProfileRecord {} };
    ASSERT_EQ(lib.firmware->ReadXprfProfileList(xprf), 0);
    ASSERT_EQ(lib.firmware->ReadOppProfileList(opp), 0);
    ASSERT_EQ(xprf.size(), 1u);
    const uint16_t clock = xprf[0].memClockMhz, tcl = xprf[0].tcl, vdd = xprf[0].vddMv;
    EXPECT_EQ(clock, 3200);
    EXPECT_EQ(tcl, 32);
    // The patch gives no voltage, so this comes from the stock profile.
    EXPECT_EQ(vdd, 1350);
    EXPECT_TRUE(opp.empty()) << "the list is the caller's and is replaced";
}

// A memory setting is read into a register of one or two bytes; a profile value that does not fit it, given
// as a stock timing or in a module or board profile, fails the start naming the field, rather than reading
// back wrapped (a tCL of 300 as 44).
TEST_F(HwplatTest, MemoryTimingsThatDoNotFitTheirRegisterFailTheStart)
{
    // A single profile value that is too large, and the path by which the failed start must name
    // it.
    struct Case {
        const char* patch;
        const char* field;
    };
    for (const Case& c : {
             // One byte ends at 255, so 256 is the smallest value that does not fit; trfc has two
             // bytes and ends at 65535, and powerdown already refuses 2. The empty first entry in
             // one case puts the bad field at index 1, so the path must count entries correctly.
             Case { R"({"memory": {"timings": {"tcl": 300}}})", "/memory/timings/tcl" },
             Case { R"({"memory": {"timings": {"twr": 256}}})", "/memory/timings/twr" },
             Case { R"({"memory": {"timings": {"trfc": 65536}}})", "/memory/timings/trfc" },
             Case { R"({"memory": {"timings": {"powerdown": 2}}})", "/memory/timings/powerdown" },
             Case { R"({"memory": {"xprfProfiles": [{"tcl": 256}]}})", "/memory/xprfProfiles/0/tcl" },
             Case { R"({"memory": {"xprfProfiles": [{}, {"trtp": 300}]}})", "/memory/xprfProfiles/1/trtp" },
             Case { R"({"memory": {"oppProfiles": [{"tras": 256}]}})", "/memory/oppProfiles/0/tras" },
         }) {
        SCOPED_TRACE(c.field);
        installation.writeMachineProfile(profileWith(c.patch));
        // A new copy for each case, so the record holds a single Start and its message belongs to
        // this profile.
        Library lib(installation);
        EXPECT_FALSE(lib.start());
        const auto start = lib.callsNamed("Start");
        ASSERT_EQ(start.size(), 1u);
        // The colon is part of the search, so a longer field name that begins the same way would
        // not match.
        EXPECT_NE(start[0].arguments.find(std::string("field ") + c.field + ":"), std::string::npos)
            << start[0].arguments;
    }
}

// The module and board profiles the machine makes up from its stock settings sit a few clocks above them;
// from settings at a register's end they stay at that end, and a clock near 0 gives 0, never a wrapped value.
TEST_F(HwplatTest, ProfilesMadeFromStockSettingsAtARegistersEndStayAtIt)
{
    struct Case {
        // Merged into the default profile; the expected values below are those of the profiles the
        // machine then makes up.
        const char* patch;
        // A byte ends at 255, which is where an added clock or two must stop.
        int firstTcl; // the first module profile's
        // -1 stands for a machine that makes up only one module profile and no board profile.
        int secondTcl; // the second's, and the board profile's
        int secondClock;
    };
    for (const Case& c : {
             // At 255 both profiles stay at 255, and the clock of 100 MHz gives 0. From 254 the
             // first DDR5 profile keeps 254, while the second would pass the end and stops at 255.
             // The DDR4 machine already raises its first profile, so it reaches 255 there.
             Case { R"({"memory": {"timings": {"tcl": 255, "clock.mhz": 100}}})", 255, 255, 0 },
             Case { R"({"memory": {"timings": {"tcl": 254}}})", 254, 255, 2800 },
             Case { R"({"memory": {"type": "DDR4", "timings": {"tcl": 254}}})", 255, -1, -1 },
         }) {
        SCOPED_TRACE(c.patch);
        installation.writeMachineProfile(profileWith(c.patch));
        Library lib(installation);
        ASSERT_TRUE(lib.start());
        std::vector<XprfProfileRecord> xprf;
        std::vector<OppProfileRecord> opp;
        ASSERT_EQ(lib.firmware->ReadXprfProfileList(xprf), 0);
        ASSERT_EQ(lib.firmware->ReadOppProfileList(opp), 0);
        ASSERT_FALSE(xprf.empty());
        // The conversion to int makes a copy, because a field of a packed record cannot be bound
        // to the reference the check takes.
        EXPECT_EQ(int(xprf[0].tcl), c.firstTcl);
        if (c.secondTcl < 0) {
            EXPECT_EQ(xprf.size(), 1u);
            continue;
        }
        ASSERT_EQ(xprf.size(), 2u);
        ASSERT_EQ(opp.size(), 1u);
        EXPECT_EQ(int(xprf[1].tcl), c.secondTcl);
        EXPECT_EQ(int(opp[0].tcl), c.secondTcl);
        EXPECT_EQ(int(xprf[1].memClockMhz), c.secondClock);
    }
}

TEST_F(HwplatTest, SnapshotBytesFromTheProfileOverrideTheTimings)
{
    // Byte 14 is where the snapshot holds tCL. The override must change that byte alone: the
    // getter still returns the real timing, 16, and byte 18 keeps its own value.
    installation.writeMachineProfile(
        profileWith(R"({"memory": {"snapshot": {"14": 18}}})", "ddr4-older.json"));
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    MemoryTimingSnapshot snapshot {};
    uint8_t tcl = 0;
    ASSERT_EQ(lib.firmware->GetMemoryTimingSnapshot(snapshot), 0);
    ASSERT_EQ(lib.firmware->GetMemCtrlTcl(tcl), 0);
    EXPECT_EQ(snapshot.bytes[14], 18);
    EXPECT_EQ(tcl, 16);
    EXPECT_EQ(snapshot.bytes[18], 18) << "trp of DDR4 stock timings";
}

TEST_F(HwplatTest, GraphicsOperationsAreRefusedWithoutGraphics)
{
    installation.writeMachineProfile(profileWith(R"({"graphics": {"present": false}})"));
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    int16_t offset = 0;
    uint32_t vid = 0;
    // Each graphics operation here, reads, writes and the voltage conversion alike, answers 4 on a
    // machine without graphics. The clock and the voltage are plausible ones, so it is the missing
    // graphics that is refused and not a bad argument.
    EXPECT_EQ(lib.processor->GetGFXCurveOptimizer(offset), 4);
    EXPECT_EQ(lib.processor->SetGfxClock(2000, 200), 4);
    EXPECT_EQ(lib.processor->ConvertVoltageToVid(CMD_GFX_VOLTAGE, 1.1, vid), 4);
    EXPECT_EQ(lib.processor->SetAutoOverClockingGPU(50, 0), 4);
}

} // namespace

TEST_F(HwplatTest, CoreTypesFollowTheProfile)
{
    {
        Library lib(installation);
        ASSERT_TRUE(lib.start());
        std::vector<std::vector<uint8_t>> types;
        EXPECT_EQ(lib.processor->GetCoreTypes(types), 0);
        // One list per CCD and one entry per core: two lists of eight zeros when the profile names
        // no dense cores.
        EXPECT_EQ(types, std::vector<std::vector<uint8_t>>(2, std::vector<uint8_t>(8, 0)));
    }
    // One mask per CCD. 240 is 11110000 in binary, so cores 4 to 7 of CCD 1 are of type 1 and CCD
    // 0 has none.
    installation.writeMachineProfile(profileWith(R"({"processor": {"denseCoreMasks": [0, 240]}})"));
    {
        Library lib(installation);
        ASSERT_TRUE(lib.start());
        std::vector<std::vector<uint8_t>> types;
        EXPECT_EQ(lib.processor->GetCoreTypes(types), 0);
        const std::vector<std::vector<uint8_t>> expected { { 0, 0, 0, 0, 0, 0, 0, 0 },
            { 0, 0, 0, 0, 1, 1, 1, 1 } };
        EXPECT_EQ(types, expected);
    }
    // One mask for a machine with two CCDs. The start fails and names the field rather than assume
    // a value for the second CCD.
    installation.writeMachineProfile(profileWith(R"({"processor": {"denseCoreMasks": [240]}})"));
    Library lib(installation);
    EXPECT_FALSE(lib.start());
    EXPECT_NE(lib.callsNamed("Start").at(0).arguments.find("denseCoreMasks"), std::string::npos);
}

TEST_F(HwplatTest, FirmwareLimitsAreTheLockWordAndTheCoreAndVoltageLimits)
{
    {
        Library lib(installation);
        ASSERT_TRUE(lib.start());
        CpuBiosLimits limits {};
        ASSERT_EQ(lib.firmware->GetCPUBIOSLimits(limits), 0);
        // Only the low byte of the word says whether overclocking is locked, so the bits above it
        // are left out of this check.
        EXPECT_EQ(limits.ocLock & 0xFF, 0u) << "the default machine allows overclocking";
        EXPECT_EQ(limits.coreSpeedLimitMhz, 6000);
        EXPECT_EQ(limits.voltageLimitMv, 1500);
    }
    // JSON has no hexadecimal numbers, so the word is given as text. 0x101 has a bit outside the
    // low byte, which shows that the whole word is passed on.
    installation.writeMachineProfile(profileWith(
        R"({"processor": {"biosLimits": {"ocLock": "0x101", "coreSpeedLimitMhz": 5800, "voltageLimitMv": 1425}}})"));
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    CpuBiosLimits limits {};
    ASSERT_EQ(lib.firmware->GetCPUBIOSLimits(limits), 0);
    EXPECT_EQ(limits.ocLock, 0x101u);
    EXPECT_EQ(limits.coreSpeedLimitMhz, 5800);
    EXPECT_EQ(limits.voltageLimitMv, 1425);
}

// `word` is written before a restart, and `mask` is what CCD `ccd` must report after it. `ccds`
// counts the CCDs that still have a running core, which catches a word applied to the wrong one.
struct DownCoreCase {
    const char* name;
    const char* patch;
    uint16_t word;
    int32_t ccd;
    int32_t mask; // active cores of that CCD after the restart
    int32_t ccds; // CCDs with a running core
};

class DownCoreMaskTest : public ::testing::TestWithParam<DownCoreCase> { };

TEST_P(DownCoreMaskTest, LowByteSwitchesThePresentCoresWhoseBitsAreSet)
{
    const DownCoreCase& c = GetParam();
    TempInstallation installation;
    installation.writeMachineProfile(profileWith(c.patch));
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    ASSERT_EQ(lib.firmware->SetDownCoreConfig(c.word), 0);
    plat::requestRestart("test");
    ASSERT_TRUE(lib.start());
    // Started at -1, a value no case expects, so an output that was not written cannot pass.
    int32_t mask = -1, running = 0;
    ASSERT_EQ(lib.processor->GetCurrentCoreOrientation(c.ccd, mask), 0);
    EXPECT_EQ(mask, c.mask);
    ASSERT_EQ(lib.processor->GetActiveCCDCount(running), 0);
    EXPECT_EQ(running, c.ccds);
}

// A set bit switches a core off: 0x08 takes bit 3 out of 0xFF and leaves 0xF7, and 0x81 takes out
// bits 0 and 7 and leaves 0x7E. With the fused mask 254, or 0xFE, bit 0 of the word means core 1,
// so 0xFE without 0x02 leaves 0xFC.
INSTANTIATE_TEST_SUITE_P(Words, DownCoreMaskTest,
    ::testing::Values(DownCoreCase { "core3", "{}", 0x8008, 0, 0xF7, 2 },
        DownCoreCase { "core3OfCcd1", "{}", 0x8108, 1, 0xF7, 2 },
        DownCoreCase { "twoCores", "{}", 0x8081, 0, 0x7E, 2 },
        DownCoreCase { "allOn", "{}", 0x8000, 0, 0xFF, 2 },
        DownCoreCase { "allOff", "{}", 0x81FF, 1, 0x00, 1 },
        // With core 0 fused off, bit 0 stands for core 1, the first present one.
        DownCoreCase { "fusedHole",
            R"({"processor": {"fusedCoreMasks": [254, 255], "stabilityFloors": null}})", 0x8001, 0, 0xFC,
            2 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HwplatTest, PerCoreLiveDataStaysAtEachCoresSlot)
{
    // 253 has bit 1 clear, so core 1 of CCD 1 is missing: slot 8 + 1 = 9.
    installation.writeMachineProfile(
        profileWith(R"({"processor": {"fusedCoreMasks": [255, 253], "stabilityFloors": null}})"));
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    ASSERT_EQ(lib.firmware->SetDownCoreConfig(0x8004), 0); // the third present core of CCD 0: core 2
    plat::requestRestart("test");
    ASSERT_TRUE(lib.start());
    // A fixed clock for every running core makes the expected values exact: 5000 in a running slot
    // and 0 in a stopped one.
    ASSERT_EQ(lib.processor->EnableOverclocking(), 0);
    ASSERT_EQ(lib.processor->SetOverclockFreqAllCores(5000), 0);
    const LiveDataBlock block = lib.live();
    // The count covers the slots and not the running cores: 14 cores run, and the two gaps stay in
    // place. Code that reads the arrays can therefore use the slot as the index.
    ASSERT_EQ(block.perCoreCount, 16);
    for (int slot = 0; slot < 16; ++slot) {
        const bool running = slot != 2 && slot != 9; // switched off, fused off
        EXPECT_EQ(block.currentFrequencyMhz[slot], running ? 5000.0 : 0.0) << "slot " << slot;
        if (!running) {
            EXPECT_EQ(block.effectiveFrequencyMhz[slot], 0.0);
            EXPECT_EQ(block.coreActive[slot], 0);
        }
    }
}

TEST_F(HwplatTest, PerCoreFrequencyAddressesCcdCcxAndCore)
{
    // Four cores per CCX split each CCD of eight into two CCXs, so that the middle part of the
    // address has more than one value.
    installation.writeMachineProfile(profileWith(R"({"processor": {"coresPerCcx": 4}})"));
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    ASSERT_EQ(lib.processor->EnableOverclocking(), 0);
    ASSERT_EQ(lib.processor->SetOverclockFreqAllCores(5000), 0);
    // The slot is 1 x 8 + 1 x 4 + 2 = 14. The general clock is set first, because an all-cores
    // write after this one would replace it.
    ASSERT_EQ(lib.processor->SetOverclockFreqPerCore(1, 1, 2, 5300), 0); // CCD 1, CCX 1, core 2: slot 14
    ASSERT_EQ(lib.processor->SetOverclockFreqPerCore(0, 0, 3, 5200), 0); // slot 3
    const LiveDataBlock block = lib.live();
    for (int slot = 0; slot < block.perCoreCount; ++slot)
        EXPECT_EQ(block.currentFrequencyMhz[slot], slot == 14 ? 5300.0 : slot == 3 ? 5200.0 : 5000.0) << slot;
    // The record keeps the address as it was passed, in its four parts, and not as a slot.
    EXPECT_EQ(lib.callsNamed("SetOverclockFreqPerCore").at(0).arguments, "1,1,2,5300");

    EXPECT_EQ(lib.processor->SetOverclockFreqPerCore(2, 0, 0, 5000), 5); // no CCD 2
    EXPECT_EQ(lib.processor->SetOverclockFreqPerCore(0, 2, 0, 5000), 5); // two CCXs per CCD
    EXPECT_EQ(lib.processor->SetOverclockFreqPerCore(0, 0, 4, 5000), 5); // four cores per CCX
}

// A core runs at the last clock it was given, whether that write was for every core or for it alone: an
// all-cores clock after per-core ones reaches every core, and a per-core clock after it only that core.
TEST_F(HwplatTest, TheLastClockACoreIsGivenIsItsClock)
{
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    // Collects the clocks by slot into a map, the form coreClocks() returns, so that both can be
    // compared with the same expectation.
    const auto clocks = [&] {
        std::map<int, double> out;
        const LiveDataBlock block = lib.live();
        for (int slot = 0; slot < block.perCoreCount; ++slot)
            out[slot] = block.currentFrequencyMhz[slot];
        return out;
    };
    // Builds the expected clocks of the sixteen slots: `mhz` for each, except where `except` names
    // another. The exceptions are taken by value because operator[] needs a map it may change.
    const auto all = [](double mhz, std::map<int, double> except = {}) {
        std::map<int, double> out;
        for (int slot = 0; slot < 16; ++slot)
            out[slot] = except.count(slot) ? except[slot] : mhz;
        return out;
    };
    ASSERT_EQ(lib.processor->EnableOverclocking(), 0);
    ASSERT_EQ(lib.processor->SetOverclockFreqPerCore(0, 0, 0, 5000), 0);
    ASSERT_EQ(lib.processor->SetOverclockFreqPerCore(0, 0, 1, 4900), 0);
    // The two earlier clocks are above this one, so a rule that kept the higher clock, or the more
    // specific write, would fail here.
    ASSERT_EQ(lib.processor->SetOverclockFreqAllCores(4000), 0);
    EXPECT_EQ(clocks(), all(4000));
    // The live data and the call record are two views of the same clocks; checking both shows that
    // they agree after each write.
    EXPECT_EQ(lib.record->coreClocks(), all(4000));
    ASSERT_EQ(lib.processor->SetOverclockFreqPerCore(1, 0, 7, 5100), 0); // slot 15
    EXPECT_EQ(clocks(), all(4000, { { 15, 5100 } }));
    EXPECT_EQ(lib.record->coreClocks(), all(4000, { { 15, 5100 } }));
    // The clocks hold across a program's restart that is not the PC's, and Manual off ends them all.
    ASSERT_TRUE(lib.start());
    EXPECT_EQ(lib.record->coreClocks(), all(4000, { { 15, 5100 } }));
    ASSERT_EQ(lib.processor->DisableOverclocking(1), 0);
    // The sixteen slots stay in the map with 0, so the comparison is with a full map and not an
    // empty one.
    EXPECT_EQ(lib.record->coreClocks(), all(0));
}

// A board whose chipset takes no processor overclocking refuses every manual overclock write, as "not on
// this machine", and keeps nothing of it: an entry-level chipset by its name, any board by the profile's
// word; a part that allows none refuses them the same way. The other writes to the processor go through.
struct RefusedOverclock {
    const char* name;
    const char* patch;
    bool refused;
    // GoogleTest finds this through the type and prints the name. For a struct without it, a
    // message would show raw bytes.
    friend void PrintTo(const RefusedOverclock& board, std::ostream* out) { *out << board.name; }
};

class ManualOverclockTest : public HwplatTest, public ::testing::WithParamInterface<RefusedOverclock> { };

TEST_P(ManualOverclockTest, IsRefusedWhereTheBoardOrThePartTakesNone)
{
    const RefusedOverclock& board = GetParam();
    installation.writeMachineProfile(profileWith(board.patch));
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    // 4 is the status for something this machine does not have, the same one the graphics
    // operations return without graphics.
    const int32_t refusal = board.refused ? 4 : 0;
    EXPECT_EQ(lib.processor->EnableOverclocking(), refusal);
    EXPECT_EQ(lib.processor->SetOverclockFreqAllCores(5000), refusal);
    EXPECT_EQ(lib.processor->SetOverclockFreqPerCore(0, 0, 1, 5200), refusal);
    EXPECT_EQ(lib.processor->SetOverclockCPUVoltage(250, 0, 0), refusal);
    EXPECT_EQ(lib.processor->SetCurrentVoltage(0, 1.25, 1.2), refusal);
    // A power limit is not a manual overclock, so it must be accepted on each of the boards.
    EXPECT_EQ(lib.processor->SetPPT(120000, 0), 0);
    const std::map<std::string, double> registers = lib.record->registers();
    // A register that was not written may be missing from the map, and a refused write may leave
    // it so. Reading it as 0 lets one check cover both forms.
    const auto held = [&](const std::string& key) { return registers.count(key) ? registers.at(key) : 0.0; };
    const std::map<int, double> clocks = lib.record->coreClocks();
    if (board.refused) {
        EXPECT_EQ(held("oc.manual"), 0);
        EXPECT_EQ(held("oc.vcore.v"), 0);
        EXPECT_EQ(held("vset.0.v"), 0);
        EXPECT_TRUE(std::all_of(clocks.begin(), clocks.end(), [](const auto& c) { return c.second == 0; }));
        // Only the Manual bit is tested, because the accepted power limit may change the rest of
        // the word.
        EXPECT_EQ(lib.live().ocModeWord & OC_MODE_MANUAL, 0u);
    } else {
        EXPECT_EQ(clocks.at(0), 5000);
        // The per-core write came after the all-cores one, so core 1 has its own clock and core 0
        // the common one.
        EXPECT_EQ(clocks.at(1), 5200);
    }
}

// The entry-level chipset is recognized even with more text after its name, as in "rev. B". The
// board's own flag goes before the name in both directions: false refuses on a chipset that would
// take it, and true allows it on one that would not. The last case is refused by the processor.
INSTANTIATE_TEST_SUITE_P(Boards, ManualOverclockTest,
    ::testing::Values(RefusedOverclock { "takes_it", R"({})", false },
        RefusedOverclock { "entry_level_chipset", R"({"board": {"chipset": "Valmor T530"}})", true },
        RefusedOverclock {
            "other_entry_level_chipset", R"({"board": {"chipset": "Valmor T310 rev. B"}})", true },
        RefusedOverclock { "board_says_none", R"({"board": {"cpuOverclocking": false}})", true },
        RefusedOverclock { "entry_level_board_says_it_takes_it",
            R"({"board": {"chipset": "Valmor T530", "cpuOverclocking": true}})", false },
        RefusedOverclock { "part_allows_none", R"({"processor": {"hwOverclockable": false}})", true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HwplatTest, CoreRankOrderFollowsTheProfileFastestFirst)
{
    // The positions run from the fastest core to the slowest. The second list is short on purpose,
    // to show how the two ways of reading it differ.
    installation.writeMachineProfile(
        profileWith(R"({"processor": {"coreRankOrder": [[3, 1, 0, 2, 4, 5, 6, 7], [6, 2]]}})"));
    {
        Library lib(installation);
        ASSERT_TRUE(lib.start());
        std::vector<uint32_t> ranks;
        ASSERT_EQ(lib.processor->GetCcdCoreRanks(0, ranks), 0);
        EXPECT_EQ(ranks, (std::vector<uint32_t> { 3, 1, 0, 2, 4, 5, 6, 7 }));
        ASSERT_EQ(lib.processor->GetCcdCoreRanks(1, ranks), 0);
        // The rank list returns only what the profile gave, while the map word below has room for
        // eight positions and is filled up.
        EXPECT_EQ(ranks, (std::vector<uint32_t> { 6, 2 }));
        uint32_t word = 0;
        ASSERT_EQ(lib.processor->GetCcdCoreMap(0, word), 0);
        // Each hexadecimal digit is a position, with the fastest in the lowest digit: 3, 1, 0, 2,
        // 4, 5, 6, 7 read from the right.
        EXPECT_EQ(word, 0x76542013u);
        // A short order is completed with the remaining positions, lowest first.
        ASSERT_EQ(lib.processor->GetCcdCoreMap(1, word), 0);
        // From the right: 6 and 2 as given, then the missing 0, 1, 3, 4, 5 and 7.
        EXPECT_EQ(word, 0x75431026u);
    }
    // Positions on a CCD are 0 to 7, so 8 names no core and the start fails on this field.
    installation.writeMachineProfile(profileWith(R"({"processor": {"coreRankOrder": [[8], []]}})"));
    Library broken(installation);
    EXPECT_FALSE(broken.start());
    EXPECT_NE(broken.callsNamed("Start").at(0).arguments.find("coreRankOrder"), std::string::npos);
}

TEST_F(HwplatTest, GraphicsLimitsOffsetRangeAndManualVoltageAsTheGraphicsPanelReadsThem)
{
    {
        Library lib(installation);
        ASSERT_TRUE(lib.start());
        ApuBiosLimits limits {};
        ASSERT_EQ(lib.firmware->GetAPUBIOSLimits(limits), 0);
        EXPECT_EQ(limits.voltageLimitMv, 1400);
        EXPECT_EQ(limits.clockLimitMhz, 0) << "no clock limit unless the profile sets one";

        // The curve optimizer's description carries the range of its offset, around 0.
        ComponentDetails details {};
        // Component 64 is the graphics curve optimizer. A range that did not extend to both sides
        // of 0 would leave the panel unable to offer one direction.
        ASSERT_EQ(lib.firmware->GetComponentDetails(64, details), 0);
        EXPECT_LT(details.minimum, 0);
        EXPECT_GT(details.maximum, 0);
        EXPECT_EQ(details.step, 1);

        // A Manual graphics write puts its voltage on the SOC rail; Default gives the rail back.
        const double stockSoc = lib.live().vddcrSocV;
        uint32_t vid = 0;
        // 1.1 V is 176 steps of 6.25 mV, so the conversion loses nothing and the rail can be
        // compared with the same number.
        ASSERT_EQ(lib.processor->ConvertVoltageToVid(CMD_GFX_VOLTAGE, 1.1, vid), 0);
        ASSERT_EQ(lib.processor->SetGfxClock(2400, vid), 0);
        EXPECT_DOUBLE_EQ(lib.live().vddcrSocV, 1.1);
        // 2 addresses the graphics side, where 1 is the processor's.
        ASSERT_EQ(lib.processor->DisableOverclocking(2), 0);
        EXPECT_DOUBLE_EQ(lib.live().vddcrSocV, stockSoc);
    }
    installation.writeMachineProfile(
        profileWith(R"({"graphics": {"biosLimits": {"voltageLimitMv": 1250, "clockLimitMhz": 2600}}})"));
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    ApuBiosLimits limits {};
    ASSERT_EQ(lib.firmware->GetAPUBIOSLimits(limits), 0);
    EXPECT_EQ(limits.voltageLimitMv, 1250);
    EXPECT_EQ(limits.clockLimitMhz, 2600);
}

// ---------------------------------------------------------------------------------------------------------
// Live data under a stress run's load, and idle.

std::vector<int> coreRange(int first, int last)
{
    // Both ends are included, so 0 to 15 gives sixteen numbers. `last` must not be more than one
    // below `first`: the size is unsigned and would wrap to a huge one.
    std::vector<int> out(static_cast<std::size_t>(last - first + 1));
    std::iota(out.begin(), out.end(), first);
    return out;
}

// The share of the loaded cores' clock they work at, the lowest of them.
double lowestWorkShare(const LiveDataBlock& block, const std::vector<int>& slots)
{
    // Starts at 1, so the result is at most 1 and an empty list gives 1. The slots passed in must
    // belong to running cores, since their clock is the divisor.
    double lowest = 1;
    for (const int slot : slots)
        lowest = std::min(lowest, block.effectiveFrequencyMhz[slot] / block.currentFrequencyMhz[slot]);
    return lowest;
}

class IdleMachine : public ::testing::TestWithParam<const char*> { };

TEST_P(IdleMachine, LooksIdle)
{
    TempInstallation installation;
    installation.useShippedProfile(GetParam());
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    std::map<int32_t, std::vector<uint16_t>> ranking;
    // The first list of the ranking is used below as the operating system's preferred cores.
    ASSERT_EQ(lib.processor->GetCppcRanking(ranking), 0);
    // Counted over the whole run, next to the check of each tick: a single tick may have several
    // busy cores, but the average must stay low.
    int coreTicks = 0, lowTicks = 0;
    for (int tick = 0; tick < 40; ++tick) {
        const LiveDataBlock block = lib.live();
        const float* pm = block.powerMonitor.values;
        EXPECT_GE(block.coreTemperatureC, 35) << tick;
        EXPECT_LE(block.coreTemperatureC, 55) << tick;
        // Power and currents well below their limits.
        EXPECT_LT(pm[PM_PPT_VALUE], 0.4f * pm[PM_PPT_LIMIT]) << tick;
        EXPECT_LT(pm[PM_CPU_POWER] + pm[PM_SOC_POWER], 0.4f * pm[PM_PPT_LIMIT]) << tick;
        for (const int value : { PM_TDC_VALUE, PM_TDC1_VALUE })
            EXPECT_LT(pm[value], 0.4f * pm[PM_TDC_LIMIT]) << tick;
        for (const int value : { PM_EDC_VALUE, PM_EDC1_VALUE })
            EXPECT_LT(pm[value], 0.4f * pm[PM_EDC_LIMIT]) << tick;
        EXPECT_LE(pm[PM_SOC_TDC_VALUE], 0.6f * pm[PM_SOC_TDC_LIMIT]) << tick;
        // Most cores work a small share of the tick; a core reads no work only when it sleeps through it,
        // and the operating system's preferred cores never do.
        int running = 0, low = 0;
        for (int slot = 0; slot < block.perCoreCount; ++slot) {
            // A slot whose clock is 0 holds a core that is switched off or fused off. It says
            // nothing about idling and is left out of the counts.
            if (block.currentFrequencyMhz[slot] == 0)
                continue;
            ++running;
            // A core counts as low when it works less than a quarter of its clock: at 4000 MHz, an
            // effective clock below 1000.
            low += block.effectiveFrequencyMhz[slot] < 0.25 * block.currentFrequencyMhz[slot] ? 1 : 0;
            EXPECT_EQ(block.effectiveFrequencyMhz[slot] == 0, block.coreActive[slot] == 0) << slot;
        }
        EXPECT_GE(low, running / 2) << tick;
        coreTicks += running;
        lowTicks += low;
        for (const uint16_t preferred : ranking[0])
            EXPECT_EQ(block.coreActive[preferred], 1) << "preferred core " << preferred << ", tick " << tick;
    }
    // For the sixteen cores of the default machine, 40 ticks are 640 readings, and at least 544 of
    // them must be low. Each tick alone has to reach only half.
    EXPECT_GE(lowTicks, coreTicks * 85 / 100);
}

INSTANTIATE_TEST_SUITE_P(Shipped, IdleMachine,
    ::testing::Values("default.json", "one-ccd.json", "four-ccd.json", "ddr4-older.json", "max-cores.json"),
    [](const auto& info) { return profileTestName(info.param); });

TEST_F(HwplatTest, AnAllCoreRunShowsOverAFewTicksAndFadesAfterIt)
{
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    // A few idle ticks first, so the rise measured below begins from a settled idle state.
    for (int tick = 0; tick < 3; ++tick)
        lib.live();
    const std::vector<int> all = coreRange(0, 15);
    std::vector<float> ppt;
    std::vector<double> temperature, work;
    float limit = 0;
    {
        // The block is the length of the run: the load is withdrawn at its end, and the ticks
        // after it show the machine cooling.
        const plat::PublishedStressLoad run({ all, 0 }, installation.systemRoot());
        ASSERT_TRUE(run.published());
        for (int tick = 0; tick < 15; ++tick) {
            const LiveDataBlock block = lib.live();
            // Kept beyond the loop, because the checks after the run still measure power against
            // it.
            limit = block.powerMonitor.values[PM_PPT_LIMIT];
            ppt.push_back(block.powerMonitor.values[PM_PPT_VALUE]);
            temperature.push_back(block.coreTemperatureC);
            work.push_back(lowestWorkShare(block, all));
            // The limits are checked on each tick of the rise, so a short overshoot on the way to
            // full load would be caught too.
            EXPECT_LE(ppt.back(), limit) << tick;
            EXPECT_LE(block.powerMonitor.values[PM_TDC_VALUE], block.powerMonitor.values[PM_TDC_LIMIT]);
            EXPECT_LE(block.powerMonitor.values[PM_EDC_VALUE], block.powerMonitor.values[PM_EDC_LIMIT]);
        }
    }
    // Not at once, but within a few ticks: power near its limit, every core at work, the temperature on
    // its way up to where that power settles it.
    EXPECT_LT(ppt[0], 0.8f * limit);
    EXPECT_LT(ppt[0], ppt[1]);
    // With the stock limit of 230 W, the first tick must stay below 184 W and the sixth must reach
    // at least 195.5 W.
    EXPECT_GE(ppt[5], 0.85f * limit);
    EXPECT_LT(work[0], 0.8);
    // The slowest of the sixteen cores is measured, so none may lag behind.
    EXPECT_GE(work[5], 0.9);
    for (std::size_t tick = 1; tick < 6; ++tick)
        EXPECT_GT(temperature[tick], temperature[tick - 1]) << tick;
    // Only the last of the fifteen ticks is held to this, since heat follows power with a delay.
    EXPECT_GE(temperature.back(), 80);

    // After the run, back to idle within a few ticks.
    std::vector<double> falling;
    for (int tick = 0; tick < 12; ++tick)
        falling.push_back(lib.live().coreTemperatureC);
    // The thirteenth tick after the run. By now the power must be below 92 W, 0.4 of the limit,
    // and the temperature back in the range the idle test allows.
    const LiveDataBlock after = lib.live();
    EXPECT_LT(after.powerMonitor.values[PM_PPT_VALUE], 0.4f * limit);
    EXPECT_LE(after.coreTemperatureC, 55);
    for (std::size_t tick = 1; tick < 6; ++tick)
        EXPECT_LT(falling[tick], falling[tick - 1]) << tick;
}

// A run counts running cores and the live data counts slots, so the two numbers differ once a core
// is missing. Each case gives both.
struct SingleCoreCase {
    const char* name;
    const char* patch;
    int core; // as the stress library counts: the n-th running core
    int slot; // where the live data lays it out
};

class SingleCoreRun : public ::testing::TestWithParam<SingleCoreCase> { };

// The automatic optimizer runs one core at a time: that core works, the others stay idle.
TEST_P(SingleCoreRun, ShowsOneBusyCore)
{
    const SingleCoreCase& c = GetParam();
    TempInstallation installation;
    installation.writeMachineProfile(profileWith(c.patch));
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    // Named, so that the load stays published until the end of the test; a temporary would
    // withdraw it at once.
    const plat::PublishedStressLoad run({ { c.core }, 0 }, installation.systemRoot());
    ASSERT_TRUE(run.published());
    LiveDataBlock block {};
    // Load rises over several ticks, so only the last of six readings is judged.
    for (int tick = 0; tick < 6; ++tick)
        block = lib.live();
    for (int slot = 0; slot < block.perCoreCount; ++slot) {
        // A slot without a running core has the clock 0. It counts as no work, which also avoids
        // dividing by zero.
        const double share = block.currentFrequencyMhz[slot] == 0
            ? 0
            : block.effectiveFrequencyMhz[slot] / block.currentFrequencyMhz[slot];
        if (slot == c.slot) {
            EXPECT_GE(share, 0.9) << slot;
        } else {
            // The bound is loose because an idle core may still have a busy moment in this one
            // reading; what matters is the gap to the loaded core's 0.9.
            EXPECT_LT(share, 0.75) << slot;
        }
    }
    // One core's power, far below the package limit.
    EXPECT_LT(block.powerMonitor.values[PM_PPT_VALUE], 0.35f * block.powerMonitor.values[PM_PPT_LIMIT]);
}

// With core 0 fused off, seven cores run on CCD 0. Running cores 0 to 6 are slots 1 to 7, number 7
// is slot 8, and number 8 is therefore slot 9.
INSTANTIATE_TEST_SUITE_P(Cases, SingleCoreRun,
    ::testing::Values(SingleCoreCase { "firstCore", "{}", 0, 0 }, SingleCoreCase { "secondCcd", "{}", 9, 9 },
        // With core 0 fused off, the first running core sits in slot 1.
        SingleCoreCase {
            "fusedHole", R"({"processor": {"fusedCoreMasks": [254, 255], "stabilityFloors": null}})", 0, 1 },
        SingleCoreCase { "afterTheHole",
            R"({"processor": {"fusedCoreMasks": [254, 255], "stabilityFloors": null}})", 8, 9 }),
    [](const auto& info) { return std::string(info.param.name); });

// `write` lowers one limit or chooses a preset, and the three numbers are what must be in force
// afterwards. A case states the unchanged limits too, since they are checked as well.
struct LimitCase {
    const char* name;
    void (*write)(Library&);
    float ppt; // W, the limit in force
    float tdc; // A
    float thermal; // °C
};

class LimitsUnderLoad : public ::testing::TestWithParam<LimitCase> { };

// The highest value each quantity reached during a run. From these the test tells which limit held
// the machine back.
struct LoadedPeak {
    double hottest = 0; // °C
    float pptShare = 0; // of the PPT limit, the highest
    float tdcShare = 0; // of the TDC limit, the highest
};

// A full load for 20 ticks, checked against the limits in force at every tick.
LoadedPeak fullLoad(Library& lib, const TempInstallation& installation, const LimitCase& c)
{
    // Cores 0 to 15 are all the cores of the default machine. The load ends when this function
    // returns.
    const plat::PublishedStressLoad run({ coreRange(0, 15), 0 }, installation.systemRoot());
    EXPECT_TRUE(run.published());
    LoadedPeak peak;
    for (int tick = 0; tick < 20; ++tick) {
        const LiveDataBlock block = lib.live();
        const float* pm = block.powerMonitor.values;
        // Checked first on each tick, so that a limit that was never applied is reported as such
        // and not as an overshoot.
        EXPECT_EQ(pm[PM_PPT_LIMIT], c.ppt);
        EXPECT_LE(pm[PM_PPT_VALUE], c.ppt) << tick;
        // The two parts are rounded separately as floats, so their sum may lie a little above the
        // limit that the total keeps to.
        EXPECT_LE(pm[PM_CPU_POWER] + pm[PM_SOC_POWER], c.ppt + 0.01f) << tick;
        EXPECT_LE(pm[PM_TDC_VALUE], c.tdc) << tick;
        EXPECT_LE(block.coreTemperatureC, c.thermal) << tick;
        peak.hottest = std::max(peak.hottest, block.coreTemperatureC);
        peak.pptShare = std::max(peak.pptShare, pm[PM_PPT_VALUE] / c.ppt);
        peak.tdcShare = std::max(peak.tdcShare, pm[PM_TDC_VALUE] / c.tdc);
    }
    return peak;
}

TEST_P(LimitsUnderLoad, HoldAndALowerLimitRunsCooler)
{
    // The stock run and the limited run each have their own installation, so the second begins
    // cool and without anything the first one stored.
    const LimitCase& c = GetParam();
    double stockHottest = 0;
    {
        TempInstallation installation;
        Library lib(installation);
        ASSERT_TRUE(lib.start());
        // The null function is not called: fullLoad uses only the limits of the case, and the
        // write is made by the test itself.
        stockHottest = fullLoad(lib, installation, { "stock", nullptr, 230, 160, 95 }).hottest;
    }
    TempInstallation installation;
    Library lib(installation);
    ASSERT_TRUE(lib.start());
    // Made before the load begins, so the limit holds from the first loaded tick.
    c.write(lib);
    const LoadedPeak peak = fullLoad(lib, installation, c);
    // The run asks for more than the limits let it have: one of them sets the power.
    EXPECT_TRUE(peak.pptShare >= 0.9f || peak.tdcShare >= 0.9f || peak.hottest >= c.thermal - 5)
        << peak.pptShare << " of the PPT, " << peak.tdcShare << " of the TDC, " << peak.hottest << " °C";
    // Without the check before it, a load too weak to reach any limit would also run cooler and
    // pass. The 5 °C keep the ordinary movement of the values from deciding the result.
    EXPECT_LT(peak.hottest, stockHottest - 5) << "a lower limit runs cooler";
}

// Each case changes one thing against the stock 230 W, 160 A and 95 °C. The preset lowers two
// limits together, to 88 W and 75 A.
INSTANTIATE_TEST_SUITE_P(Cases, LimitsUnderLoad,
    ::testing::Values(
        LimitCase {
            "lowerPpt", [](Library& lib) { EXPECT_EQ(lib.processor->SetPPT(120000, 0), 0); }, 120, 160, 95 },
        LimitCase {
            "lowerTdc", [](Library& lib) { EXPECT_EQ(lib.processor->SetTDC(90000, 0), 0); }, 230, 90, 95 },
        LimitCase { "eco65W", [](Library& lib) { EXPECT_EQ(lib.processor->SetEcoMode(1), 0); }, 88, 75, 95 },
        LimitCase { "lowerTemperatureLimit",
            [](Library& lib) { EXPECT_EQ(lib.processor->SetcHTCLimit(70, 0), 0); }, 230, 160, 70 }),
    [](const auto& info) { return std::string(info.param.name); });
