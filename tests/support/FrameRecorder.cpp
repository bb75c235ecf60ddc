#include "FrameRecorder.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <limits>
#include <cstdlib>

FrameRecorder::FrameRecorder(QWidget *window, QRect area) : m_window(window), m_area(area)
{
    m_window->installEventFilter(this);
    if (QWindow *handle = m_window->windowHandle())
        handle->installEventFilter(this);
}

FrameRecorder::~FrameRecorder()
{
    if (m_window) {
        m_window->removeEventFilter(this);
        if (QWindow *handle = m_window->windowHandle())
            handle->removeEventFilter(this);
    }
}

void FrameRecorder::start()
{
    m_frames.clear();
    m_recording = true;
}

void FrameRecorder::stop()
{
    m_recording = false;
}

QImage FrameRecorder::now()
{
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    return read();
}

QImage FrameRecorder::read() const
{
    const QRect area = m_area.isEmpty() ? m_window->rect() : m_area;
    return m_window->screen()
        ->grabWindow(m_window->winId(), area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool FrameRecorder::eventFilter(QObject *watched, QEvent *event)
{
    // A repaint of the widgets (UpdateRequest) or of an exposed window
    // ends with the picture sent to the server: it is run here first, then
    // read back.
    const bool paints = (watched == m_window && event->type() == QEvent::UpdateRequest)
                        || (m_window && watched == m_window->windowHandle()
                            && (event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest));
    if (!m_recording || !paints)
        return QObject::eventFilter(watched, event);
    watched->event(event);
    m_frames.append(read());
    return true;
}

namespace FrameMotion {

namespace {

double distance(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return std::numeric_limits<double>::infinity();
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *left = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *right = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qRed(left[x]) - qRed(right[x])) + std::abs(qGreen(left[x]) - qGreen(right[x]))
                   + std::abs(qBlue(left[x]) - qBlue(right[x]));
    }
    return sum;
}

} // namespace

QList<Place> places(const QImage &from, const QList<QImage> &frames, const QImage &to)
{
    QList<Place> found;
    const double whole = distance(from, to);
    if (whole <= 0 || std::isinf(whole))
        return found;
    for (const QImage &frame : frames)
        found.append({distance(from, frame) / whole, distance(frame, to) / whole});
    return found;
}

QString stepsBack(const QList<Place> &places, double tolerance)
{
    for (qsizetype later = 1; later < places.size(); ++later) {
        for (qsizetype earlier = 0; earlier < later; ++earlier) {
            const Place &a = places[earlier];
            const Place &b = places[later];
            if (b.gone < a.gone - tolerance && b.left > a.left + tolerance)
                return QStringLiteral("frame %1 steps back behind frame %2 (%3)")
                    .arg(later)
                    .arg(earlier)
                    .arg(describe(places));
        }
    }
    return {};
}

QList<double> positions(const QList<Place> &places)
{
    QList<double> found;
    for (const Place &place : places)
        found.append(place.position());
    return found;
}

QString describe(const QList<Place> &places)
{
    QStringList all;
    for (const Place &place : places)
        all.append(QStringLiteral("%1 (%2|%3)")
                       .arg(place.position(), 0, 'f', 2)
                       .arg(place.gone, 0, 'f', 2)
                       .arg(place.left, 0, 'f', 2));
    return all.join(QStringLiteral(" → "));
}

QString describe(const QList<double> &positions)
{
    QStringList all;
    for (double position : positions)
        all.append(QString::number(position, 'f', 2));
    return all.join(QStringLiteral(" → "));
}

} // namespace FrameMotion
