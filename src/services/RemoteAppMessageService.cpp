#include "RemoteAppMessageService.h"

RemoteAppMessageService::RemoteAppMessageService(QObject *parent) : QObject(parent) {}
