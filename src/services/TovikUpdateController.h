#pragma once

#include "TovikUpdateConfiguration.h"
#include "platform/Updater.h"

#include <QObject>

#include <functional>
#include <memory>

// Decides once, from what the build supplies, whether software updates are
// configured, and owns the updater when they are. The status menu's update
// check and the settings' update page go through it.
class TovikUpdateController : public QObject
{
    Q_OBJECT
public:
    // Makes the updater for a valid configuration; none where no update
    // framework serves this platform.
    using UpdaterFactory = std::function<std::unique_ptr<Updater>(const TovikUpdateConfiguration &)>;

    // The configuration from the build's own description of itself.
    explicit TovikUpdateController(UpdaterFactory factory = {}, QObject *parent = nullptr);
    TovikUpdateController(const std::optional<TovikUpdateConfiguration> &configuration, UpdaterFactory factory,
                          QObject *parent = nullptr);
    ~TovikUpdateController() override;

    static std::optional<TovikUpdateConfiguration> updateConfiguration();

    bool isConfigured() const { return m_isConfigured; }
    Updater *updaterController() const { return m_updaterController.get(); }

    // Tells the views that show update information to read it again.
    void announceChange() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<Updater> m_updaterController;
    bool m_isConfigured = false;
};
