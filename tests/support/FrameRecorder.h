#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class QWidget;

// What a window shows through a motion, frame by frame, as the user's
// screen holds it: each time the window has sent the X server a new
// picture of itself (every repaint the event loop runs, every exposure),
// the picture is read back from the server. A frame drawn for a moment
// between two steps of an animation is caught as well as the steps.
class FrameRecorder final : public QObject
{
public:
    // Records area (in the window's coordinates; all of it when empty)
    // from start() to stop().
    explicit FrameRecorder(QWidget *window, QRect area = {});
    ~FrameRecorder() override;

    void start();
    void stop();
    const QList<QImage> &frames() const { return m_frames; }

    // The area as the server holds it now, once every repaint already
    // asked for has been sent.
    QImage now();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QImage read() const;

    QPointer<QWidget> m_window;
    QRect m_area;
    bool m_recording = false;
    QList<QImage> m_frames;
};

// How frames move from one picture to another.
namespace FrameMotion {

// Where a frame stands: its distance from the picture it starts from and
// its distance from the picture it ends at, each in units of the distance
// between those two.
struct Place
{
    double gone;
    double left;

    // Between 0 (the start) and 1 (the end): a cross-fade stands at its
    // blend; a frame midway through a move, far from both, about halfway.
    double position() const { return gone + left > 0 ? gone / (gone + left) : 0; }
};

// None when from and to are alike.
QList<Place> places(const QImage &from, const QList<QImage> &frames, const QImage &to);

// Empty when no frame steps back: none is both nearer the start and
// further from the end than an earlier frame, by more than tolerance;
// otherwise which frame did, with every place.
QString stepsBack(const QList<Place> &places, double tolerance = 0.05);

QList<double> positions(const QList<Place> &places);

// The places as text, for a failure's message.
QString describe(const QList<Place> &places);
QString describe(const QList<double> &positions);

} // namespace FrameMotion
