#pragma once

#include "CompData.h"
#include "ModelBaseHandler.h"

#include <QString>
#include <QStringList>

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

// The names of the change rows a handler makes of its tuning now; a refused change by its exception text.
inline QStringList changeRowNames(ModelBaseHandler& handler)
{
    CompDataGroup group;
    handler.validateTuningChanges(group);
    QStringList names;
    for (const CompData& row : group.listCompData)
        names << (row.bException ? row.strExceptionString : row.strCompConfigName);
    return names;
}

} // namespace tmtest
