#pragma once

// The other applications on the desktop, as far as "Minimize All Apps"
// needs them. The base class knows of none, which is the answer where the
// window system offers no way to reach them.
class OtherApplications
{
public:
    virtual ~OtherApplications() = default;

    // Minimizes every visible window of every other application and returns
    // how many applications had at least one window minimized.
    virtual int minimizeAll() { return 0; }
};
