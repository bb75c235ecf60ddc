#include "NotesService.h"

NotesService::NotesService(QObject *parent) : QObject(parent) {}
