/*
 * Fills a collaborator bundle from the shared singletons and the detected processor; the settings
 * pointer keeps its null default for a later caller to fill.
 */
#include "CpuHandlerSupport.h"

#include "CorvidHandler.h"
#include "PreferencesIOHandler.h"
#include "SDKAccessor.h"
#include "SystemUtils.h"

CpuHandlerCollaborators CpuHandlerCollaborators::program()
{
    CpuHandlerCollaborators c;
    c.accessor = SDKAccessor::getInstance();
    c.preferences = PreferencesIOHandler::getInstance();
    c.telemetry = CorvidHandler::getInstance();
    c.processorType = SystemUtils::getProcessorType();
    c.processorName = SystemUtils::getProcessorName();
    return c;
}
