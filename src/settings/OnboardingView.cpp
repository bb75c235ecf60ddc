#include "OnboardingView.h"

OnboardingView::OnboardingView(std::function<void()> onFinish, QWidget *parent)
    : QWidget(parent), m_onFinish(std::move(onFinish))
{
}

void OnboardingView::finish()
{
    if (m_onFinish)
        m_onFinish();
}
