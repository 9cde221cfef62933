/*
 * Turns mouse, key and state events into moves, resizes and state changes of a window without a
 * system frame. A left press is sorted by hitTest; an edge or caption hit starts a drag, which
 * goes to the window system or, if that refuses, is followed in mouseMoveEvent. m_drag carries the
 * drag from press to end, and m_pressGeometry decides whether windowMoved is emitted. Minimising
 * through setScreenState saves a placement that the state handler set up in the constructor brings
 * back. The stored geometry is read through a shared pointer, so setPreferences has to run before
 * QML asks for it.
 */
#include "CustomApplicationWindow.h"

#include "PreferencesIOHandler.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QScreen>

#include <algorithm>

namespace {
// Shared by the windows of this class and not owned: the object must outlive their use of it.
// While it is null, isDefaultWindowParameters() answers true.
PreferencesIOHandler* g_preferences = nullptr;

// How much of a stored window's title bar must lie on the screen for the user to reach it.
constexpr int kTitleBarReachPx = 32;
constexpr int kTitleBarMinVisiblePx = 120;

Qt::Edges edgesOf(CustomApplicationWindow::HitArea area)
{
    using Area = CustomApplicationWindow::HitArea;
    switch (area) {
    case Area::Left:
        return Qt::LeftEdge;
    case Area::Right:
        return Qt::RightEdge;
    case Area::Top:
        return Qt::TopEdge;
    case Area::Bottom:
        return Qt::BottomEdge;
    case Area::TopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case Area::TopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case Area::BottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case Area::BottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    case Area::Client:
    case Area::Caption:
        break;
    }
    // Client and Caption touch no edge. mousePressEvent asks for edges only after ruling both out,
    // so a system resize never starts with an empty set.
    return {};
}
} // namespace

CustomApplicationWindow::HitArea CustomApplicationWindow::hitTest(const QPointF& point, const QSizeF& size,
    const QRectF& caption, const QRectF& captionButtons, const QRectF& captionLogo,
    const QRectF& captionOption)
{
    // The near zones end before 8 and the far zones start 8 before the size: at a width of 800, x
    // = 7.9 is left, 791 is neither and 792 is right.
    const bool left = point.x() < kResizeBorder;
    const bool right = point.x() >= size.width() - kResizeBorder;
    const bool top = point.y() < kResizeBorder;
    const bool bottom = point.y() >= size.height() - kResizeBorder;
    // Corners come before edges because a corner point passes both edge tests; asked later, it
    // would be taken for a plain edge and resize in one direction only.
    if (left && bottom)
        return HitArea::BottomLeft;
    if (right && bottom)
        return HitArea::BottomRight;
    if (left && top)
        return HitArea::TopLeft;
    if (right && top)
        return HitArea::TopRight;
    if (left)
        return HitArea::Left;
    if (right)
        return HitArea::Right;
    if (bottom)
        return HitArea::Bottom;
    if (top)
        return HitArea::Top;
    if (caption.contains(point) && !captionButtons.contains(point) && !captionLogo.contains(point)
        && !captionOption.contains(point))
        return HitArea::Caption;
    return HitArea::Client;
}

QRect CustomApplicationWindow::fitToScreen(const QRect& stored, const QRect& available)
{
    // The size is clamped first, so that the reach test and the centring below work with the width
    // the window will really have.
    QRect fitted(stored.topLeft(), stored.size().boundedTo(available.size()));
    const QRect titleBar(fitted.left(), fitted.top(), fitted.width(), kTitleBarReachPx);
    const QRect visible = titleBar.intersected(available);
    // The full 32 pixels of height must be visible, and 120 of the width, or the whole width if
    // the window is narrower. On a 1920x1040 area at 0,0, an 800x600 window stored at 1850,100
    // shows only 70 pixels of its bar, so it is centred and lands at 560,220.
    const bool reachable = visible.height() == kTitleBarReachPx
        && visible.width() >= std::min(fitted.width(), kTitleBarMinVisiblePx);
    if (!reachable)
        fitted.moveCenter(available.center());
    return fitted;
}

void CustomApplicationWindow::setPreferences(PreferencesIOHandler* preferences)
{
    g_preferences = preferences;
}

CustomApplicationWindow::CustomApplicationWindow(QWindow* parent)
    : QQuickWindow(parent)
{
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowMaximizeButtonHint);
    // The display coming back from sleep needs no forced redraw here: the window system sends the expose
    // itself, and this platform has no display-state notification to react to.
    connect(this, &QWindow::screenChanged, this, &CustomApplicationWindow::followScreen);
    connect(this, &QWindow::windowStateChanged, this, [this] {
        // Maximised, minimised or restored: what comes now is no longer the user's move or resize.
        if (trackingSystemDrag())
            m_drag = Drag::None;
        // The old states must be read before they are overwritten, since leaving the minimised
        // state shows only in the comparison. They are also updated before restorePlacement(),
        // whose own state changes can run this handler again; that inner run then finds no
        // minimised state and does not restore twice.
        const bool wasMinimized = m_lastStates.testFlag(Qt::WindowMinimized);
        m_lastStates = windowStates();
        if (wasMinimized && !m_lastStates.testFlag(Qt::WindowMinimized))
            restorePlacement();
    });
    m_lastStates = windowStates();
    // screenChanged tells only of later changes, so the screen the window starts on is taken up by
    // hand.
    followScreen(screen());
}

CustomApplicationWindow::~CustomApplicationWindow() = default;

void CustomApplicationWindow::setCaptionRect(const QRectF& rect)
{
    // An unchanged value returns without a signal, here and in the setters below, so QML bindings
    // are not evaluated again for nothing and two-way bindings come to rest.
    if (rect == m_captionRect)
        return;
    m_captionRect = rect;
    emit captionRectChanged();
}

void CustomApplicationWindow::setCaptionButtonRect(const QRectF& rect)
{
    if (rect == m_captionButtonRect)
        return;
    m_captionButtonRect = rect;
    emit captionButtonRectChanged();
}

void CustomApplicationWindow::setCaptionLogoRect(const QRectF& rect)
{
    if (rect == m_captionLogoRect)
        return;
    m_captionLogoRect = rect;
    emit captionLogoRectChanged();
}

void CustomApplicationWindow::setCaptionOptionRect(const QRectF& rect)
{
    if (rect == m_captionOptionRect)
        return;
    m_captionOptionRect = rect;
    emit captionOptionRectChanged();
}

void CustomApplicationWindow::setDpi(double dpi)
{
    if (qFuzzyCompare(dpi, m_dpi))
        return;
    m_dpi = dpi;
    emit dpiChanged();
}

void CustomApplicationWindow::setIsBlurSupported(bool supported)
{
    if (supported == m_isBlurSupported)
        return;
    m_isBlurSupported = supported;
    emit isBlurSupportedChanged();
}

void CustomApplicationWindow::setMousePos(const QPoint& pos)
{
    if (pos == m_mousePos)
        return;
    m_mousePos = pos;
    emit mousePosChanged();
}

void CustomApplicationWindow::setIsPopupOpen(bool open)
{
    if (open == m_isPopupOpen)
        return;
    m_isPopupOpen = open;
    emit isPopupOpenChanged();
}

void CustomApplicationWindow::followScreen(QScreen* newScreen)
{
    // Drops the former screen's connection first; otherwise its DPI changes would go on calling
    // updateDpi() after the window has left it. With a null screen the last scale stays in force.
    disconnect(m_screenDpiConnection);
    m_screen = newScreen;
    if (newScreen)
        m_screenDpiConnection = connect(
            newScreen, &QScreen::logicalDotsPerInchChanged, this, &CustomApplicationWindow::updateDpi);
    updateDpi();
}

void CustomApplicationWindow::updateDpi()
{
    if (!m_screen)
        return;
    // Rounded to a whole DPI before scaling: 143.9 becomes 144 and gives 1.5, 120 gives 1.25. A
    // value of zero or less is ignored, which keeps m_dpi usable as a divisor in the
    // getPreferences methods.
    const int value = qRound(m_screen->logicalDotsPerInchX());
    if (value <= 0)
        return;
    m_dpiValue = value;
    setDpi(double(value) / kBaseDpi);
}

bool CustomApplicationWindow::isFullScreenOrMaximized() const
{
    // Tests the combined flags, so a window minimised out of the maximised state still counts as
    // maximised.
    return windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

void CustomApplicationWindow::setScreenState(const int& c_iState)
{
    Qt::WindowStates states = Qt::WindowStates(c_iState);
    if (c_iState == Qt::WindowMinimized) {
        // The placement is taken before setWindowStates(), while the window still has it. For a
        // maximised window m_savedGeometry is left alone, because geometry() would give the
        // screen's size. Full screen is saved as maximised and comes back that way.
        m_savedMaximized = isFullScreenOrMaximized();
        if (!m_savedMaximized)
            m_savedGeometry = geometry();
        m_placementSaved = true;
        states = m_savedMaximized ? (Qt::WindowMinimized | Qt::WindowMaximized) : Qt::WindowMinimized;
    }
    setWindowStates(states);
}

void CustomApplicationWindow::restorePlacement()
{
    if (m_placementSaved) {
        // Cleared at once, so a saved placement serves a single restore. Without one the minimise
        // did not come through setScreenState(), and the window is merely shown as normal unless
        // it is maximised or full screen.
        m_placementSaved = false;
        if (m_savedMaximized) {
            showMaximized();
        } else {
            showNormal();
            // Set after showNormal(), so that the saved rectangle has the last word over the one
            // the state change brings.
            setGeometry(m_savedGeometry);
        }
    } else if (!isFullScreenOrMaximized()) {
        showNormal();
    }
    requestActivate();
}

int CustomApplicationWindow::getCursorX() const
{
    return QCursor::pos().x();
}

int CustomApplicationWindow::getCursorY() const
{
    return QCursor::pos().y();
}

int CustomApplicationWindow::getScreenWidth() const
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    // The available area leaves out what the system reserves, such as panels; without a primary
    // screen the answer is 0.
    return primary ? primary->availableGeometry().width() : 0;
}

int CustomApplicationWindow::getScreenHeight() const
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry().height() : 0;
}

QRect CustomApplicationWindow::storedGeometry() const
{
    // Without preferences the rectangle is null, and the four getters below return 0.
    if (!g_preferences)
        return {};
    const QRect stored(g_preferences->getWindowX(), g_preferences->getWindowY(),
        g_preferences->getWindowWidth(), g_preferences->getWindowHeight());
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Fitted to the primary screen whatever screen the window was stored on: a title bar lying
    // wholly on another one counts as unreachable, and the window is centred on the primary.
    return primary ? fitToScreen(stored, primary->availableGeometry()) : stored;
}

int CustomApplicationWindow::getPreferencesX() const
{
    // Stored values are device pixels, QML wants them unscaled. The cast cuts the fraction off:
    // 1000 at a scale of 1.5 gives 666. The three getters below work alike, each reading the
    // stored geometry anew.
    return int(storedGeometry().x() / m_dpi);
}

int CustomApplicationWindow::getPreferencesY() const
{
    return int(storedGeometry().y() / m_dpi);
}

int CustomApplicationWindow::getPreferencesWidth() const
{
    return int(storedGeometry().width() / m_dpi);
}

int CustomApplicationWindow::getPreferencesHeight() const
{
    return int(storedGeometry().height() / m_dpi);
}

bool CustomApplicationWindow::isDefaultWindowParameters() const
{
    return !g_preferences || g_preferences->isWindowGeometryEmpty();
}

CustomApplicationWindow::HitArea CustomApplicationWindow::hitAt(const QPointF& point) const
{
    // Uses the rectangles QML last set. Until captionRect is set it is empty and contains no
    // point, so the window can be resized but not dragged.
    return hitTest(point, size(), m_captionRect, m_captionButtonRect, m_captionLogoRect, m_captionOptionRect);
}

bool CustomApplicationWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        updateDpi();
        break;
    case QEvent::Close:
        // Emitted for a close that the pop-up branch then refuses, too, so a receiver cannot take
        // it as proof that the window goes away.
        emit closeEventTrigerred();
        // A window-manager close while a pop-up is open closes only the pop-up.
        if (m_isPopupOpen) {
            // Ignoring the event and skipping the base class keeps the window open. m_isPopupOpen
            // is not changed here: closes go on being refused until QML sets it to false.
            event->ignore();
            emit closePopupRequested();
            return true;
        }
        break;
    default:
        break;
    }
    return QQuickWindow::event(event);
}

void CustomApplicationWindow::mousePressEvent(QMouseEvent* event)
{
    // A window system's move or resize whose last move never came (the window stayed where it was) is over
    // by the next press at the latest.
    if (trackingSystemDrag())
        settle();
    if (event->button() == Qt::LeftButton && m_drag == Drag::None) {
        const HitArea area = hitAt(event->position());
        // A maximised window keeps its place until it is restored.
        if (area != HitArea::Client && !isFullScreenOrMaximized()) {
            m_dragArea = area;
            // Noted before the drag starts, because a manual drag computes its target from these
            // two values and emitIfMoved() compares against the rectangle.
            m_pressGlobal = event->globalPosition();
            m_pressGeometry = geometry();
            const bool bySystem
                = area == HitArea::Caption ? startSystemMove() : startSystemResize(edgesOf(area));
            // Both start calls return false where the window system does not support them; the
            // mouse moves then drive the window.
            m_drag = bySystem ? Drag::System : Drag::Manual;
            event->accept();
            return;
        }
    }
    QQuickWindow::mousePressEvent(event);
}

void CustomApplicationWindow::mouseMoveEvent(QMouseEvent* event)
{
    setMousePos(event->position().toPoint());
    if (m_drag == Drag::Manual && event->buttons().testFlag(Qt::LeftButton)) {
        // Measured in screen coordinates from the press, not from the last event: the window moves
        // under the pointer, so window coordinates would feed its own motion back, and rounding
        // errors would add up.
        const QPoint delta = (event->globalPosition() - m_pressGlobal).toPoint();
        QRect target = m_pressGeometry;
        if (m_dragArea == HitArea::Caption) {
            target.translate(delta);
        } else {
            // At least 17 pixels (2 * 8 + 1), so that the resize zones of opposite edges never
            // meet.
            const int minWidth = std::max(minimumWidth(), 2 * kResizeBorder + 1);
            const int minHeight = std::max(minimumHeight(), 2 * kResizeBorder + 1);
            const Qt::Edges edges = edgesOf(m_dragArea);
            // The opposite edge stays put and the dragged one stops at the minimum. QRect's
            // right() is left + width - 1, hence the + 1: with left 100, right 499 and a minimum
            // width of 300, a delta of 150 asks for left 250 but gets 200, exactly 300 wide.
            if (edges & Qt::LeftEdge)
                target.setLeft(std::min(target.left() + delta.x(), target.right() - minWidth + 1));
            if (edges & Qt::RightEdge)
                target.setRight(std::max(target.right() + delta.x(), target.left() + minWidth - 1));
            if (edges & Qt::TopEdge)
                target.setTop(std::min(target.top() + delta.y(), target.bottom() - minHeight + 1));
            if (edges & Qt::BottomEdge)
                target.setBottom(std::max(target.bottom() + delta.y(), target.top() + minHeight - 1));
        }
        setGeometry(target);
        event->accept();
        return;
    }
    QQuickWindow::mouseMoveEvent(event);
}

void CustomApplicationWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_drag == Drag::Manual && event->button() == Qt::LeftButton) {
        settle();
        event->accept();
        return;
    }
    if (m_drag == Drag::System && event->button() == Qt::LeftButton) {
        // The window system hands the release back once it lets the pointer go; the window's last move or
        // resize may come with the release or just after it. What the window has reached is kept now, and
        // the move or resize that follows is kept when it comes.
        emitIfMoved();
        // From here the next moveEvent or resizeEvent ends the drag through settle(). If none
        // comes, the next press does, or a state change drops it.
        m_drag = Drag::SystemReleased;
        event->accept();
        return;
    }
    QQuickWindow::mouseReleaseEvent(event);
}

void CustomApplicationWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && hitAt(event->position()) == HitArea::Caption) {
        // The press before the double click may have begun a move; dropping it keeps the coming
        // release from being handled as the end of a drag.
        m_drag = Drag::None;
        if (isFullScreenOrMaximized())
            showNormal();
        else
            showMaximized();
        event->accept();
        return;
    }
    QQuickWindow::mouseDoubleClickEvent(event);
}

void CustomApplicationWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F4 && event->modifiers().testFlag(Qt::AltModifier)) {
        event->accept();
        // With a pop-up open only the pop-up is asked to close, and closeEventTrigerred is not
        // emitted. Otherwise close() sends a close event, which passes through event() above.
        if (m_isPopupOpen)
            emit closePopupRequested();
        else
            close();
        return;
    }
    QQuickWindow::keyPressEvent(event);
}

void CustomApplicationWindow::moveEvent(QMoveEvent* event)
{
    QQuickWindow::moveEvent(event);
    // While the button is held the window system may move the window many times, or not at all before the
    // release: only the move after the release is the last.
    if (m_drag == Drag::SystemReleased)
        settle();
}

void CustomApplicationWindow::resizeEvent(QResizeEvent* event)
{
    QQuickWindow::resizeEvent(event);
    // Pulling the right or bottom edge changes the size but not the position, so no move event
    // would come to end the drag.
    if (m_drag == Drag::SystemReleased)
        settle();
}

void CustomApplicationWindow::settle()
{
    // Reset before the signal goes out, so a receiver that moves the window does not lead back
    // here through moveEvent.
    m_drag = Drag::None;
    emitIfMoved();
}

void CustomApplicationWindow::emitIfMoved()
{
    // A maximised or full-screen window's geometry is the screen's, not a place to open at next time.
    if (isFullScreenOrMaximized())
        return;
    const QRect placed = geometry();
    if (placed == m_pressGeometry)
        return;
    // The reported rectangle becomes the new reference, so the call at the release and the one
    // from settle() do not report the same place twice. Pressed at 100,100 and released at
    // 300,200, the window is reported once; a later event reports again only if the geometry
    // differs.
    m_pressGeometry = placed;
    emit windowMoved(placed.x(), placed.y(), placed.width(), placed.height());
}

void CustomApplicationWindow::buildBetweenFrames()
{
    QQmlEngine* engine = qmlEngine(this);
    // There is no engine when the window was not created by QML. A controller already set is kept,
    // which makes a second call harmless.
    if (engine && !engine->incubationController())
        engine->setIncubationController(incubationController());
}
