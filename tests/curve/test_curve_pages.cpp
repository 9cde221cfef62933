// The processor pages with the curve optimizer panels on fresh simulated PCs: they load without a QML
// warning on each machine, show the panels the processor supports, and render (screenshots of both).
#include "CurveModes.h"
#include "CurveRig.h"
#include "QuickSupport.h"
#include "common/LookTestSetup.h"

#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

using namespace curvemode;

namespace {

// Gives null when the view has no root object, as after a failed load, or when no item bears the
// name, so the caller has to test the pointer before using it.
QQuickItem* panel(QQuickView& view, const char* name)
{
    return view.rootObject() ? view.rootObject()->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
}

} // namespace

class TestCurvePages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerLookForTests(); }

    void pagesLoadOnEachMachine_data()
    {
        QTest::addColumn<std::string>("profile");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("panelName");
        // Three profiles with two pages each make six rows, named like "default.json metrics". The
        // profile is wrapped in std::string because Qt Test stores a bare char pointer as a
        // QString, which would not match the column's type.
        for (const char* profile : { "default.json", "one-ccd.json", "four-ccd.json" }) {
            QTest::addRow("%s metrics", profile) << std::string(profile) << "CPU/CpuMetricsPage"
                                                 << "curveOptimizerMetricsPanel";
            QTest::addRow("%s tuning", profile) << std::string(profile) << "CPU/CpuTuningPage"
                                                << "curveOptimizerTuningPanel";
        }
    }
    void pagesLoadOnEachMachine()
    {
        QFETCH(std::string, profile);
        QFETCH(QString, page);
        QFETCH(QString, panelName);
        tmtest::CurveRig rig(profile);
        rig.start();
        rig.startNeighbours();
        rig.handler->handleHardwareViewChanged(2, 1);
        // Built before the source is set, so that warnings raised while the page loads are caught
        // too.
        tmtest::QmlWarningCatcher catcher;
        QQuickView view;
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1280, 900);
        view.setSource(QUrl(QStringLiteral("qrc:/Qml/") + page + QStringLiteral(".qml")));
        // A page with errors stops the test here; rootObject() would be null then, and it is used
        // below without a check.
        QCOMPARE(view.status(), QQuickView::Ready);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QQuickItem* item = view.rootObject()->findChild<QQuickItem*>(panelName);
        QVERIFY(item);
        QVERIFY(item->isVisible());
        // An item can be visible and still be collapsed to nothing, so the height is checked as
        // well.
        QVERIFY(item->height() > 0);
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join(QLatin1Char('\n'))));
    }

    // Both panels with per-core offsets in force and chosen, as a user sees them.
    void screenshots()
    {
        tmtest::CurveRig rig;
        rig.start();
        rig.startNeighbours();
        // Two groups of eight cores get offsets from -2 to -6, repeating every five slots: slot 4
        // gets -6, slot 5 gets -2 again, and slot 13 is core 5 of group 1 with -(13 % 5) - 2 = -5.
        for (int slot = 0; slot < 16; ++slot)
            rig.accessor->setCurveOptimizer(kPerCore, { 0, slot / 8, slot % 8, -(slot % 5) - 2 }, 0);
        // The offsets went straight to the accessor, past the handler, so it has to take up the
        // state in force before the tuning side is set back to it.
        rig.handler->updateCurrentStatus();
        rig.handler->handleHardwareViewChanged(2, 1);
        rig.handler->discardTuning(2);
        QCOMPARE(rig.model().modeTuning(), kPerCore);

        tmtest::QmlWarningCatcher catcher;
        for (const char* page : { "CpuMetricsPage", "CpuTuningPage" }) {
            QQuickView view;
            view.setColor(Qt::black);
            view.setResizeMode(QQuickView::SizeRootObjectToView);
            view.resize(1280, 900);
            view.setSource(
                QUrl(QStringLiteral("qrc:/Qml/CPU/") + QLatin1String(page) + QStringLiteral(".qml")));
            QCOMPARE(view.status(), QQuickView::Ready);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            // The QByteArray makes this a comparison of the text; two bare char pointers would be
            // compared by address.
            QQuickItem* item = panel(view,
                QByteArray(page) == "CpuMetricsPage" ? "curveOptimizerMetricsPanel"
                                                     : "curveOptimizerTuningPanel");
            QVERIFY(item && item->isVisible());
            // The frame grows to its content with an animation.
            QTest::qWait(400);
            // Dropping the first three letters turns "CpuMetricsPage" into the picture name
            // "co-metricspage".
            QVERIFY(tmtest::grabToPng(&view,
                tmtest::screenshotPath(QStringLiteral("co-") + QString::fromLatin1(page).mid(3).toLower())));
        }
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestCurvePages)
#include "test_curve_pages.moc"
