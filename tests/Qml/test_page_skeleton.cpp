// The card pages load from the program's resources, without a QML warning, and render.
#include "QuickSupport.h"

#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

class PageSkeletonTest : public QObject {
    Q_OBJECT
private slots:
    void pagesLoadWithoutWarnings_data()
    {
        QTest::addColumn<QString>("page");
        for (const char* page : { "CPU/CpuMetricsPage", "CPU/CpuTuningPage", "Memory/MemoryMetricsPage",
                 "Memory/MemoryTuningPage", "System/SystemMetricsPage", "System/SystemTuningPage" })
            QTest::newRow(page) << QString::fromLatin1(page);
    }
    void pagesLoadWithoutWarnings()
    {
        QFETCH(QString, page);
        tmtest::QmlWarningCatcher catcher;
        QQuickView view;
        view.setResizeMode(QQuickView::SizeViewToRootObject);
        view.setSource(QUrl(QStringLiteral("qrc:/Qml/") + page + QStringLiteral(".qml")));
        QCOMPARE(view.status(), QQuickView::Ready);
        QVERIFY(view.rootObject());
        view.resize(1200, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join(QLatin1Char('\n'))));
        QVERIFY(tmtest::grabToPng(&view, tmtest::screenshotPath(QStringLiteral("skeleton-") + page.section(QLatin1Char('/'), 1))));
    }
};

QTEST_MAIN(PageSkeletonTest)
#include "test_page_skeleton.moc"
