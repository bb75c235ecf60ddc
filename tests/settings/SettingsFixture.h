/*
 * Runs a real settings view on a real AppState whose ports are fakes, so tests can work widgets
 * and then check state and stored preferences. A test calls open() first, since find() and click()
 * search the view it builds.
 */
#pragma once

#include "FakePlatform.h"
#include "services/TovikUpdateController.h"
#include "core/RailLayout.h"
#include "settings/SettingsView.h"
#include "state/AppState.h"

#include <QAbstractButton>
#include <QApplication>

#include <gtest/gtest.h>

// The settings view on the real state over fake ports.
class SettingsFixture : public testing::Test
{
protected:
    void TearDown() override
    {
        // The view was built on *state, so it goes first. The scale factor outlives both and would
        // leak into the next test.
        view.reset();
        state.reset();
        RailLayout::resetScaleFactor();
    }

    SettingsView &open(QJsonObject settings = {})
    {
        // Preferences are seeded before AppState is built on them.
        for (auto entry = settings.constBegin(); entry != settings.constEnd(); ++entry)
            platform.preferences.setValue(entry.key(), entry.value());
        state = std::make_unique<AppState>(platform.ports());
        state->onChromeNeedsLayout = [this] { ++chromeLayouts; };
        view = std::make_unique<SettingsView>(*state, updates);
        view->resize(860, 640);
        view->show();
        QApplication::processEvents();
        // From here the list holds the test's own writes.
        platform.preferences.writes.clear();
        return *view;
    }

    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        // Pages replaced a moment ago are gone before looking.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        T *found = view->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << qPrintable(name);
        return found;
    }

    void click(const QString &name) { find<QAbstractButton>(name)->click(); }

    FakePlatform platform;
    TovikUpdateController updates;
    std::unique_ptr<AppState> state;
    std::unique_ptr<SettingsView> view;
    int chromeLayouts = 0;
};
