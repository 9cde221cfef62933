#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace tqi {

// The semicolon-separated action log of TQInstallUtil and TQSweep in the user's profile folder. The file is
// opened for each line and closed after it, so other processes may append to or read it at any time; a line
// that cannot be written is lost without disturbing the caller's work.
class ActionLog {
public:
    static constexpr std::string_view kHeader = "Date and Time;User Action;Content;\n";
    static constexpr std::string_view kInstallUtilFile = "Valmor_TQInstallUtil_Log.txt";
    static constexpr std::string_view kSweepFile = "Valmor_TQSweep_Log.txt";

    // Appends the header line to `file` (creating its folder).
    explicit ActionLog(std::filesystem::path file);

    // The process's log: the file named by setFileName (TQInstallUtil's by default) in the folder of the
    // "UserProfile" variable of the simulated PC; without one, in the root of the system drive.
    static ActionLog& instance();
    // Chooses the process's log file name; takes effect only before the first log line.
    static void setFileName(std::string_view fileName);
    // Forgets the process's log, so the next line creates it afresh (tests with a new simulated PC, and a
    // library being unloaded).
    static void reset();

    void write(std::string action, std::string content);
    const std::filesystem::path& path() const { return m_path; }

    // "[d/m/yyyy h:m:s]; action; content\n" with no leading zeros.
    static std::string formatEntry(
        const std::tm& localTime, const std::string& action, const std::string& content);

private:
    void append(std::string_view text);

    std::filesystem::path m_path;
};

// Every diagnostic of installation support goes through here, with the action "Debug".
void logDebug(const std::string& content);

} // namespace tqi
