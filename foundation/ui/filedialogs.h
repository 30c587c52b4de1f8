// The programs' file dialogs: Qt's own dialog in German (dates and sizes in the German form,
// which Qt's file list otherwise takes from the session's C locale), started in the folder of the
// program's plan unless the caller names one, and run as a modal step that tests answer; and the
// file-type filters of the windows ("Textdateien (*.txt)|*.txt|Alle Dateien|*.*") in Qt's form.
#pragma once

#include <QString>
#include <functional>

class QFileDialog;
class QWidget;

namespace tessera {

namespace ui {

// Pairs of description|patterns become "description (patterns)" joined by ";;".
QString qtFileFilter(const QString& filter);

// The folder the file dialogs start in when their caller names none (the start-up makes it the
// folder of the program's plan file); returns the previous one. Empty: the working folder.
std::function<QString()> setDocumentFolder(std::function<QString()> folder);
QString documentFolder();

// Makes a dialog the programs' own: Qt's dialog with German dates, starting at `start`: a
// folder, a file (selected), a bare file name (selected in the document folder) or nothing
// (the document folder).
void prepareFileDialog(QFileDialog& dialog, const QString& start);

// The dialogs as modal steps; an empty string when cancelled. Filters in the windows' form.
QString askOpenFileName(QWidget* parent, const QString& title, const QString& start,
                        const QString& filter);
QString askSaveFileName(QWidget* parent, const QString& title, const QString& start,
                        const QString& filter, const QString& defaultSuffix = {});
QString askFolder(QWidget* parent, const QString& title, const QString& start);

}  // namespace ui

}  // namespace tessera
