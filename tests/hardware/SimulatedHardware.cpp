/*
 * Sets up a temporary installation holding one machine profile and its own copy of the platform
 * library, and puts a TQ2SDKInterface on that copy. initialise() starts the wrapper and then
 * empties the call record. From there record() reaches the record through a second QLibrary handle
 * on the same path, and calls() and callNames() pick from it. The static helpers return either a
 * shipped file name or patched JSON text, both of which the constructor accepts.
 */
#include "SimulatedHardware.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tmtest {

SimulatedHardware::SimulatedHardware(
    const std::string& profile, const std::optional<ProcessorClass>& processorClass)
{
    if (!profile.empty() && profile.front() == '{')
        m_install.writeMachineProfile(profile);
    else
        m_install.useShippedProfile(profile);
    m_install.copyBuilt("bin/libHwplat.so");
    if (processorClass)
        m_sdk = std::make_unique<TQ2SDKInterface>(libraryPath(), *processorClass);
    else
        m_sdk = std::make_unique<TQ2SDKInterface>(libraryPath());
}

SimulatedHardware::~SimulatedHardware()
{
    // The wrapper has to go before unload(): without this reset, m_sdk would be destroyed only
    // after the destructor body had run.
    m_sdk.reset();
    if (m_recordLibrary)
        m_recordLibrary->unload();
}

QString SimulatedHardware::libraryPath() const
{
    return QString::fromStdString((m_install.dir() / "bin" / "libHwplat.so").string());
}

void SimulatedHardware::initialise()
{
    m_sdk->initialise();
    record().clear();
}

IHwplatCallRecord& SimulatedHardware::record()
{
    if (!m_recordLibrary) {
        // The same path gives the same loaded library, so this is the record of the wrapper's platform.
        m_recordLibrary = std::make_unique<QLibrary>(libraryPath());
        if (!m_recordLibrary->load())
            throw std::runtime_error("cannot load " + libraryPath().toStdString());
    }
    auto recordFunction
        = reinterpret_cast<HwplatCallRecordFunction>(m_recordLibrary->resolve("HwplatCallRecord"));
    if (!recordFunction)
        throw std::runtime_error("the library has no call record");
    return *recordFunction();
}

std::vector<HwplatCall> SimulatedHardware::calls(const std::string& name, const std::string& device)
{
    std::vector<HwplatCall> result;
    for (const HwplatCall& call : record().calls()) {
        if (call.name == name && (device.empty() || call.device == device))
            result.push_back(call);
    }
    return result;
}

QStringList SimulatedHardware::callNames()
{
    QStringList names;
    for (const HwplatCall& call : record().calls())
        names << QString::fromStdString(call.name);
    return names;
}

std::string SimulatedHardware::profileWith(const std::string& shipped, const nlohmann::json& patch)
{
    std::ifstream in(TempInstallation::shippedProfile(shipped));
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json profile = nlohmann::json::parse(text.str());
    // A JSON merge patch merges objects key by key, replaces arrays whole and removes a key whose
    // patch value is null.
    profile.merge_patch(patch);
    return profile.dump(2);
}

std::string SimulatedHardware::withProcessorTuning(const std::string& shipped)
{
    // The other names pass through unchanged, so the result may be a file name or JSON text.
    if (shipped != "ddr4-older.json")
        return shipped;
    return profileWith(shipped, nlohmann::json::parse(R"({"board": {"chipset": "Valmor T670"}})"));
}

std::string SimulatedHardware::refusingRestart(const std::string& shipped)
{
    return profileWith(shipped, nlohmann::json { { "system", { { "restart", false } } } });
}

} // namespace tmtest
