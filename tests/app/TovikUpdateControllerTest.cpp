/*
 * Pins down when updating is offered at all, first for the configuration alone and then for the
 * controller built on it. Feed and key pairs go through TovikUpdateConfiguration::make, whose
 * optional result is what the controller cases receive, together with a factory for a fake
 * updater. A missing configuration or a missing factory has to leave the controller unconfigured.
 */
#include "services/TovikUpdateController.h"

#include <gtest/gtest.h>

namespace {

TEST(TovikUpdateConfigurationTest, OnlyAnHttpsFeedWithAHostAndAKeyConfigures)
{
    // The blanks and the newline around the key are deliberate: each row that configures also
    // proves that make trims it, since the bare text is expected below.
    const std::optional<QString> key = QStringLiteral("  c2lnbmluZyBrZXk=\n");
    const struct
    {
        // An absent value and a present but empty one are separate cases, std::nullopt and
        // QString(), and both have to be refused.
        std::optional<QString> feed;
        std::optional<QString> key;
        bool configured;
    } cases[] = {
        {QStringLiteral("https://updates.example.org/appcast.xml"), key, true},
        {QStringLiteral("HTTPS://updates.example.org/appcast.xml"), key, true},
        {QStringLiteral("http://updates.example.org/appcast.xml"), key, false},
        {QStringLiteral("https:///appcast.xml"), key, false},
        {QStringLiteral("updates.example.org/appcast.xml"), key, false},
        {QStringLiteral("https://updates.example.org/appcast.xml"), QStringLiteral(" \n\t "), false},
        {QStringLiteral("https://updates.example.org/appcast.xml"), std::nullopt, false},
        {std::nullopt, key, false},
        {QString(), key, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.feed.value_or(QStringLiteral("<none>")).toStdString());
        const auto configuration = TovikUpdateConfiguration::make(c.feed, c.key);
        EXPECT_EQ(configuration.has_value(), c.configured);
        if (configuration) {
            EXPECT_EQ(configuration->publicKey, QStringLiteral("c2lnbmluZyBrZXk="));
            EXPECT_EQ(configuration->feedURL.host(), QStringLiteral("updates.example.org"));
        }
    }
    EXPECT_EQ(TovikUpdateConfiguration::make(QStringLiteral("https://a.example/f"), QStringLiteral("k")),
              TovikUpdateConfiguration::make(QStringLiteral("https://a.example/f"), QStringLiteral(" k ")));
}

// The least an Updater can be: fixed answers, setters that drop their argument, and a count of the
// checks asked for.
class RecordingUpdater final : public Updater
{
public:
    void checkForUpdates() override { ++checks; }
    bool automaticallyChecksForUpdates() const override { return false; }
    void setAutomaticallyChecksForUpdates(bool) override {}
    bool automaticallyDownloadsUpdates() const override { return false; }
    void setAutomaticallyDownloadsUpdates(bool) override {}
    std::optional<QDateTime> lastUpdateCheckDate() const override { return std::nullopt; }
    int checks = 0;
};

TEST(TovikUpdateControllerTest, AnUpdaterExistsOnlyForAValidConfiguration)
{
    const auto factory = [](const TovikUpdateConfiguration &) { return std::make_unique<RecordingUpdater>(); };
    const auto valid = TovikUpdateConfiguration::make(QStringLiteral("https://a.example/f"), QStringLiteral("k"));

    const TovikUpdateController configured(valid, factory);
    EXPECT_TRUE(configured.isConfigured());
    ASSERT_NE(configured.updaterController(), nullptr);

    // The factory is the same as above, so the missing configuration alone explains the null
    // updater.
    const TovikUpdateController invalid(std::nullopt, factory);
    EXPECT_FALSE(invalid.isConfigured());
    EXPECT_EQ(invalid.updaterController(), nullptr);

    // A valid feed with nothing to serve it is not offered either.
    const TovikUpdateController unserved(valid, {});
    EXPECT_FALSE(unserved.isConfigured());

    // This build supplies no feed.
    EXPECT_FALSE(TovikUpdateController::updateConfiguration().has_value());
    // Holds only while the build's own configuration is empty; a build that supplies a feed would
    // fail here.
    EXPECT_FALSE(TovikUpdateController(factory).isConfigured());
}

} // namespace
