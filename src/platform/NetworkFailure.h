#pragma once

#include <QString>

// Why a web request got no answer, in the few kinds a user can act on.
// Services hand on the kind; the status line says it in a short sentence of
// the interface language, and the network layer's own words stay as the
// detail behind it.
enum class NetworkFailure {
    offline,  // no route to the host: no connection, no name resolution
    noAnswer, // the host was reached but did not answer in time, or refused
    insecure, // the secure connection could not be set up
    other,
};

// The short sentence for a failure on the way to the named service ("The
// weather service"): "No internet connection.", "The weather service did
// not answer.".
QString networkFailureText(NetworkFailure failure, const QString &service);
