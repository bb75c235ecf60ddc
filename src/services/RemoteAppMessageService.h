#pragma once

#include <QObject>

// The optional remote message feed.
class RemoteAppMessageService : public QObject
{
    Q_OBJECT
public:
    explicit RemoteAppMessageService(QObject *parent = nullptr);
};
