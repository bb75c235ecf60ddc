#include "AppRequests.h"

AppRequests &AppRequests::instance()
{
    static AppRequests requests;
    return requests;
}
