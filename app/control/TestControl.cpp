// The control channel of the end-to-end tests, built into the program only when TUNEMARK_TEST_HOOKS is on.
// With TUNEMARK_TEST_CONTROL=<socket path> in the environment the program listens on that local socket and
// answers one JSON request per line with one JSON line. Without the variable nothing here runs.
//
// A request names an operation ("op") and usually a selector of one object of the main window:
//   {"name": objectName, "text": shown text, "textContains": part of it, "type": a type it is or derives
//    from (QML or C++), "index": n,
//    "in": selector of an ancestor, "any": true to include hidden objects}
// where the shown text is a control's displayText, text, accessibleName or title. Without "any" only
// objects a user can see are matched, so a test clicks only what a person could click.
//
//   ping                          answers once the event loop runs
//   find {sel}                    the object's type, name, text, visibility and scene rectangle
//   count {sel}                   how many objects match
//   eval {sel?, expr}             a QML expression in the object's scope (the window's without a selector)
//   click {sel}                   scrolls the object into view, waits until it stands still and no clipping
//                                 parent hides its centre, and clicks that centre with the left button
//   move {x, y}                   moves the pointer to a point of the window (away from tooltips)
//   key {key}                     a key combination such as "Return" or "Ctrl+A" to the focused item
//   type {text}                   the characters of a text, one key each, to the focused item
//   grab {path}                   the window as PNG
//   warnings {clear?}             every warning the program printed (Qt and QML, binding loops included)
//   lint                          visible texts that overflow their box and images that did not load
//   popups                        every pop-up of the window with its state
//   frames                        frames drawn so far and when the first one was, in ms after the start
//   tick {count}                  runs the metrics timer's refresh (every handler's) `count` times now and
//                                 answers the fastest, median, worst and mean in microseconds (and the
//                                 median processor time of the GUI thread, cpuMedianUs)
//   ticks {count}                 times the next `count` ticks of the metrics timer itself, each one second
//                                 (the update interval) after the last: median, worst and mean in us, and
//                                 the median and worst processor time (cpuMedianUs, cpuMaxUs)
//   rest                          waits until the window is at rest: no loader on view loading, no pop-up
//                                 opening or closing, and every item on view where it was over frames drawn
//                                 one after another; answers the frames it waited
//   clickFrame {sel, until}       clicks like click and waits until a frame has been drawn with an object
//                                 that `until` selects on view: the milliseconds from the click to that frame
//   frameGaps {run}               true: keeps the window drawing, one frame asked for after each, and
//                                 records the gaps between frames; false: stops and answers the count and
//                                 the median, 99th percentile and worst gap in ms
//   window                        the window's size, position, visibility, activity and native id (the X
//                                 window, for a test that looks at it from outside the program)
//   calls {clear?}                the hardware library's call record (device, name, arguments, status)
//   coreClocks                    each running core's slot (CCD index x cores per CCD + core, as a text)
//                                 with the clock in MHz that Manual mode holds it to, 0 where none
//   fault {key, status}           makes one hardware operation answer a status (0 takes it back)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QPointingDevice>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTimer>

#include <hwplat/HwplatTestApi.h>

#include "ProcessClock.h"

#include <algorithm>
#include <ctime>
#include <dlfcn.h>
#include <functional>
#include <link.h>
#include <unistd.h>
#include <vector>

namespace {

// ---- warnings

struct WarningLog {
    QMutex mutex;
    QStringList lines;
    QtMessageHandler previous = nullptr;
};

WarningLog& warningLog()
{
    static WarningLog log;
    return log;
}

void keepWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    WarningLog& log = warningLog();
    QtMessageHandler previous = nullptr;
    {
        QMutexLocker lock(&log.mutex);
        if (type != QtDebugMsg && type != QtInfoMsg)
            log.lines.append(message);
        previous = log.previous;
    }
    if (previous)
        previous(type, context, message);
}

// ---- the hardware library the program loaded

// Its call record, looked up in the copy the program loaded (never loading one of its own); null before the
// program loaded it.
IHwplatCallRecord* hardwareCallRecord()
{
    std::string loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.size() >= 13 && name.compare(name.size() - 13, 13, "/libHwplat.so") == 0)
                *static_cast<std::string*>(found) = name;
            return 0;
        },
        &loaded);
    if (loaded.empty())
        return nullptr;
    void* handle = ::dlopen(loaded.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    auto record = reinterpret_cast<HwplatCallRecordFunction>(::dlsym(handle, "HwplatCallRecord"));
    // The program holds the library as long as it runs: this look-up's reference is not needed.
    ::dlclose(handle);
    return record ? record() : nullptr;
}

// ---- the object tree of a window

bool isPopup(const QObject* object)
{
    return object->inherits("QQuickPopup");
}

// The item a pop-up draws into: its content item's parent.
QQuickItem* popupItem(QObject* popup)
{
    auto* content = popup->property("contentItem").value<QQuickItem*>();
    return content ? content->parentItem() : nullptr;
}

bool isShown(QObject* object)
{
    if (auto* item = qobject_cast<QQuickItem*>(object))
        return item->isVisible() && item->opacity() > 0;
    if (isPopup(object))
        return object->property("visible").toBool();
    return true;
}

// Every object below `from` once, depth first in the order the items stack: child items, and the pop-ups
// declared in an item with what they show.
void walk(QObject* from, const std::function<void(QObject*)>& visit, QSet<QObject*>& seen)
{
    if (!from || seen.contains(from))
        return;
    seen.insert(from);
    visit(from);
    if (auto* window = qobject_cast<QQuickWindow*>(from)) {
        walk(window->contentItem(), visit, seen);
        return;
    }
    if (isPopup(from)) {
        walk(popupItem(from), visit, seen);
        return;
    }
    if (auto* item = qobject_cast<QQuickItem*>(from)) {
        for (QQuickItem* child : item->childItems())
            walk(child, visit, seen);
        for (QObject* child : item->children()) {
            if (isPopup(child))
                walk(child, visit, seen);
        }
    }
}

void walk(QObject* from, const std::function<void(QObject*)>& visit)
{
    QSet<QObject*> seen;
    walk(from, visit, seen);
}

// A QML type's name without the engine's suffix ("BaseButton" for "BaseButton_QMLTYPE_12").
QString typeName(const QMetaObject* type)
{
    const QString name = QString::fromLatin1(type->className());
    const qsizetype cut = name.indexOf(QLatin1String("_QML"));
    return cut < 0 ? name : name.left(cut);
}

QString typeName(const QObject* object)
{
    return typeName(object->metaObject());
}

// Whether the object is of the type or derives from it ("TextField" and "QQuickTextField" both name a
// text field).
bool isOfType(const QObject* object, const QString& type)
{
    for (const QMetaObject* at = object->metaObject(); at; at = at->superClass()) {
        if (typeName(at) == type)
            return true;
    }
    return false;
}

QString shownText(const QObject* object)
{
    for (const char* property : { "displayText", "text", "accessibleName", "title" }) {
        const QVariant value = object->property(property);
        if (value.isValid() && value.canConvert<QString>() && !value.toString().isEmpty())
            return value.toString();
    }
    return {};
}

bool hasText(const QObject* object, const QString& text, bool part)
{
    for (const char* property : { "displayText", "text", "accessibleName", "title" }) {
        const QVariant value = object->property(property);
        if (!value.isValid() || !value.canConvert<QString>())
            continue;
        const QString shown = value.toString();
        if (part ? shown.contains(text) : shown == text)
            return true;
    }
    return false;
}

// Where an object is, for messages: its named ancestors and its own type, name and text.
QString pathOf(QObject* object)
{
    QStringList names;
    for (QObject* at = object; at; at = at->parent()) {
        if (auto* item = qobject_cast<QQuickItem*>(at); item && item->parentItem() && at != object) {
            if (!item->objectName().isEmpty())
                names.prepend(item->objectName());
            continue;
        }
        if (at != object && !at->objectName().isEmpty())
            names.prepend(at->objectName());
    }
    QString self = typeName(object);
    if (!object->objectName().isEmpty())
        self += QLatin1Char('#') + object->objectName();
    const QString text = shownText(object);
    if (!text.isEmpty())
        self += QStringLiteral(" \"") + text.left(60) + QLatin1Char('"');
    names.append(self);
    return names.join(QLatin1Char('/'));
}

QJsonObject describe(QObject* object)
{
    QJsonObject out { { "type", typeName(object) }, { "name", object->objectName() },
        { "text", shownText(object) }, { "visible", isShown(object) } };
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        out.insert("enabled", item->isEnabled());
        out.insert("x", box.x());
        out.insert("y", box.y());
        out.insert("width", box.width());
        out.insert("height", box.height());
    }
    return out;
}

QJsonValue toJson(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return toJson(value.value<QJSValue>().toVariant());
    if (value.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
        QObject* object = value.value<QObject*>();
        return object ? QJsonValue(describe(object)) : QJsonValue();
    }
    if (value.metaType().id() == QMetaType::QVariantList || value.metaType().id() == QMetaType::QStringList) {
        QJsonArray list;
        for (const QVariant& entry : value.toList())
            list.append(toJson(entry));
        return list;
    }
    if (value.metaType().id() == QMetaType::QVariantMap) {
        QJsonObject map;
        const QVariantMap entries = value.toMap();
        for (auto at = entries.begin(); at != entries.end(); ++at)
            map.insert(at.key(), toJson(at.value()));
        return map;
    }
    if (value.canConvert<QVariantList>() && !value.canConvert<QString>()) {
        QJsonArray list;
        for (const QVariant& entry : value.value<QVariantList>())
            list.append(toJson(entry));
        return list;
    }
    return QJsonValue::fromVariant(value);
}

// ---- the server

class ControlServer : public QObject {
public:
    explicit ControlServer(const QString& path)
    {
        setParent(QCoreApplication::instance());
        if (!m_server.listen(path))
            qWarning("Test control: cannot listen on %s: %s", qPrintable(path),
                qPrintable(m_server.errorString()));
        connect(&m_server, &QLocalServer::newConnection, this, &ControlServer::accept);
        // The window is made later in the start-up; its frames are counted from the first.
        connect(&m_windowPoll, &QTimer::timeout, this, &ControlServer::attachWindow);
        m_windowPoll.start(5);
    }

private:
    void attachWindow()
    {
        QQuickWindow* found = window();
        if (!found)
            return;
        m_windowPoll.stop();
        connect(found, &QQuickWindow::frameSwapped, this, [this] {
            if (m_frames++ == 0)
                m_firstFrameMs = msSinceProcessStart();
        });
    }

    void accept()
    {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // A request may wait in a nested event loop, in which the test may hang up and its socket go.
            connect(socket, &QLocalSocket::readyRead, this, [this, socket = QPointer<QLocalSocket>(socket)] {
                while (socket && socket->canReadLine()) {
                    const QByteArray line = socket->readLine();
                    const QJsonObject answer = handle(QJsonDocument::fromJson(line).object());
                    if (!socket)
                        return;
                    socket->write(QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n');
                    socket->flush();
                }
            });
        }
    }

    static QQuickWindow* window()
    {
        QQuickWindow* first = nullptr;
        for (QWindow* candidate : QGuiApplication::topLevelWindows()) {
            auto* quick = qobject_cast<QQuickWindow*>(candidate);
            if (!quick)
                continue;
            if (quick->objectName() == QLatin1String("pageHandler"))
                return quick;
            if (!first)
                first = quick;
        }
        return first;
    }

    static QJsonObject failure(const QString& text) { return { { "ok", false }, { "error", text } }; }
    static QJsonObject success(const QJsonValue& value = {})
    {
        return { { "ok", true }, { "value", value } };
    }

    // Every object under `scope` that the selector names, in tree order.
    static QList<QObject*> matches(const QJsonObject& selector, QObject* scope)
    {
        const QString name = selector.value("name").toString();
        const QString text = selector.value("text").toString();
        const QString part = selector.value("textContains").toString();
        const QString type = selector.value("type").toString();
        const bool any = selector.value("any").toBool();
        QList<QObject*> found;
        walk(scope, [&](QObject* object) {
            if (object == scope)
                return;
            if (!name.isEmpty() && object->objectName() != name)
                return;
            if (!type.isEmpty() && !isOfType(object, type))
                return;
            if (!text.isEmpty() && !hasText(object, text, false))
                return;
            if (!part.isEmpty() && !hasText(object, part, true))
                return;
            if (!any && !isShown(object))
                return;
            found.append(object);
        });
        return found;
    }

    // The one object a selector names: its "index"-th match (the first by default) inside the object its
    // "in" names (the window by default). Null with `error` set when there is none.
    static QObject* resolve(const QJsonValue& value, QString& error)
    {
        QQuickWindow* root = window();
        if (!root) {
            error = QStringLiteral("no window");
            return nullptr;
        }
        QJsonObject selector
            = value.isString() ? QJsonObject { { "name", value.toString() } } : value.toObject();
        QObject* scope = root;
        if (selector.contains("in")) {
            scope = resolve(selector.value("in"), error);
            if (!scope)
                return nullptr;
        }
        const QList<QObject*> found = matches(selector, scope);
        const int index = selector.value("index").toInt(0);
        if (index < 0 || index >= found.size()) {
            error = QStringLiteral("nothing matches %1 (%2 found)")
                        .arg(QString::fromUtf8(QJsonDocument(selector).toJson(QJsonDocument::Compact)))
                        .arg(found.size());
            return nullptr;
        }
        return found.at(index);
    }

    QJsonObject handle(const QJsonObject& request)
    {
        const QString op = request.value("op").toString();
        QString error;
        if (op == QLatin1String("ping"))
            return success();
        if (op == QLatin1String("warnings")) {
            QMutexLocker lock(&warningLog().mutex);
            const QJsonArray lines = QJsonArray::fromStringList(warningLog().lines);
            if (request.value("clear").toBool())
                warningLog().lines.clear();
            return success(lines);
        }
        if (op == QLatin1String("calls") || op == QLatin1String("fault") || op == QLatin1String("coreClocks")
            || op == QLatin1String("registers")) {
            IHwplatCallRecord* record = hardwareCallRecord();
            if (!record)
                return failure(QStringLiteral("the hardware library is not loaded"));
            if (op == QLatin1String("registers")) {
                QJsonObject registers;
                for (const auto& [name, value] : record->registers())
                    registers.insert(QString::fromStdString(name), value);
                return success(registers);
            }
            if (op == QLatin1String("coreClocks")) {
                QJsonObject clocks;
                for (const auto& [slot, mhz] : record->coreClocks())
                    clocks.insert(QString::number(slot), mhz);
                return success(clocks);
            }
            if (op == QLatin1String("fault")) {
                record->setOperationStatus(
                    request.value("key").toString().toStdString(), request.value("status").toInt());
                return success();
            }
            QJsonArray list;
            for (const HwplatCall& call : record->calls())
                list.append(QJsonObject { { "device", QString::fromStdString(call.device) },
                    { "name", QString::fromStdString(call.name) },
                    { "arguments", QString::fromStdString(call.arguments) }, { "status", call.status } });
            if (request.value("clear").toBool())
                record->clear();
            return success(list);
        }
        if (op == QLatin1String("tick"))
            return tick(request.value("count").toInt(100));
        if (op == QLatin1String("ticks"))
            return timerTicks(request.value("count").toInt(10));
        if (op == QLatin1String("frames"))
            return success(QJsonObject { { "count", double(m_frames) }, { "firstFrameMs", m_firstFrameMs } });
        QQuickWindow* root = window();
        if (!root)
            return failure(QStringLiteral("no window"));
        if (op == QLatin1String("window"))
            return success(QJsonObject { { "width", root->width() }, { "height", root->height() },
                { "x", root->x() }, { "y", root->y() }, { "visible", root->isVisible() },
                { "active", root->isActive() }, { "id", double(root->winId()) } });
        if (op == QLatin1String("count")) {
            QObject* scope = root;
            if (request.contains("in") && !(scope = resolve(request.value("in"), error)))
                return failure(error);
            return success(double(matches(request, scope).size()));
        }
        if (op == QLatin1String("find")) {
            QObject* object = resolve(request, error);
            return object ? success(describe(object)) : failure(error);
        }
        if (op == QLatin1String("eval")) {
            QObject* scope = root;
            if ((request.contains("name") || request.contains("text") || request.contains("textContains")
                    || request.contains("type"))
                && !(scope = resolve(request, error)))
                return failure(error);
            return evaluate(scope, request.value("expr").toString());
        }
        if (op == QLatin1String("click")) {
            QObject* object = resolve(request, error);
            return object ? click(root, object) : failure(error);
        }
        if (op == QLatin1String("clickFrame")) {
            QObject* object = resolve(request, error);
            return object ? clickFrame(root, object, request.value("until")) : failure(error);
        }
        if (op == QLatin1String("frameGaps"))
            return frameGaps(root, request.value("run").toBool());
        if (op == QLatin1String("rest"))
            return rest(root);
        if (op == QLatin1String("move")) {
            sendMouse(root, QEvent::MouseMove,
                QPointF(request.value("x").toDouble(), request.value("y").toDouble()), Qt::NoButton);
            return success();
        }
        if (op == QLatin1String("key"))
            return key(root, request.value("key").toString());
        if (op == QLatin1String("type"))
            return typeText(root, request.value("text").toString());
        if (op == QLatin1String("grab"))
            return grab(root, request.value("path").toString());
        if (op == QLatin1String("lint"))
            return success(lint(root));
        if (op == QLatin1String("popups")) {
            QJsonArray list;
            walk(root, [&](QObject* object) {
                if (isPopup(object))
                    list.append(QJsonObject { { "name", object->objectName() }, { "type", typeName(object) },
                        { "opened", object->property("opened").toBool() },
                        { "visible", object->property("visible").toBool() } });
            });
            return success(list);
        }
        return failure(QStringLiteral("unknown op \"%1\"").arg(op));
    }

    static QJsonObject tick(int count)
    {
        QQuickWindow* root = window();
        QQmlEngine* engine = root ? qmlEngine(root) : nullptr;
        QObject* controller = engine ? engine->property("windowController").value<QObject*>() : nullptr;
        if (!controller)
            return failure(QStringLiteral("no window controller"));
        std::vector<double> us;
        std::vector<double> cpuUs;
        QElapsedTimer clock;
        for (int i = 0; i < std::max(1, count); ++i) {
            const double cpuBefore = threadCpuUs();
            clock.start();
            if (!QMetaObject::invokeMethod(controller, "metricsTimerTriggered", Qt::DirectConnection))
                return failure(QStringLiteral("the controller has no refresh"));
            us.push_back(double(clock.nsecsElapsed()) / 1000.0);
            cpuUs.push_back(threadCpuUs() - cpuBefore);
        }
        QJsonObject answer = spread(us, "Us");
        answer.insert("cpuMedianUs", spread(cpuUs, "Us").value("medianUs"));
        return success(answer);
    }

    // Processor time of the calling thread, in microseconds: the work itself, without the waits a busy
    // machine adds.
    static double threadCpuUs()
    {
        timespec at {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &at);
        return double(at.tv_sec) * 1e6 + double(at.tv_nsec) / 1e3;
    }

    // Sorted durations as the answers give them: count, median, worst and mean (and the 99th percentile).
    static QJsonObject spread(std::vector<double> values, const char* unit)
    {
        if (values.empty())
            return QJsonObject { { "count", 0 } };
        std::sort(values.begin(), values.end());
        double sum = 0;
        for (double value : values)
            sum += value;
        const auto percentile = [&](double share) {
            return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
        };
        const QString suffix = QString::fromLatin1(unit);
        return QJsonObject { { "count", double(values.size()) }, { "min" + suffix, values.front() },
            { "median" + suffix, percentile(0.5) }, { "p99" + suffix, percentile(0.99) },
            { "max" + suffix, values.back() }, { "mean" + suffix, sum / double(values.size()) } };
    }

    // The ticks of the program's own metrics timer, from the timer's event to the end of the last slot it
    // runs (this one, connected after the program's).
    static QJsonObject timerTicks(int count)
    {
        QQuickWindow* root = window();
        QQmlEngine* engine = root ? qmlEngine(root) : nullptr;
        QObject* controller = engine ? engine->property("windowController").value<QObject*>() : nullptr;
        // Watched across the wait for its ticks, in which it may go.
        QPointer<QTimer> timer
            = controller ? controller->findChild<QTimer*>(QStringLiteral("metricsTimer")) : nullptr;
        if (!timer || !timer->isActive())
            return failure(QStringLiteral("the metrics timer does not run"));
        struct Watch : QObject {
            QElapsedTimer clock;
            double cpuStart = 0;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Timer) {
                    clock.start();
                    cpuStart = threadCpuUs();
                }
                return false;
            }
        } watch;
        timer->installEventFilter(&watch);
        std::vector<double> us;
        std::vector<double> cpuUs;
        QEventLoop loop;
        const QMetaObject::Connection connection = connect(timer, &QTimer::timeout, &loop, [&] {
            if (!watch.clock.isValid())
                return;
            us.push_back(double(watch.clock.nsecsElapsed()) / 1000.0);
            cpuUs.push_back(threadCpuUs() - watch.cpuStart);
            watch.clock.invalidate();
            if (int(us.size()) >= count)
                loop.quit();
        });
        QTimer::singleShot(std::max(1, count) * (timer->interval() + 1000) + 5000, &loop, &QEventLoop::quit);
        loop.exec();
        disconnect(connection);
        if (!timer)
            return failure(QStringLiteral("the metrics timer is gone"));
        timer->removeEventFilter(&watch);
        QJsonObject answer = spread(us, "Us");
        const QJsonObject cpu = spread(cpuUs, "Us");
        answer.insert("cpuMedianUs", cpu.value("medianUs"));
        answer.insert("cpuMaxUs", cpu.value("maxUs"));
        return success(answer);
    }

    // From just before the press to the first frame drawn with an object `until` selects on view.
    static QJsonObject clickFrame(QQuickWindow* window, QObject* object, const QJsonValue& until)
    {
        QPointF centre;
        if (QString error = aim(window, object, centre); !error.isEmpty())
            return failure(error);
        const QPointer<QQuickWindow> live(window);
        QElapsedTimer clock;
        double ms = -1;
        QEventLoop loop;
        // An object built already (shown or not) is watched itself; one still to be built is looked for.
        QJsonObject anyOf = until.isString() ? QJsonObject { { "name", until.toString() } } : until.toObject();
        anyOf.insert("any", true);
        QString missing;
        QPointer<QObject> target = resolve(anyOf, missing);
        const auto shown = [&] {
            if (target)
                return isShown(target);
            QString error;
            return resolve(until, error) != nullptr;
        };
        const QMetaObject::Connection connection = connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
            const double at = double(clock.nsecsElapsed()) / 1e6;
            if (shown()) {
                ms = at;
                loop.quit();
            }
        });
        clock.start();
        if (!press(window, centre) || !live)
            return failure(QStringLiteral("the window is gone"));
        // A click on what is shown already changes nothing on screen: the next frame shows it all the same.
        window->update();
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        disconnect(connection);
        if (ms < 0)
            return failure(QStringLiteral("no frame showed %1 within 60 s")
                               .arg(QString::fromUtf8(QJsonDocument(QJsonArray { until }).toJson(
                                   QJsonDocument::Compact))));
        return success(ms);
    }

    QJsonObject frameGaps(QQuickWindow* window, bool run)
    {
        disconnect(m_gapConnection);
        if (run) {
            m_gaps.clear();
            m_gapClock.invalidate();
            m_gapConnection = connect(window, &QQuickWindow::frameSwapped, this, [this, window] {
                if (m_gapClock.isValid())
                    m_gaps.push_back(double(m_gapClock.nsecsElapsed()) / 1e6);
                m_gapClock.start();
                window->update();
            });
            window->update();
            return success();
        }
        return success(spread(std::move(m_gaps), "Ms"));
    }

    static QJsonObject evaluate(QObject* scope, const QString& code)
    {
        QQmlContext* context = nullptr;
        for (QObject* at = scope; at && !context; at = at->parent())
            context = qmlContext(at);
        if (!context) {
            if (auto* item = qobject_cast<QQuickItem*>(scope)) {
                for (QQuickItem* at = item->parentItem(); at && !context; at = at->parentItem())
                    context = qmlContext(at);
            }
        }
        if (!context)
            return failure(QStringLiteral("no QML context for %1").arg(pathOf(scope)));
        QQmlExpression expression(context, scope, code);
        const QVariant value = expression.evaluate();
        if (expression.hasError())
            return failure(expression.error().toString());
        return success(toJson(value));
    }

    // Scrolls every flickable around the item so that its centre is in view, as a person would before
    // clicking it.
    static void bringIntoView(QQuickItem* item)
    {
        for (QQuickItem* at = item->parentItem(); at; at = at->parentItem()) {
            if (!at->inherits("QQuickFlickable"))
                continue;
            const QPointF centre = item->mapToItem(at, QPointF(item->width() / 2, item->height() / 2));
            if (centre.y() >= 0 && centre.y() <= at->height())
                continue;
            const qreal contentY = at->property("contentY").toReal();
            const qreal originY = at->property("originY").toReal();
            const qreal most = qMax(originY, originY + at->property("contentHeight").toReal() - at->height());
            const qreal wanted = contentY + centre.y() - at->height() / 2;
            at->setProperty("contentY", qBound(originY, wanted, most));
        }
    }

    // Input goes to the active window only, as on a desktop: a test's clicks and keys first bring it to the
    // front, as a person's would. False when the window went while it was waited for.
    [[nodiscard]] static bool activate(QQuickWindow* window)
    {
        if (window->isActive())
            return true;
        const QPointer<QQuickWindow> shown(window);
        window->requestActivate();
        QElapsedTimer waited;
        waited.start();
        while (shown && !shown->isActive() && waited.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return shown;
    }

    static void sendMouse(
        QQuickWindow* window, QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, at, window->mapToGlobal(at), button, buttons, Qt::NoModifier,
            QPointingDevice::primaryPointingDevice());
        QCoreApplication::sendEvent(window, &event);
    }

    // Whether a point of the scene, on the item, is not cut away by any of its parents that clip.
    static bool unclipped(QQuickItem* item, const QPointF& scenePoint)
    {
        for (QQuickItem* at = item->parentItem(); at; at = at->parentItem()) {
            if (at->clip() && !at->contains(at->mapFromScene(scenePoint)))
                return false;
        }
        return true;
    }

    // Asks the window for a frame and waits until it is drawn: the next step of whatever animates. False when
    // none came within a second.
    static bool nextFrame(QQuickWindow* window)
    {
        QEventLoop loop;
        bool drawn = false;
        const QMetaObject::Connection connection = connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
            drawn = true;
            loop.quit();
        });
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        window->update();
        loop.exec();
        disconnect(connection);
        return drawn;
    }

    // Where an item on view stands, how large and how opaque: what moves when anything on view moves.
    struct Placed {
        const QQuickItem* item;
        QRectF box;
        qreal opacity;
        bool operator==(const Placed&) const = default;
    };

    // Every item on view with its place, and in `busy` what still changes by itself without moving any
    // (a loader that loads, a pop-up that opens or closes); empty when nothing does.
    static std::vector<Placed> placement(QQuickWindow* window, QString& busy)
    {
        constexpr int kLoaderLoading = 2;
        std::vector<Placed> placed;
        busy.clear();
        walk(window, [&](QObject* object) {
            if (isPopup(object)
                && object->property("visible").toBool() != object->property("opened").toBool())
                busy = QStringLiteral("a pop-up opens or closes: %1").arg(pathOf(object));
            auto* item = qobject_cast<QQuickItem*>(object);
            if (!item || !isShown(item))
                return;
            if (object->inherits("QQuickLoader") && object->property("status").toInt() == kLoaderLoading)
                busy = QStringLiteral("a loader loads: %1").arg(pathOf(object));
            placed.push_back(
                { item, item->mapRectToScene(QRectF(0, 0, item->width(), item->height())), item->opacity() });
        });
        return placed;
    }

    // A page comes to rest by itself once its loaders have loaded, its pop-ups have opened and what slides
    // or grows has arrived: frame by frame, until two frames in a row change nothing of that.
    static QJsonObject rest(QQuickWindow* window)
    {
        constexpr int kStillFrames = 2;
        const QPointer<QQuickWindow> shown(window);
        QString busy;
        std::vector<Placed> last = placement(window, busy);
        int still = 0;
        int frames = 0;
        QElapsedTimer waited;
        waited.start();
        while (still < kStillFrames) {
            if (waited.elapsed() > 60000)
                return failure(QStringLiteral("the window came to no rest within 60 s: %1")
                                   .arg(busy.isEmpty() ? QStringLiteral("items on view still move") : busy));
            nextFrame(window);
            if (!shown)
                return failure(QStringLiteral("the window is gone"));
            ++frames;
            std::vector<Placed> now = placement(window, busy);
            still = busy.isEmpty() && now == last ? still + 1 : 0;
            last = std::move(now);
        }
        return success(frames);
    }

    // Positioners, layouts and views place their children when they are polished, just before the next
    // frame: an item that showed a moment ago (a row of buttons, the entries of a menu that just opened) may
    // not stand yet where that frame draws it. A click goes where the frame draws it, as a person's would.
    static void placeAsDrawn(QQuickItem* item)
    {
        QList<QQuickItem*> chain;
        for (QQuickItem* up = item; up; up = up->parentItem())
            chain.prepend(up);
        for (QQuickItem* up : std::as_const(chain))
            up->ensurePolished();
    }

    // Brings the window to the front and the item into view and moves the pointer onto its centre, as a
    // person does before a click; the error when it cannot be clicked.
    static QString aim(QQuickWindow* window, QObject* object, QPointF& centre)
    {
        if (!qobject_cast<QQuickItem*>(object))
            return QStringLiteral("not an item: %1").arg(pathOf(object));
        // The waits below run the event loop, in which the item may go (a delegate rebuilt, a Loader
        // switched), and with it the window: both are looked at again after each wait.
        const QPointer<QQuickItem> item = qobject_cast<QQuickItem*>(object);
        const QPointer<QQuickWindow> shown(window);
        const QString path = pathOf(item);
        const auto gone = [&] {
            return !shown ? QStringLiteral("the window is gone")
                : !item   ? QStringLiteral("the object is gone: %1").arg(path)
                          : QString();
        };
        if (!item->isEnabled())
            return QStringLiteral("disabled: %1").arg(path);
        if (!activate(window) || !item)
            return gone();
        // A click lands where the item is when it arrives: one still sliding, scrolling or being uncovered by
        // a parent that grows (a panel that opens, a list that fills) would be missed. Its place is watched
        // frame by frame until it stays and shows.
        QPointF last(qQNaN(), qQNaN());
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            placeAsDrawn(item);
            bringIntoView(item);
            placeAsDrawn(item);
            centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            if (centre == last && unclipped(item, centre))
                break;
            last = centre;
            if (waited.elapsed() > 10000)
                break;
            const bool drawn = nextFrame(window);
            if (QString error = gone(); !error.isEmpty())
                return error;
            if (!drawn)
                break;
        }
        if (centre.x() < 0 || centre.y() < 0 || centre.x() >= window->width()
            || centre.y() >= window->height())
            return QStringLiteral("outside the window at %1,%2: %3")
                .arg(centre.x())
                .arg(centre.y())
                .arg(pathOf(item));
        sendMouse(window, QEvent::MouseMove, centre, Qt::NoButton);
        return gone();
    }

    // A press and a release at a point of the window; false when the press took the window away.
    static bool press(QQuickWindow* window, const QPointF& at)
    {
        const QPointer<QQuickWindow> shown(window);
        sendMouse(window, QEvent::MouseButtonPress, at, Qt::LeftButton);
        if (!shown)
            return false;
        sendMouse(window, QEvent::MouseButtonRelease, at, Qt::NoButton);
        return true;
    }

    static QJsonObject click(QQuickWindow* window, QObject* object)
    {
        QPointF centre;
        if (QString error = aim(window, object, centre); !error.isEmpty())
            return failure(error);
        // The click may take away what it clicked (a row's remove button): then it is described as it was.
        const QPointer<QObject> clicked(object);
        const QJsonObject before = describe(object);
        if (!press(window, centre))
            return failure(QStringLiteral("the window is gone"));
        return success(clicked ? describe(clicked) : before);
    }

    static void sendKey(QQuickWindow* window, QKeyCombination combination, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers(), text);
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers(), text);
        QCoreApplication::sendEvent(window, &release);
    }

    static QJsonObject key(QQuickWindow* window, const QString& name)
    {
        const QKeySequence sequence = QKeySequence::fromString(name);
        if (sequence.isEmpty())
            return failure(QStringLiteral("unknown key \"%1\"").arg(name));
        const QKeyCombination combination = sequence[0];
        if (!activate(window))
            return failure(QStringLiteral("the window is gone"));
        QString text;
        if (combination.key() == Qt::Key_Return || combination.key() == Qt::Key_Enter)
            text = QStringLiteral("\r");
        sendKey(window, combination, text);
        return success();
    }

    static QJsonObject typeText(QQuickWindow* window, const QString& text)
    {
        if (!activate(window))
            return failure(QStringLiteral("the window is gone"));
        for (const QChar character : text) {
            const int code = character.toUpper().unicode();
            sendKey(window, QKeyCombination(Qt::NoModifier, Qt::Key(code)), QString(character));
        }
        return success();
    }

    static QJsonObject grab(QQuickWindow* window, const QString& path)
    {
        if (path.isEmpty())
            return failure(QStringLiteral("no path"));
        const QImage image = window->grabWindow();
        // Written beside and renamed, so a reader never sees half a picture.
        const QString part = path + QStringLiteral(".part");
        if (image.isNull() || !image.save(part, "PNG"))
            return failure(QStringLiteral("cannot save %1").arg(path));
        ::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData());
        return success(QJsonObject { { "width", image.width() }, { "height", image.height() } });
    }

    // What a person would see as broken: a text that does not fit its box (and is neither elided nor cut
    // to a line count on purpose), an image or a page that did not load.
    static QJsonArray lint(QQuickWindow* window)
    {
        // Below this a glyph's edge, not a word, crosses the box.
        constexpr qreal kSlack = 2.0;
        QJsonArray problems;
        walk(window, [&](QObject* object) {
            auto* item = qobject_cast<QQuickItem*>(object);
            if (!item || !item->isVisible() || item->opacity() <= 0)
                return;
            if (object->inherits("QQuickText")) {
                constexpr int kElideNone = 3;
                if (object->property("text").toString().isEmpty() || object->property("truncated").toBool()
                    || object->property("elide").toInt() != kElideNone)
                    return;
                const qreal contentWidth = object->property("contentWidth").toReal();
                const qreal contentHeight = object->property("contentHeight").toReal();
                if (item->width() > 0 && contentWidth > item->width() + kSlack)
                    problems.append(QStringLiteral("text wider than its box (%1 > %2): %3")
                                        .arg(contentWidth)
                                        .arg(item->width())
                                        .arg(pathOf(object)));
                else if (item->height() > 0 && contentHeight > item->height() + kSlack)
                    problems.append(QStringLiteral("text taller than its box (%1 > %2): %3")
                                        .arg(contentHeight)
                                        .arg(item->height())
                                        .arg(pathOf(object)));
            } else if (object->inherits("QQuickImageBase")) {
                constexpr int kImageError = 3;
                if (object->property("status").toInt() == kImageError)
                    problems.append(QStringLiteral("image not loaded (%1): %2")
                                        .arg(object->property("source").toUrl().toString(), pathOf(object)));
            } else if (object->inherits("QQuickLoader")) {
                constexpr int kLoaderError = 3;
                if (object->property("status").toInt() == kLoaderError)
                    problems.append(QStringLiteral("page not loaded (%1): %2")
                                        .arg(object->property("source").toUrl().toString(), pathOf(object)));
            }
        });
        return problems;
    }

    QLocalServer m_server;
    QTimer m_windowPoll;
    qint64 m_frames = 0;
    double m_firstFrameMs = -1;
    QMetaObject::Connection m_gapConnection;
    QElapsedTimer m_gapClock;
    std::vector<double> m_gaps;
};

void startControl()
{
    const QString path = qEnvironmentVariable("TUNEMARK_TEST_CONTROL");
    if (path.isEmpty())
        return;
    {
        QMutexLocker lock(&warningLog().mutex);
        warningLog().previous = qInstallMessageHandler(keepWarning);
    }
    new ControlServer(path);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startControl)
