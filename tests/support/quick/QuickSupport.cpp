/*
 * Collects Qt's warnings during a test and saves screenshots of windows or items. Qt calls the
 * message handler as a plain function, so the list and the previous handler live in globals under
 * g_mutex, which serve one catcher at a time.
 */
#include "QuickSupport.h"

#include <QDir>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QQuickItem>
#include <QQuickWindow>

namespace tmtest {

namespace {
QMutex g_mutex;
QStringList g_warnings;
QmlWarningCatcher* g_active = nullptr;
QtMessageHandler g_previous = nullptr;
} // namespace

QmlWarningCatcher::QmlWarningCatcher()
{
    // Held across the installation, so a message from another thread waits until g_previous is set
    // and is still forwarded.
    QMutexLocker lock(&g_mutex);
    g_active = this;
    g_warnings.clear();
    m_previous = qInstallMessageHandler(&QmlWarningCatcher::handler);
    g_previous = m_previous;
}

QmlWarningCatcher::~QmlWarningCatcher()
{
    qInstallMessageHandler(m_previous);
    QMutexLocker lock(&g_mutex);
    g_active = nullptr;
    g_previous = nullptr;
}

QStringList QmlWarningCatcher::warnings() const
{
    QMutexLocker lock(&g_mutex);
    return g_warnings;
}

void QmlWarningCatcher::clear()
{
    QMutexLocker lock(&g_mutex);
    g_warnings.clear();
}

void QmlWarningCatcher::handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Copied under the lock but called after it, so a slow previous handler does not block other
    // threads or warnings().
    QtMessageHandler previous = nullptr;
    {
        QMutexLocker lock(&g_mutex);
        if (g_active && type != QtDebugMsg && type != QtInfoMsg)
            g_warnings.append(message);
        previous = g_previous;
    }
    if (previous)
        previous(type, context, message);
}

QString screenshotPath(const QString& name)
{
    const QString dir = QStringLiteral(TM_BUILD_DIR "/screenshots");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name + QStringLiteral(".png");
}

bool grabToPng(QQuickWindow* window, const QString& path)
{
    if (!window)
        return false;
    const QImage image = window->grabWindow();
    return !image.isNull() && image.save(path, "PNG");
}

bool grabToPng(QQuickItem* item, const QString& path)
{
    if (!item || !item->window())
        return false;
    const QImage whole = item->window()->grabWindow();
    if (whole.isNull())
        return false;
    // The image is in device pixels, the item in logical units: at ratio 2, an item at (10, 20)
    // sized 100 by 50 is cut from (20, 40) at 200 by 100.
    const qreal ratio = whole.devicePixelRatio();
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRect pixels(qRound(area.x() * ratio), qRound(area.y() * ratio), qRound(area.width() * ratio),
        qRound(area.height() * ratio));
    return whole.copy(pixels).save(path, "PNG");
}

} // namespace tmtest
