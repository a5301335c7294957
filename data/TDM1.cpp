#include "data/TDM1.h"

#include "data/DatabaseError.h"
#include "data/Song.h"
#include "platform/Exception.h"
#include "platform/Services.h"
#include "platform/TextUtils.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFutureWatcher>
#include <QSqlQuery>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

TDM1* DM1 = nullptr;

namespace {

const QString SongsSQL = QStringLiteral("select * from Songs order by Name ");
const QString RefSQL = QStringLiteral("select * from QMRef order by RefCode ");
// The songs whose name holds the text, letter case aside, in the order of the list.
QString findSongsSQL(const SqlDialect& dialect) {
    return QStringLiteral("select ID, Name from Songs where Name %1 :Anm order by Name%2 ")
        .arg(dialect.Like(), dialect.ByCodes());
}

// The texts of a song the list need not hold: read when the song is looked at. A library on a server is
// held whole, so it stays usable while the server is away.
// How long after the list of a server's library opens its words are read.
constexpr int WholeSongsDelayMs = 300;
const QString SongLazyFields = QStringLiteral("Label;Author;Licence;Copyright;Verses;Background");

const QString KeyBackground = QStringLiteral("BACKGROUND");
const QString KeyProgramData = QStringLiteral("PROGRAMDATA");
const QString KeyCCLIAccess = QStringLiteral("CCLIACCESS");
const QString KeyAppearance = QStringLiteral("APPEARANCE");
const QString KeyShowCR = QStringLiteral("SHOWCR");
const QString KeyCRSize = QStringLiteral("CRSIZE");

const QString ChaptersSQL = QStringLiteral(
    "SELECT DISTINCT Chapter FROM Verse WHERE Book = :AID AND Chapter IS NOT NULL ORDER BY Chapter");
const QString ChapterVersesSQL =
    QStringLiteral("SELECT Book, Chapter, Verse, Content FROM Verse WHERE Book = :AID AND Chapter = :CID "
                   "ORDER BY Book, Chapter, Verse");
// The same through the key table that stands in for a missing index.
const QString KeyedChaptersSQL =
    QStringLiteral("SELECT DISTINCT Chapter FROM temp.VerseKey WHERE Book = :AID "
                   "AND Chapter IS NOT NULL ORDER BY Chapter");
const QString KeyedChapterVersesSQL = QStringLiteral(
    "SELECT v.Book, v.Chapter, v.Verse, v.Content FROM temp.VerseKey k CROSS JOIN main.Verse v "
    "ON v.rowid = k.Row WHERE k.Book = :AID AND k.Chapter = :CID ORDER BY v.Book, v.Chapter, v.Verse");

// More changed songs than this are read with the whole list rather than one by one.
constexpr qsizetype ChangesReadOneByOne = 200;

// Lets repaints happen; keystrokes and clicks wait, so they never re-enter the operation half-way.
void letPendingMessagesRun() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Posts a pending change, reopens the query with its SQL and lets a repaint happen.
void reopen(TQuery* query, const QString& sql) {
    if (query->State() == TDataSetState::dsEdit)
        query->Post();
    query->Close();
    query->SetSQL(sql);
    query->Open();
    letPendingMessagesRun();
}

// The table has an index whose first columns are Book and Chapter, so a chapter is found without a scan.
bool hasChapterIndex(const QSqlDatabase& db, const QString& table) {
    QSqlQuery indexes(db);
    if (!indexes.exec(QStringLiteral("PRAGMA main.index_list(\"%1\")").arg(table)))
        return false;
    QStringList names;
    while (indexes.next())
        if (!indexes.value(QStringLiteral("partial")).toBool())
            names << indexes.value(QStringLiteral("name")).toString();
    for (const QString& name : names) {
        QSqlQuery columns(db);
        QString escaped = name;
        escaped.replace(u'"', QStringLiteral("\"\""));
        if (!columns.exec(QStringLiteral("PRAGMA main.index_info(\"%1\")").arg(escaped)))
            continue;
        QStringList leading(2);
        while (columns.next()) {
            const int position = columns.value(QStringLiteral("seqno")).toInt();
            if (position >= 0 && position < 2)
                leading[position] = columns.value(QStringLiteral("name")).toString();
        }
        if (leading[0].compare(QLatin1String("Book"), Qt::CaseInsensitive) == 0 &&
            leading[1].compare(QLatin1String("Chapter"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Finds the settings row of a key, ignoring letter case.
bool locateSetting(TQuery* query, const QString& key) {
    return query->Active() && query->Locate(QStringLiteral("RefCode"), key, true);
}

} // namespace

TDM1::TDM1(std::function<QString()> connectionString, QObject* parent)
    : QObject(parent), FConnectionString(std::move(connectionString)),
      FSongConnection(std::make_unique<TConnection>(QStringLiteral("QMConnection"))),
      FBibleConnection(std::make_unique<TConnection>(QStringLiteral("BibleConnection"))) {
    setObjectName(QStringLiteral("DM1"));
    QMConnection = FSongConnection.get();
    BibleConnection = FBibleConnection.get();
    BibleConnection->SetConnectionString(QStringLiteral("DriverID=SQLite"));

    IncrementKey = new TQuery(QStringLiteral("IncrementKey"), QMConnection, this);
    IncrementKey->SetUpdateOptions(TUpdateOptions::UpdateOnly());
    ReferenceQuery = new TQuery(QStringLiteral("ReferenceQuery"), QMConnection, this);
    ReferenceQuery->SetUpdateOptions(TUpdateOptions::ReadOnly());
    ReferenceQuery->SetSQL(QStringLiteral("Select * from QMRef order by RefCode"));
    RefQuery = new TQuery(QStringLiteral("RefQuery"), QMConnection, this);
    RefQuery->SetUpdateOptions(TUpdateOptions::UpdateOnly());
    RefQuery->SetSQL(RefSQL);
    SongQuery = new TQuery(QStringLiteral("SongQuery"), QMConnection, this);
    SongQuery->SetSQL(SongsSQL);
    SongQuery->SetIndexFieldNames(QStringLiteral("Name;ID"));
    // Two operators may edit the same song; settings and the key counter keep the last value written.
    SongQuery->SetUpdateOptions({true, true, true, true});
    // The list shows names only: the other texts of a song are read when the song is looked at, not held
    // for the whole list (nor read for it at start-up).
    SongQuery->SetLazyFieldNames(SongLazyFields);
    SongQuery->SetOnNewRecord([this](TQuery& dataSet) { SongQueryNewRecord(dataSet); });
    SongLocateQuery = new TQuery(QStringLiteral("SongLocateQuery"), QMConnection, this);
    SongLocateQuery->SetUpdateOptions(TUpdateOptions::ReadOnly());
    SongLocateQuery->SetMaxRecords(1); // only the first match is used
    SongData = new TDataSource(QStringLiteral("SongData"), SongQuery, this);

    BibleQuery = new TQuery(QStringLiteral("BibleQuery"), BibleConnection, this);
    BibleQuery->SetSQL(QStringLiteral("SELECT * FROM Bible"));
    BookQuery = new TQuery(QStringLiteral("BookQuery"), BibleConnection, this);
    BookQuery->SetSQL(QStringLiteral("SELECT * FROM Book ORDER BY BookID"));
    VerseQuery = new TQuery(QStringLiteral("VerseQuery"), BibleConnection, this);
    VerseQuery->SetSQL(QStringLiteral("SELECT * FROM Verse ORDER BY Bible, Book, Chapter, Verse"));
    for (TQuery* bibleQuery : {BibleQuery, BookQuery, VerseQuery})
        bibleQuery->SetUpdateOptions(TUpdateOptions::ReadOnly());
    DataSource1 = new TDataSource(QStringLiteral("DataSource1"), VerseQuery, this);

    FReconnectTimer = new QTimer(this);
    FReconnectTimer->setInterval(ReconnectIntervalMs);
    connect(FReconnectTimer, &QTimer::timeout, this, &TDM1::TryReconnect);
    QMConnection->SetOnConnectionLost([this] { LibraryLost(); });
    // Changes heard of during an edit are read once it is posted or cancelled, after the post has settled.
    connect(SongQuery, &TQuery::stateChanged, this, [this] {
        if (!FChangedSongs.isEmpty() || FReloadWhenIdle)
            QMetaObject::invokeMethod(this, &TDM1::ApplySongChanges, Qt::QueuedConnection);
    });

    Backup = new TSongBackup(this);
    connect(Backup, &TSongBackup::Finished, this, [this](const SongBackup::Result& result) {
        if (result.Error.isEmpty())
            return;
        // A server that went away is said once, as the library's loss; the copy is taken once it is back.
        if (QMConnection->IsPostgres() && IsConnectionLoss(result.Error)) {
            FBackupWhenReachable = true;
            LibraryLost();
            return;
        }
        Messages().ShowMessage(result.Error);
    });
}

TDM1::~TDM1() {
    if (DM1 == this)
        DM1 = nullptr;
}

void TDM1::DataModuleCreate() {
    OpenTables();
}

void TDM1::CloseSongDatabase() {
    FReconnectTimer->stop();
    FReachable = true;
    FChangedSongs.clear();
    for (TQuery* query : {IncrementKey, ReferenceQuery, RefQuery, SongQuery, SongLocateQuery})
        query->Close();
    QMConnection->Close();
}

void TDM1::OpenTables() {
    FOpenWhenReachable = false;
    FReconnectTimer->stop();
    if (QMConnection->Connected())
        CloseSongDatabase();
    QMConnection->SetConnectionString(QString());
    const QString connectionString = FConnectionString ? FConnectionString() : QString();
    if (connectionString.isEmpty())
        return;
    QMConnection->SetConnectionString(connectionString);
    try {
        OpenSongDatabase();
    } catch (const EDatabaseError& error) {
        // A damaged file: point the operator at the newest copy; nothing is restored without them.
        const ConnectionParams params = ConnectionParams::Parse(connectionString);
        if (params.IsPostgres() && IsConnectionLoss(error.Message())) {
            // The server is away at start-up: the library opens by itself once it answers.
            FOpenWhenReachable = true;
            FReconnectTimer->start();
            throw EDatabaseError(
                error.Message() +
                QStringLiteral(" The program keeps trying and opens the songs once it answers."));
        }
        const QString file = params.Database;
        const QString hint = params.IsSQLite() && SongBackup::IsDamage(error.Message())
                                 ? SongBackup::RestoreHint(file)
                                 : QString();
        if (hint.isEmpty())
            throw;
        throw EDatabaseError(error.Message() + QStringLiteral("\n\n") + hint);
    }
}

void TDM1::StartBackup() {
    if (!QMConnection->Connected())
        return;
    if (QMConnection->IsPostgres())
        Backup->StartShared(QMConnection->ConnectionString(), SongBackup::SharedFolder(FDataLocation));
    else
        Backup->Start(QMConnection->DatabaseFile());
}

void TDM1::OpenSongDatabase() {
    QMConnection->Open();
    try {
        // Refuse a database the program cannot work with before reading anything from it.
        QMConnection->RequireColumns(SongTable::Name, SongTable::Columns());
        QMConnection->RequireColumns(QStringLiteral("MainSys"),
                                     {QStringLiteral("Code"), QStringLiteral("NextKey")});
        QMConnection->RequireColumns(QStringLiteral("QMRef"),
                                     {QStringLiteral("RefCode"), QStringLiteral("ReferenceValue")});
    } catch (...) {
        CloseSongDatabase();
        throw;
    }
    const bool shared = QMConnection->IsPostgres();
    // The songs table is only read for it; a library that cannot have one still opens.
    FWordsIndex = !shared && SongWordsIndex::Ensure(QMConnection->Database());
    ReadSettings();
    RefreshSongs();
    RefreshReferences();
    FReachable = true;
    FChangedSongs.clear();
    ListenForSongChanges();
}

void TDM1::ListenForSongChanges() {
    if (!QMConnection->IsPostgres())
        return;
    // A library made on the server by other means may lack the trigger that announces changes: it is made
    // where this user may, and the program works without it otherwise (others' changes then show on
    // reopening).
    QSqlQuery notices(QMConnection->Database());
    if (notices.exec(QStringLiteral("SELECT count(*) FROM pg_trigger WHERE tgname = 'songnotice'")) &&
        notices.next() && notices.value(0).toInt() == 0) {
        notices.finish();
        for (const QString& statement : QMConnection->Dialect().CreateSongNotices())
            if (!notices.exec(statement))
                break;
    }
    QSqlDriver* driver = QMConnection->Database().driver();
    if (!driver->subscribedToNotifications().contains(SqlDialect::SongChannel()))
        driver->subscribeToNotification(SqlDialect::SongChannel());
    connect(driver, &QSqlDriver::notification, this, &TDM1::SongChangedElsewhere, Qt::UniqueConnection);
}

void TDM1::SongChangedElsewhere(const QString& name, QSqlDriver::NotificationSource source,
                                const QVariant& payload) {
    // This program's own changes are in its list already.
    if (name != SqlDialect::SongChannel() || source == QSqlDriver::SelfSource)
        return;
    const QString key = payload.toString();
    if (!FChangedSongs.contains(key))
        FChangedSongs << key;
    // The notices of one transaction come together: they are read once they are all in.
    if (!FApplyScheduled) {
        FApplyScheduled = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                FApplyScheduled = false;
                ApplySongChanges();
            },
            Qt::QueuedConnection);
    }
}

void TDM1::ApplySongChanges() {
    if (!QMConnection->Connected() || !FReachable || !SongQuery->Active() ||
        SongQuery->State() != TDataSetState::dsBrowse)
        return;
    try {
        // Many songs at once (another computer imported a library): the list is read again as a whole.
        if (FChangedSongs.size() > ChangesReadOneByOne)
            FReloadWhenIdle = true;
        if (FReloadWhenIdle) {
            FReloadWhenIdle = false;
            FChangedSongs.clear();
            ++FSongListGeneration;
            SongQuery->Refresh();
            if (QMConnection->IsPostgres())
                SongQuery->LoadAllLazyFields();
            return;
        }
        while (!FChangedSongs.isEmpty()) {
            if (!SongQuery->RefreshRow(FChangedSongs.first().toLongLong()))
                return;
            FChangedSongs.removeFirst();
        }
    } catch (const EDatabaseError& error) {
        // A lost server has been reported once already, and the list is read again on reconnecting.
        if (FReachable)
            Messages().ShowError(error.Message());
    }
}

void TDM1::LibraryLost() {
    if (!FReachable)
        return;
    FReachable = false;
    FReloadWhenIdle = true;
    FReconnectTimer->start();
    // Said once, after the statement that found out has ended.
    const QString library = QMConnection->DatabaseFile();
    QMetaObject::invokeMethod(
        this,
        [library] {
            Messages().ShowMessage(
                QStringLiteral(
                    "The song library %1 cannot be reached. The schedule, preview, live column and "
                    "display keep working with the songs already listed; the program reconnects by "
                    "itself when the server is back.")
                    .arg(library));
        },
        Qt::QueuedConnection);
}

void TDM1::TryReconnect() {
    if (!QMConnection->Connected() && !FOpenWhenReachable) {
        FReconnectTimer->stop();
        return;
    }
    if (FReconnectProbe.isRunning())
        return;
    // Whether the server answers is asked off the user-interface thread: a server that is away may keep a
    // connection waiting for seconds, and the service goes on meanwhile.
    auto* watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (!watcher->result())
            return;
        if (FOpenWhenReachable) {
            FOpenWhenReachable = false;
            FReconnectTimer->stop();
            try {
                OpenSongDatabase();
                StartBackup();
            } catch (const Exception& error) {
                Messages().ShowError(error.Message());
            }
            return;
        }
        if (FReachable || !QMConnection->Connected())
            return;
        try {
            QMConnection->Reconnect();
        } catch (const EDatabaseError&) {
            return; // tried again at the next tick
        }
        FReconnectTimer->stop();
        FReachable = true;
        ListenForSongChanges();
        if (std::exchange(FBackupWhenReachable, false))
            StartBackup();
        ApplySongChanges();
    });
    FReconnectProbe = QtConcurrent::run([connectionString = QMConnection->ConnectionString()] {
        TConnection probe(QStringLiteral("ReconnectProbe"));
        probe.SetConnectionString(connectionString);
        try {
            probe.Open(true);
        } catch (const EDatabaseError&) {
            return false;
        }
        return true;
    });
    watcher->setFuture(FReconnectProbe);
}

void TDM1::ReadSettings() {
    FCopyright = true;
    FSizecr = 12;
    ReferenceQuery->Close();
    ReferenceQuery->Open();
    const auto readValue = [this](const QString& key, QString& value) {
        if (!locateSetting(ReferenceQuery, key))
            return false;
        value =
            TrimBlanksAndControls(ReferenceQuery->FieldByName(QStringLiteral("ReferenceValue")).AsString());
        return true;
    };
    QString value;
    if (readValue(KeyBackground, value))
        FDefaultBackground = value;
    if (readValue(KeyProgramData, value))
        FDataLocation = value;
    if (readValue(KeyCCLIAccess, value))
        FCCLIforEdge = value;
    if (readValue(KeyAppearance, value) && !Styles().TrySetStyle(value))
        Messages().ShowError(QStringLiteral("Style '%1' not found").arg(value));
    if (readValue(KeyShowCR, value) && value == QLatin1String("FALSE"))
        FCopyright = false;
    if (readValue(KeyCRSize, value)) {
        // One bad value must not cost the whole song list: report it and keep the default size.
        try {
            FSizecr = StrToInt(value);
        } catch (const EConvertError& error) {
            Messages().ShowError(error.Message());
        }
    }
}

void TDM1::RefreshSongs() {
    ++FSongListGeneration;
    reopen(SongQuery, SongsSQL);
    if (!QMConnection->IsPostgres())
        return;
    if (!FWholeSongsLater) {
        SongQuery->LoadAllLazyFields();
        return;
    }
    // The window shows and paints first; the words follow a moment later, read off the user-interface thread.
    const int list = ++FSongListGeneration;
    QTimer::singleShot(WholeSongsDelayMs, this, [this, list] {
        if (list == FSongListGeneration)
            ReadWholeSongsInBackground();
    });
}

void TDM1::ReadWholeSongsInBackground() {
    const QString sql = SongQuery->AllLazyFieldsSQL();
    if (sql.isEmpty() || !QMConnection->Connected() || !FReachable)
        return;
    using Rows = std::vector<QVector<QVariant>>;
    const int list = FSongListGeneration;
    auto* watcher = new QFutureWatcher<Rows>(this);
    connect(watcher, &QFutureWatcher<Rows>::finished, this, [this, watcher, list] {
        watcher->deleteLater();
        // Words read for a list that was read anew meanwhile could be older than it: they are not used.
        if (list != FSongListGeneration || !SongQuery->Active())
            return;
        SongQuery->ApplyLazyFields(watcher->result());
        emit WholeSongsRead();
    });
    watcher->setFuture(QtConcurrent::run([connectionString = QMConnection->ConnectionString(), sql] {
        static QAtomicInt readers;
        TConnection reader(QStringLiteral("WholeSongsReader#%1").arg(readers.fetchAndAddRelaxed(1)));
        reader.SetConnectionString(connectionString);
        try {
            reader.Open(true);
        } catch (const EDatabaseError&) {
            return Rows(); // the words are read as each song is looked at, or by the next words search
        }
        return TQuery::ReadAllLazyFields(reader.Database(), sql);
    }));
}

void TDM1::RefreshReferences() {
    reopen(RefQuery, RefSQL);
}

void TDM1::FindSongs(const QString& searchText) {
    if (!QMConnection->Connected() || !FReachable)
        return;
    SongLocateQuery->Close();
    SongLocateQuery->SetSQL(findSongsSQL(QMConnection->Dialect()));
    SongLocateQuery->SetParam(QStringLiteral("Anm"), QString(u'%' + searchText + u'%'));
    try {
        SongLocateQuery->Open();
    } catch (const EDatabaseError&) {
        if (FReachable)
            throw;
        return; // a server that went away is said once, not at every search
    }
    letPendingMessagesRun();
    if (SongLocateQuery->IsEmpty())
        return;
    const QVariant id = SongLocateQuery->FieldByName(QStringLiteral("ID")).Value();
    SongQuery->Locate(QStringLiteral("ID"), id);
}

std::vector<SongWordsIndex::Hit> TDM1::FindWords(const QString& text, int limit) {
    if (!QMConnection->Connected())
        return {};
    if (QMConnection->IsPostgres() && SongQuery->Active()) {
        // The list holds the server's songs whole: they are searched where they are, server or no server.
        // Words not read yet (just after start-up) come in one statement, not one song at a time.
        if (FReachable) {
            try {
                SongQuery->LoadAllLazyFields();
            } catch (const EDatabaseError&) {
                // the server just went away: what is held is searched
            }
        }
        std::vector<SongWordsIndex::MemoryIndex::Entry> songs;
        songs.reserve(SongQuery->RecordCount());
        const int id = SongQuery->FieldIndex(QStringLiteral("ID"));
        const int name = SongQuery->FieldIndex(QStringLiteral("Name"));
        const int verses = SongQuery->FieldIndex(QStringLiteral("Verses"));
        for (int row = 0; row < SongQuery->RecordCount(); ++row)
            songs.push_back({SongQuery->ValueAt(row, id).toLongLong(),
                             SongQuery->ValueAt(row, name).toString(),
                             SongQuery->ValueAt(row, verses).toString()});
        FWordsMemory.Update(songs);
        return FWordsMemory.Search(text, limit);
    }
    if (!FWordsIndex)
        return {};
    return SongWordsIndex::Search(QMConnection->Database(), text, limit);
}

bool TDM1::LocateSong(qint64 key) {
    SongQuery->RequireActive();
    return SongQuery->Locate(QStringLiteral("ID"), key);
}

void TDM1::ReloadSongs() {
    if (QMConnection->Connected())
        RefreshSongs();
}

void TDM1::SongQueryNewRecord(TQuery& dataSet) {
    const int key = NewKey(QStringLiteral("Song"));
    if (key == 0)
        throw EBlankDataInvalid(QStringLiteral("Unable to set New Record"));
    dataSet.FieldByName(QStringLiteral("ID")).SetAsInteger(key);
}

int TDM1::NewKey(const QString& aCode) {
    return GetNextKey(QStringLiteral("MainSys"), QStringLiteral("Code"), QStringLiteral("NextKey"), aCode);
}

int TDM1::GetNextKey(const QString& aTable, const QString& aKeyField, const QString& aCounterField,
                     const QString& aKey) {
    IncrementKey->Close();
    // The counter row stays locked until the new value is stored, so two programs never read the same one.
    IncrementKey->SetSQL(QStringLiteral("Select * from ") + aTable + QStringLiteral(" WHERE ") + aKeyField +
                         QStringLiteral(" = :AKy ") + QMConnection->Dialect().ForUpdate());
    IncrementKey->SetParam(QStringLiteral("AKy"), aKey);
    // Read and increment under one write lock, so two programs sharing the file never get the same key.
    TWriteTransaction transaction(*QMConnection);
    IncrementKey->Open();
    const QString found =
        IncrementKey->IsEmpty() ? QString() : IncrementKey->FieldByName(aKeyField).AsString();
    if (found != TrimBlanksAndControls(aKey)) {
        IncrementKey->Close();
        return 0;
    }
    TField counter = IncrementKey->FieldByName(aCounterField);
    IncrementKey->Edit();
    try {
        counter.SetAsInteger(counter.AsInteger() + 1);
        IncrementKey->Post();
    } catch (...) {
        IncrementKey->Cancel();
        throw;
    }
    const int key = counter.AsInteger();
    transaction.Commit();
    return key;
}

void TDM1::UpdateBackground() {
    if (!ReferenceQuery->Active())
        return;
    ReferenceQuery->Refresh();
    if (locateSetting(ReferenceQuery, KeyBackground))
        FDefaultBackground =
            TrimBlanksAndControls(ReferenceQuery->FieldByName(QStringLiteral("ReferenceValue")).AsString());
}

bool TDM1::StoreSetting(const QString& key, const QString& value) {
    if (!locateSetting(RefQuery, key)) // a pending change is posted by the move
        return false;
    RefQuery->Edit();
    RefQuery->FieldByName(QStringLiteral("ReferenceValue")).SetAsString(value);
    RefQuery->Post();
    return true;
}

void TDM1::StoreChangedTheme(const QString& theme) {
    StoreSetting(KeyAppearance, theme);
}

void TDM1::SetDefaultCR(bool aShow, int aSize) {
    StoreSetting(KeyShowCR, aShow ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    StoreSetting(KeyCRSize, QString::number(aSize));
}

void TDM1::StoreDefaultBackground(const QString& backgroundName) {
    if (backgroundName == FDefaultBackground)
        return;
    if (StoreSetting(KeyBackground, backgroundName))
        UpdateBackground();
}

void TDM1::StoreDataLocation(const QString& folderText) {
    const QString folder = TrimBlanksAndControls(folderText);
    if (folder != FDataLocation && StoreSetting(KeyProgramData, folder))
        FDataLocation = folder;
}

void TDM1::StoreCCLIAccess(const QString& accessText) {
    const QString access = TrimBlanksAndControls(accessText);
    if (access != FCCLIforEdge && StoreSetting(KeyCCLIAccess, access))
        FCCLIforEdge = access;
}

void TDM1::CloseBibleDatabase() {
    for (TQuery* query : {BibleQuery, BookQuery, VerseQuery})
        query->Close();
    BibleConnection->Close();
    FVerseKeys = false;
}

void TDM1::IndexVerses() {
    const QSqlDatabase db = BibleConnection->Database();
    if (hasChapterIndex(db, QStringLiteral("Verse")))
        return;
    // The file is read-only, so the stand-in is a table of the verses' keys in the connection's own
    // memory, gone when the connection closes; nothing is written beside the Bible.
    QSqlQuery build(db);
    const bool built =
        build.exec(QStringLiteral("PRAGMA temp_store = MEMORY")) &&
        build.exec(QStringLiteral("DROP TABLE IF EXISTS temp.VerseKey")) &&
        build.exec(QStringLiteral("CREATE TEMP TABLE VerseKey (Book, Chapter, Row, "
                                  "PRIMARY KEY (Book, Chapter, Row)) WITHOUT ROWID")) &&
        // A verse without a book or chapter is never found by one, so it needs no key.
        build.exec(QStringLiteral("INSERT INTO temp.VerseKey SELECT Book, Chapter, rowid FROM main.Verse "
                                  "WHERE Book IS NOT NULL AND Chapter IS NOT NULL"));
    // A verse table that cannot be read this way is read as it is: choosing a book or chapter then
    // reports what is wrong with it.
    FVerseKeys = built;
    if (!built)
        build.exec(QStringLiteral("DROP TABLE IF EXISTS temp.VerseKey"));
}

void TDM1::SetupBible(const QString& ADB) {
    CloseBibleDatabase();
    BibleConnection->SetConnectionString(QStringLiteral("DriverID=SQLite;Database=") + ADB);
    // Read-only at the file level: no statement of any query can change a Bible database.
    BibleConnection->Open(true);
    try {
        BibleQuery->Open();
        BibleConnection->RequireColumns(QStringLiteral("Book"),
                                        {QStringLiteral("BookID"), QStringLiteral("Description")});
        BookQuery->Open();
        IndexVerses();
    } catch (...) {
        // No half-opened Bible stays behind a failed opening.
        CloseBibleDatabase();
        throw;
    }
}

QVector<int> TDM1::Chapters(int aBook) {
    VerseQuery->Close();
    VerseQuery->SetSQL(FVerseKeys ? KeyedChaptersSQL : ChaptersSQL);
    VerseQuery->SetParam(QStringLiteral("AID"), aBook);
    VerseQuery->Open();
    QVector<int> chapters;
    chapters.reserve(VerseQuery->RecordCount());
    const TField chapter = VerseQuery->FieldByName(QStringLiteral("Chapter"));
    for (VerseQuery->First(); !VerseQuery->Eof(); VerseQuery->Next())
        chapters << chapter.AsInteger();
    return chapters;
}

void TDM1::FindVerses(int aBook, int aChapter) {
    VerseQuery->Close();
    VerseQuery->SetSQL(FVerseKeys ? KeyedChapterVersesSQL : ChapterVersesSQL);
    VerseQuery->SetParam(QStringLiteral("AID"), aBook);
    VerseQuery->SetParam(QStringLiteral("CID"), aChapter);
    VerseQuery->Open();
    VerseQuery->First();
}

Song SongOfRow(const TQuery& songs, int row) {
    const auto text = [&songs, row](const char* field) {
        return songs.ValueAt(row, songs.FieldIndex(QLatin1String(field))).toString();
    };
    return {.Name = text("Name"),
            .Label = text("Label"),
            .Author = text("Author"),
            .Licence = text("Licence"),
            .Copyright = text("Copyright"),
            .Verses = text("Verses"),
            .Background = text("Background"),
            .Key = text("ID")};
}

Song TDM1::SongAt(int row) const {
    return SongOfRow(*SongQuery, row);
}

Song TDM1::AddSong(const Song& song) {
    SongQuery->Append(); // a new key, or the reason there is none
    const auto set = [this](const char* field, const QString& value) {
        SongQuery->FieldByName(QLatin1String(field)).SetAsString(value);
    };
    set("Name", song.Name);
    set("Label", song.Label);
    set("Author", song.Author);
    set("Licence", song.Licence);
    set("Copyright", song.Copyright);
    set("Verses", song.Verses);
    set("Background", song.Background);
    SongQuery->Post();
    return SongAt(SongQuery->RecNo() - 1);
}
