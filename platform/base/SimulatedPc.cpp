#include "platform/SimulatedPc.h"

#include "platform/BootOptions.h"
#include "platform/MachineProfile.h"
#include "platform/Registry.h"
#include "platform/RegularFile.h"
#include "platform/SystemFacts.h"
#include "platform/TemporaryFiles.h"
#include "platform/TrustAnchor.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace plat {

namespace {
fs::path envPath(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset.
    return value && *value ? fs::path(value) : fs::path();
}

std::string lower(std::string text)
{
    std::transform(
        text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string upper(std::string text)
{
    std::transform(
        text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// Stand-in tools the program finds through SystemDrive (Windows/System32), copied into a new system root.
constexpr const char* kSystemFolderTools[]
    = { "MsiExec", "bcdedit", "powershell", "tasklist", "taskkill", "schtasks" };

void copyAtomically(const fs::path& from, const fs::path& to)
{
    // The temporary lies beside the target because a rename replaces a file in one step only
    // within one file system. The process ID keeps two processes that copy the same tool from
    // writing into one temporary.
    const fs::path temp
        = to.parent_path() / ("." + to.filename().string() + ".tmp-" + std::to_string(::getpid()));
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing);
    fs::rename(temp, to);
}

std::string escapeField(const std::string& text)
{
    // Tabs separate the fields of a log line and a newline ends it, so neither may appear raw. The
    // backslash is escaped too: without that, C:\temp would come back from unescapeField() with a
    // tab in place of \t.
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string unescapeField(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the end has nothing to escape and is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        // Any other character stands for itself, which is how a doubled backslash becomes one
        // again.
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

std::string isoTimeNow()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc {};
    ::gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buffer;
}
} // namespace

namespace {
fs::path executableDir()
{
    std::error_code ec;
    // The link names the running executable itself, whatever the working folder or the way it was
    // started; the working folder serves only when the link cannot be read.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

// A stand-in tool copied into the system root's Windows/System32 (found there through SystemDrive).
bool inSystemFolder(const fs::path& dir)
{
    return dir.filename() == "System32" && dir.parent_path().filename() == "Windows";
}
} // namespace

fs::path installationDir()
{
    if (auto dir = envPath("TUNEMARK_INSTALL_DIR"); !dir.empty())
        return dir;
    const fs::path dir = executableDir();
    // The tools run from the installation folder's tools/, or from the default system root inside it.
    if (dir.filename() == "tools")
        return dir.parent_path();
    // From /opt/app/simulated-pc/Windows/System32 this yields /opt/app. A root with another name
    // does not reveal its installation, so the executable's own folder is returned then.
    if (inSystemFolder(dir) && dir.parent_path().parent_path().filename() == "simulated-pc")
        return dir.parent_path().parent_path().parent_path();
    return dir;
}

fs::path systemRoot()
{
    if (auto dir = envPath("TUNEMARK_SYSTEM_ROOT"); !dir.empty())
        return dir;
    // A tool copied into a root finds that same root two levels up: /tmp/pc/Windows/System32 gives
    // /tmp/pc. An explicit installation folder overrides this and leads to the simulated-pc folder
    // inside it.
    if (const fs::path dir = executableDir(); envPath("TUNEMARK_INSTALL_DIR").empty() && inSystemFolder(dir))
        return dir.parent_path().parent_path();
    return installationDir() / "simulated-pc";
}

fs::path standInToolPath(const std::string& name)
{
    std::error_code ec;
    const fs::path installed = installationDir() / "tools" / name;
    if (fs::is_regular_file(installed, ec))
        return installed;
    const fs::path built = fs::path(TM_BUILD_TOOLS_DIR) / name;
    if (fs::is_regular_file(built, ec))
        return built;
    // Neither place has the tool. The installed path is returned all the same, so a caller must
    // check that the file exists, as ensureSystemRoot() does.
    return installed;
}

fs::path ensureSystemRoot()
{
    const fs::path root = systemRoot();
    const fs::path marker = root / ".created";
    std::error_code ec;
    // The marker is written last, so its presence means that every step below was completed. A
    // process killed halfway leaves no marker, and the next call goes through the steps again.
    if (fs::exists(marker, ec))
        return root;

    // Every step is idempotent, so two processes creating the root at once end with the same result.
    const std::string user = userName();
    for (const char* folder :
        { "registry", "services", "boot", "tools", "Temp", "ProgramData", "Windows/System32" })
        fs::create_directories(root / folder);
    fs::create_directories(root / "Users" / user / "Downloads");
    for (const char* tool : kSystemFolderTools) {
        const fs::path target = root / "Windows" / "System32" / tool;
        // A tool already in place is kept, and one without a source is left out without an error.
        if (fs::exists(target, ec))
            continue;
        if (const fs::path source = standInToolPath(tool); fs::is_regular_file(source, ec))
            copyAtomically(source, target);
    }
    // The running system reports the options it started with; a new PC started with none of its own.
    Registry registry(root / "registry" / "registry.json");
    std::string unused;
    // The value read is not needed, only whether there is one: options already stored must survive
    // a repeated creation.
    if (registry.getString(kStartOptionsKey, kStartOptionsValue, unused) == regcode::kNotFound
        && registry.setValue(kStartOptionsKey, kStartOptionsValue, startOptionsText({})) != regcode::kSuccess)
        throw std::runtime_error(registry.lastError());
    // The trust anchor of file signatures.
    if (const fs::path anchor = root / "trust" / "root.pem"; !fs::exists(anchor, ec))
        writeFileAtomically(anchor, std::string(trustAnchorPem()));
    writeFileAtomically(marker, "created from " + machineProfilePath().string() + "\n");
    return root;
}

std::optional<std::string> environmentValue(const std::string& name)
{
    // The real environment comes first, with the name as given and then in upper case:
    // "SystemDrive" tries SystemDrive, then SYSTEMDRIVE, then the simulated root. Unlike in
    // envPath(), a variable set to an empty string counts as a value here.
    if (const char* real = std::getenv(name.c_str()))
        return std::string(real);
    if (const char* real = std::getenv(upper(name).c_str()))
        return std::string(real);
    const std::string key = lower(name);
    if (key == "systemdrive")
        return ensureSystemRoot().string();
    if (key == "userprofile")
        return (ensureSystemRoot() / "Users" / userName()).string();
    if (key == "temp" || key == "tmp")
        return (ensureSystemRoot() / "Temp").string();
    return std::nullopt;
}

void requestRestart(const std::string& reason)
{
    const fs::path root = ensureSystemRoot();
    // Held until the function returns, so reading the count and writing it back form one step.
    // Without it, two restarts at once could both read 4 and both write 5.
    FileLock lock(root / "boot" / "restart.lock");
    // Comes before the count is raised, so if this throws, no restart is counted.
    applyBootOptionsAtRestart();
    const int count = restartCount();
    writeFileAtomically(root / "boot" / "restart-count", std::to_string(count + 1) + "\n");
    std::ofstream log(root / "restart-requests.log", std::ios::app);
    log << isoTimeNow() << ' ' << reason << '\n';
}

int countInFile(const fs::path& file)
{
    const auto text = readWholeFile(file);
    if (!text)
        return 0;
    // A count that is no number or too large for an int reads as 0, like a missing file, and a
    // negative one is raised to 0. std::stoi() ignores the newline that the writers append.
    try {
        return std::max(0, std::stoi(*text));
    } catch (const std::exception&) {
        return 0;
    }
}

int restartCount()
{
    return countInFile(systemRoot() / "boot" / "restart-count");
}

void recordSleep()
{
    const fs::path root = ensureSystemRoot();
    FileLock lock(root / "boot" / "sleep.lock");
    // sleepCount() is read inside the lock for the same reason as in requestRestart().
    writeFileAtomically(sleepCountFile(), std::to_string(sleepCount() + 1) + "\n");
}

int sleepCount()
{
    return countInFile(sleepCountFile());
}

fs::path sleepCountFile()
{
    return systemRoot() / "boot" / "sleep-count";
}

void recordToolCall(const std::string& tool, const std::vector<std::string>& argv)
{
    const fs::path folder = ensureSystemRoot() / "tools";
    fs::create_directories(folder);
    std::string line;
    for (std::size_t i = 0; i < argv.size(); ++i)
        line += (i ? "\t" : "") + escapeField(argv[i]);
    line += '\n';
    // One write() of an O_APPEND file: lines of processes writing at once never mix.
    const int fd
        = ::open((folder / (tool + ".log")).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot record the call in " + (folder / (tool + ".log")).string());
    const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
    // A short write is reported and not continued, because the rest would be a second write and
    // could land behind another process's line.
    if (written != ssize_t(line.size()))
        throw std::runtime_error("cannot record the call in " + (folder / (tool + ".log")).string());
}

std::vector<std::vector<std::string>> toolCalls(const std::string& tool)
{
    std::vector<std::vector<std::string>> calls;
    // A tool without a readable log has no calls, which gives an empty list.
    std::istringstream in(readWholeFile(systemRoot() / "tools" / (tool + ".log")).value_or(""));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> argv;
        std::size_t start = 0;
        while (true) {
            const std::size_t tab = line.find('\t', start);
            // The line is split before it is unescaped; the other way round, a tab inside an
            // argument would pass for a separator. For the last field `tab` is npos, and substr()
            // cuts the huge length down to the rest of the line.
            argv.push_back(unescapeField(line.substr(start, tab - start)));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        calls.push_back(std::move(argv));
    }
    return calls;
}

void writeFileAtomically(const fs::path& file, const std::string& bytes)
{
    // replaceFile() puts its temporary beside the target, so the folder must exist first.
    if (file.has_parent_path())
        fs::create_directories(file.parent_path());
    if (!replaceFile(file, bytes))
        throw std::runtime_error("cannot write " + file.string());
}

std::optional<std::string> readWholeFile(const fs::path& file, std::uint64_t maxBytes)
{
    // The status and the problem text are dropped here: a missing, oversized or unreadable file
    // all give nullopt. A caller that must tell them apart needs readRegularFile().
    FileRead read = readRegularFile(file, maxBytes);
    if (!read.ok())
        return std::nullopt;
    return std::move(read.bytes);
}

FileLock::FileLock(const fs::path& lockFile)
{
    if (lockFile.has_parent_path())
        fs::create_directories(lockFile.parent_path());
    // O_CLOEXEC matters for the lock itself: a program started meanwhile would otherwise inherit
    // the descriptor and keep the lock held after this object is gone.
    m_fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0)
        throw std::runtime_error("cannot open the lock file " + lockFile.string());
    // Waits without a time limit, and a signal only restarts the wait. The lock belongs to this
    // one open of the file, so a thread that takes the same lock file twice waits for itself
    // forever.
    while (::flock(m_fd, LOCK_EX) != 0) {
        // The destructor does not run for an object whose constructor throws, so the descriptor
        // must be closed here.
        if (errno != EINTR) {
            ::close(m_fd);
            throw std::runtime_error("cannot lock " + lockFile.string());
        }
    }
}

FileLock::~FileLock()
{
    // Closing the descriptor releases the lock; the lock file itself stays for the next user.
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace plat
