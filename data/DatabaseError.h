#pragma once

#include "platform/Exception.h"

class QSqlError;

// A failure of the data layer: the database's own text, with the file it concerns where known.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// A change refused because another program changed the same record since it was read; the record and the
// change stay as they were, so nothing typed is lost.
class EChangedElsewhere : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// A new record the dataset could not set up (no key could be generated).
class EBlankDataInvalid : public Exception {
public:
    using Exception::Exception;
};

// The reason of a failed database call as a plain sentence for the operator: SQLite's own words where they
// say something ("file is not a database"), plain words for the usual troubles (a lock held by another
// program, a full disk), never the driver's "Unable to fetch row".
QString PlainDatabaseReason(const QSqlError& error);

// True for the texts of a connection to a database server that was lost or could not be made.
bool IsConnectionLoss(const QString& reason);
