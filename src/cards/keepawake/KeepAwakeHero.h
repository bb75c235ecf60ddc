#pragma once

#include "services/KeepAwakeSession.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

// The head of the Keep Awake card: a ring that empties as the session runs
// out around the eye, the time left (or "Ready") and a line under it.
class KeepAwakeHero : public QWidget
{
    Q_OBJECT
public:
    explicit KeepAwakeHero(QWidget *parent = nullptr);

    void setSession(const std::optional<KeepAwakeSession> &session, const QDateTime &date);

    // The share of the session still to run; a full ring without one.
    static double progress(const std::optional<KeepAwakeSession> &session, const QDateTime &date);
    QString timeText() const;
    QString subtitle() const;
    double progress() const { return progress(m_session, m_date); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    double timeLineHeight() const;

    std::optional<KeepAwakeSession> m_session;
    QDateTime m_date;
};
