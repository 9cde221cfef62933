// The platform and its device enumerator, the library's entry point.

#include "Device.h"

#include <vector>

namespace hwplat {

namespace {

const std::string kPlatform = "platform";
const std::string kEnumerator = "enumerator";

// Stands where a processor device should be but is not one: a caller's downcast to ICPUEx yields null.
class ForeignDevice final : public IDevice {
public:
    HwDeviceKind GetKind() const override { return HW_DEVICE_PROCESSOR; }
    int32_t GetIndex() const override { return 1; }
};

class Platform final : public IPlatform, public IDeviceEnumerator {
public:
    bool Start(int32_t reserved1, int32_t reserved2) override
    {
        auto guard = sim().lockForStart();
        const bool started = sim().start();
        const Faults& faults = sim().faults();
        const bool answer = started && !faults.startFails;
        std::string arguments = args(reserved1, reserved2);
        if (!started)
            arguments += ",\"" + sim().error() + "\"";
        m_started = answer;
        sim().record(kPlatform, 0, "Start", arguments, answer ? 1 : 0);
        return answer;
    }

    void Release() override
    {
        auto guard = sim().lock();
        m_started = false;
        sim().record(kPlatform, 1, "Release", {}, 0);
    }

    IDeviceEnumerator* GetDeviceEnumerator() override
    {
        auto guard = sim().lock();
        sim().record(kPlatform, 2, "GetDeviceEnumerator", {}, 0);
        return this;
    }

    IDevice* GetDevice(int32_t kind, int32_t index) override
    {
        auto guard = sim().lock();
        IDevice* device = find(kind, index);
        sim().record(kEnumerator, 3, "GetDevice", args(kind, index, device != nullptr), device ? 0 : 1);
        return device;
    }

    int32_t GetDeviceCount(int32_t kind) override
    {
        auto guard = sim().lock();
        const int32_t count = countOf(kind);
        sim().record(kEnumerator, 5, "GetDeviceCount", args(kind, count), 0);
        return count;
    }

private:
    int32_t countOf(int32_t kind) const
    {
        if (!m_started)
            return 0;
        const Faults& faults = sim().faults();
        if (kind == HW_DEVICE_FIRMWARE)
            return faults.noFirmwareDevice ? 0 : 1;
        if (kind != HW_DEVICE_PROCESSOR)
            return 0;
        if (faults.processorCount)
            return *faults.processorCount;
        return faults.secondDeviceMismatch ? 2 : 1;
    }

    IDevice* find(int32_t kind, int32_t index)
    {
        if (!m_started || index < 0 || index >= countOf(kind))
            return nullptr;
        const Faults& faults = sim().faults();
        if (kind == HW_DEVICE_FIRMWARE) {
            if (!m_firmware)
                m_firmware = makeFirmwareDevice();
            return m_firmware.get();
        }
        if (faults.noProcessorDevice)
            return nullptr;
        if (index == 1 && faults.secondDeviceMismatch)
            return &m_foreign;
        // Devices are made once and kept, so a pointer handed out stays valid across restarts of the
        // platform.
        while (static_cast<int32_t>(m_processors.size()) <= index)
            m_processors.push_back(makeProcessorDevice(static_cast<int32_t>(m_processors.size())));
        return m_processors[static_cast<std::size_t>(index)].get();
    }

    bool m_started = false;
    std::unique_ptr<IBIOSEx> m_firmware;
    std::vector<std::unique_ptr<ICPUEx>> m_processors;
    ForeignDevice m_foreign;
};

Platform* g_platform = nullptr;

// Runs when the library is unloaded, and at process exit only after every exit handler and static
// destructor of the program (the wrapper calls GetPlatform and Release again from its own destructor).
// The platform goes first, as its devices work on the simulation.
__attribute__((destructor)) void releaseAtUnload()
{
    delete g_platform;
    g_platform = nullptr;
    releaseCallRecord();
    releaseInternedTexts();
    releaseSim();
}

} // namespace

} // namespace hwplat

extern "C" HWPLAT_API IPlatform* GetPlatform()
{
    // Lives as long as the library (see releaseAtUnload), never as a static object: those are gone when the
    // wrapper's own destructor at process exit asks for the platform again.
    static auto* platform = hwplat::g_platform = new hwplat::Platform;
    return platform;
}
