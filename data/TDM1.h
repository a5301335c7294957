#pragma once

#include "data/SongBackup.h"
#include "data/SongWordsIndex.h"
#include "data/TConnection.h"
#include "data/TDataSource.h"
#include "data/TQuery.h"

#include <QFuture>
#include <QObject>
#include <QSqlDriver>
#include <QStringList>
#include <functional>
#include <memory>

// The data module: the connection to the song database, every query over it, the key generator,
// the song finder and the settings with their in-memory copies; and the Bible database's connection
// and queries.
struct Song;

class QTimer;

class TDM1 : public QObject {
    Q_OBJECT
public:
    // connectionString gives the connection string the main window read at start-up.
    explicit TDM1(std::function<QString()> connectionString, QObject* parent = nullptr);
    ~TDM1() override;

    // The creation handler: opens the tables. Throws the data layer's error.
    void DataModuleCreate();
    void OpenTables();
    // Starts a backup of the open song database off the user-interface thread; a failure is reported
    // once, as a message, when it ends. Nothing happens while the database is closed.
    void StartBackup();
    TSongBackup* Backup;

    // Moves SongQuery to the first song, in the database's order by name, whose name contains the text.
    void FindSongs(const QString& searchText);

    // Songs found by the words of their title and text, best first (the words index; for a library on a
    // server, the same search over the songs in memory); none while the database is closed or a file has no
    // index.
    std::vector<SongWordsIndex::Hit> FindWords(const QString& text, int limit = 25);
    // Moves SongQuery to the song with the key; false when the list has no such song.
    bool LocateSong(qint64 key);
    // Reads the song list again, after songs were added to the file by another connection.
    void ReloadSongs();
    // New-row rule of SongQuery: gives the row the next song key or throws EBlankDataInvalid.
    void SongQueryNewRecord(TQuery& dataSet);

    // A library on a server: false from the moment it cannot be reached until the program has reconnected
    // by itself. The song list stays as last read meanwhile.
    bool LibraryReachable() const { return FReachable; }
    // A server's library is held whole in memory, so the service goes on while the server is away. By
    // default its words are read as the list opens; after this, a moment later, so that the program's window
    // shows first.
    void ReadWholeSongsLater() { FWholeSongsLater = true; }
    // How often a lost server is tried again.
    static constexpr int ReconnectIntervalMs = 1000;

    // Settings.
    const QString& DefaultBackground() const { return FDefaultBackground; }
    const QString& DataLocation() const { return FDataLocation; }
    void SetDataLocation(const QString& value) { FDataLocation = value; }
    const QString& CCLIforEdge() const { return FCCLIforEdge; }
    void SetCCLIforEdge(const QString& value) { FCCLIforEdge = value; }
    bool ShowCopyright() const { return FCopyright; }
    int CopyrightSize() const { return FSizecr; }

    void UpdateBackground();
    void StoreChangedTheme(const QString& theme);
    void SetDefaultCR(bool aShow, int aSize);
    // The setup window's writers; each stores only a changed value and updates the copy once stored.
    void StoreDefaultBackground(const QString& backgroundName);
    void StoreDataLocation(const QString& folderText);
    void StoreCCLIAccess(const QString& accessText);

    // Bible databases, opened for reading only. SetupBible points BibleConnection at the file and opens
    // BibleQuery and BookQuery; it throws the data layer's error and then leaves the connection closed.
    void SetupBible(const QString& ADB);
    // The chapters of the book that have verses, each once, in ascending order.
    QVector<int> Chapters(int aBook);
    // Leaves VerseQuery open on the chapter's verses in verse order, on the first.
    void FindVerses(int aBook, int aChapter);

    // Components.
    TConnection* QMConnection;
    TQuery* IncrementKey;
    TQuery* ReferenceQuery;
    TQuery* RefQuery;
    TQuery* SongQuery;
    TQuery* SongLocateQuery;
    TDataSource* SongData;
    TConnection* BibleConnection;
    TQuery* BibleQuery;
    TQuery* BookQuery;
    TQuery* VerseQuery;
    TDataSource* DataSource1;

    // The song of a row of the song list, its long texts read when they were not yet.
    Song SongAt(int row) const;
    // Stores a new song with a new key through the song list, which moves to it; gives it back as stored.
    // Throws as a new record does when no key can be had.
    Song AddSong(const Song& song);

signals:
    // The words of a server's library, read after its list, are in the list now.
    void WholeSongsRead();

private:
    // Reads the words of a server's library on a worker thread over a connection of its own.
    void ReadWholeSongsInBackground();
    int NewKey(const QString& aCode);
    int GetNextKey(const QString& aTable, const QString& aKeyField, const QString& aCounterField,
                   const QString& aKey);
    void RefreshSongs();
    void RefreshReferences();
    void ReadSettings();
    void CloseSongDatabase();
    // Connects, checks the tables and opens the settings and song queries.
    void OpenSongDatabase();
    // Stores a value in the settings row of the key; false when there is no such row.
    bool StoreSetting(const QString& key, const QString& value);
    void CloseBibleDatabase();
    // Hears of songs other programs post, add and delete on a shared library.
    void ListenForSongChanges();
    void SongChangedElsewhere(const QString& name, QSqlDriver::NotificationSource source,
                              const QVariant& payload);
    // Brings the changes heard of into the song list, unless a song is being edited or added there: then
    // they wait for the edit to end, so nothing being typed is replaced.
    void ApplySongChanges();
    void LibraryLost();
    void TryReconnect();
    // Gives a Bible without an index by book and chapter one in memory, so that no chapter chosen reads
    // the whole file.
    void IndexVerses();

    std::function<QString()> FConnectionString;
    QStringList FChangedSongs;    // keys of songs changed elsewhere, not yet read again
    bool FReloadWhenIdle = false; // changes may have been missed while the server was away
    bool FApplyScheduled = false;
    bool FReachable = true;
    bool FOpenWhenReachable = false; // the server was away at opening: the library opens once it answers
    bool FWholeSongsLater = false;
    int FSongListGeneration = 0;       // counts the readings of the whole song list
    bool FBackupWhenReachable = false; // the start-up copy failed with the server away: taken once it is back
    QTimer* FReconnectTimer;
    SongWordsIndex::MemoryIndex FWordsMemory; // the words search of a library on a server
    QFuture<bool> FReconnectProbe;            // whether the lost server answers again
    std::unique_ptr<TConnection> FSongConnection;
    std::unique_ptr<TConnection> FBibleConnection;

    QString FDefaultBackground;
    QString FDataLocation;
    QString FCCLIforEdge;
    bool FCopyright = false;
    int FSizecr = 0;
    bool FVerseKeys = false;
    bool FWordsIndex = false; // the open song database has the words index // the open Bible's verses are
                              // found through the key table in memory
};

// The song of a row of a song query (a query over the song table), its long texts read when they were not
// yet; an empty song for a row that does not exist.
Song SongOfRow(const TQuery& songs, int row);

// The single instance, created at start-up.
extern TDM1* DM1;
