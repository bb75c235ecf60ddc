#include "TovikUpdateController.h"

#include "BuildInfo.h"

namespace {

std::optional<QString> buildText(const char *text)
{
    const QString value = QString::fromUtf8(text);
    return value.isEmpty() ? std::nullopt : std::optional(value);
}

} // namespace

TovikUpdateController::TovikUpdateController(UpdaterFactory factory, QObject *parent)
    : TovikUpdateController(updateConfiguration(), std::move(factory), parent)
{
}

TovikUpdateController::TovikUpdateController(const std::optional<TovikUpdateConfiguration> &configuration,
                                             UpdaterFactory factory, QObject *parent)
    : QObject(parent)
{
    if (configuration && factory)
        m_updaterController = factory(*configuration);
    // Without an updater to serve it, a valid feed still cannot be checked;
    // offering the check would do nothing.
    m_isConfigured = m_updaterController != nullptr;
    // A check or download ends on its own time; the views follow it.
    if (m_updaterController)
        m_updaterController->setChangeHandler([this] { announceChange(); });
}

TovikUpdateController::~TovikUpdateController()
{
    if (m_updaterController)
        m_updaterController->setChangeHandler({});
}

std::optional<TovikUpdateConfiguration> TovikUpdateController::updateConfiguration()
{
    return TovikUpdateConfiguration::make(buildText(BuildInfo::updateFeedUrl), buildText(BuildInfo::updatePublicKey));
}
