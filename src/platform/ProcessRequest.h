#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

// A program to run with its arguments as a list: nothing goes through a
// shell, so no argument can change what runs.
struct ProcessRequest
{
    QString program;
    QStringList arguments;
    // "NAME=value" entries added to the inherited environment.
    QStringList environment;
    std::chrono::milliseconds timeout{10000};
};
