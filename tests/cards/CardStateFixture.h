#pragma once

#include "FakePlatform.h"
#include "core/RailLayout.h"
#include "state/AppState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The real state on fake ports, started, with its records in a folder of
// its own, for the cards.
class CardStateFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        RailLayout::setScaleFactor(1.0);
        state = std::make_unique<AppState>(platform.ports(), records.path());
        state->start();
    }
    void TearDown() override
    {
        state.reset();
        RailLayout::resetScaleFactor();
    }

    // Whether a record file exists; removing it first lets a test see
    // whether the next action saves.
    QString recordPath(const QString &name) const { return records.path() + u'/' + name + QStringLiteral(".json"); }
    bool recordExists(const QString &name) const { return QFile::exists(recordPath(name)); }
    void removeRecord(const QString &name) const { QFile::remove(recordPath(name)); }
    // Until the records handed to the store's writer are written and the
    // state has heard how that went.
    void settleRecords() const
    {
        state->store().waitForBackgroundSaves();
        QCoreApplication::processEvents();
    }

    FakePlatform platform;
    QTemporaryDir records;
    std::unique_ptr<AppState> state;
};
