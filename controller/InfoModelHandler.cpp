/*
 * Reads processor, cache, BIOS, memory and operating-system facts and copies them into the model
 * that QML shows. Every source comes in through the collaborator bundle, so the class itself calls
 * no system service outside `program()`. `initialize` has to run first: it makes and registers the
 * model, then fills it if the processor is supported. After the fill only the scalar is read
 * again, and a flag set at the end of the fill keeps that refresh from touching a model that was
 * left empty.
 */
#include "InfoModelHandler.h"

#include "CorvidHandler.h"
#include "Log.h"
#include "QmlRegistration.h"
#include "SDKAccessor.h"
#include "SystemUtils.h"
#include "Validator.h"

#include <platform/SystemFacts.h>

#include <QSysInfo>

#include <exception>

namespace {
// The component read as a bool that tells whether multithreading is on.
constexpr int kSmtComponent = 7002;

// An unset query gives empty text; calling an empty `std::function` would throw
// `std::bad_function_call` in the middle of the fill.
QString value(const std::function<QString()>& c_query)
{
    return c_query ? c_query() : QString();
}

// Turns a `std::exception` from the query into a log line and empty text, so one failed system
// read costs one field and the rest of the fill goes on.
QString orEmpty(const std::function<QString()>& c_query)
{
    try {
        return c_query();
    } catch (const std::exception& e) {
        Log::write(QStringLiteral("Information: ") + QString::fromUtf8(e.what()));
        return {};
    }
}
} // namespace

InfoModelHandler::Collaborators InfoModelHandler::Collaborators::program()
{
    Collaborators c;
    c.sdk = SDKAccessor::getInstance();
    c.telemetry = CorvidHandler::getInstance();
    // Taken once, as a plain value, when the bundle is built. The lambdas below do their work when
    // they are called.
    c.processorSupported = Validator::isProcessorSupported();
    c.processorName = [] { return SystemUtils::getProcessorName(); };
    c.installedVersion = [] { return SystemUtils::getInstalledVersion(); };
    c.memoryType = [] { return SystemUtils::getInstalledMemoryType(); };
    c.memoryCapacity = [] { return SystemUtils::getInstalledMemoryCapacity(); };
    // The simulated PC names the operating system it runs; the product name moved to 11 with build
    // 22000 while the kernel's version did not.
    c.operatingSystemName = [] {
        return orEmpty([] {
            const plat::OsVersion os = plat::osVersion();
            // Major 10 with build 22631 gives "Windows 11", while major 10 with build 19045 stays
            // "Windows 10". Any other major number is shown as it is.
            const int product = (os.major == 10 && os.build >= 22000) ? 11 : os.major;
            return QStringLiteral("Windows %1").arg(product);
        });
    };
    c.operatingSystemVersion = [] {
        return orEmpty([] {
            const plat::OsVersion os = plat::osVersion();
            return QStringLiteral("%1.%2.%3").arg(os.major).arg(os.minor).arg(os.build);
        });
    };
    c.architecture = [] { return QSysInfo::currentCpuArchitecture(); };
    return c;
}

InfoModelHandler::InfoModelHandler(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , m_c(std::move(collaborators))
{
}

InfoModelHandler::~InfoModelHandler()
{
    delete m_pModel;
}

InfoModelHandler* InfoModelHandler::getInstance()
{
    // Built on the first call and kept for the life of the process; nothing here deletes it.
    static auto* instance = new InfoModelHandler(Collaborators::program());
    return instance;
}

void InfoModelHandler::initialize(QQmlApplicationEngine*)
{
    // A second call must keep the first model, because its address has already been handed to the
    // QML registration.
    if (m_pModel)
        return;
    m_pModel = new InfoModel(m_c.telemetry);
    registerSingletonObject<InfoModel>("IXUCommonModel", "InfoModel", m_pModel);
    if (m_c.processorSupported)
        fillInfoModel();
}

QString InfoModelHandler::coresText(int logicalCount, bool smtOn)
{
    // 16 logical processors with multithreading on give "8\16", 7 give "3\7", and 16 with it off
    // give "16\16".
    const int physical = smtOn ? logicalCount / 2 : logicalCount;
    return QString::number(physical) + QLatin1Char('\\') + QString::number(logicalCount) + QLatin1Char('\n')
        + QLatin1Char('(') + tr("Physical") + QLatin1Char('\\') + tr("Logical") + QLatin1Char(')');
}

void InfoModelHandler::fillInfoModel()
{
    if (!m_pModel)
        return;
    // Each value is stored whatever its read answered: a failed read leaves its text empty or 0.
    m_pModel->setStrManufacturerName(QStringLiteral("Valmor"));
    m_pModel->setStrProcessorName(value(m_c.processorName));

    // These defaults are what the model shows when there is no accessor, or when a getter leaves
    // its output alone.
    QString packageType;
    QString chipset;
    int scalar = 0;
    CacheDetails caches;
    BiosDetails bios;
    int logical = 0;
    bool smt = false;
    if (const SDKAccessor* sdk = m_c.sdk) {
        sdk->getPackageType(packageType);
        sdk->getChipsetName(chipset);
        sdk->getQBXScalarValue(scalar);
        sdk->getCacheDetails(caches);
        logical = sdk->getLogicalCoreCount();
        // If this read leaves `smt` false, `coresText` takes every logical processor for a
        // physical core.
        sdk->getValueByIDBool(kSmtComponent, smt);
        sdk->getBIOSDetails(bios);
    }
    m_pModel->setStrPackageType(packageType);
    m_pModel->setStrChipsetInfo(chipset.trimmed());
    m_pModel->setIQBXScalar(scalar);
    m_pModel->setStrL1DataCache(caches.l1Data);
    m_pModel->setStrL1InstructionCache(caches.l1Instruction);
    m_pModel->setStrL2Cache(caches.l2);
    m_pModel->setStrL3Cache(caches.l3);
    m_pModel->setStrCores(coresText(logical, smt));
    m_pModel->setStrVendorName(bios.vendor);
    m_pModel->setStrVersion(bios.version);
    m_pModel->setStrBIOSDate(bios.date);

    m_pModel->setStrArchitecture(value(m_c.architecture));
    m_pModel->setStrRAMType(value(m_c.memoryType));
    m_pModel->setStrPhysicalSize(value(m_c.memoryCapacity));
    m_pModel->setStrProductName(QStringLiteral("tunemark"));
    m_pModel->setStrCopyright(QStringLiteral("Copyright \u00a9 2026 Valmor. All rights reserved."));
    m_pModel->setStrProductVersion(value(m_c.installedVersion));
    m_pModel->setStrDriverVersion(QStringLiteral("ValmorTunemarkDriverV32"));
    m_pModel->setStrOperatingSystemName(value(m_c.operatingSystemName));
    m_pModel->setStrOperatingSystemVersion(value(m_c.operatingSystemVersion));
    // Set last: from here on `updateQBXScalar` may read the hardware.
    m_bFilled = true;
}

void InfoModelHandler::updateQBXScalar()
{
    // Nothing is read on a processor the model was never filled for.
    if (!m_pModel || !m_bFilled || !m_c.sdk)
        return;
    // Starts at 0 rather than at the value on show, so a read that writes nothing shows 0, as in
    // the fill.
    int scalar = 0;
    m_c.sdk->getQBXScalarValue(scalar);
    m_pModel->setIQBXScalar(scalar);
}

QString InfoModelHandler::getStrPhysicalSize() const
{
    // Empty text until `initialize` has made the model.
    return m_pModel ? m_pModel->getStrPhysicalSize() : QString();
}

QString InfoModelHandler::getStrRAMType() const
{
    return m_pModel ? m_pModel->getStrRAMType() : QString();
}
