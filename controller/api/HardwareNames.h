#pragma once

#include <QCoreApplication>
#include <QString>

// The name of the memory card, which is also the title of the memory handler's change groups and records:
// the apply, failure and import trees find a group's card by this name, so both come from here.
// `memoryDescription` is the installed size, its unit and the memory type ("32 GB DDR5").
inline QString ramHardwareName(const QString& memoryDescription)
{
    return QCoreApplication::translate("HardwareNames", "RAM - ") + memoryDescription;
}
