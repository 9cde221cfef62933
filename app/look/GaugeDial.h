#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>

// The dial of a gauge: a 270-degree track open at the bottom, the share of it a value fills in the value's
// colour, and an optional mark at a limit. Painted when one of its properties changes and only then: a new
// value redraws the dial in the frame it arrives in, and asks for no frame of its own.
// Registered for QML as "GaugeDial" of "IxuStyle" 1.0 (Look::registerStyle).
//   ratio (0..1), color, trackColor, lineWidth (8), limitRatio (0..1), limitVisible, limitColor
class GaugeDial : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(double ratio READ ratio WRITE setRatio NOTIFY ratioChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY trackColorChanged)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)
    Q_PROPERTY(double limitRatio READ limitRatio WRITE setLimitRatio NOTIFY limitRatioChanged)
    Q_PROPERTY(bool limitVisible READ limitVisible WRITE setLimitVisible NOTIFY limitVisibleChanged)
    Q_PROPERTY(QColor limitColor READ limitColor WRITE setLimitColor NOTIFY limitColorChanged)

public:
    // The track runs clockwise from this angle (degrees from three o'clock, clockwise) through kSweep.
    static constexpr double kStartAngle = 135.0;
    static constexpr double kSweep = 270.0;

    explicit GaugeDial(QQuickItem* parent = nullptr);

    double ratio() const { return m_ratio; }
    QColor color() const { return m_color; }
    QColor trackColor() const { return m_trackColor; }
    double lineWidth() const { return m_lineWidth; }
    double limitRatio() const { return m_limitRatio; }
    bool limitVisible() const { return m_limitVisible; }
    QColor limitColor() const { return m_limitColor; }

    // Outside 0..1 (or not a number) a share is brought into it.
    void setRatio(double value);
    void setColor(const QColor& value);
    void setTrackColor(const QColor& value);
    void setLineWidth(double value);
    void setLimitRatio(double value);
    void setLimitVisible(bool value);
    void setLimitColor(const QColor& value);

    void paint(QPainter* painter) override;

signals:
    void ratioChanged();
    void colorChanged();
    void trackColorChanged();
    void lineWidthChanged();
    void limitRatioChanged();
    void limitVisibleChanged();
    void limitColorChanged();

private:
    // The whole track, drawn once per size and colour: a new share strokes only its own arc.
    const QImage& track();

    double m_ratio = 0.0;
    QColor m_color = Qt::green;
    QColor m_trackColor = Qt::darkGray;
    double m_lineWidth = 8.0;
    double m_limitRatio = 0.0;
    bool m_limitVisible = false;
    QColor m_limitColor = Qt::white;
    QImage m_track;
};
