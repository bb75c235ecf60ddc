#pragma once

#include <QStandardPaths>
#include <QString>

// Where the program keeps its records in the test's home, named here the way
// the user finds it rather than through the store under test.
inline QString storeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Amvo";
}
