/*
 * Sets up a temporary installation folder for a test and undoes it afterwards. The methods that
 * change variables go through setEnv(), which remembers the value found before the first change
 * and hands the new one to putEnv(). The destructor plays the remembered values back through
 * putEnv(), then deletes the folder.
 */
#include "TempInstallation.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tmtest {

namespace {
std::optional<std::string> getEnv(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    if (!value)
        return std::nullopt;
    return std::string(value);
}

// Prefers the registered writer over the C library; nullopt reaches it as a null pointer.
void putEnv(const std::string& name, const std::optional<std::string>& value)
{
    if (EnvironmentWriter writer = environmentWriter())
        writer(name.c_str(), value ? value->c_str() : nullptr);
    else if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}
} // namespace

// The function-local static is initialised on first use, so another file's static initialiser can
// register a writer before main(), whatever the order of initialisation.
EnvironmentWriter& environmentWriter()
{
    static EnvironmentWriter writer = nullptr;
    return writer;
}

TempInstallation::TempInstallation(const fs::path& machineProfile)
{
    std::string pattern = (fs::temp_directory_path() / "tunemark-test-XXXXXX").string();
    // mkdtemp() replaces the six X in place, so pattern holds the real folder name afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary installation folder");
    m_dir = pattern;
    fs::create_directories(m_dir / "bin");
    setEnv("TUNEMARK_INSTALL_DIR", m_dir.string());
    setEnv("TUNEMARK_SYSTEM_ROOT", systemRoot().string());
    // Without a profile the variable is removed, so a value inherited from the test's caller
    // cannot apply.
    if (!machineProfile.empty())
        setEnv("TUNEMARK_MACHINE", machineProfile.string());
    else
        setEnv("TUNEMARK_MACHINE", std::nullopt);
}

TempInstallation::~TempInstallation()
{
    for (const auto& [name, value] : m_savedEnv)
        putEnv(name, value);
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(m_dir, ec);
}

void TempInstallation::setEnv(const std::string& name, const std::optional<std::string>& value)
{
    // Only the first change saves a value: with X set outside, setting A and then B still restores
    // X.
    if (!m_savedEnv.contains(name))
        m_savedEnv[name] = getEnv(name);
    putEnv(name, value);
}

fs::path TempInstallation::buildInstallDir()
{
    return fs::path(TM_BUILD_INSTALL_DIR);
}

fs::path TempInstallation::sourceDir()
{
    return fs::path(TM_SOURCE_DIR);
}

fs::path TempInstallation::plantedLibrary()
{
    return fs::path(TM_PLANTED_LIBRARY);
}

fs::path TempInstallation::shippedProfile(const std::string& fileName)
{
    return sourceDir() / "platform" / "machines" / fileName;
}

fs::path TempInstallation::copyBuilt(const std::string& relative)
{
    const fs::path from = buildInstallDir() / relative;
    const fs::path to = m_dir / relative;
    if (!fs::exists(from))
        throw std::runtime_error("the build did not lay out " + from.string());
    fs::create_directories(to.parent_path());
    // A folder merges into an existing copy: files of the same name are overwritten, others stay.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return to;
}

void TempInstallation::copyAllBuilt()
{
    for (const auto& entry : fs::directory_iterator(buildInstallDir())) {
        const auto name = entry.path().filename().string();
        if (name == "simulated-pc")
            continue;
        copyBuilt(name);
    }
}

fs::path TempInstallation::writeMachineProfile(const std::string& json, const std::string& name)
{
    const fs::path path = m_dir / name;
    writeFile(path, json);
    setEnv("TUNEMARK_MACHINE", path.string());
    return path;
}

void TempInstallation::useShippedProfile(const std::string& fileName)
{
    setEnv("TUNEMARK_MACHINE", shippedProfile(fileName).string());
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    // A bare file name has an empty parent path, so there is no folder to create.
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace tmtest
