#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QQuickItem;
class QQuickWindow;

namespace tmtest {

// Collects every warning, critical and fatal message Qt and the QML engine print while it lives, so a
// test can fail on "a page loaded with a warning" instead of scanning standard error. Messages still
// reach the previous handler, so a failing run shows them in the log too.
class QmlWarningCatcher {
public:
    QmlWarningCatcher();
    ~QmlWarningCatcher();
    QmlWarningCatcher(const QmlWarningCatcher&) = delete;
    QmlWarningCatcher& operator=(const QmlWarningCatcher&) = delete;

    QStringList warnings() const;
    void clear();

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);
    QtMessageHandler m_previous = nullptr;
};

// Where screenshots go: <build>/screenshots/<name>.png (the folder is made on demand).
QString screenshotPath(const QString& name);

// Renders the window as it is now and writes it as PNG. Works under the offscreen platform (the scene
// graph's software path) and under Xvfb. False when nothing could be grabbed or written.
bool grabToPng(QQuickWindow* window, const QString& path);
// The same for one item: the part of its window the item covers.
bool grabToPng(QQuickItem* item, const QString& path);

} // namespace tmtest
