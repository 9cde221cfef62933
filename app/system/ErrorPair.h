#pragma once

#include <QString>

// A fatal start-up error: its code and the text the error page shows (the translated message, a blank line,
// the translated title). Thrown by value and caught by the window controller.
struct ErrorPair {
    int code = 0;
    QString text;
};
