#pragma once

#include "base/ScheduledWork.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QWidget>

class Clock;

// Three rounded rings that grow from the centre and fade, one after the
// other, to draw the eye to a module. They redraw on the rail's frame tick
// only while shown; with reduced motion they stand still. They take no pointer
// input and are never part of the window's cut.
class EdgeNotificationRings : public QWidget
{
    Q_OBJECT
public:
    EdgeNotificationRings(Clock &clock, bool reducedMotion, QWidget *parent = nullptr);

    const QColor &tint() const { return m_tint; }
    // Shows the rings fading in, or fades them out and then hides them;
    // with reduced motion they come and go at once.
    void present(bool shown);
    // What the last present() asked for (the rings may still be fading out).
    bool isPresented() const { return m_presented; }
    // How far the fade has come at a moment: 0 invisible ... 1 fully shown.
    double fadeOpacity(const QDateTime &now) const;
    static constexpr double fadeDuration = 0.25;
    // The frame the largest ring needs, its stroke included; a host frame
    // smaller than this would cut the rings off.
    static QSizeF largestRingFrame();
    void setTint(const QColor &tint);
    void setReducedMotion(bool reduced);
    bool isRedrawing() const { return m_frames.isPending(); }

    struct Ring
    {
        double phase = 0;
        QSizeF size;
        double cornerRadius = 0;
        double opacity = 0;
        double blurRadius = 0;
    };
    // Ring index (0 to 2) at a time in seconds since 2001-01-01.
    static Ring ring(double seconds, int index);
    // A ring at a phase of its cycle, 0 to 1.
    static Ring ringAtPhase(double phase);
    static double secondsSinceReferenceDate(const QDateTime &date);

    static constexpr double lineWidth = 1.55;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateFrames();

    Clock &m_clock;
    bool m_reducedMotion;
    QColor m_tint;
    ScheduledWork m_frames;
    ScheduledWork m_hideAfterFade;
    QDateTime m_stillTime;
    QDateTime m_fadeStart;
    bool m_presented = false;
    // The group the rings are drawn in, kept from frame to frame.
    QImage m_layer;
};
