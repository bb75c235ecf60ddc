#pragma once

#include "ClipboardCaptureResult.h"

#include <QObject>

#include <optional>

// Captures what the user copies, skipping concealed content.
class ClipboardService : public QObject
{
    Q_OBJECT
public:
    explicit ClipboardService(QString imageFolder, QObject *parent = nullptr);

    // New content since the last call, if any; returns at once when the
    // clipboard did not change.
    std::optional<ClipboardCaptureResult> captureLatestIfNeeded();

    QString imageFolder() const { return m_imageFolder; }

private:
    QString m_imageFolder;
};
