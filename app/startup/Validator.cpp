/*
 * Gates the start-up on administrator rights, a working driver service and a supported processor,
 * then prunes the handler list. validate() runs its checks in a fixed order, and a failed one
 * leaves through raise(), so later steps can rely on earlier ones. Its verdict lives in a static
 * atomic flag that isProcessorSupported() reads without needing an instance.
 */
#include "Validator.h"

#include "CorvidHandler.h"
#include "DriverService.h"
#include "ModelBaseHandler.h"
#include "PowerAndRestart.h"
#include "SDKAccessor.h"
#include "StartupErrors.h"
#include "SystemUtils.h"

std::atomic<bool> Validator::s_processorSupported { false };

Validator::Collaborators Validator::Collaborators::program()
{
    // Each lambda looks its singleton up only when called, so building the collaborators creates
    // none of them.
    return { [] { return CorvidHandler::getInstance(); },
        [] { return SDKAccessor::getInstance()->initialise(); },
        [] { SystemUtils::registerSuspendResumeNotification(); } };
}

Validator::Validator(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , m_c(std::move(collaborators))
{
}

Validator* Validator::instance()
{
    static Validator* validator = new Validator(Collaborators::program());
    return validator;
}

bool Validator::isProcessorSupported()
{
    return s_processorSupported.load();
}

void Validator::resetProcessorSupportedForTesting()
{
    s_processorSupported.store(false);
}

int Validator::validate()
{
    using namespace StartupErrors;
    if (!SystemUtils::isUserAdmin())
        raise(NoAdministrator, QStringLiteral("Application not running with Administrator rights."));
    SystemUtils::checkWindowsVersion();

    CorvidHandler* telemetry = m_c.telemetry();
    // The telemetry client may have installed the driver service first; the program then owns it anew.
    if (telemetry->isCorvidRegionSupported() && telemetry->isServiceStartedByKestro()) {
        if (!telemetry->stopQupexMaster())
            raise(TelemetryStopFailed, QStringLiteral("Failed to stop QupexMaster.exe."));
        if (!SystemUtils::stopDriverService())
            raise(DriverStopFailed, QStringLiteral("Failed to stop Tunemark driver service."));
        if (!SystemUtils::deleteDriverService())
            raise(DriverDeleteFailed, QStringLiteral("Failed to delete Tunemark driver service."));
        // installDriverService() returns false while the driver is still running, so the stop and
        // delete must come first or this would raise.
        if (!SystemUtils::installDriverService())
            raise(DriverInstallFailed, QStringLiteral("Failed to install Tunemark driver."));
        if (!telemetry->startQupexMaster())
            raise(TelemetryStartFailed, QStringLiteral("Failed to start QupexMaster scheduled task."));
    }

    if (!SystemUtils::isVendorProcessor())
        raise(ForeignProcessor, QStringLiteral("Non-Valmor processor detected."));
    // An unclassified processor of the maker leaves the driver and the library alone; the second start-up
    // stage reports it as unsupported hardware.
    if (SystemUtils::getProcessorType() > 0) {
        // The installed check comes first because installing over a running driver reports false,
        // which would look like a failure here.
        if (!SystemUtils::isDriverServiceInstalled() && !SystemUtils::installDriverService())
            raise(DriverInstallFailed, QStringLiteral("Failed to install driver during SDK validation."));
        // A non-zero result does not raise here: it leaves the flag false and validate() returns
        // 0.
        s_processorSupported.store(m_c.initialiseHardware() == 0);
    }

    if (!s_processorSupported.load())
        return 0;
    m_c.registerPowerNotification();
    return 1;
}

bool Validator::validateHandlers(QList<ModelBaseHandler*>& handlers)
{
    bool anyKept = false;
    // The index advances only past a kept handler, since a removal shifts the next one into its
    // place. Statuses 0, 5, 1 leave two handlers, set m_status to 2 and return true; an empty list
    // returns false.
    for (qsizetype i = 0; i < handlers.size();) {
        const int handlerStatus = handlers[i]->getHandlerStatus();
        if (handlerStatus == 0 || handlerStatus == 1) {
            if (handlerStatus == 1)
                m_status = HandlerWarning;
            anyKept = true;
            ++i;
        } else {
            handlers.removeAt(i);
        }
    }
    return anyKept;
}
