#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QUrl>

// What the clipboard held when it was read, as far as the history needs
// it, with every part read under a size cap.
struct ClipboardContent
{
    // Copied text is read up to this many bytes (UTF-8); a longer one is
    // not read at all and tells so by textIsCut.
    static constexpr qsizetype textByteLimit = 64 * 1024;
    // An image is read up to this many bytes as offered (PNG, JPEG, ...);
    // a larger one is left unread.
    static constexpr qsizetype imageByteLimit = 64 * 1024 * 1024;

    // The formats (MIME types) the content is offered in.
    QStringList types;
    // What the password manager hint holds, when it is offered.
    QByteArray passwordManagerHint;
    // An encoded image, in one of the formats offered (PNG preferred);
    // empty when there is none or it was too large to read.
    QByteArray image;
    QList<QUrl> urls;
    // The plain text; none when it was too long to read (textIsCut).
    QString text;
    bool textIsCut = false;
    // More formats were offered than were looked at: what was copied may
    // be among those not looked at.
    bool formatsCut = false;

    bool hasImage() const { return !image.isEmpty(); }

    // Content other applications do not want kept: marked concealed,
    // transient or generated, or a password manager's secret.
    bool isConcealed() const { return isConcealed(types, passwordManagerHint); }
    static bool isConcealed(const QStringList &types, const QByteArray &passwordManagerHint);

    static const QStringList &concealedMarkerTypes();
    // The hint password managers on this desktop put beside a secret.
    static inline const QString passwordManagerHintType = QStringLiteral("x-kde-passwordManagerHint");
};
