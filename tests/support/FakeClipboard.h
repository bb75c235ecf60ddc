#pragma once

#include "platform/Clipboard.h"

#include <QHash>

#include <functional>

// A clipboard the test fills; every set* counts as a new copy.
class FakeClipboard final : public Clipboard
{
public:
    int changeCount() const override { return count; }
    QStringList types() const override { return typeList; }
    QByteArray data(const QString &type) const override { return dataByType.value(type); }
    bool hasImage() const override { return image.has_value(); }
    QByteArray imagePNG() const override { return image.value_or(QByteArray()); }
    QList<QUrl> urls() const override { return urlList; }
    QString text() const override { return plainText; }
    void setText(const QString &text) override { setText(text, {}); }
    bool setImage(const QByteArray &fileBytes, bool isPNG) override
    {
        if (!decodes(fileBytes))
            return false;
        clear();
        image = fileBytes;
        typeList = {QStringLiteral("application/x-qt-image")};
        if (isPNG) {
            typeList.prepend(QStringLiteral("image/png"));
            dataByType.insert(QStringLiteral("image/png"), fileBytes);
        }
        return true;
    }
    void setFiles(const QList<QUrl> &files) override { setUrls(files); }

    // Which bytes count as an image; by default anything not empty.
    std::function<bool(const QByteArray &)> decodes = [](const QByteArray &bytes) { return !bytes.isEmpty(); };

    void clear()
    {
        typeList.clear();
        dataByType.clear();
        image.reset();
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
    void setImage(const QByteArray &png)
    {
        clear();
        image = png;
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
    QList<QUrl> urlList;
    QString plainText;
};
