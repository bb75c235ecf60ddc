#pragma once

#include "ClipboardCaptureResult.h"
#include "ScreenshotCaptureService.h"

#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

class Clipboard;
class Clock;

// Turns new clipboard content into history entries: skips what password
// managers and other applications mark as concealed, transient or
// generated, classifies the rest as image, file, link or text, keeps copied
// images as PNG files in the clipboard image folder, and suppresses repeats
// by a content fingerprint. Polled once a second; main thread.
class ClipboardService : public QObject
{
    Q_OBJECT
public:
    // Content present when the service is created is never captured.
    ClipboardService(Clipboard &clipboard, QString imageFolder, Clock &clock,
                     ScreenshotCaptureService::DirectoryProvider screenshotFolders = {}, QObject *parent = nullptr);

    // New content since the last call, if any; returns at once when the
    // clipboard did not change.
    std::optional<ClipboardCaptureResult> captureLatestIfNeeded();

    // A screenshot saved a moment ago, as an image entry.
    void captureRecentScreenshotIfNeeded(std::function<void(std::optional<ClipboardCaptureResult>)> completion);

    QString imageFolder() const { return m_imageFolder; }
    // The owner moves the baseline after copying an entry back.
    int lastChangeCount() const { return m_lastChangeCount; }
    void setLastChangeCount(int count) { m_lastChangeCount = count; }

    // Types that mark content other applications do not want kept.
    static const QStringList &excludedTypes();
    // The hint password managers on this desktop put beside a secret.
    static inline const QString passwordManagerHintType = QStringLiteral("x-kde-passwordManagerHint");

    // An http or https address as the user wrote it, "https://" put in
    // front when it has no scheme; nothing for any other scheme.
    static std::optional<QString> normalizedLink(const QString &text);
    // The whole text as one link, when it holds no white space.
    static std::optional<QString> wholeTextLink(const QString &text);

    ScreenshotCaptureService &screenshotService() { return m_screenshotService; }

private:
    bool isConcealed() const;
    std::optional<ClipboardCaptureResult> captureImage();
    std::optional<ClipboardCaptureResult> captureFile(const QString &path);
    std::optional<ClipboardCaptureResult> captureLink(const QString &link);
    std::optional<ClipboardCaptureResult> captureText(const QString &text);
    bool remember(const QString &fingerprint);
    ClipboardCaptureResult entry(ClipboardItemKind kind, QString title, QString value, std::optional<QString> sourceURL,
                                 std::optional<QString> filePath) const;

    Clipboard &m_clipboard;
    QString m_imageFolder;
    Clock &m_clock;
    int m_lastChangeCount;
    QSet<QString> m_recentFingerprints;
    ScreenshotCaptureService m_screenshotService;
};
