#pragma once

#include "platform/Clipboard.h"

#include <QHash>
#include <QPromise>

#include <memory>

// A clipboard the test fills; every set* counts as a new copy. Reads
// answer at once with what it holds, unless the test holds them back
// (holdReads) to answer later or never, as a silent holder would.
class FakeClipboard final : public Clipboard
{
public:
    using Answer = std::optional<ClipboardContent>;

    int changeCount() const override { return count; }
    QFuture<Answer> read() override
    {
        ++reads;
        if (!holdReads)
            return QtFuture::makeReadyFuture(Answer(content()));
        auto promise = std::make_shared<QPromise<Answer>>();
        promise->start();
        heldReads.append(promise);
        return promise->future();
    }
    void setText(const QString &text) override { setText(text, {}); }
    void setImage(const QImage &decoded, const QByteArray &pngFileBytes) override
    {
        clear();
        pixels = decoded;
        typeList = {QStringLiteral("application/x-qt-image")};
        if (!pngFileBytes.isEmpty()) {
            typeList.prepend(QStringLiteral("image/png"));
            dataByType.insert(QStringLiteral("image/png"), pngFileBytes);
        }
    }
    void setFiles(const QList<QUrl> &files) override { setUrls(files); }
    QString text() const { return plainText; }

    // What a read finds now, under the same caps as a real read.
    ClipboardContent content() const
    {
        ClipboardContent read;
        read.types = typeList;
        read.passwordManagerHint = dataByType.value(ClipboardContent::passwordManagerHintType);
        read.image = image.value_or(QByteArray());
        read.urls = urlList;
        if (plainText.toUtf8().size() > ClipboardContent::textByteLimit)
            read.textIsCut = true;
        else
            read.text = plainText;
        return read;
    }
    // Answers the oldest held read.
    void answerHeldRead(const Answer &answer)
    {
        const std::shared_ptr<QPromise<Answer>> promise = heldReads.takeFirst();
        promise->addResult(answer);
        promise->finish();
    }

    void clear()
    {
        typeList.clear();
        dataByType.clear();
        image.reset();
        pixels = QImage();
        urlList.clear();
        plainText.clear();
        ++count;
        notifyChanged();
    }
    void setText(const QString &text, const QStringList &extraTypes)
    {
        clear();
        plainText = text;
        typeList = QStringList{QStringLiteral("text/plain")} + extraTypes;
    }
    // An encoded image as another application offers it.
    void setImage(const QByteArray &encoded)
    {
        clear();
        image = encoded;
        typeList = {QStringLiteral("image/png")};
    }
    void setUrls(const QList<QUrl> &urls)
    {
        clear();
        urlList = urls;
        typeList = {QStringLiteral("text/uri-list")};
    }

    int count = 0;
    QStringList typeList;
    QHash<QString, QByteArray> dataByType;
    std::optional<QByteArray> image;
    // What the last setImage() put on the clipboard.
    QImage pixels;
    QList<QUrl> urlList;
    QString plainText;

    int reads = 0;
    bool holdReads = false;
    QList<std::shared_ptr<QPromise<Answer>>> heldReads;
};
