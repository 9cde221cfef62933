#pragma once

#include "CompData.h"

#include <QString>

namespace tmtest {

// A change record as a handler's validation makes it: to be applied, with its display group.
inline CompData changeRow(qint32 id, qint32 groupId, bool restart = false, const QString& name = {})
{
    CompData data;
    data.iConfigID = id;
    data.strCompConfigName = name.isEmpty() ? QStringLiteral("Control %1").arg(id) : name;
    data.bApplyReq = true;
    data.bRestartReq = restart;
    data.valCurrent = 1;
    data.valSelected = 2;
    data.iGroupConfigID = groupId;
    return data;
}

inline CompDataGroup changeGroup(const QString& hardwareName, qint32 handlerId, const QList<CompData>& rows)
{
    CompDataGroup group;
    group.strHardwareName = hardwareName;
    group.iHandlerConfigID = handlerId;
    group.listCompData = rows;
    return group;
}

} // namespace tmtest
