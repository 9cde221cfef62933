/*
 * Builds the handlers' context from SystemUtils, stamps its processor and version into JSON
 * objects, and hands diagnostic lines to Log.
 */
#include "StateFileContext.h"

#include "Log.h"
#include "SystemUtils.h"

StateFileContext StateFileContext::fromSystem()
{
    // Filled by position, so the order must match the struct's members.
    return StateFileContext {
        SystemUtils::getApplicationDirPath(),
        SystemUtils::getProcessorName(),
        SystemUtils::getInstalledVersion(),
    };
}

void StateFileContext::stamp(QJsonObject& object) const
{
    object.insert(QStringLiteral("ProcessorType"), processorName);
    object.insert(QStringLiteral("AppVersion"), appVersion);
}

void logStateFileLine(const QString& text)
{
    Log::write(text);
}
