/*
 * Supplies what the processor pages share: the bundle of singletons and processor identity, two
 * translated texts, and the reading of yes/no page choices.
 */
#include "CpuShared.h"

#include "CorvidHandler.h"
#include "PreferencesIOHandler.h"
#include "SDKAccessor.h"
#include "SystemUtils.h"

#include <QCoreApplication>

CpuCollaborators CpuCollaborators::program()
{
    CpuCollaborators c;
    c.accessor = SDKAccessor::getInstance();
    c.preferences = PreferencesIOHandler::getInstance();
    c.telemetry = CorvidHandler::getInstance();
    c.processorType = SystemUtils::getProcessorType();
    c.processorName = SystemUtils::getProcessorName();
    return c;
}

namespace cputext {

QString withIoClockRoundingNote(const QString& description)
{
    // Pass the description without a closing full stop, since one is added here: "Clock" becomes
    // "Clock.", a line break and the note.
    return description + QLatin1Char('.') + QLatin1Char('\n')
        + QCoreApplication::translate("QObject",
            "Only specific frequencies are permitted; processor firmware will automatically round UP to the "
            "nearest permitted frequency");
}

QString processorTitle(const QString& processorName)
{
    return QCoreApplication::translate("QObject", "CPU - ") + processorName;
}

bool preferenceFlag(const PreferencesIOHandler* preferences, const QString& section, const QString& key)
{
    if (!preferences)
        return true;
    // The null test comes first because an absent value's toBool() would give false; only a stored
    // value can switch a choice off.
    const QVariant value = preferences->getValue(section, key);
    return value.isNull() ? true : value.toBool();
}

} // namespace cputext
