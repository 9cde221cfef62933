// The root page as the window controller drives it, with stand-ins for CommonModel, SettingsModel and the
// main frame: the start window, the error page, the partial-profile question, the processor-swap notice,
// the failed verification, the stored placement, and reloading the page.
#include "CustomApplicationWindow.h"
#include "FontSubstitution.h"
#include "PreferencesIOHandler.h"
#include "QuickSupport.h"
#include "ShellFakes.h"
#include "StartupErrors.h"
#include "Style.h"
#include "TempInstallation.h"
#include "WindowController.h"

#include <algorithm>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

using tmtest::Rig;

namespace {
int g_commonModelType = -1;
int g_settingsModelType = -1;

QObject* child(QObject* root, const char* name)
{
    return root ? root->findChild<QObject*>(QLatin1String(name)) : nullptr;
}

bool isOpen(QObject* popUp)
{
    return popUp && popUp->property("opened").toBool();
}

// What the catcher caught, less the offscreen platform's notices that it cannot do what a window system
// does (size hints, raising).
QString pageWarnings(const tmtest::QmlWarningCatcher& catcher)
{
    QStringList warnings = catcher.warnings();
    warnings.removeIf([](const QString& line) { return line.startsWith(u"This plugin does not support"); });
    return warnings.join(QLatin1Char('\n'));
}

// The buttons of a dialog, by caption.
QStringList buttonCaptions(QObject* popUp)
{
    QStringList captions;
    auto* row = popUp->property("buttonRow").value<QQuickItem*>();
    for (QQuickItem* item : row ? row->childItems() : QList<QQuickItem*>()) {
        const QVariant caption = item->property("displayText");
        if (caption.isValid())
            captions.append(caption.toString());
    }
    return captions;
}

// The window as it shows now, once it is on the screen and laid out.
bool screenshot(QObject* root, const char* name)
{
    auto* window = qobject_cast<QQuickWindow*>(root);
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    QTest::qWait(100);
    return tmtest::grabToPng(window, tmtest::screenshotPath(QLatin1String(name)));
}

// A key as the user presses it: on the active window.
bool pressKey(QObject* root, int key)
{
    auto* window = qobject_cast<QWindow*>(root);
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    QTest::keyClick(window, Qt::Key(key));
    return true;
}

// The settings handler registers its model when the window controller initialises it, after the root page
// has loaded, as the program's does.
class RegisteringSettings : public tmtest::FakeSettingsHandler {
public:
    using FakeSettingsHandler::FakeSettingsHandler;
    int initialize(QQmlApplicationEngine* engine) override
    {
        if (g_settingsModelType < 0)
            g_settingsModelType = qmlRegisterSingletonType(
                QUrl::fromLocalFile(QStringLiteral(TM_SHELL_TEST_DIR "/standins/SettingsModel.qml")),
                "IXUCommonModel", 1, 0, "SettingsModel");
        return FakeSettingsHandler::initialize(engine);
    }
};
} // namespace

class TestPageHandler : public QObject {
    Q_OBJECT

    std::unique_ptr<tmtest::TempInstallation> m_install;
    std::unique_ptr<PreferencesIOHandler> m_preferences;
    std::unique_ptr<Rig> m_rig;
    std::unique_ptr<RegisteringSettings> m_settings;
    std::unique_ptr<WindowController> m_window;

    // A controller on the rig, its page loaded.
    QObject* load(std::function<void(WindowController::Collaborators&)> adjust = {})
    {
        auto c = m_rig->collaborators();
        c.preferences = [this] { return m_preferences.get(); };
        c.settings = [this] { return m_settings.get(); };
        if (adjust)
            adjust(c);
        m_window = std::make_unique<WindowController>(std::move(c));
        if (!m_window->loadBaseWindow())
            return nullptr;
        QObject* root = m_window->rootObject();
        root->setProperty("mainFrameSource",
            QUrl::fromLocalFile(QStringLiteral(TM_SHELL_TEST_DIR "/standins/BaseItem.qml")));
        return root;
    }
    // The whole start as main runs it.
    QObject* start(std::function<void(WindowController::Collaborators&)> adjust = {})
    {
        QObject* root = load(std::move(adjust));
        if (root && m_window->init()) {
            m_window->runStartupChecks();
            m_window->selectStartPage();
        }
        return root;
    }
    QObject* commonModel() { return m_window->engine()->singletonInstance<QObject*>(g_commonModelType); }
    QObject* settingsModel() { return m_window->engine()->singletonInstance<QObject*>(g_settingsModelType); }
    QStringList commonModelCalls() { return commonModel()->property("calls").toStringList(); }
    QObject* chrome(QObject* root) { return child(root, "windowChrome"); }
    QObject* contentLoader(QObject* root)
    {
        return chrome(root)->property("loaderComponent").value<QObject*>();
    }
    bool mainFrameShown(QObject* root)
    {
        QObject* loader = contentLoader(root);
        return loader->property("status").toInt() == 1
            && loader->property("source").toString().endsWith(u"BaseItem.qml");
    }
    bool chromeButtonVisible(QObject* root, const char* name)
    {
        return chrome(root)->property(name).value<QQuickItem*>()->isVisible();
    }

private slots:
    void init()
    {
        m_install = std::make_unique<tmtest::TempInstallation>();
        m_preferences = std::make_unique<PreferencesIOHandler>(
            StateFileContext { QString::fromStdString(m_install->dir().string()), QStringLiteral("CPU"),
                QStringLiteral("1.0.0.0") });
        m_rig = std::make_unique<Rig>();
        m_settings = std::make_unique<RegisteringSettings>(&m_rig->log);
    }
    void cleanup()
    {
        m_window.reset();
        m_settings.reset();
        m_rig.reset();
        CustomApplicationWindow::setPreferences(nullptr);
        m_preferences.reset();
        m_install.reset();
    }

    // First, so that the page loads before the settings model exists, as in the program: the page still
    // hears it. A failed verification shows; an installer that started ends the program, also while a
    // dialog is open (a window with an open dialog refuses a plain quit).
    void theSettingsModelIsHeardThoughItComesAfterThePage()
    {
        QObject* root = start();
        QVERIFY(root);
        QVERIFY(settingsModel());
        QVERIFY(QMetaObject::invokeMethod(settingsModel(), "showUnverifiedBinaryPopup"));
        QObject* popUp = child(root, "verificationFailedPopup");
        QTRY_VERIFY(isOpen(popUp));
        QCOMPARE(popUp->property("dialogTitle").toString(), QStringLiteral("Verification Failed"));
        QCOMPARE(popUp->property("strMainText").toString(),
            QStringLiteral("We couldn't verify the application binary, so the upgrade cannot proceed."));
        QVERIFY(root->property("isPopupOpen").toBool());

        // The end is asked of the engine; the test's own event loop must not end with it.
        QObject::disconnect(m_window->engine(), &QQmlEngine::exit, QCoreApplication::instance(), nullptr);
        QSignalSpy exit(m_window->engine(), &QQmlEngine::exit);
        QVERIFY(QMetaObject::invokeMethod(settingsModel(), "exitUI"));
        QCOMPARE(exit.size(), 1);
        QCOMPARE(exit.at(0).at(0).toInt(), 0);

        QVERIFY(pressKey(root, Qt::Key_Return));
        QTRY_VERIFY(!isOpen(popUp));
    }

    void theStartWindowShowsTheMainFrame_data()
    {
        QTest::addColumn<bool>("tuningSupported");
        QTest::newRow("tuning offered") << true;
        QTest::newRow("tuning not offered") << false;
    }
    // The window at its default size clamped to the screen, the main frame loaded, the warning accepted,
    // and not a single QML warning on the way.
    void theStartWindowShowsTheMainFrame()
    {
        QFETCH(bool, tuningSupported);
        tmtest::QmlWarningCatcher warnings;
        QObject* root = load();
        QVERIFY(root);
        commonModel()->setProperty("bIsTuningSupported", tuningSupported);
        QSignalSpy accepted(root, SIGNAL(warningAccepted(bool)));
        QVERIFY(m_window->init());
        m_window->runStartupChecks();
        m_window->selectStartPage();

        QCOMPARE(accepted.size(), 1);
        QCOMPARE(accepted.at(0).at(0).toBool(), true);
        QVERIFY(m_window->metricsTimer().isActive());
        QTRY_VERIFY(mainFrameShown(root));
        auto* window = qobject_cast<CustomApplicationWindow*>(root);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->title(), QStringLiteral("Valmor Tunemark"));
        QCOMPARE(window->width(), std::min(1328, window->getScreenWidth()));
        QCOMPARE(window->height(), std::min(728, window->getScreenHeight()));
        // Never smaller than that either, unless the screen is.
        QCOMPARE(window->minimumSize(),
            QSize(std::min(1328, window->getScreenWidth()), std::min(728, window->getScreenHeight())));
        QTRY_COMPARE(chromeButtonVisible(root, "tuningButton"), tuningSupported);
        QVERIFY(chromeButtonVisible(root, "metricsButton"));
        QVERIFY(chromeButtonVisible(root, "settingsButton"));
        QVERIFY(!chromeButtonVisible(root, "downloadInstallerButton"));

        settingsModel()->setProperty("bLatestInstallerAvailable", true);
        QVERIFY(chromeButtonVisible(root, "downloadInstallerButton"));
        commonModel()->setProperty("bAppStateAutomaticCpuCurveOptimizer", true);
        QVERIFY(!chrome(root)->property("downloadInstallerButton").value<QQuickItem*>()->isEnabled());

        QVERIFY2(pageWarnings(warnings).isEmpty(), qPrintable(pageWarnings(warnings)));
        if (tuningSupported)
            QVERIFY(tmtest::grabToPng(window, tmtest::screenshotPath(QStringLiteral("page-start"))));
    }

    void theErrorPageEndsTheProgram_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Exit by Escape, the last button") << int(Qt::Key_Escape);
        QTest::newRow("Exit by Enter, the first button") << int(Qt::Key_Return);
    }
    // The error code and text, nothing behind them, and Exit closes the window.
    void theErrorPageEndsTheProgram()
    {
        QFETCH(int, key);
        tmtest::QmlWarningCatcher warnings;
        m_rig->validate = [] { throw StartupErrors::make(134); };
        QObject* root = start();
        QVERIFY(root);
        QObject* popUp = child(root, "warningPopup");
        QTRY_VERIFY(isOpen(popUp));
        QCOMPARE(popUp->property("strMainText").toString(), QStringLiteral("Error: 134"));
        QCOMPARE(popUp->property("strErrorText").toString(),
            QStringLiteral("Tunemark requires Valmor processor.\n\nMissing Valmor Processor!"));
        QCOMPARE(popUp->property("dialogTitle").toString(), QStringLiteral("Valmor Tunemark"));
        QCOMPARE(buttonCaptions(popUp), QStringList({ "Exit" }));
        QVERIFY(root->property("isPopupOpen").toBool());
        QVERIFY(!mainFrameShown(root));
        QVERIFY(!chromeButtonVisible(root, "metricsButton"));
        auto* window = qobject_cast<QQuickWindow*>(root);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        if (key == Qt::Key_Escape)
            QVERIFY(tmtest::grabToPng(window, tmtest::screenshotPath(QStringLiteral("page-error-134"))));

        QVERIFY(pressKey(root, key));
        QTRY_VERIFY(!window->isVisible());
        QVERIFY2(pageWarnings(warnings).isEmpty(), qPrintable(pageWarnings(warnings)));
    }

    // The program ends with the window still active and a control of the main frame holding the focus (the
    // last thing a person clicked): the page and its window go without a fault.
    void theEndWithAFocusedControlIsClean()
    {
        QObject* root = start();
        QVERIFY(root);
        QTRY_VERIFY(mainFrameShown(root));
        auto* window = qobject_cast<QQuickWindow*>(root);
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto* frame = qobject_cast<QQuickItem*>(child(root, "baseItem"));
        QVERIFY(frame);
        // A column of buttons made by a repeater, as the hardware cards are.
        QQmlComponent buttons(m_window->engine());
        buttons.setData("import QtQuick\nimport QtQuick.Controls.Basic\nColumn { Repeater { model: 3; "
                        "delegate: Button { text: \"Card \" + index } } }",
            QUrl());
        auto* column = qobject_cast<QQuickItem*>(buttons.create(qmlContext(frame)));
        QVERIFY2(column, qPrintable(buttons.errorString()));
        column->setParentItem(frame);
        QQuickItem* card = column->childItems().first();
        QTest::mouseClick(window, Qt::LeftButton, {}, card->mapToScene(QPointF(5, 5)).toPoint());
        QVERIFY(card->hasActiveFocus());
        m_window.reset();
    }

    // With the translation installed, the page says "Error: " in the user's language.
    void theErrorPageIsTranslated()
    {
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(TM_GERMAN_QM)));
        QCoreApplication::installTranslator(&german);
        m_rig->validate = [] { throw 42; };
        QObject* root = start();
        QObject* popUp = child(root, "warningPopup");
        QTRY_VERIFY(isOpen(popUp));
        QCOMPARE(popUp->property("strMainText").toString(), QStringLiteral("Fehler: 42"));
        QCOMPARE(buttonCaptions(popUp), QStringList({ "Beenden" }));
        QCOMPARE(popUp->property("strErrorText").toString(), QStringLiteral("Details Unknown"));
        QCoreApplication::removeTranslator(&german);
    }

    void thePartialProfileQuestion_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("Enter continues")
            << int(Qt::Key_Return) << true << QStringList({ "logCorvidPartialPopupAcceptClicked" });
        QTest::newRow("Escape cancels")
            << int(Qt::Key_Escape) << false
            << QStringList({ "failureRestartCancelled", "logCorvidPartialPopupCancelClicked" });
    }
    // A partly applied profile asks first; either answer opens the main frame, with the tuning page.
    void thePartialProfileQuestion()
    {
        QFETCH(int, key);
        QFETCH(bool, accepted);
        QFETCH(QStringList, calls);
        m_rig->todoPending = true;
        QObject* root = load();
        QSignalSpy answers(root, SIGNAL(warningAccepted(bool)));
        QVERIFY(m_window->init());
        m_window->runStartupChecks();
        m_window->selectStartPage();
        QObject* popUp = child(root, "partialProfilePopup");
        QTRY_VERIFY(isOpen(popUp));
        QCOMPARE(popUp->property("dialogTitle").toString(), QStringLiteral("Partial Profile"));
        QCOMPARE(popUp->property("strMainText").toString(), QStringLiteral("System restart was detected"));
        QCOMPARE(buttonCaptions(popUp), QStringList({ "Continue", "Cancel" }));
        QVERIFY(answers.isEmpty());
        QVERIFY(!m_window->metricsTimer().isActive());
        if (accepted)
            QVERIFY(screenshot(root, "page-partial-profile"));

        QVERIFY(pressKey(root, key));
        QTRY_VERIFY(!isOpen(popUp));
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.at(0).at(0).toBool(), accepted);
        QCOMPARE(commonModelCalls(), calls);
        QTRY_VERIFY(mainFrameShown(root));
        QTRY_VERIFY(chromeButtonVisible(root, "tuningButton"));
        QVERIFY(m_window->metricsTimer().isActive());
    }

    // Without tuning the question is not asked: the rest of the profile is cancelled at once.
    void withoutTuningThePartialProfileIsCancelledAtOnce()
    {
        m_rig->todoPending = true;
        QObject* root = load();
        commonModel()->setProperty("bIsTuningSupported", false);
        QSignalSpy answers(root, SIGNAL(warningAccepted(bool)));
        QVERIFY(m_window->init());
        m_window->runStartupChecks();
        m_window->selectStartPage();
        QVERIFY(!isOpen(child(root, "partialProfilePopup")));
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.at(0).at(0).toBool(), false);
        QCOMPARE(commonModelCalls(), QStringList({ "failureRestartCancelled" }));
    }

    // Over the error page the question is not asked.
    void theErrorPageIsNeverCovered()
    {
        m_rig->validate = [] { throw StartupErrors::make(104); };
        QObject* root = start();
        QTRY_VERIFY(isOpen(child(root, "warningPopup")));
        emit m_window->signalShowApplyPopup();
        QVERIFY(!isOpen(child(root, "partialProfilePopup")));
        QVERIFY(commonModelCalls().isEmpty());
    }

    void theProcessorSwapNotice_data()
    {
        QTest::addColumn<int>("profiles");
        QTest::addColumn<int>("height");
        QTest::newRow("incompatible profiles listed") << 2 << 453;
        QTest::newRow("configuration files only") << 0 << 170;
    }
    void theProcessorSwapNotice()
    {
        QFETCH(int, profiles);
        QFETCH(int, height);
        PopUpDialogDataModel model;
        model.title = QStringLiteral("Incompatible Profiles");
        model.message = QStringLiteral("We identified that the processor has been swapped. Hence, the configuration "
                                       "files will no longer be compatible fully or partially.");
        model.additionalInfo = QStringLiteral(
            "Profiles can be managed using discard unsupported values button under Profile page");
        model.buttons = profiles ? QStringList({ "Manage Later", "Delete Profiles" }) : QStringList({ "Ok" });
        QList<QObject*> entries;
        for (int i = 0; i < profiles; ++i)
            entries.append(new ProfileEntry(QStringLiteral("Profile %1").arg(i), &model));
        model.content = entries;
        m_rig->controller.swapResult = profiles ? 6 : 25;
        m_rig->controller.swapPopUp = &model;
        tmtest::QmlWarningCatcher warnings;
        QObject* root = start();
        QObject* popUp = child(root, "processorSwapPopup");
        QTRY_VERIFY(isOpen(popUp));
        QCOMPARE(popUp->property("dialogTitle").toString(), model.title);
        QCOMPARE(buttonCaptions(popUp), model.buttons);
        // The list's height, or more where the texts and buttons need it, never less.
        QCOMPARE(popUp->property("height").toInt(), std::max(height, popUp->property("implicitHeight").toInt()));
        QVERIFY(popUp->property("height").toInt() >= height);
        QVERIFY(screenshot(root, profiles ? "page-processor-swap" : "page-processor-swap-files"));

        QVERIFY(pressKey(root, Qt::Key_Escape));
        QTRY_VERIFY(!isOpen(popUp));
        QCOMPARE(commonModelCalls(),
            profiles ? QStringList({ "notifyDeleteAllIncompatibleProfiles" }) : QStringList());
        QVERIFY2(pageWarnings(warnings).isEmpty(), qPrintable(pageWarnings(warnings)));
    }

    void aStoredPlacementIsUsed_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("placed");
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QRect centred(0, 0, 600, 400);
        centred.moveCenter(screen.center());
        QTest::newRow("on the screen") << QRect(50, 40, 600, 400) << QRect(50, 40, 600, 400);
        QTest::newRow("larger than the screen") << QRect(0, 0, 4000, 3000) << screen;
        QTest::newRow("off the screen") << QRect(5000, 40, 600, 400) << centred;
    }
    void aStoredPlacementIsUsed()
    {
        QFETCH(QRect, stored);
        QFETCH(QRect, placed);
        m_preferences->writeWindowPreference(stored.x(), stored.y(), stored.width(), stored.height());
        auto* window = qobject_cast<QWindow*>(start());
        QVERIFY(window);
        QTRY_COMPARE(window->geometry(), placed);
    }

    // A move the window reports ends up in the preferences.
    void aReportedMoveIsStored()
    {
        QObject* root = start();
        QVERIFY(QMetaObject::invokeMethod(
            root, "windowMoved", Q_ARG(int, 5), Q_ARG(int, 6), Q_ARG(int, 700), Q_ARG(int, 500)));
        m_preferences->readWindowPreference();
        QCOMPARE(m_preferences->getWindowWidth(), 700);
        QCOMPARE(m_preferences->getWindowX(), 5);
    }

    // Clearing the pages leaves the engine alone; a second start then loads the page again.
    void clearedPagesComeBackForASecondStart()
    {
        QObject* root = start();
        QPointer<QObject> first = root;
        QSignalSpy engineDestroyed(m_window->engine(), &QObject::destroyed);
        m_window->clearQmlPages();
        QTRY_VERIFY(first.isNull());
        QCOMPARE(engineDestroyed.size(), 0);
        m_window->showMainWindow();
        QVERIFY(m_window->rootObject());
        QVERIFY(m_window->rootObject() != first.data());
    }

    // A running window is hidden and shown again for a second start, minimised or not.
    void aSecondStartShowsTheWindowAgain()
    {
        auto* window = qobject_cast<CustomApplicationWindow*>(start());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QSignalSpy visibility(window, &QWindow::visibleChanged);
        m_window->showMainWindow();
        QCOMPARE(visibility.size(), 2);
        QVERIFY(window->isVisible());

        const QRect placed = window->geometry();
        window->setScreenState(Qt::WindowMinimized);
        QTRY_VERIFY(window->windowStates().testFlag(Qt::WindowMinimized));
        m_window->showMainWindow();
        QTRY_VERIFY(!window->windowStates().testFlag(Qt::WindowMinimized));
        QTRY_COMPARE(window->geometry(), placed);
    }

    // A root page that does not load stops the start: nothing touches the missing page.
    void aRootPageThatDoesNotLoadStopsTheStart()
    {
        QObject* root = load([](WindowController::Collaborators& c) {
            c.rootPage = QUrl(QStringLiteral("qrc:/Qml/Missing.qml"));
        });
        QVERIFY(!root);
        m_window->showMainWindow();
        QVERIFY(!m_window->rootObject());
    }
};

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    Look::installFontSubstitutions();
    qmlRegisterType<CustomApplicationWindow>("CustomQml", 1, 0, "CustomWindow");
    Look::registerStyle();
    const QString standIns = QStringLiteral(TM_SHELL_TEST_DIR "/standins/");
    g_commonModelType
        = qmlRegisterSingletonType(QUrl::fromLocalFile(standIns + QStringLiteral("CommonModel.qml")),
            "IXUCommonModel", 1, 0, "CommonModel");
    TestPageHandler test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_page_handler.moc"
