#pragma once

#include <QString>

// The application's version texts, fixed for the life of the process.
namespace TovikVersion {
QString version();
QString build();
QString betaLabel();
QString appDisplayName();

// The rule behind version() and build(): the build's text, or "Unknown"
// when the build gave none.
QString textOrUnknown(const char *buildText);
} // namespace TovikVersion
