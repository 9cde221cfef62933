#pragma once

#include "TQ2SDKInterface.h"
#include "TempInstallation.h"

#include <hwplat/HwplatTestApi.h>

#include <QLibrary>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tmtest {

// A temporary installation with its own copy of bin/libHwplat.so and a simulated PC, and a wrapper on it.
// Calls the wrapper makes are read back from the library's call record.
class SimulatedHardware {
public:
    // `profile`: a shipped profile's file name, or a whole profile as JSON text (starting with "{").
    // `processorClass`: the classification the wrapper branches on; by default the machine's own.
    explicit SimulatedHardware(const std::string& profile = "default.json",
        const std::optional<ProcessorClass>& processorClass = std::nullopt);
    ~SimulatedHardware();

    TempInstallation& installation() { return m_install; }
    QString libraryPath() const;
    TQ2SDKInterface& sdk() { return *m_sdk; }

    // Initialises the wrapper; the call record is cleared afterwards so tests see only their own calls.
    void initialise();

    IHwplatCallRecord& record();
    // The calls of one operation name ("SetPPT"), optionally on one device ("bios", "cpu0").
    std::vector<HwplatCall> calls(const std::string& name, const std::string& device = {});
    // Every operation name called since the last clear, in order.
    QStringList callNames();

    // The shipped default profile with `patch` merged in (a JSON merge patch).
    static std::string profileWith(const std::string& shipped, const nlohmann::json& patch);
    // A shipped machine as the tests that tune its processor take it: the older machine's part on a board
    // whose chipset takes a processor overclock (its own board takes none), every other machine as it ships.
    static std::string withProcessorTuning(const std::string& shipped);
    // A shipped machine whose system refuses every restart the program asks for: the person restarts later.
    static std::string refusingRestart(const std::string& shipped);

private:
    TempInstallation m_install;
    std::unique_ptr<QLibrary> m_recordLibrary;
    std::unique_ptr<TQ2SDKInterface> m_sdk;
};

// A processor classification with just the type number: for the branches the wrapper takes by type.
inline ProcessorClass typeOnly(int type)
{
    ProcessorClass pc;
    pc.type = type;
    return pc;
}

} // namespace tmtest
