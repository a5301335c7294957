#pragma once

#include "bibleimport/ImportedBible.h"
#include "bibleimport/SwordLibrary.h"

#include <QString>

// Brings a Bible from a SWORD module, an OSIS file or a Zefania file into a Bible database.
namespace BibleImport {

struct Request {
    QString Source;       // a SWORD module name, or the path of an OSIS or Zefania file
    QString Folder;       // where the Bible database goes
    QString FileName;     // empty: DefaultFileName
    bool Replace = false; // replace a Bible database of the same name
};

struct Result {
    QString File;
    int Books = 0;
    qsizetype Verses = 0;
};

// The file name a source's Bible database gets: the module's abbreviation ("KJV.db"), or the file's base
// name ("kjv.osis.xml" gives "kjv.db").
QString DefaultFileName(const QString& source, const SwordLibrary& sword);
// Reads the whole source. Throws Exception for a bad source.
ImportedBible Read(const QString& source, const SwordLibrary& sword, const ImportProgress& progress = {});
// Reads the source and writes its database; the source is never changed. Throws Exception, and then
// leaves no file behind.
Result Import(const Request& request, const SwordLibrary& sword, const ImportProgress& progress = {});

} // namespace BibleImport
