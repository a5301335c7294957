#pragma once

#include <QSqlDatabase>
#include <QString>

// Copies a song library's three tables (Songs, MainSys, QMRef) between a SQLite file and a PostgreSQL
// database, either way: what a library moves to a server with, what its backups and a way back are made of.
namespace LibraryCopy {

struct Counts {
    int Songs = 0;
    int Keys = 0;     // rows of the key counter
    int Settings = 0; // rows of the settings
};

// Creates the tables in `to` and copies every row of `from` into them, all in one transaction of `to`: on
// any failure `to` is left as it was. A `to` that already has a Songs table is refused unless replace is
// set, when its tables are dropped first. Throws EDatabaseError naming `toName` or `fromName`.
Counts Copy(const QSqlDatabase& from, const QString& fromName, const QSqlDatabase& to, const QString& toName,
            bool replace = false);

// Writes a new SQLite file holding a copy of the library; the file appears whole or not at all.
Counts CopyToFile(const QSqlDatabase& from, const QString& fromName, const QString& file);

} // namespace LibraryCopy
