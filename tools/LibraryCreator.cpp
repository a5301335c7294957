#include "tools/LibraryCreator.h"

#include "bibleimport/BibleImport.h"
#include "data/ConnectionConfig.h"
#include "data/SongWordsIndex.h"
#include "platform/Exception.h"
#include "tools/DemoBible.h"
#include "tools/DemoMedia.h"
#include "tools/DemoSongs.h"

#include <QAtomicInt>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>
#include <QtConcurrent/QtConcurrentRun>
#include <optional>

namespace LibraryCreator {

namespace {

const QString SongSelectAddress = QStringLiteral("https://songselect.ccli.com");

// A SQLite file written under a temporary name and moved into place only when complete.
class NewDatabaseFile {
public:
    explicit NewDatabaseFile(QString file)
        : FFile(std::move(file)), FTemporary(FFile + QStringLiteral(".new")) {
        static QAtomicInt counter;
        FConnection = QStringLiteral("library-writer#%1").arg(counter.fetchAndAddRelaxed(1));
        QFile::remove(FTemporary);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnection);
        db.setDatabaseName(FTemporary);
        if (!db.open())
            throw Exception(QStringLiteral("Cannot create %1: %2").arg(FTemporary, db.lastError().text()));
        Exec(QStringLiteral("BEGIN"));
    }
    ~NewDatabaseFile() {
        {
            QSqlDatabase db = QSqlDatabase::database(FConnection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(FConnection);
        if (!FDone)
            QFile::remove(FTemporary);
    }
    NewDatabaseFile(const NewDatabaseFile&) = delete;
    NewDatabaseFile& operator=(const NewDatabaseFile&) = delete;

    void Exec(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery query(QSqlDatabase::database(FConnection, false));
        if (!query.prepare(sql))
            Fail(query);
        for (const QVariant& value : values)
            query.addBindValue(value);
        if (!query.exec())
            Fail(query);
    }

    void Finish(bool writeAheadLog) {
        Exec(QStringLiteral("COMMIT"));
        // A write-ahead log makes each posted change one synchronous write instead of three.
        if (writeAheadLog)
            Exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        QSqlDatabase::database(FConnection, false).close();
        // The old file's log and shared-memory index go with it: SQLite would apply a log left behind to
        // the new file, which is not the one it was written for.
        for (const QString& file : {FFile, FFile + QStringLiteral("-wal"), FFile + QStringLiteral("-shm"),
                                    FFile + QStringLiteral("-journal")})
            if (QFileInfo::exists(file) && !QFile::remove(file))
                throw Exception(QStringLiteral("Cannot remove %1.").arg(file));
        if (!QFile::rename(FTemporary, FFile))
            throw Exception(QStringLiteral("Cannot move %1 to %2.").arg(FTemporary, FFile));
        FDone = true;
    }

private:
    [[noreturn]] void Fail(const QSqlQuery& query) const {
        throw Exception(QStringLiteral("Cannot write %1: %2").arg(FFile, query.lastError().text()));
    }

    QString FFile;
    QString FTemporary;
    QString FConnection;
    bool FDone = false;
};

void makeFolder(const QString& path) {
    if (!QDir().mkpath(path))
        throw Exception(QStringLiteral("Cannot create the folder %1.").arg(path));
}

} // namespace

QString DefaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/quiremark");
}

std::vector<std::pair<QString, QString>> DefaultSettings(const QString& resourcesFolder) {
    return {
        {QStringLiteral("APPEARANCE"), QStringLiteral("Windows")},
        {QStringLiteral("BACKGROUND"), QStringLiteral("SYSIMAGEImage4")},
        {QStringLiteral("CCLIACCESS"), SongSelectAddress},
        // A copyright line of 4 percent of the height reads well and leaves the words their room; without the
        // row the program takes 12.
        {QStringLiteral("CRSIZE"), QStringLiteral("4")},
        {QStringLiteral("PROGRAMDATA"), resourcesFolder},
        {QStringLiteral("SHOWCR"), QStringLiteral("TRUE")},
    };
}

void WriteSongDatabase(const QString& file, const std::vector<Song>& songs,
                       const std::vector<std::pair<QString, QString>>& settings) {
    NewDatabaseFile db(file);
    db.Exec(SongTable::CreateStatement());
    db.Exec(QStringLiteral("CREATE INDEX SongsByName ON Songs (Name)"));
    db.Exec(
        QStringLiteral("CREATE TABLE MainSys (Code TEXT PRIMARY KEY, NextKey INTEGER NOT NULL DEFAULT 0)"));
    db.Exec(QStringLiteral("CREATE TABLE QMRef (RefCode TEXT PRIMARY KEY, ReferenceValue TEXT)"));
    int id = 0;
    for (const Song& song : songs)
        db.Exec(QStringLiteral(
                    "INSERT INTO Songs (ID, Name, Label, Author, Licence, Copyright, Verses, Background) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {++id, song.Name, song.Label, song.Author, song.Licence, song.Copyright, song.Verses,
                 song.Background});
    db.Exec(QStringLiteral("INSERT INTO MainSys (Code, NextKey) VALUES ('Song', ?)"), {id});
    // The words index comes with the songs, so the first opening has nothing to add. Where SQLite lacks
    // full-text search the library is made without it, as the program opens one.
    try {
        for (const QString& statement : SongWordsIndex::BuildStatements())
            db.Exec(statement);
    } catch (const Exception&) {
        for (const char* leftOver :
             {"DROP TRIGGER IF EXISTS SongWordsInsert", "DROP TRIGGER IF EXISTS SongWordsDelete",
              "DROP TRIGGER IF EXISTS SongWordsUpdate"})
            db.Exec(QString::fromLatin1(leftOver));
    }
    for (const auto& [key, value] : settings)
        db.Exec(QStringLiteral("INSERT INTO QMRef (RefCode, ReferenceValue) VALUES (?, ?)"), {key, value});
    db.Finish(true);
}

void WriteBibleDatabase(const QString& file) {
    NewDatabaseFile db(file);
    db.Exec(QStringLiteral("CREATE TABLE Bible (BibleID INTEGER PRIMARY KEY, Description TEXT)"));
    db.Exec(QStringLiteral(
        "INSERT INTO Bible (BibleID, Description) VALUES (1, 'King James Version (selected chapters)')"));
    db.Exec(QStringLiteral("CREATE TABLE Book (BookID INTEGER PRIMARY KEY, Description TEXT)"));
    db.Exec(QStringLiteral("CREATE TABLE Verse (Bible INTEGER, Book INTEGER, Chapter INTEGER, Verse INTEGER, "
                           "Content TEXT)"));
    db.Exec(QStringLiteral("CREATE INDEX VerseByChapter ON Verse (Book, Chapter, Verse)"));
    for (const DemoBook& book : DemoBooks())
        db.Exec(QStringLiteral("INSERT INTO Book (BookID, Description) VALUES (?, ?)"),
                {book.BookID, QString::fromUtf8(book.Description)});
    for (const DemoVerse& verse : DemoVerses())
        db.Exec(
            QStringLiteral("INSERT INTO Verse (Bible, Book, Chapter, Verse, Content) VALUES (1, ?, ?, ?, ?)"),
            {verse.Book, verse.Chapter, verse.Verse, QString::fromUtf8(verse.Content)});
    db.Finish(false);
}

const std::vector<DemoModule>& DemoModules() {
    static const std::vector<DemoModule> modules = {{"engKJV2006eb", "KJV.db"}, {"engWEB2015eb", "WEB.db"}};
    return modules;
}

QStringList WriteDemoBibles(const QString& biblesFolder, bool force, const QString& swordFolder) {
    const SwordLibrary sword(swordFolder);
    QStringList installed;
    for (const SwordLibrary::Module& module : sword.BibleModules())
        installed << module.Name;
    QStringList written;
    bool whole = false;
    // The Bibles are imported side by side: the first start waits for the slower one only.
    // Each gives the sentence saying why it failed, or nothing: QtConcurrent would hand an exception over
    // wrapped in one of its own.
    std::vector<QFuture<QString>> imports;
    for (const DemoModule& demo : DemoModules()) {
        const QString module = QString::fromLatin1(demo.Module);
        if (!installed.contains(module))
            continue;
        whole = true;
        const QString file = biblesFolder + u'/' + QLatin1String(demo.File);
        if (QFileInfo::exists(file) && !force)
            continue;
        const BibleImport::Request request{module, biblesFolder, QLatin1String(demo.File), true};
        imports.push_back(QtConcurrent::run([request, sword]() -> QString {
            try {
                BibleImport::Import(request, sword);
                return {};
            } catch (const Exception& error) {
                return error.Message();
            }
        }));
        written << file;
    }
    // Waits for all of them; the first failure is the one reported.
    QString failure;
    for (QFuture<QString>& import : imports)
        if (const QString error = import.result(); failure.isEmpty())
            failure = error;
    if (!failure.isEmpty())
        throw Exception(failure);
    const QString sample = biblesFolder + QStringLiteral("/KJV.db");
    if (!whole && (!QFileInfo::exists(sample) || force)) {
        WriteBibleDatabase(sample);
        written << sample;
    }
    return written;
}

QString CreateLibrary(const QString& folder, const Options& options, const QString& swordFolder) {
    const QString root = QDir(folder).absolutePath();
    const QString songFile = root + QStringLiteral("/songs.db");
    if (QFileInfo::exists(songFile) && !options.Force)
        throw Exception(
            QStringLiteral("%1 already exists; use --force to replace it with a new library.").arg(songFile));
    const QString resources = root + QStringLiteral("/Resources");
    for (const char* sub : {"Audio", "Video", "PowerPoint", "Bibles"})
        makeFolder(resources + u'/' + QLatin1String(sub));
    // The video is made while the Bibles are written: the first start waits for the slower of the two.
    std::optional<DemoMedia::MovingBackground> video;
    if (options.DemoVideo)
        video.emplace(resources + QStringLiteral("/Video/") + QLatin1String(DemoVideoName));
    WriteDemoBibles(resources + QStringLiteral("/Bibles"), options.Force, swordFolder);
    DemoMedia::WriteWelcomeShow(resources + QStringLiteral("/PowerPoint/") + QLatin1String(DemoShowName));
    WriteSongDatabase(songFile, DemoSongs(), DefaultSettings(resources));
    if (video) {
        const QString problem = video->Finish();
        if (!problem.isEmpty())
            qWarning().noquote() << problem;
    }
    if (options.WriteConfig)
        ConnectionConfig::WriteDatabasePath(
            songFile, options.ConfigPath.isEmpty() ? ConnectionConfig::DefaultPath() : options.ConfigPath);
    return songFile;
}

} // namespace LibraryCreator
