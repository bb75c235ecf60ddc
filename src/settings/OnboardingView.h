#pragma once

#include <QWidget>

#include <functional>

// The first-run tour. finish() runs when the user skips it or presses the
// primary button on its last page; the host then records that the tour is
// done and closes it.
class OnboardingView : public QWidget
{
    Q_OBJECT
public:
    explicit OnboardingView(std::function<void()> onFinish, QWidget *parent = nullptr);

    void finish();

private:
    std::function<void()> m_onFinish;
};
