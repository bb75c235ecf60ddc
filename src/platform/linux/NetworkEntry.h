#pragma once

class HttpClient;

// The one function of the network module: a web session of its own, made
// on the main thread and owned by the caller.
using NetworkEntry = HttpClient *(*)();
inline constexpr char networkEntryName[] = "amvoHttpClient";
