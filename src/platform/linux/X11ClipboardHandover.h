#pragma once

// Offers the clipboard the program holds to the desktop's clipboard manager
// as the program quits, and waits for it at most a short while. The toolkit
// makes the same offer in its teardown and waits up to five seconds for a
// manager that never takes it; once this offer has run out, the program no
// longer holds the clipboard, so the toolkit has nothing left to offer and
// the quit goes on at once. The event loop runs while it waits: the
// manager's requests for the clipboard's data are answered from it.
class X11ClipboardHandover
{
public:
    static constexpr int defaultWaitMilliseconds = 300;

    // True when the manager took the clipboard or there was nothing to
    // hand over (another platform than X11, no manager, nothing held);
    // false when the wait ran out and the program let the clipboard go.
    static bool handOver(int waitMilliseconds = defaultWaitMilliseconds);
};
