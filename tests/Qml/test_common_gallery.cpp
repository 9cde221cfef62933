// The gallery of the shared look: every control on one page in the window chrome, loaded without a
// warning and rendered to PNG (the page; menus and tooltips open; a dialog; the busy pop-up).
// Run offscreen, where shader effects are off, and under Xvfb, where they are drawn.
#include "QuickSupport.h"
#include "common/LookTestSetup.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// Builds one window from the gallery's QML file and takes it through its states in a fixed order
// within one test function. The root object's properties lead to the controls, which are driven by
// invoking their methods, with a picture after each stage. The warnings collected along the way
// are judged last.
class CommonGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerLookForTests(); }

    void galleryRendersWithoutWarnings()
    {
        // Declared before the engine, so it is in place while the page loads and is destroyed
        // after the engine.
        tmtest::QmlWarningCatcher catcher;
        QQmlApplicationEngine engine;
        engine.load(QUrl::fromLocalFile(QStringLiteral(TM_LOOK_TEST_DIR "/gallery/Gallery.qml")));
        // A file that fails to load leaves this list empty; stopping here keeps first() off an
        // empty list.
        QCOMPARE(engine.rootObjects().size(), 1);
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Animations and images settle.
        QTest::qWait(400);

        // Part of each picture's name, so an offscreen run and an xcb run get different names.
        const QString platform = QGuiApplication::platformName();
        QVERIFY(
            tmtest::grabToPng(window, tmtest::screenshotPath(QStringLiteral("common-gallery-") + platform)));

        QObject* dropdown = window->property("dropdown").value<QObject*>();
        QObject* limitedBox = window->property("limitedBox").value<QObject*>();
        QObject* dialog = window->property("dialog").value<QObject*>();
        QObject* actionMenu = window->property("actionMenu").value<QObject*>();
        QObject* busy = window->property("busy").value<QObject*>();
        QObject* pictureTip = window->property("pictureTip").value<QObject*>();
        QVERIFY(dropdown && limitedBox && dialog && actionMenu && busy && pictureTip);
        // invokeMethod returns false when the object has no such method, so a renamed one fails
        // the test.
        QVERIFY(QMetaObject::invokeMethod(dropdown, "clicked"));
        QVERIFY(QMetaObject::invokeMethod(actionMenu, "open"));
        QVERIFY(QMetaObject::invokeMethod(pictureTip, "open"));
        // An untyped QML function parameter is a QVariant, so the argument has to be passed as one
        // for the call to match.
        QVERIFY(QMetaObject::invokeMethod(limitedBox, "stepBy", Q_ARG(QVariant, 1)));
        QVERIFY(QMetaObject::invokeMethod(limitedBox, "stepBy", Q_ARG(QVariant, 1)));
        QTest::qWait(700);
        QVERIFY(tmtest::grabToPng(
            window, tmtest::screenshotPath(QStringLiteral("common-gallery-menu-") + platform)));
        QVERIFY(QMetaObject::invokeMethod(dialog, "open"));
        QTest::qWait(500);
        QVERIFY(tmtest::grabToPng(
            window, tmtest::screenshotPath(QStringLiteral("common-gallery-dialog-") + platform)));
        // Closed before the busy pop-up opens, to keep the dialog out of the last picture.
        QVERIFY(QMetaObject::invokeMethod(dialog, "close"));
        QVERIFY(QMetaObject::invokeMethod(busy, "open"));
        QTest::qWait(500);
        QVERIFY(tmtest::grabToPng(
            window, tmtest::screenshotPath(QStringLiteral("common-gallery-busy-") + platform)));

        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(CommonGalleryTest)
#include "test_common_gallery.moc"
