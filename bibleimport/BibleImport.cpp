/*
 * Resolves an import source to either a SWORD module or an OSIS or Zefania file, reads it whole
 * and writes it as a Bible database. Import checks the target name, the folder, a clash with the
 * source and an existing file before reading anything, then calls Read and
 * BibleDatabaseWriter::Write in turn. DefaultFileName supplies the name when the request has none.
 */
#include "bibleimport/BibleImport.h"

#include "bibleimport/BibleDatabaseWriter.h"
#include "bibleimport/BibleFileReaders.h"
#include "platform/Exception.h"

#include <QDir>
#include <QFileInfo>

namespace BibleImport {

namespace {

// Letters, digits and a few safe marks; anything else could make a path of the name.
QString safeFileName(QString name) {
    // '../x' becomes '.._x' and then, once leading dots are removed, '_x'; a name left empty
    // becomes 'Bible'.
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_' && c != u'.' && c != u' ')
            c = u'_';
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Bible") : name;
}

bool isFile(const QString& source) {
    // A source containing '/' counts as a path even when missing, so Read reports there is no such
    // file; a bare name counts as a file only if it exists, and otherwise as a SWORD module name.
    return source.contains(u'/') || QFileInfo(source).isFile();
}

} // namespace

QString DefaultFileName(const QString& source, const SwordLibrary& sword) {
    if (isFile(source))
        return safeFileName(QFileInfo(source).baseName()) + QStringLiteral(".db");
    for (const SwordLibrary::Module& module : sword.BibleModules())
        if (module.Name == source && !module.Abbreviation.isEmpty())
            return safeFileName(module.Abbreviation) + QStringLiteral(".db");
    return safeFileName(source) + QStringLiteral(".db");
}

ImportedBible Read(const QString& source, const SwordLibrary& sword, const ImportProgress& progress) {
    if (source.trimmed().isEmpty())
        throw Exception(QStringLiteral("No Bible to import was given."));
    if (!isFile(source))
        return sword.Read(source, progress);
    if (!QFileInfo(source).isFile())
        throw Exception(QStringLiteral("There is no file %1.").arg(source));
    // The root element alone decides which reader parses the file.
    ImportedBible bible = BibleFileReaders::DetectKind(source) == BibleFileReaders::Kind::Osis
                              ? BibleFileReaders::ReadOsis(source, progress)
                              : BibleFileReaders::ReadZefania(source, progress);
    // When the file sets no name or abbreviation, its base name is used.
    if (bible.Name.isEmpty())
        bible.Name = QFileInfo(source).baseName();
    if (bible.Abbreviation.isEmpty())
        bible.Abbreviation = QFileInfo(source).baseName();
    return bible;
}

Result Import(const Request& request, const SwordLibrary& sword, const ImportProgress& progress) {
    const QString fileName =
        request.FileName.isEmpty() ? DefaultFileName(request.Source, sword) : request.FileName;
    // Rejects a given name that could leave the folder or be hidden; names from DefaultFileName
    // pass, since safeFileName replaces '/' and strips leading dots.
    if (fileName.contains(u'/') || fileName.startsWith(u'.'))
        throw Exception(QStringLiteral("'%1' is not a plain file name.").arg(fileName));
    if (!QDir(request.Folder).exists())
        throw Exception(QStringLiteral("There is no folder %1.").arg(request.Folder));
    const QString file = QDir(request.Folder).absoluteFilePath(fileName);
    // Absolute paths are compared so that a replacement cannot overwrite the very file being read.
    if (QFileInfo(file).absoluteFilePath() == QFileInfo(request.Source).absoluteFilePath())
        throw Exception(QStringLiteral("%1 cannot be both the source and the Bible database.").arg(file));
    if (QFileInfo::exists(file) && !request.Replace)
        throw Exception(QStringLiteral("%1 already exists.").arg(file));
    // The whole source is read before anything is written.
    const ImportedBible bible = Read(request.Source, sword, progress);
    BibleDatabaseWriter::Write(bible, file);
    return {file, int(bible.Books.size()), bible.VerseCount()};
}

} // namespace BibleImport
