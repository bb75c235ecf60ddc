#pragma once

#include "platform/OtherApplications.h"

// Other applications whose number the test sets; counts the calls.
class FakeOtherApplications final : public OtherApplications
{
public:
    int minimizeAll() override
    {
        ++calls;
        return visibleApplications;
    }

    int visibleApplications = 0;
    int calls = 0;
};
