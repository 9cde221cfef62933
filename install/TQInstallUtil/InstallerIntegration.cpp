/*
 * Records what an installation or a program start would do on the simulated PC: a property is
 * appended as a line to a log, and a start is noted as a tool call. Exceptions end here as numeric
 * codes, so callers only compare results.
 */
#include "InstallerIntegration.h"

#include "platform/SimulatedPc.h"

#include <fstream>

namespace fs = std::filesystem;

namespace tqi {

unsigned int setInstallerProperty(InstallHandle handle, const std::string& name, const std::string& value)
{
    constexpr unsigned int kInvalidHandle = 6;
    constexpr unsigned int kFunctionFailed = 1627;
    if (handle == 0)
        return kInvalidHandle;
    try {
        const fs::path folder = plat::ensureSystemRoot() / "installer";
        fs::create_directories(folder);
        std::ofstream out(folder / "properties.log", std::ios::app);
        out << handle << '\t' << name << '\t' << value << '\n';
        // Flushing first lets a failed write show in the stream's state, which the next line turns
        // into the result.
        out.flush();
        return out ? 0 : kFunctionFailed;
    } catch (const std::exception&) {
        return kFunctionFailed;
    }
}

int shellOpen(const fs::path& program)
{
    constexpr int kFileNotFound = 2;
    constexpr int kAccessDenied = 5;
    constexpr int kStarted = 42;
    std::error_code ec;
    // symlink_status looks at the path itself, so a link is refused even when it leads to a
    // regular file.
    if (!fs::is_regular_file(fs::symlink_status(program, ec)))
        return kFileNotFound;
    try {
        plat::recordToolCall("shell", { "shell", "open", program.string() });
        return kStarted;
    } catch (const std::exception&) {
        return kAccessDenied;
    }
}

} // namespace tqi
