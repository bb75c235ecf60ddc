#pragma once

#include "ClipboardCaptureResult.h"
#include "ScreenshotCaptureService.h"
#include "core/SerialQueue.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

class Clipboard;
class Clock;
struct ClipboardContent;

// Turns new clipboard content into history entries: skips what password
// managers and other applications mark as concealed, transient or
// generated, classifies the rest as image, file, link or text, keeps copied
// images as PNG files in the clipboard image folder, and suppresses repeats
// by a content fingerprint. Polled once a second; main thread. Reading the
// clipboard, and decoding, hashing and writing a copied image, happen off
// the main thread: the poll returns at once.
class ClipboardService : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void(std::optional<ClipboardCaptureResult>)>;

    // Content present when the service is created is never captured.
    ClipboardService(Clipboard &clipboard, QString imageFolder, Clock &clock,
                     ScreenshotCaptureService::DirectoryProvider screenshotFolders = {}, QObject *parent = nullptr);

    // When the clipboard changed since the last call, starts reading it and
    // returns; the completion runs later on the main thread with the new
    // entry, if any. One read at a time: a change made meanwhile is read by
    // the first call after the read ends. Returns at once, without the
    // completion, when nothing changed or a read is under way.
    void captureLatestIfNeeded(Completion completion);
    bool isReading() const { return m_isReading; }

    // A screenshot saved a moment ago, as an image entry.
    void captureRecentScreenshotIfNeeded(std::function<void(std::optional<ClipboardCaptureResult>)> completion);

    QString imageFolder() const { return m_imageFolder; }
    // The owner moves the baseline after copying an entry back; a read
    // begun before then could meet that copy and is dropped.
    int lastChangeCount() const { return m_lastChangeCount; }
    void setLastChangeCount(int count);

    // Pictures listed in the history whose files could not be written yet
    // (a full disk), by path. Each is held until its file is written or its
    // entry leaves the history.
    QSet<QString> unsavedPictures() const;
    // Tries to write each of them once more, off the main thread, and
    // reports the outcome; one try at a time.
    void writeUnsavedPictures();
    // The entry left the history: its picture is never written (and goes,
    // should a try under way write it).
    void forgetUnsavedPicture(const QString &path);

    // For tests: until the image work begun so far has finished.
    void waitForImageWork() { m_imageQueue.waitForIdle(); }

    // An http or https address as the user wrote it, "https://" put in
    // front when it has no scheme; nothing for any other scheme.
    static std::optional<QString> normalizedLink(const QString &text);
    // The whole text as one link, when it holds no white space.
    static std::optional<QString> wholeTextLink(const QString &text);

    ScreenshotCaptureService &screenshotService() { return m_screenshotService; }

Q_SIGNALS:
    // A copied text longer than the history keeps whole
    // (ClipboardContent::textByteLimit); nothing of it was kept.
    void textTooLongToKeep();
    // A copy offered in more formats than are looked at, with no text,
    // image, file or link among those that were; nothing of it was kept.
    void tooManyFormatsToKeep();
    // A picture could not be written, or a try to write the unsaved ones
    // ended, or one was forgotten: unsavedPictures() tells what is left.
    void unsavedPicturesReported();

private:
    void capture(const ClipboardContent &content, const Completion &completion);
    void captureImage(const QByteArray &encoded, const Completion &completion);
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
    bool m_isReading = false;
    // Reads are numbered; those begun before the latest copy back may
    // have met that copy and are dropped.
    quint64 m_readGeneration = 0;
    quint64 m_droppedReadsThrough = 0;
    QSet<QString> m_recentFingerprints;
    // The PNG bytes of each unsaved picture, by the path it is listed at.
    QHash<QString, QByteArray> m_unsavedPictures;
    bool m_isWritingUnsavedPictures = false;
    ScreenshotCaptureService m_screenshotService;
    // Copied images are decoded, encoded, compared and written here, one
    // at a time and in order.
    SerialQueue m_imageQueue{QStringLiteral("amvo-clipboard-images")};
};
