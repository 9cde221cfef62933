// The native side of the main window on three offscreen screens of 144, 96 and 120 DPI: where a press
// lands, how a stored placement fits the screen, the scale that follows the screen, minimise and restore,
// closing with a pop-up open, and moving by the caption.
#include "CustomApplicationWindow.h"
#include "PreferencesIOHandler.h"
#include "TempInstallation.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Area = CustomApplicationWindow::HitArea;
Q_DECLARE_METATYPE(CustomApplicationWindow::HitArea)

namespace {
QScreen* screenNamed(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

StateFileContext contextIn(const tmtest::TempInstallation& install)
{
    return { QString::fromStdString(install.dir().string()), QStringLiteral("CPU"),
        QStringLiteral("1.0.0.0") };
}
} // namespace

class TestCustomWindow : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { CustomApplicationWindow::setPreferences(nullptr); }

    void hitTest_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<Area>("area");
        // A 1000 x 700 window; the caption is the top 48 pixels with the window buttons at its right, the
        // logo at its left and the navigation row in between.
        QTest::newRow("top-left corner inside the caption resizes") << QPointF(3, 3) << Area::TopLeft;
        QTest::newRow("top-right corner over the buttons resizes") << QPointF(996, 3) << Area::TopRight;
        QTest::newRow("top edge inside the caption") << QPointF(600, 3) << Area::Top;
        QTest::newRow("left edge") << QPointF(0, 350) << Area::Left;
        QTest::newRow("right edge, first pixel of the zone") << QPointF(992, 350) << Area::Right;
        QTest::newRow("just inside the right zone's edge") << QPointF(991.5, 350) << Area::Client;
        QTest::newRow("just inside the left zone's edge") << QPointF(8, 350) << Area::Client;
        QTest::newRow("bottom edge") << QPointF(500, 699) << Area::Bottom;
        QTest::newRow("bottom-left corner") << QPointF(2, 695) << Area::BottomLeft;
        QTest::newRow("bottom-right corner") << QPointF(999, 699) << Area::BottomRight;
        QTest::newRow("caption") << QPointF(600, 20) << Area::Caption;
        QTest::newRow("window buttons stay clickable") << QPointF(900, 20) << Area::Client;
        QTest::newRow("logo stays clickable") << QPointF(20, 20) << Area::Client;
        QTest::newRow("navigation stays clickable") << QPointF(300, 20) << Area::Client;
        QTest::newRow("content") << QPointF(500, 300) << Area::Client;
    }
    void hitTest()
    {
        QFETCH(QPointF, point);
        QFETCH(Area, area);
        QCOMPARE(CustomApplicationWindow::hitTest(point, QSizeF(1000, 700), QRectF(0, 0, 1000, 48),
                     QRectF(850, 0, 150, 48), QRectF(0, 0, 48, 48), QRectF(200, 0, 300, 48)),
            area);
    }

    void fitToScreen_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("fitted");
        // On an available area of 1920 x 1040 at the origin.
        QTest::newRow("inside stays") << QRect(100, 100, 800, 600) << QRect(100, 100, 800, 600);
        QTest::newRow("too large is clamped") << QRect(0, 0, 3000, 2000) << QRect(0, 0, 1920, 1040);
        QTest::newRow("too large and off is clamped and centred")
            << QRect(5000, 10, 2500, 900) << QRect(0, 70, 1920, 900);
        QTest::newRow("off to the right is centred")
            << QRect(2500, 100, 800, 600) << QRect(560, 220, 800, 600);
        QTest::newRow("title bar above the screen is centred")
            << QRect(100, -50, 800, 600) << QRect(560, 220, 800, 600);
        QTest::newRow("title bar below the screen is centred")
            << QRect(100, 1020, 800, 600) << QRect(560, 220, 800, 600);
        QTest::newRow("partly off, title bar reachable")
            << QRect(1700, 100, 800, 600) << QRect(1700, 100, 800, 600);
        QTest::newRow("a sliver of title bar is not enough")
            << QRect(1820, 100, 800, 600) << QRect(560, 220, 800, 600);
    }
    void fitToScreen()
    {
        QFETCH(QRect, stored);
        QFETCH(QRect, fitted);
        QCOMPARE(CustomApplicationWindow::fitToScreen(stored, QRect(0, 0, 1920, 1040)), fitted);
    }

    // Frameless, with a system menu and minimise and maximise buttons; no glass behind it here.
    void aFramelessWindowWithoutGlass()
    {
        CustomApplicationWindow window;
        QCOMPARE(int(window.flags()), 0xE801);
        QVERIFY(!window.isBlurSupported());
        QVERIFY(!window.isPopupOpen());
    }

    // The window's scale follows its screen: one change signal per real change, none for the same DPI.
    void theScaleFollowsTheScreen()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->name(), QStringLiteral("a-dpi144"));
        CustomApplicationWindow window;
        QCOMPARE(window.dpi(), 1.5);
        QCOMPARE(window.dpiValue(), 144);
        QSignalSpy changed(&window, &CustomApplicationWindow::dpiChanged);
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(changed.size(), 0);

        window.setScreen(screenNamed(QStringLiteral("b-dpi96")));
        QCOMPARE(window.dpi(), 1.0);
        QCOMPARE(changed.size(), 1);
        window.setScreen(screenNamed(QStringLiteral("b-dpi96")));
        QCOMPARE(changed.size(), 1);
        window.hide();
        window.show();
        QCOMPARE(changed.size(), 1);
    }

    // The stored geometry reaches the page in unscaled units; no stored geometry means the default size.
    void theStoredGeometryIsHandedOverUnscaled()
    {
        tmtest::TempInstallation install;
        PreferencesIOHandler preferences(contextIn(install));
        CustomApplicationWindow window;
        window.setScreen(screenNamed(QStringLiteral("c-dpi120")));
        QCOMPARE(window.dpi(), 1.25);
        QVERIFY(window.isDefaultWindowParameters());
        CustomApplicationWindow::setPreferences(&preferences);
        preferences.readWindowPreference();
        QVERIFY(window.isDefaultWindowParameters());

        preferences.writeWindowPreference(100, 50, 1500, 800);
        preferences.readWindowPreference();
        QVERIFY(!window.isDefaultWindowParameters());
        QCOMPARE(window.getPreferencesWidth(), 1200);
        QCOMPARE(window.getPreferencesHeight(), 640);
        QCOMPARE(window.getPreferencesX(), 80);
        QCOMPARE(window.getPreferencesY(), 40);

        // Wider than the primary screen: clamped to it before scaling.
        preferences.writeWindowPreference(0, 0, 4000, 800);
        preferences.readWindowPreference();
        QCOMPARE(window.getPreferencesWidth(), int(1920 / 1.25));
    }

    // Minimising remembers the placement; coming back restores it, maximised or at the saved rectangle.
    void restoringBringsBackTheSavedPlacement()
    {
        CustomApplicationWindow window;
        window.setGeometry(100, 100, 800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        window.setScreenState(Qt::WindowMinimized);
        QTRY_VERIFY(window.windowStates().testFlag(Qt::WindowMinimized));
        window.setWindowStates(Qt::WindowNoState);
        QTRY_COMPARE(window.geometry(), QRect(100, 100, 800, 600));
        QVERIFY(!window.isFullScreenOrMaximized());

        window.showMaximized();
        QTRY_VERIFY(window.isFullScreenOrMaximized());
        window.setScreenState(Qt::WindowMinimized);
        QTRY_COMPARE(window.windowStates(), Qt::WindowMinimized | Qt::WindowMaximized);
        window.setWindowStates(Qt::WindowNoState);
        QTRY_VERIFY(window.isFullScreenOrMaximized());
        QVERIFY(!window.windowStates().testFlag(Qt::WindowMinimized));
    }

    void closingWithAPopUpOpenClosesOnlyThePopUp_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Alt+F4") << true;
        QTest::newRow("window-manager close") << false;
    }
    void closingWithAPopUpOpenClosesOnlyThePopUp()
    {
        QFETCH(bool, byKey);
        CustomApplicationWindow window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy popUpClose(&window, &CustomApplicationWindow::closePopupRequested);
        auto closeWindow = [&] {
            if (byKey)
                QTest::keyClick(&window, Qt::Key_F4, Qt::AltModifier);
            else
                window.close();
        };

        window.setIsPopupOpen(true);
        closeWindow();
        QCOMPARE(popUpClose.size(), 1);
        QVERIFY(window.isVisible());

        window.setIsPopupOpen(false);
        closeWindow();
        QCOMPARE(popUpClose.size(), 1);
        QTRY_VERIFY(!window.isVisible());
    }

    // A drag by the caption moves the window and reports the new placement once, at the end; the
    // program's own placement reports nothing. Edges resize; a maximised window neither moves nor resizes.
    void aUserMoveIsReportedOnceItEnds()
    {
        CustomApplicationWindow window;
        window.setScreen(screenNamed(QStringLiteral("b-dpi96")));
        window.setGeometry(2020, 100, 800, 600);
        window.setCaptionRect(QRectF(0, 0, 800, 48));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy moved(&window, &CustomApplicationWindow::windowMoved);
        window.setGeometry(2000, 110, 800, 600);
        QCOMPARE(moved.size(), 0);

        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(300, 20));
        QTest::mouseMove(&window, QPoint(350, 50));
        QCOMPARE(moved.size(), 0);
        // The window followed the mouse, which now lies where the press was in the window.
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(300, 20));
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved.at(0), QVariantList({ 2050, 140, 800, 600 }));

        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(799, 599));
        QTest::mouseMove(&window, QPoint(749, 579));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(749, 579));
        QCOMPARE(moved.size(), 2);
        QCOMPARE(moved.at(1), QVariantList({ 2050, 140, 750, 580 }));

        // A click that moves nothing reports nothing.
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(300, 20));
        QCOMPARE(moved.size(), 2);

        window.showMaximized();
        QTRY_VERIFY(window.isFullScreenOrMaximized());
        const QRect maximized = window.geometry();
        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(300, 20));
        QTest::mouseMove(&window, QPoint(400, 80));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(400, 80));
        QCOMPARE(window.geometry(), maximized);
        QCOMPARE(moved.size(), 2);
    }

    void doubleClickingTheCaptionMaximisesAndRestores()
    {
        CustomApplicationWindow window;
        window.setGeometry(100, 100, 800, 600);
        window.setCaptionRect(QRectF(0, 0, 800, 48));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseDClick(&window, Qt::LeftButton, {}, QPoint(300, 20));
        QTRY_VERIFY(window.isFullScreenOrMaximized());
        QTest::mouseDClick(&window, Qt::LeftButton, {}, QPoint(300, 20));
        QTRY_VERIFY(!window.isFullScreenOrMaximized());
        QTest::mouseDClick(&window, Qt::LeftButton, {}, QPoint(300, 300));
        QVERIFY(!window.isFullScreenOrMaximized());
    }
};

// Three offscreen screens side by side: 144 DPI (primary), 96 and 120. Qt's own scaling stays off, as in
// the program, so each screen reports its DPI as it is.
int main(int argc, char** argv)
{
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    // The platform orders the screens by name and makes the first the primary one.
    file.write(R"({"screens": [
        {"name": "a-dpi144", "x": 0, "y": 0, "width": 1920, "height": 1040, "logicalDpi": 144},
        {"name": "b-dpi96", "x": 1920, "y": 0, "width": 1920, "height": 1040, "logicalDpi": 96},
        {"name": "c-dpi120", "x": 3840, "y": 0, "width": 1920, "height": 1040, "logicalDpi": 120}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toLocal8Bit());
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QGuiApplication app(argc, argv);
    TestCustomWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_custom_window.moc"
