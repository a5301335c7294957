#pragma once

#include "interchange/SongText.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// One import run: song files of other programs into the song table, all in one transaction at the end.
namespace SongImport {

struct Options {
    bool DryRun = false;     // read and report, write nothing
    bool Duplicates = false; // import songs the library already has
};

struct Failure {
    QString Path;
    QString Reason;
};

struct Result {
    int Imported = 0; // in a dry run: the songs that would be imported
    int Duplicates = 0;
    std::vector<Failure> Failures;
    qint64 FirstKey = 0; // the ID of the first song stored; 0 when none was
    bool Cancelled = false;
    // "imported N, duplicates D, failed F"
    QString Summary() const;
};

enum class Stage { Reading, Writing };
// Told before each file is read and each song is written; answering false cancels the run, which then
// leaves the library as it was.
using Progress = std::function<bool(Stage stage, int done, int total, const QString& current)>;

// The files the paths stand for: files as given, folders searched through, in order of their names.
// Paths that do not exist are failures.
QStringList FilesOf(const QStringList& paths, std::vector<Failure>& failures);

// The songs of the files (archives opened) in the library file. Throws the data layer's error when the
// library cannot be opened or written; the library is then as it was.
Result Run(const QString& libraryFile, const QStringList& paths, const Options& options,
           const Progress& progress = {});

// The file dialog's filters: one per format, and "All song files" first.
QStringList FileFilters();

} // namespace SongImport
