// The main frame, both settings pages, the user-mode screen and the information drawer load without a QML
// warning on every shipped machine profile, with the models the program builds there; the settings pages
// are rendered for each.
#include "FontSubstitution.h"
#include "InfoModelHandler.h"
#include "ModelHandleController.h"
#include "PreferencesIOHandler.h"
#include "QmlCompModelHandler.h"
#include "QuickSupport.h"
#include "SettingsRig.h"
#include "Style.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {
// The frame in a window of the program's size, with stand-ins for the card pages (their areas test them).
const char* const kFrameWindow = R"(
import QtQuick
import QtQuick.Window
import "qrc:/Qml"
Window {
    property alias frame: frame
    property bool isPopupOpen: false
    signal closePopupRequested
    width: 1328
    height: 678
    color: "black"
    BaseItem {
        id: frame
        anchors.fill: parent
        cardPagesFolder: standInPages
    }
}
)";
} // namespace

// One data-driven case builds a simulated machine and the handlers the frame binds to, loads the
// frame into a real window, then steps through its screens while a catcher gathers QML warnings.
// Each row starts with fresh objects, so nothing carries over between machine profiles except the
// fonts and the style. Declaration order matters throughout the case: the handlers hold raw
// pointers to locals declared earlier, which therefore outlive them.
class TestMainFrameProfiles : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the rows; the fonts and the style must be in place before the first QML
    // engine loads the frame.
    void initTestCase()
    {
        Look::installFontSubstitutions();
        Look::registerStyle();
    }

    // Each row names a profile file and says whether the program treats that machine as supported.
    // The unsupported row leaves out the hardware initialisation, the card entries and the
    // overclocking check, so the frame also has to load without them.
    void pagesLoadWithoutWarnings_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("supported");
        QTest::newRow("default") << "default.json" << true;
        QTest::newRow("one-ccd") << "one-ccd.json" << true;
        QTest::newRow("four-ccd") << "four-ccd.json" << true;
        QTest::newRow("ddr4-older") << "ddr4-older.json" << true;
        QTest::newRow("unsupported") << "unsupported.json" << false;
    }
    void pagesLoadWithoutWarnings()
    {
        QFETCH(QString, profile);
        QFETCH(bool, supported);
        tmtest::SimulatedHardware hw(profile.toStdString());
        if (supported)
            hw.initialise();
        SDKAccessor sdk(&hw.sdk());
        const StateFileContext context { QString::fromStdString(hw.installation().dir().string()),
            QStringLiteral("Simulated Processor"), QStringLiteral("1.0.0.0") };
        PreferencesIOHandler preferences(context);
        SettingsIOHandler settingsFile(context);
        QmlCompModelHandler tree;

        // The collaborators are plain pointers to locals above, so those objects must stay
        // declared before the controller.
        ModelHandleController::Collaborators c;
        c.sdk = &sdk;
        c.preferences = &preferences;
        c.settingsFile = &settingsFile;
        c.compModelHandler = &tree;
        c.processorSupported = supported;
        c.processorName = QStringLiteral("Simulated Processor");
        ModelHandleController controller(c);

        SettingsModelHandler::Collaborators s;
        s.sdk = &sdk;
        s.file = &settingsFile;
        s.controller = &controller;
        s.processorSupported = supported;
        s.installedVersion = QStringLiteral("1.0.0.0");
        SettingsModelHandler settings(s);
        settings.initialize(nullptr);
        // The controller and the settings handler refer to each other. The settings handler takes
        // the controller at construction, so the controller can learn of the settings only
        // afterwards, through this setter.
        controller.setSettings(&settings);

        InfoModelHandler::Collaborators i;
        i.sdk = &sdk;
        i.processorSupported = supported;
        InfoModelHandler info(i);
        info.initialize(nullptr);

        // The controller gets the address of this empty list, so the list has to live as long as
        // the controller is in use.
        QList<ModelBaseHandler*> handlers;
        controller.setModelHandlers(&handlers);
        controller.qmlregister(nullptr);
        controller.getHandlerStatus();
        if (supported) {
            controller.addCpuHardwareEntry(QStringLiteral("Simulated Processor"));
            controller.addRamHardwareEntry(QStringLiteral("32 GB DDR5"));
            controller.checkOverclockingSupport();
        }

        // Created before the engine, so that warnings raised while the component is being created
        // count as well.
        tmtest::QmlWarningCatcher catcher;
        QQmlEngine engine;
        // Set before the component is created, because the frame's cardPagesFolder binding reads
        // standInPages and an undefined name would itself be a QML warning.
        engine.rootContext()->setContextProperty(
            QStringLiteral("standInPages"), QUrl::fromLocalFile(QStringLiteral(TM_FRAME_STANDINS "/")));
        QQmlComponent component(&engine);
        // The URL gives the inline source a base inside qrc:/Qml; no file of that name has to
        // exist, as the text comes from setData.
        component.setData(kFrameWindow, QUrl(QStringLiteral("qrc:/Qml/FrameTest.qml")));
        // Declared after the engine, so the window is destroyed before the engine it depends on.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        CommonModel* model = controller.commonModel();
        model->setBTuningEULAAccepted(true);
        // The user-mode screen is shown for 50 ms and then hidden, which gives its bindings time
        // to run and report.
        model->setBShowAppModeScreen(true);
        QTest::qWait(50);
        model->setBShowAppModeScreen(false);
        info.model()->setBShowInfoDetails(true);
        // Selects each card in turn; with an empty hardware list the body never runs.
        for (int card = 0; card < model->getHardwareListModel().size(); ++card) {
            model->setISelectedHardware(card);
            QTest::qWait(20);
        }
        model->handleTabSwitch(3);
        QTest::qWait(20);
        info.model()->setBShowInfoDetails(false);
        // Makes the screenshot name from the row: one-ccd.json becomes settings-one-ccd, and the
        // loop adds -preferences for page 0 or -general for page 1.
        const QString name = QStringLiteral("settings-") + QString(profile).remove(QStringLiteral(".json"));
        for (int page : { 0, 1 }) {
            settings.model()->setISelectedIndex(page);
            // Polls for the page by its object name, since the page need not exist yet when the
            // index setter returns.
            QTRY_VERIFY(window->findChild<QQuickItem*>(page == 0 ? QStringLiteral("settingsPreferencesPage")
                                                                 : QStringLiteral("settingsGeneralPage")));
            // Leaves time for the page to be drawn before the window is grabbed.
            QTest::qWait(100);
            QVERIFY(tmtest::grabToPng(
                window, tmtest::screenshotPath(name + (page == 0 ? "-preferences" : "-general"))));
        }
        // Checked last, so one assertion covers the load and all the steps above; the failure text
        // lists every warning, one to a line.
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestMainFrameProfiles)
#include "test_main_frame_profiles.moc"
