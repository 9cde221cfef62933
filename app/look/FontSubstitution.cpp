#include "FontSubstitution.h"

#include <QFont>
#include <QStringList>

namespace Look {

void installFontSubstitutions()
{
    const QString fallback = QStringLiteral("DejaVu Sans");
    // fontconfig lists the semibold cut of Open Sans as a family of its own, so the semibold name maps
    // onto a family rather than onto a weight: pages pick "bold" by family name.
    const struct {
        const char* family;
        const char* substitute;
    } table[] = {
        { "Segoe UI", "Open Sans" },
        { "Segoe UI Semibold", "Open Sans Semibold" },
        { "Microsoft JhengHei", "WenQuanYi Micro Hei" },
        { "Microsoft YaHei", "WenQuanYi Micro Hei" },
    };
    for (const auto& entry : table)
        QFont::insertSubstitutions(
            QString::fromLatin1(entry.family), { QString::fromLatin1(entry.substitute), fallback });
}

} // namespace Look
