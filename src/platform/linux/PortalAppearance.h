#pragma once

#include "platform/SystemAppearance.h"

#include <optional>

class QDBusMessage;

// The desktop's dark or light preference from the desktop portal's
// "color-scheme" setting, followed live; where no portal answers, the
// lightness of the application palette's window colour decides.
class PortalAppearance final : public SystemAppearance
{
    Q_OBJECT
public:
    explicit PortalAppearance(QObject *parent = nullptr);

    bool prefersDark() const override;

    // The portal's value: 1 prefers dark, 2 prefers light, 0 no preference.
    static std::optional<bool> darkFromPortalValue(uint value);

private Q_SLOTS:
    void settingChanged(const QDBusMessage &message);

private:
    void apply(const QVariant &value);
    bool eventFilter(QObject *watched, QEvent *event) override;

    std::optional<bool> m_portalPrefersDark;
};
