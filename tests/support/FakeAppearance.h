#pragma once

#include "platform/SystemAppearance.h"

// A desktop whose dark or light and motion preferences the test sets.
class FakeAppearance final : public SystemAppearance
{
    Q_OBJECT
public:
    bool prefersDark() const override { return m_dark; }
    void setPrefersDark(bool dark)
    {
        m_dark = dark;
        Q_EMIT changed();
    }

    bool prefersReducedMotion() const override { return m_reducedMotion; }
    void setPrefersReducedMotion(bool reduced)
    {
        m_reducedMotion = reduced;
        Q_EMIT changed();
    }

private:
    bool m_dark = false;
    bool m_reducedMotion = false;
};
