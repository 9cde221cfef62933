#include "CorvidApiInterface.h"

#include "Log.h"
#include "SystemUtils.h"
#include "corvid/CorvidApi.h"
#include "platform/Registry.h"

#include <QDir>

#include <string>

namespace {
const char16_t* const kTelemetryFile = u"Tunemark.json";
const char* const kProductKey = "HKLM\\SOFTWARE\\Valmor\\Tunemark";
} // namespace

CorvidApiInterface* CorvidApiInterface::instance()
{
    // Never destroyed: the library stays loaded until the process ends.
    static CorvidApiInterface* const binding
        = new CorvidApiInterface(libraryPathFromRegistry(), SystemUtils::getApplicationDirPath());
    return binding;
}

QString CorvidApiInterface::libraryPathFromRegistry()
{
    std::string installationPath;
    plat::Registry registry;
    if (registry.getString(kProductKey, "InstallationPath", installationPath) != plat::regcode::kSuccess)
        installationPath.clear();
    return SystemUtils::libraryInInstallation(
        QString::fromStdString(installationPath) + QStringLiteral("bin/libCorvidSDK.so"));
}

CorvidApiInterface::CorvidApiInterface() = default;

CorvidApiInterface::CorvidApiInterface(const QString& libraryPath, const QString& folder)
    : m_folder(folder)
{
    // A relative name would be looked up from the working folder, where anybody may have put a library.
    if (QDir::isAbsolutePath(libraryPath)) {
        m_library.setFileName(libraryPath);
        m_loaded = m_library.load();
    }
    if (!m_loaded)
        Log::write(QStringLiteral("Failed to load CorvidSDK.dll: ") + m_library.errorString());
}

// The library is deliberately left loaded: QLibrary does not unload on destruction.
CorvidApiInterface::~CorvidApiInterface() = default;

QFunctionPointer CorvidApiInterface::resolve(const char* name, const char* failure)
{
    QFunctionPointer function = m_library.resolve(name);
    if (!function)
        Log::write(QString::fromLatin1(failure));
    return function;
}

void CorvidApiInterface::createFiles()
{
    const std::u16string folder = m_folder.toStdU16String();
    if (!m_loaded)
        return;
    auto create = reinterpret_cast<corvid::CreateFilesFn>(
        resolve(corvid::kCreateFilesName, "Failed getting createfiles process"));
    if (!create)
        return;
    const char16_t* names[] = { kTelemetryFile };
    create(names, folder.c_str(), 1, corvid::kCallerKey);
}

void CorvidApiInterface::addJSONInfo(const QString& c_strSection, const QString& c_strKey,
    const QString& c_strValType, const QString& c_strValue)
{
    if (!m_loaded)
        return;
    auto add = reinterpret_cast<corvid::AddJSONInfoFn>(
        resolve(corvid::kAddJSONInfoName, "Failed getting AddJSONInfo process"));
    if (!add)
        return;
    const std::u16string section = c_strSection.toStdU16String();
    const std::u16string key = c_strKey.toStdU16String();
    const std::u16string kind = c_strValType.toStdU16String();
    const std::u16string value = c_strValue.toStdU16String();
    add(kTelemetryFile, section.c_str(), key.c_str(), kind.c_str(), value.c_str(), corvid::kCallerKey);
}

void CorvidApiInterface::flushFiles()
{
    if (!m_loaded)
        return;
    auto flush = reinterpret_cast<corvid::FlushFilesFn>(
        resolve(corvid::kFlushFilesName, "Failed getting flushfiles process"));
    if (!flush)
        return;
    flush(corvid::kCallerKey);
}
