/*
 * Runs a throwaway PostgreSQL server for the tests and gives each test a fresh database on it.
 * Shared builds one PgServer on first use: its constructor clears servers left by killed runs,
 * records this process's number, runs initdb and starts the server on a free loopback port; a post
 * routine stops it while the application object still exists. CreateDatabase hands out databases
 * named qm_test_1, qm_test_2 and so on, and PgLibrary copies a SQLite library into one. Every
 * server program goes through Run, which switches to the user postgres under root.
 */
#include "tests/support/PgServer.h"

#include "data/ConnectionConfig.h"
#include "data/LibraryCopy.h"
#include "data/TConnection.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <netinet/in.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The constructor throws, naming the package to install, when initdb or pg_ctl is not found in
// this folder.
const QString BinFolder = QStringLiteral("/usr/lib/postgresql/15/bin");
// initdb makes this user with trust authentication, so the connections made here give no password.
const QString User = QStringLiteral("qm");

// A port nobody listens on now: the kernel's choice for a socket bound to port 0.
int freePort() {
    // The socket is closed before returning, so the port is only known free at this moment; the
    // constructor retries when another program takes it first.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    // Zero means bind or getsockname failed, so there is no port to give the server.
    if (port == 0)
        throw std::runtime_error("no free port for the test PostgreSQL server");
    return port;
}

bool runningAsRoot() {
    return ::geteuid() == 0;
}

// The folders of the servers of this fixture: the test program's process number is kept in each.
const QString FolderPattern = QStringLiteral("quiremark-pg-XXXXXX");
// Holds the number of the test process owning the folder; RemoveAbandoned reads it back to tell
// live owners from dead ones.
const QString OwnerFile = QStringLiteral("test-program.pid");

} // namespace

// A test program that was killed left its server running and its folder behind: both go before a new one
// starts, so killed runs do not pile up servers.
void PgServer::RemoveAbandoned() const {
    const QDir temp(QDir::tempPath());
    for (const QFileInfo& folder : temp.entryInfoList({QStringLiteral("quiremark-pg-*")}, QDir::Dirs)) {
        QFile owner(folder.filePath() + u'/' + OwnerFile);
        if (!owner.open(QIODevice::ReadOnly))
            continue;
        // toInt gives 0 for text that is not a number, which the next check skips.
        const pid_t pid = owner.readAll().trimmed().toInt();
        // Signal 0 only probes: success, or any error but ESRCH (such as EPERM for another user's
        // process), means the owner may still live, so its folder is kept.
        if (pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        // A postmaster.pid left in the data folder means its server may still run; the immediate
        // stop is tried and its failure ignored, since the folder is removed anyway.
        if (QFileInfo::exists(folder.filePath() + QStringLiteral("/data/postmaster.pid"))) {
            try {
                Run(FBin + QStringLiteral("/pg_ctl"),
                    {QStringLiteral("-D"), folder.filePath() + QStringLiteral("/data"), QStringLiteral("-w"),
                     QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("immediate")});
            } catch (const std::runtime_error&) {
            }
        }
        QDir(folder.filePath()).removeRecursively();
    }
}

PgServer& PgServer::Shared() {
    // Function-local static: built on the first call, so a test program that never uses PostgreSQL
    // never runs initdb.
    static PgServer server;
    // The lambda runs once, registering the stop with Qt; post routines run while the application
    // object is being destroyed.
    static const bool stopAtEnd = [] {
        // Stopped while the application object still exists; the folder goes with the static object.
        qAddPostRoutine([] { Shared().Stop(); });
        return true;
    }();
    (void)stopAtEnd;
    return server;
}

// QTemporaryDir fills the Xs with random characters, so test programs running side by side get
// distinct folders, and it removes the folder when the server is destroyed.
PgServer::PgServer() : FDir(QDir::tempPath() + u'/' + FolderPattern), FBin(BinFolder) {
    if (!QFileInfo::exists(FBin + QStringLiteral("/initdb")) ||
        !QFileInfo::exists(FBin + QStringLiteral("/pg_ctl")))
        throw std::runtime_error(("The PostgreSQL server programs are missing (" + FBin.toStdString() +
                                  "/initdb, pg_ctl): install the package postgresql to run these tests."));
    if (!FDir.isValid())
        throw std::runtime_error("no temporary folder for the test PostgreSQL server");
    // Runs after this server's folder exists but before its owner file is written; with no owner
    // file yet, the scan skips the new folder.
    RemoveAbandoned();
    QFile owner(FDir.filePath(OwnerFile));
    if (owner.open(QIODevice::WriteOnly))
        owner.write(QByteArray::number(::getpid()));
    owner.close();
    // Under root, initdb and pg_ctl are run as postgres by Run, so that user must own the folder.
    if (runningAsRoot()) {
        // The server refuses to run as root: the folder becomes the user postgres's.
        const passwd* postgres = ::getpwnam("postgres");
        if (!postgres ||
            ::chown(FDir.path().toLocal8Bit().constData(), postgres->pw_uid, postgres->pw_gid) != 0)
            throw std::runtime_error("The test PostgreSQL server needs the user postgres to run as.");
    }
    // UTF8 and the C locale give the same encoding and sorting on every machine; --no-sync skips
    // flushing the new cluster to disk.
    Run(FBin + QStringLiteral("/initdb"),
        {QStringLiteral("-D"), FDir.filePath(QStringLiteral("data")), QStringLiteral("-A"),
         QStringLiteral("trust"), QStringLiteral("-U"), User, QStringLiteral("-E"), QStringLiteral("UTF8"),
         QStringLiteral("--locale=C"), QStringLiteral("--no-sync")});
    // Another program may take the port between asking for it and the server binding it: try another one.
    for (int attempt = 1;; ++attempt) {
        FPort = freePort();
        try {
            Start();
            return;
        } catch (const std::runtime_error&) {
            // After the third failed start the last error goes to the caller.
            if (attempt == 3)
                throw;
        }
    }
}

PgServer::~PgServer() {
    try {
        Stop();
    } catch (...) {
    }
}

void PgServer::Run(const QString& program, const QStringList& arguments) const {
    QProcess process;
    // Output and errors are merged so the thrown message carries whatever the program printed.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(FDir.path());
    if (runningAsRoot())
        process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                                             QStringLiteral("--"), program} +
                                                     arguments);
    else
        process.start(program, arguments);
    // Waits up to 60 seconds; a timeout, a crash or a nonzero exit code all throw.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw std::runtime_error((QFileInfo(program).fileName() + QStringLiteral(" failed: ") +
                                  QString::fromLocal8Bit(process.readAll()))
                                     .toStdString());
}

void PgServer::Start() {
    if (FRunning)
        return;
    // -w waits until the server accepts connections; -k puts the Unix socket in the private
    // folder, and listen_addresses keeps TCP to the loopback address.
    Run(FBin + QStringLiteral("/pg_ctl"),
        {QStringLiteral("-D"), FDir.filePath(QStringLiteral("data")), QStringLiteral("-l"),
         FDir.filePath(QStringLiteral("log")), QStringLiteral("-w"), QStringLiteral("-o"),
         QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off").arg(FPort).arg(FDir.path()),
         QStringLiteral("start")});
    // Set only after pg_ctl succeeded, so a failed start can be tried again and Stop stays a
    // no-op.
    FRunning = true;
}

void PgServer::Stop() {
    if (!FRunning)
        return;
    // Fast mode disconnects open sessions instead of waiting for clients to leave.
    Run(FBin + QStringLiteral("/pg_ctl"),
        {QStringLiteral("-D"), FDir.filePath(QStringLiteral("data")), QStringLiteral("-w"),
         QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("fast")});
    FRunning = false;
}

QString PgServer::CreateDatabase() {
    // Runs on the postgres database because the new one does not exist yet; the name goes into the
    // statement text, as identifiers cannot be bound values.
    const QString name = QStringLiteral("qm_test_%1").arg(++FDatabases);
    Exec(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(name));
    return name;
}

QString PgServer::ConnectionString(const QString& database) const {
    // The two-argument arg fills %2 and %3 in one pass, so a % in the database name is never read
    // as a placeholder.
    return QStringLiteral("DriverID=PG;Server=127.0.0.1;Port=%1;Database=%2;User_Name=%3")
        .arg(FPort)
        .arg(database, User);
}

QVariant PgServer::Scalar(const QString& database, const QString& sql, const QVariantList& values) const {
    // The atomic counter gives each call its own connection name, so calls from different threads
    // never share one in Qt's connection registry.
    static QAtomicInt counter;
    const QString name = QStringLiteral("pg-test-direct#%1").arg(counter.fetchAndAddRelaxed(1));
    QVariant result;
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(FPort);
        db.setDatabaseName(database);
        db.setUserName(User);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            bool done = false;
            // Without values the text is executed directly, with no prepare step.
            if (values.isEmpty()) {
                done = query.exec(sql);
            } else {
                query.prepare(sql);
                for (const QVariant& value : values)
                    query.addBindValue(value);
                done = query.exec();
            }
            // Only the first column of the first row of a SELECT is returned; other statements
            // give an invalid QVariant.
            if (!done)
                error = sql + QStringLiteral(": ") + query.lastError().text();
            else if (query.isSelect() && query.next())
                result = query.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // Thrown only after the connection is removed, so a failure leaves no registered connection
    // behind.
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
    return result;
}

// Each PgLibrary gets a new database on the shared server, starting that server on first use.
PgLibrary::PgLibrary() : FName(PgServer::Shared().CreateDatabase()) {}

PgLibrary::PgLibrary(const QString& fromFile) : PgLibrary() {
    // The SQLite file is opened as the source and the new database as the target; LibraryCopy
    // receives both connections with the file's path and the database's name.
    TConnection source(QStringLiteral("pg-test-source"));
    source.SetConnectionString(ConnectionConfig::ConnectionStringFor(fromFile));
    source.Open(true);
    TConnection target(QStringLiteral("pg-test-target"));
    target.SetConnectionString(ConnectionString());
    target.Open();
    LibraryCopy::Copy(source.Database(), fromFile, target.Database(), FName);
}
