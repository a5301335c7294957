/*
 * Turns a failed SQL call into a sentence for the operator and recognises the texts of a lost or
 * unreachable server connection. PlainDatabaseReason checks the error text against known phrases
 * in a fixed order and otherwise passes the text on.
 */
#include "data/DatabaseError.h"

#include <QSqlError>

QString PlainDatabaseReason(const QSqlError& error) {
    const QString database = error.databaseText().trimmed();
    // The driver's text is used only when the database's own text is empty after trimming.
    const QString text = database.isEmpty() ? error.driverText().trimmed() : database;
    const auto says = [&text](const char* words) {
        return text.contains(QLatin1String(words), Qt::CaseInsensitive);
    };
    if (says("database is locked") || says("database table is locked") || says("database schema is locked"))
        return QStringLiteral("another program is writing to it. Try again in a moment.");
    if (says("database or disk is full"))
        return QStringLiteral("the disk is full.");
    if (says("attempt to write a readonly database"))
        return QStringLiteral("the file is read-only.");
    if (says("disk I/O error"))
        return QStringLiteral("the disk could not be read or written (an input/output error).");
    // The list in IsConnectionLoss also holds this function's own wording, "the server cannot be
    // reached", so a reason made here and checked again still counts as a lost connection.
    if (IsConnectionLoss(text))
        return QStringLiteral("the server cannot be reached.");
    if (says("unable to open database file"))
        return QStringLiteral("the file cannot be opened.");
    if (text.isEmpty())
        return QStringLiteral("the database gave no reason.");
    // Any other text is passed on as it is, with a full stop added unless it already ends in one.
    return text.endsWith(u'.') ? text : text + u'.';
}

bool IsConnectionLoss(const QString& reason) {
    // Not every failed connection: a wrong password or a missing database is said as the server says it.
    for (const char* words :
         {"server closed the connection", "no connection to the server", "terminating connection",
          "could not connect to server", "Connection refused", "timeout expired", "Network is unreachable",
          "No route to host", "the server cannot be reached"})
        if (reason.contains(QLatin1String(words), Qt::CaseInsensitive))
            return true;
    return false;
}
