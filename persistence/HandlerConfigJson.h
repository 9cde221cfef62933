#pragma once

#include "HandlerConfiguration.h"

#include <QJsonObject>

// The JSON form of a handler configuration, shared by the system state files and the profiles:
// {"<configID>": {"<title>": [groupNumber, [id, kind, value, aux]..., {"1024": [marked ids]}]}}.
namespace HandlerConfigJson {

// The "1024" list is built once per conversion, so the list written after group k holds the marked
// IDs of groups 1 to k; readers rely on that layout. No groups give {}.
QJsonObject toJson(const HandlerConfiguration& configuration);
// Records of 3 elements read with aux 0; records of any other length but 3 or 4 are dropped.
HandlerConfiguration fromJson(const QJsonObject& object);

} // namespace HandlerConfigJson
