// Linked into every test built with Qt: the temporary installations change the environment through Qt's
// lock, so that Qt's own threads never read it while it is rewritten.
#include "TempInstallation.h"

#include <QByteArray>
#include <QtGlobal>

namespace {
[[maybe_unused]] const bool registered = [] {
    tmtest::environmentWriter() = [](const char* name, const char* value) {
        if (value)
            qputenv(name, QByteArray(value));
        else
            qunsetenv(name);
    };
    return true;
}();
} // namespace
