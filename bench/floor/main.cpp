// The floor the program's costs are set against: a minimal Qt Quick program (Floor.qml), drawn as the
// program draws by default (Qt Quick's software renderer, no scaling of its own). It prints
// "first-frame-ms <ms>" once its first frame is on screen, counted from the process's start as the kernel
// recorded it, and "frames <n>" at its end (SIGTERM). QSG_RHI_BACKEND set draws it with that graphics
// library instead, as it does the program.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSocketNotifier>

#include "ProcessClock.h"

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = { -1, -1 };

void onTerm(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    // A stop ends the event loop, so the frame count is printed.
    ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe);
    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGTERM, onTerm);

    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/floor/Floor.qml")));
    auto* window
        = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects()[0]);
    if (!window)
        return 1;
    long frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&frames] {
        if (frames++ == 0) {
            std::printf("first-frame-ms %.1f\n", msSinceProcessStart());
            std::fflush(stdout);
        }
    });
    const int code = app.exec();
    std::printf("frames %ld\n", frames);
    return code;
}
