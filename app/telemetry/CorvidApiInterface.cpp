#include "CorvidApiInterface.h"

#include "Log.h"
#include "SystemUtils.h"
#include "corvid/CorvidApi.h"

#include <QDir>

#include <string>

namespace {
const char16_t* const kTelemetryFile = u"Tunemark.json";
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
    return SystemUtils::libraryInInstallation(
        SystemUtils::getInstallationPath() + QStringLiteral("bin/libCorvidSDK.so"));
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
    if (!m_loaded) {
        Log::write(QStringLiteral("Failed to load CorvidSDK.dll: ") + m_library.errorString());
        return;
    }
    // Looked up once: the library stays loaded for the life of the process, so the addresses stay good.
    m_createFiles = m_library.resolve(corvid::kCreateFilesName);
    m_addJSONInfo = m_library.resolve(corvid::kAddJSONInfoName);
    m_flushFiles = m_library.resolve(corvid::kFlushFilesName);
}

// The library is deliberately left loaded: QLibrary does not unload on destruction.
CorvidApiInterface::~CorvidApiInterface() = default;

void CorvidApiInterface::createFiles()
{
    const std::u16string folder = m_folder.toStdU16String();
    if (!m_loaded)
        return;
    if (!m_createFiles) {
        Log::write(QStringLiteral("Failed getting createfiles process"));
        return;
    }
    const char16_t* names[] = { kTelemetryFile };
    reinterpret_cast<corvid::CreateFilesFn>(m_createFiles)(names, folder.c_str(), 1, corvid::kCallerKey);
}

void CorvidApiInterface::addJSONInfo(const QString& c_strSection, const QString& c_strKey,
    const QString& c_strValType, const QString& c_strValue)
{
    if (!m_loaded)
        return;
    if (!m_addJSONInfo) {
        Log::write(QStringLiteral("Failed getting AddJSONInfo process"));
        return;
    }
    const std::u16string section = c_strSection.toStdU16String();
    const std::u16string key = c_strKey.toStdU16String();
    const std::u16string kind = c_strValType.toStdU16String();
    const std::u16string value = c_strValue.toStdU16String();
    reinterpret_cast<corvid::AddJSONInfoFn>(m_addJSONInfo)(
        kTelemetryFile, section.c_str(), key.c_str(), kind.c_str(), value.c_str(), corvid::kCallerKey);
}

void CorvidApiInterface::flushFiles()
{
    if (!m_loaded)
        return;
    if (!m_flushFiles) {
        Log::write(QStringLiteral("Failed getting flushfiles process"));
        return;
    }
    reinterpret_cast<corvid::FlushFilesFn>(m_flushFiles)(corvid::kCallerKey);
}
