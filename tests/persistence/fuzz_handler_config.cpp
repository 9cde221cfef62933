// Random bytes as the JSON of a state file or profile: parsing and the handler-configuration reader
// must take anything, and what they read must convert back without trouble.
#include "HandlerConfigJson.h"
#include "StateFile.h"

#include <QJsonArray>

#include <cstddef>
#include <cstdint>

namespace {
void readAll(const QJsonObject& root)
{
    // The whole object as one configuration, and every array member's elements as the state files
    // and profiles hold them.
    HandlerConfigJson::toJson(HandlerConfigJson::fromJson(root));
    for (const QJsonValue member : root) {
        for (const QJsonValue element : member.toArray())
            HandlerConfigJson::toJson(HandlerConfigJson::fromJson(element.toObject()));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    readAll(StateFile::parseObject(text));
    // Random bytes rarely make a whole object; as the inside of one group they reach the record
    // rules far more often.
    readAll(StateFile::parseObject(QStringLiteral("{\"5000\":{\"CPU\":[2,") + text + QStringLiteral("]}}")));
    return 0;
}
