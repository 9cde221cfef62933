#include "StateFileContext.h"

#if TM_HAVE_SYSTEM
#include "Log.h"
#include "SystemUtils.h"
#else
#include <platform/SimulatedPc.h>
#endif

StateFileContext StateFileContext::fromSystem()
{
#if TM_HAVE_SYSTEM
    return StateFileContext {
        SystemUtils::getApplicationDirPath(),
        SystemUtils::getProcessorName(),
        SystemUtils::getInstalledVersion(),
    };
#else
    return StateFileContext { QString::fromStdString(plat::installationDir().string()), QString(),
        QString() };
#endif
}

void StateFileContext::stamp(QJsonObject& object) const
{
    object.insert(QStringLiteral("ProcessorType"), processorName);
    object.insert(QStringLiteral("AppVersion"), appVersion);
}

void logStateFileLine(const QString& text)
{
#if TM_HAVE_SYSTEM
    Log::write(text);
#else
    Q_UNUSED(text);
#endif
}
