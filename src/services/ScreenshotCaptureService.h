#pragma once

#include "core/SerialQueue.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

// Finds a screenshot saved a moment ago and copies it into the clipboard
// image folder. It does not watch: it scans on request, at most once a
// second, for files saved since the previous scan (the last 120 seconds at
// first). The scan runs on a queue of its own; the answer comes back on the
// main thread.
class ScreenshotCaptureService : public QObject
{
    Q_OBJECT
public:
    // The folders to scan, in order.
    using DirectoryProvider = std::function<QStringList()>;
    // The paths of a folder's visible entries; nothing when it cannot be
    // listed.
    using DirectoryReader = std::function<std::optional<QStringList>(const QString &folder)>;

    explicit ScreenshotCaptureService(QString imageDirectory, DirectoryProvider directoryProvider = {},
                                      DirectoryReader directoryReader = {}, QObject *parent = nullptr);

    // The path of a new copy, or nothing.
    void captureIfNeeded(const QDateTime &now, std::function<void(std::optional<QString>)> completion);

    // The Desktop, and the folder the desktop saves screenshots to
    // (Pictures/Screenshots) when there is one.
    static QStringList defaultDirectories();
    static std::optional<QStringList> defaultReader(const QString &folder);
    // By name and extension alone.
    static bool isScreenshotName(const QString &fileName);

    bool isScanning() const { return m_isScanning; }
    void waitForIdle() { m_queue.waitForIdle(); }

    struct Capture
    {
        QString path;
        QString fingerprint;
    };
    static std::optional<Capture> scan(const QDateTime &from, const QDateTime &through, const QString &imageDirectory,
                                       const QSet<QString> &knownFingerprints, const DirectoryProvider &provider,
                                       const DirectoryReader &reader);

private:
    QString m_imageDirectory;
    DirectoryProvider m_directoryProvider;
    DirectoryReader m_directoryReader;
    bool m_isScanning = false;
    QDateTime m_lastScan;
    QSet<QString> m_fingerprints;
    SerialQueue m_queue{QStringLiteral("local.kervo.tovik.screenshot-scan")};
};
