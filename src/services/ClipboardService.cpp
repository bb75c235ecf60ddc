#include "ClipboardService.h"

ClipboardService::ClipboardService(QString imageFolder, QObject *parent)
    : QObject(parent), m_imageFolder(std::move(imageFolder))
{
}

std::optional<ClipboardCaptureResult> ClipboardService::captureLatestIfNeeded()
{
    return std::nullopt;
}
