#pragma once

#include "platform/SystemAppearance.h"

#include <QString>

#include <optional>

class QDBusMessage;

// The desktop's dark or light preference from the desktop portal's
// "color-scheme" setting, followed live; where no portal answers, the
// lightness of the application palette's window colour decides. The
// portal's "reduced-motion" setting says whether the desktop asks for less
// motion; without it, full motion.
class PortalAppearance final : public SystemAppearance
{
    Q_OBJECT
public:
    explicit PortalAppearance(QObject *parent = nullptr);

    bool prefersDark() const override;
    bool prefersReducedMotion() const override { return m_reducedMotion; }

    // The portal's value: 1 prefers dark, 2 prefers light, 0 no preference.
    static std::optional<bool> darkFromPortalValue(uint value);
    // The portal's value: 1 asks for reduced motion, 0 has no preference.
    static bool reducedMotionFromPortalValue(uint value) { return value == 1; }

private Q_SLOTS:
    void settingChanged(const QDBusMessage &message);

private:
    void read(const QString &key);
    void apply(const QVariant &value);
    void applyReducedMotion(const QVariant &value);
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The portal's unique name on the bus: only its signals are followed.
    QString m_portalOwner;
    std::optional<bool> m_portalPrefersDark;
    bool m_reducedMotion = false;
};
