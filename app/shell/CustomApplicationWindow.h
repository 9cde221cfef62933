#pragma once

#include <QPoint>
#include <QPointer>
#include <QQuickWindow>
#include <QRect>
#include <QRectF>

class PreferencesIOHandler;
class QScreen;

// The main window: a frameless Qt Quick window whose QML chrome draws the title bar, with the native side a
// framed window would have: resizing at the edges, dragging by the caption, double-click to maximise,
// minimise and restore to the right placement, Alt+F4, and a scale that follows the screen's DPI.
// Registered for QML as "CustomWindow" of "CustomQml" 1.0; the root of the main page.
class CustomApplicationWindow : public QQuickWindow {
    Q_OBJECT
    Q_PROPERTY(QRectF captionRect READ captionRect WRITE setCaptionRect NOTIFY captionRectChanged)
    Q_PROPERTY(QRectF captionButtonRect READ captionButtonRect WRITE setCaptionButtonRect NOTIFY
            captionButtonRectChanged)
    Q_PROPERTY(
        QRectF captionLogoRect READ captionLogoRect WRITE setCaptionLogoRect NOTIFY captionLogoRectChanged)
    Q_PROPERTY(QRectF captionOptionRect READ captionOptionRect WRITE setCaptionOptionRect NOTIFY
            captionOptionRectChanged)
    Q_PROPERTY(double dpi READ dpi WRITE setDpi NOTIFY dpiChanged)
    Q_PROPERTY(
        bool isBlurSupported READ isBlurSupported WRITE setIsBlurSupported NOTIFY isBlurSupportedChanged)
    Q_PROPERTY(QPoint mousePos READ mousePos WRITE setMousePos NOTIFY mousePosChanged)
    Q_PROPERTY(bool isPopupOpen READ isPopupOpen WRITE setIsPopupOpen NOTIFY isPopupOpenChanged)

public:
    // What a point of the window does when pressed.
    enum class HitArea {
        Client,
        Caption,
        Left,
        Right,
        Top,
        Bottom,
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight
    };
    // Width of the resize zone inside each edge, in window pixels.
    static constexpr int kResizeBorder = 8;
    // The screen DPI that means a scale of 1.
    static constexpr int kBaseDpi = 96;

    // Where a point (window pixels from the top-left corner) of a window of `size` lands. The corner and
    // edge zones win over the caption; inside the caption, its button, logo and option areas stay
    // clickable.
    static HitArea hitTest(const QPointF& point, const QSizeF& size, const QRectF& caption,
        const QRectF& captionButtons, const QRectF& captionLogo, const QRectF& captionOption);

    // A stored geometry (device pixels) made to fit the available area: the size is clamped to it, and a
    // window whose title bar would lie off that area is centred on it.
    static QRect fitToScreen(const QRect& stored, const QRect& available);

    // The preferences the stored geometry comes from; null: no stored geometry.
    static void setPreferences(PreferencesIOHandler* preferences);

    explicit CustomApplicationWindow(QWindow* parent = nullptr);
    ~CustomApplicationWindow() override;

    QRectF captionRect() const { return m_captionRect; }
    QRectF captionButtonRect() const { return m_captionButtonRect; }
    QRectF captionLogoRect() const { return m_captionLogoRect; }
    QRectF captionOptionRect() const { return m_captionOptionRect; }
    double dpi() const { return m_dpi; }
    int dpiValue() const { return m_dpiValue; }
    bool isBlurSupported() const { return m_isBlurSupported; }
    QPoint mousePos() const { return m_mousePos; }
    bool isPopupOpen() const { return m_isPopupOpen; }

    void setCaptionRect(const QRectF& rect);
    void setCaptionButtonRect(const QRectF& rect);
    void setCaptionLogoRect(const QRectF& rect);
    void setCaptionOptionRect(const QRectF& rect);
    void setDpi(double dpi);
    void setIsBlurSupported(bool supported);
    void setMousePos(const QPoint& pos);
    void setIsPopupOpen(bool open);

    Q_INVOKABLE bool isFullScreenOrMaximized() const;
    Q_INVOKABLE void setScreenState(const int& c_iState);
    Q_INVOKABLE int getCursorX() const;
    Q_INVOKABLE int getCursorY() const;
    Q_INVOKABLE int getScreenWidth() const;
    Q_INVOKABLE int getScreenHeight() const;
    Q_INVOKABLE int getPreferencesX() const;
    Q_INVOKABLE int getPreferencesY() const;
    Q_INVOKABLE int getPreferencesWidth() const;
    Q_INVOKABLE int getPreferencesHeight() const;
    // From now on what QML builds in the background (an asynchronous Loader) is built in slices between the
    // window's frames, so the window keeps answering; until then it is built at once, as the start-up's
    // pages expect.
    Q_INVOKABLE void buildBetweenFrames();
    Q_INVOKABLE bool isDefaultWindowParameters() const;

signals:
    void closeEventTrigerred();
    void dpiChanged();
    void isBlurSupportedChanged();
    void mousePosChanged();
    void isPopupOpenChanged();
    void closePopupRequested();
    void captionButtonRectChanged();
    void captionLogoRectChanged();
    void captionOptionRectChanged();
    void captionRectChanged();
    void windowMoved(int x, int y, int width, int height);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A user move or resize: by the window system while the button is held (System), by it after the
    // release until its last move or resize has arrived (SystemReleased), or by following the mouse from
    // the press (Manual, where the window system refuses).
    enum class Drag { None, System, SystemReleased, Manual };

    void followScreen(QScreen* screen);
    void updateDpi();
    HitArea hitAt(const QPointF& point) const;
    // Ends the move or resize, emitting windowMoved when the window is not where the press found it.
    void settle();
    // Emits windowMoved when the window is not where it was last reported (or found at the press).
    void emitIfMoved();
    bool trackingSystemDrag() const { return m_drag == Drag::System || m_drag == Drag::SystemReleased; }
    void restorePlacement();
    QRect storedGeometry() const;

    QRectF m_captionRect;
    QRectF m_captionButtonRect;
    QRectF m_captionLogoRect;
    QRectF m_captionOptionRect;
    int m_dpiValue = kBaseDpi;
    double m_dpi = 1.0;
    // No glass here: the window system offers no blur behind a window.
    bool m_isBlurSupported = false;
    QPoint m_mousePos;
    bool m_isPopupOpen = false;

    // Placement before the last minimise, restored when the window comes back.
    QRect m_savedGeometry;
    bool m_savedMaximized = false;
    bool m_placementSaved = false;
    Qt::WindowStates m_lastStates;

    // The user move or resize in progress.
    Drag m_drag = Drag::None;
    HitArea m_dragArea = HitArea::Client;
    QPointF m_pressGlobal;
    QRect m_pressGeometry;
    QPointer<QScreen> m_screen;
    QMetaObject::Connection m_screenDpiConnection;
};
