#pragma once

#include "FakePlatform.h"
#include "state/AppState.h"
#include "core/RailLayout.h"

#include <gtest/gtest.h>

// One AppState on fakes, for the rail's views.
class RailStateFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        RailLayout::setScaleFactor(1.0);
        state = std::make_unique<AppState>(platform.ports());
    }
    void TearDown() override
    {
        state.reset();
        RailLayout::resetScaleFactor();
    }

    FakePlatform platform;
    std::unique_ptr<AppState> state;
};
