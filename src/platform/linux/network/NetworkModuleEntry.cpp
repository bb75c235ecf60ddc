/*
 * Exports an unmangled entry point that hands the caller a new client to own.
 */
#include "platform/linux/NetworkEntry.h"
#include "platform/linux/network/QtHttpClient.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT HttpClient *amvoHttpClient()
{
    return new QtHttpClient;
}
