#pragma once

#include <QObject>

// Lists, reads, saves and opens the user's notes.
class NotesService : public QObject
{
    Q_OBJECT
public:
    explicit NotesService(QObject *parent = nullptr);
};
