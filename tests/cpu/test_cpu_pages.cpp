// The processor pages load on a fresh simulated PC of every shipped machine with the models of all their
// panels behind them, in the basic and the advanced view, without a QML warning. The curve models the
// Control Mode panel consults are absent here, as on a page without them.
#include "ProcessorRig.h"
#include "QuickSupport.h"
#include "common/LookTestSetup.h"

#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

class CpuPagesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerLookForTests(); }

    void pagesLoadWithoutWarnings_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("type");
        QTest::newRow("default") << "default.json" << 20;
        QTest::newRow("one CCD") << "one-ccd.json" << 18;
        QTest::newRow("four CCDs, no graphics") << "four-ccd.json" << 22;
        QTest::newRow("older DDR4 part") << "ddr4-older.json" << 11;
    }
    void pagesLoadWithoutWarnings()
    {
        QFETCH(QString, profile);
        QFETCH(int, type);
        tmtest::ProcessorRig rig(profile.toStdString(), type);
        rig.allPageHandlers();
        for (int view : { 0, 1 }) {
            rig.setView(view);
            for (const char* page : { "CpuMetricsPage", "CpuTuningPage" }) {
                tmtest::QmlWarningCatcher catcher;
                QQuickView window;
                window.setResizeMode(QQuickView::SizeViewToRootObject);
                window.setSource(
                    QUrl(QStringLiteral("qrc:/Qml/CPU/") + QLatin1String(page) + QStringLiteral(".qml")));
                QCOMPARE(window.status(), QQuickView::Ready);
                window.rootObject()->setWidth(1200);
                window.show();
                QVERIFY(QTest::qWaitForWindowExposed(&window));
                rig.tick();
                // Past the panels' opening animation.
                QTest::qWait(250);
                QVERIFY2(
                    catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join(QLatin1Char('\n'))));
                if (profile == QLatin1String("default.json"))
                    QVERIFY(tmtest::grabToPng(&window,
                        tmtest::screenshotPath(
                            QStringLiteral("cpu-page-%1-%2")
                                .arg(QLatin1String(page),
                                    view ? QStringLiteral("advanced") : QStringLiteral("basic")))));
            }
        }
    }
};

QTEST_MAIN(CpuPagesTest)
#include "test_cpu_pages.moc"
