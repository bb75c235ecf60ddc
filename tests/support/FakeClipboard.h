#pragma once

#include "platform/Clipboard.h"

#include <QHash>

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

    void clear()
    {
        typeList.clear();
        dataByType.clear();
        image.reset();
        urlList.clear();
        plainText.clear();
        ++count;
    }
    void setText(const QString &text, const QStringList &extraTypes = {})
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
