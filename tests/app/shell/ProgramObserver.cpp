// Linked into a copy of the main program for the process tests: it watches the main window from inside
// and reports on standard output, one line per event, what a user would see:
//   window                    the main window exists
//   visible 0|1               it was hidden or shown
//   error <code> <text>       the error page, its text with "\n" for line breaks
//   warningAccepted 0|1       the page told the window controller the warning was accepted or cancelled
//   navigation                the main frame was loaded
//   screenshot                the window was saved (see below)
//   page <objectName>         the card page the main frame shows, after a TM_OBSERVER_SELECT click
//   hardware-library 0|1      (at the end) whether the hardware library was ever loaded
// With TM_OBSERVER_SCREENSHOT=<file> it saves the window as PNG once the error page or the main frame shows;
// with TM_OBSERVER_PRESS_EXIT=1 it then clicks the error page's "Exit" button. With
// TM_OBSERVER_SELECT=<objectName> it first clicks that item of the main frame (a hardware card) and reports
// the page it then shows.
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

void report(const QString& line)
{
    QString escaped = line;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    std::fputs(qPrintable(escaped + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

bool hardwareLibraryLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libHwplat.so");
}

class Observer : public QObject {
    Q_OBJECT
public:
    explicit Observer(QObject* parent)
        : QObject(parent)
    {
        // Every event passes the application first: the window is found as soon as it gets its first one,
        // long before the event loop runs.
        qApp->installEventFilter(this);
        connect(&m_poll, &QTimer::timeout, this, &Observer::poll);
        m_poll.start(20);
        connect(qApp, &QCoreApplication::aboutToQuit, this,
            [] { report(QStringLiteral("hardware-library %1").arg(hardwareLibraryLoaded() ? 1 : 0)); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_attached && watched->isWindowType() && watched->objectName() == QLatin1String("pageHandler"))
            attach(static_cast<QWindow*>(watched));
        return QObject::eventFilter(watched, event);
    }

private slots:
    void onWarningAccepted(bool accepted)
    {
        report(QStringLiteral("warningAccepted %1").arg(accepted ? 1 : 0));
    }

private:
    void poll()
    {
        if (!m_window)
            return;
        QObject* warning = m_window->findChild<QObject*>(QStringLiteral("warningPopup"));
        const bool errorShown
            = warning && warning->property("visible").toBool() && warning->property("opened").toBool();
        if (errorShown && !m_errorReported) {
            m_errorReported = true;
            report(QStringLiteral("error %1 %2")
                       .arg(warning->property("iErrorCode").toInt())
                       .arg(warning->property("strErrorText").toString()));
            settled(warning);
        }
        QObject* chrome = m_window->findChild<QObject*>(QStringLiteral("windowChrome"));
        QObject* loader = chrome ? chrome->property("loaderComponent").value<QObject*>() : nullptr;
        const bool frameShown = loader && loader->property("status").toInt() == 1; // Loader.Ready
        if (frameShown && !m_navigationReported) {
            m_navigationReported = true;
            report(QStringLiteral("navigation"));
            settled(nullptr);
        }
    }

    void attach(QWindow* window)
    {
        m_attached = true;
        m_window = window;
        report(QStringLiteral("window"));
        connect(window, &QWindow::visibleChanged, this,
            [](bool visible) { report(QStringLiteral("visible %1").arg(visible ? 1 : 0)); });
        connect(window, SIGNAL(warningAccepted(bool)), this, SLOT(onWarningAccepted(bool)));
    }

    // Once the page shows what it will show: (when asked) the click on an item of the main frame, the
    // screenshot, then (when asked) the click on "Exit".
    void settled(QObject* errorPopup)
    {
        const QString select = qEnvironmentVariable("TM_OBSERVER_SELECT");
        if (!errorPopup && !select.isEmpty()) {
            QTimer::singleShot(300, this, [this, select] {
                clickItem(select);
                QTimer::singleShot(800, this, [this] {
                    QObject* loader
                        = m_window ? m_window->findChild<QObject*>(QStringLiteral("pageLoader")) : nullptr;
                    auto* page = loader ? loader->property("item").value<QObject*>() : nullptr;
                    report(QStringLiteral("page ") + (page ? page->objectName() : QString()));
                    afterSettled(nullptr);
                });
            });
            return;
        }
        afterSettled(errorPopup);
    }

    // Items a Repeater made have no QObject parent: the search walks the visual tree.
    static QQuickItem* findItem(QQuickItem* root, const QString& name)
    {
        if (!root || root->objectName() == name)
            return root;
        for (QQuickItem* child : root->childItems()) {
            if (QQuickItem* found = findItem(child, name))
                return found;
        }
        return nullptr;
    }

    void clickItem(const QString& name)
    {
        auto* quickWindow = qobject_cast<QQuickWindow*>(m_window.data());
        QQuickItem* item = quickWindow ? findItem(quickWindow->contentItem(), name) : nullptr;
        if (!item) {
            report(QStringLiteral("no-item ") + name);
            return;
        }
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    }

    void afterSettled(QObject* errorPopup)
    {
        QTimer::singleShot(300, this, [this, errorPopup = QPointer<QObject>(errorPopup)] {
            const QByteArray path = qgetenv("TM_OBSERVER_SCREENSHOT");
            auto* quickWindow = qobject_cast<QQuickWindow*>(m_window.data());
            if (!path.isEmpty() && quickWindow
                && quickWindow->grabWindow().save(QString::fromLocal8Bit(path)))
                report(QStringLiteral("screenshot"));
            if (errorPopup && qEnvironmentVariable("TM_OBSERVER_PRESS_EXIT") == QLatin1String("1"))
                pressExit(errorPopup);
        });
    }

    void pressExit(QObject* errorPopup)
    {
        auto* row = errorPopup->property("buttonRow").value<QQuickItem*>();
        QQuickItem* exitButton = nullptr;
        for (QQuickItem* child : row ? row->childItems() : QList<QQuickItem*>()) {
            if (child->property("displayText").toString() == QLatin1String("Exit"))
                exitButton = child;
        }
        if (!exitButton || !m_window) {
            report(QStringLiteral("no-exit-button"));
            return;
        }
        const QPointF centre
            = exitButton->mapToScene(QPointF(exitButton->width() / 2, exitButton->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    }

    QTimer m_poll;
    // As a QWindow: the filter still sees events while the window is taken down, when it is no longer a
    // Qt Quick window.
    QPointer<QWindow> m_window;
    bool m_attached = false;
    bool m_errorReported = false;
    bool m_navigationReported = false;
};

void startObserver()
{
    new Observer(QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startObserver)

#include "ProgramObserver.moc"
