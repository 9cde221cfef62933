/*
 * Paints a round gauge as a Qt Quick item: a background track, a value arc over it and an optional
 * limit mark on top. Setters ignore an unchanged value; otherwise they store it, emit the change
 * signal and request a repaint. The track is kept as an image between repaints, and setters that
 * alter its look clear it so that track() draws it again.
 */
#include "GaugeDial.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Limits a ratio to 0 to 1: 1.3 becomes 1, while NaN and both infinities become 0. NaN must not
// get through, as it never equals itself and the setters would then report a change every time.
double share(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

} // namespace

GaugeDial::GaugeDial(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void GaugeDial::setRatio(double value)
{
    // The limited value is compared, so going from 1.0 to 1.2 emits nothing.
    const auto next = share(value);
    if (next == m_ratio)
        return;
    m_ratio = next;
    emit ratioChanged();
    update();
}

void GaugeDial::setColor(const QColor& value)
{
    if (value == m_color)
        return;
    m_color = value;
    emit colorChanged();
    update();
}

void GaugeDial::setTrackColor(const QColor& value)
{
    if (value == m_trackColor)
        return;
    m_trackColor = value;
    // An empty image no longer matches the item's size, which makes track() redraw it.
    m_track = QImage();
    emit trackColorChanged();
    update();
}

void GaugeDial::setLineWidth(double value)
{
    if (value == m_lineWidth)
        return;
    m_lineWidth = value;
    m_track = QImage();
    emit lineWidthChanged();
    update();
}

void GaugeDial::setLimitRatio(double value)
{
    const auto next = share(value);
    if (next == m_limitRatio)
        return;
    m_limitRatio = next;
    emit limitRatioChanged();
    update();
}

void GaugeDial::setLimitVisible(bool value)
{
    if (value == m_limitVisible)
        return;
    m_limitVisible = value;
    emit limitVisibleChanged();
    update();
}

void GaugeDial::setLimitColor(const QColor& value)
{
    if (value == m_limitColor)
        return;
    m_limitColor = value;
    emit limitColorChanged();
    update();
}

namespace {

// The part of a circle of `radius` around `centre` from the dial's start through `sweep` degrees clockwise,
// stroked `lineWidth` wide with round ends.
void strokeArc(QPainter& painter, const QPointF& centre, double radius, double lineWidth, const QColor& colour,
    double sweep)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, lineWidth, Qt::SolidLine, Qt::RoundCap));
    // QPainter counts angles in sixteenths of a degree, anticlockwise: the dial's clockwise angles are
    // negated.
    painter.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
        int(std::lround(-GaugeDial::kStartAngle * 16)), int(std::lround(-sweep * 16)));
}

} // namespace

const QImage& GaugeDial::track()
{
    const QSize size(int(std::ceil(width())), int(std::ceil(height())));
    // The size in whole pixels, rounded up, decides whether the kept image still fits.
    if (m_track.size() == size)
        return m_track;
    m_track = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before the arc is drawn.
    m_track.fill(Qt::transparent);
    const double radius = std::min(width(), height()) / 2 - m_lineWidth;
    if (radius > 0) {
        QPainter painter(&m_track);
        strokeArc(painter, QPointF(width() / 2, height() / 2), radius, m_lineWidth, m_trackColor, kSweep);
    }
    return m_track;
}

void GaugeDial::paint(QPainter* painter)
{
    // This must match the radius in track(), or the value arc would leave its track. At 200 by 200
    // with a line width of 10 it is 90, so the stroke covers 85 to 95 of the 100 available.
    const double radius = std::min(width(), height()) / 2 - m_lineWidth;
    if (radius <= 0)
        return;
    const QPointF centre(width() / 2, height() / 2);
    painter->drawImage(QPointF(0, 0), track());
    // At ratio 0 the arc is skipped, so no round end shows at the start.
    if (m_ratio > 0)
        strokeArc(*painter, centre, radius, m_lineWidth, m_color, kSweep * m_ratio);
    if (m_limitVisible) {
        // Item coordinates have y pointing down, so a growing angle turns clockwise here and needs
        // no negation, unlike in strokeArc.
        const double angle = (kStartAngle + kSweep * m_limitRatio) * std::numbers::pi / 180.0;
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(m_limitColor, 3, Qt::SolidLine, Qt::FlatCap));
        // With a radius of 90 the mark runs from 81 to 97, and flat ends keep it to exactly that
        // length.
        painter->drawLine(centre + direction * (radius - 9), centre + direction * (radius + 7));
    }
}
