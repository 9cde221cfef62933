// Random bytes as a whole state file: the container reader and the codec must take anything.
#include "StateFile.h"
#include "ValueCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const StateFile::Content content = StateFile::parse(bytes);
    if (content.ok()) {
        // What decodes must encode back to a body that decodes to the same text.
        QString again;
        if (!ValueCodec::decode(ValueCodec::encode(content.text), again) || again != content.text)
            __builtin_trap();
    }
    QString text;
    ValueCodec::decode(bytes, text);
    return 0;
}
