/*
 * An in-memory dataset over one SQL statement. Open runs the statement once, copies every row into
 * FRows and sorts them by the local index fields; navigation and searching then only move FCurrent
 * among those rows. When the statement has the shape "select * from <table> ..." and an update
 * option is on, Open also selects the table's row key as an extra first column, so Edit, Insert
 * and Delete can write back through statements keyed by it, and Post moves a changed row to its
 * sorted place. Lazy fields are read as nulls and filled per row or all at once. A case-folded
 * prefix index, built by LocatePrefix, is kept in step with every row insert, removal, move and
 * change.
 */
#include "data/TQuery.h"

#include "data/DatabaseError.h"
#include "data/Song.h"
#include "data/TConnection.h"
#include "platform/Exception.h"
#include "platform/TextUtils.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <utility>

namespace {

// Alias of the row key column that Open and RefreshRow put before the table's own columns; Open
// keeps that column out of the field names.
const QString RowIdAlias = QStringLiteral("qm_rowid_");

// "select * from <table> <rest>": the only shape whose rows can be changed.
const QRegularExpression& updatableShape() {
    // Capture 1 is the table name and capture 2 all that follows it, which Open appends to its
    // rewritten select: "select * from Songs order by Name" gives "Songs" and " order by Name".
    // The text after the name may span lines.
    static const QRegularExpression shape(
        QStringLiteral(R"(^\s*select\s+\*\s+from\s+([A-Za-z_][A-Za-z0-9_]*)\b(.*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return shape;
}

// Only integer and double variants count; a number held as text does not, so it is compared as
// text. Example: "10" against the integer 9 compares "10" with "9" and sorts first.
bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Order of the local index: missing values first, numbers by value, everything else as text.
int compareValues(const QVariant& a, const QVariant& b) {
    const bool aNull = a.isNull();
    const bool bNull = b.isNull();
    // A null against a value gives 0 - 1 = -1, so the null sorts first; two nulls give 0.
    if (aNull || bNull)
        return int(bNull) - int(aNull);
    if (isNumber(a) && isNumber(b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return a.toString().compare(b.toString(), Qt::CaseSensitive);
}

// Two nulls are equal and a null never equals a value; numbers compare as doubles, so the integer
// 1 equals 1.0; anything else compares as text, with or without case.
bool sameValue(const QVariant& a, const QVariant& b, bool caseInsensitive) {
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    return a.toString().compare(b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

} // namespace

QString TField::FieldName() const {
    return FQuery->FFieldNames.at(FIndex);
}

// Reads through ValueAt, so a lazy field is loaded on first read and a missing current row gives
// an invalid variant.
QVariant TField::Value() const {
    return FQuery->ValueAt(FQuery->FCurrent, FIndex);
}

bool TField::IsNull() const {
    return Value().isNull();
}

QString TField::AsString() const {
    return Value().toString();
}

// A null gives 0 and a numeric variant converts directly; only text goes through StrToInt.
int TField::AsInteger() const {
    const QVariant value = Value();
    if (value.isNull())
        return 0;
    if (isNumber(value))
        return value.toInt();
    return StrToInt(value.toString());
}

void TField::SetValue(const QVariant& value) {
    FQuery->SetFieldValue(FIndex, value);
}

TQuery::TQuery(const QString& name, TConnection* connection, QObject* parent)
    : QObject(parent), FName(name), FConnection(connection) {
    setObjectName(name);
}

TQuery::~TQuery() = default;

// The open rows always come from the statement set: changing it closes the query, and the new text
// runs at the next Open.
void TQuery::SetSQL(const QString& sql) {
    Close();
    FSQL = sql;
}

// Parameters stay across SetSQL; Open binds only those whose ":name" appears in the statement it
// runs.
void TQuery::SetParam(const QString& name, const QVariant& value) {
    FParams[name] = value;
}

// On an open query the rows are sorted again at once, between reset signals; a closed query uses
// the order at its next Open.
void TQuery::SetIndexFieldNames(const QString& names) {
    FIndexFieldNames = names;
    if (Active()) {
        emit rowsAboutToBeReset();
        SortRows();
        RowsChanged();
        emit rowsReset();
        emit dataChanged();
    }
}

void TQuery::RaiseError(const QString& what, const QString& reason) const {
    FConnection->RaiseError(what, reason);
}

void TQuery::Open() {
    // An open query is not read again; Refresh sets the state to inactive first for that reason.
    if (Active())
        return;
    if (!FConnection || !FConnection->Connected())
        throw EDatabaseError(QStringLiteral("%1: the database is not connected.").arg(FName));

    const auto match = updatableShape().match(FSQL);
    const bool wantsChanges =
        FUpdateOptions.EnableInsert || FUpdateOptions.EnableUpdate || FUpdateOptions.EnableDelete;
    // Rows can be changed only when the statement matches the shape and at least one update option
    // is on; otherwise the statement runs as written and the query is read-only.
    FUpdateTable = match.hasMatch() && wantsChanges ? match.captured(1) : QString();
    FDialect = FConnection->Dialect();
    // A table whose rows have no lasting name can only be read.
    FRowKey = FUpdateTable.isEmpty() ? QString() : FDialect.RowKey(FConnection->Database(), FUpdateTable);
    // Without a row key there is nothing to name a row by in UPDATE or DELETE, so the query
    // becomes read-only.
    if (FRowKey.isEmpty())
        FUpdateTable.clear();
    // Lazy fields are selected as empty values and read from the table when first asked for.
    QString selectList = QStringLiteral("*");
    FLazyFields.clear();
    // Lazy fields need the row key to be read later, so they apply only to a changeable table.
    // Names are split on ';', trimmed and matched with the table's columns without regard to case;
    // each lazy column is selected as NULL under its own name and its position is recorded in
    // FLazyFields.
    if (!FUpdateTable.isEmpty() && !FLazyFieldNames.isEmpty()) {
        const QStringList lazyNames = FLazyFieldNames.split(u';', Qt::SkipEmptyParts);
        const QSqlRecord columns = FConnection->Database().record(FDialect.CatalogName(FUpdateTable));
        QStringList parts;
        for (int i = 0; i < columns.count(); ++i) {
            const QString name = columns.fieldName(i);
            const bool lazy = std::any_of(lazyNames.begin(), lazyNames.end(), [&](const QString& lazyName) {
                return lazyName.trimmed().compare(name, Qt::CaseInsensitive) == 0;
            });
            parts << (lazy ? QStringLiteral("NULL as %1").arg(FDialect.Quoted(name)) : FDialect.Quoted(name));
            if (lazy)
                FLazyFields << i;
        }
        if (!parts.isEmpty())
            selectList = parts.join(QStringLiteral(", "));
        else
            FLazyFields.clear();
    }
    // For a changeable table the statement is rebuilt around the key, as "select <key> as
    // qm_rowid_, <columns> from Songs order by Name".
    const QString sql = FUpdateTable.isEmpty()
                            ? FSQL
                            : QStringLiteral("select %1 as %2, %3 from %4%5")
                                  .arg(FRowKey, RowIdAlias, selectList, FUpdateTable, match.captured(2));

    QSqlQuery query(FConnection->Database());
    // The result is read once, front to back, into memory.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        RaiseError(QStringLiteral("Cannot open a query on"), PlainDatabaseReason(query.lastError()));
    // A parameter is bound only where its placeholder appears in the statement.
    for (const auto& [name, value] : FParams)
        if (sql.contains(u':' + name))
            query.bindValue(u':' + name, value);
    if (!query.exec())
        RaiseError(QStringLiteral("Cannot open a query on"), PlainDatabaseReason(query.lastError()));

    emit rowsAboutToBeReset();
    const QSqlRecord record = query.record();
    // With the key column first, field positions count only the table's own columns and the key
    // goes to Row::Key.
    const int firstField = FUpdateTable.isEmpty() ? 0 : 1;
    FFieldNames.clear();
    for (int i = firstField; i < record.count(); ++i)
        FFieldNames << SqlDialect::Spelled(record.fieldName(i));
    const int fieldCount = static_cast<int>(FFieldNames.size());

    FRows.clear();
    const bool lazy = !FLazyFields.isEmpty();
    // FMaxRecords 0 reads every row; 50 stops after 50.
    while ((FMaxRecords == 0 || static_cast<int>(FRows.size()) < FMaxRecords) && query.next()) {
        Row row;
        if (firstField == 1)
            row.Key = query.value(0);
        // Without lazy fields every row counts as loaded, so LoadLazyFields never has to query.
        row.LazyLoaded = !lazy;
        row.Values.reserve(fieldCount);
        for (int i = 0; i < fieldCount; ++i)
            row.Values.append(query.value(i + firstField));
        FRows.push_back(std::move(row));
    }
    SortRows();
    RowsChanged();
    // The cursor starts on the first sorted row: Bof is set, and Eof only when there are no rows.
    FCurrent = 0;
    FBof = true;
    FEof = FRows.empty();
    FModified = false;
    FState = TDataSetState::dsBrowse;
    emit rowsReset();
    emit activeChanged();
    emit dataChanged();
}

// A closed query returns here; otherwise rows and field names go, and controls hear a reset and an
// activeChanged but no dataChanged.
void TQuery::Close() {
    if (!Active())
        return;
    emit rowsAboutToBeReset();
    FRows.clear();
    FFieldNames.clear();
    RowsChanged();
    FCurrent = 0;
    FBof = FEof = true;
    FModified = false;
    FState = TDataSetState::dsInactive;
    emit rowsReset();
    emit activeChanged();
}

// A pending edit is posted or cancelled first. The current key and position are kept, so after
// reading the same record stays current if it still exists; otherwise the old position is kept,
// clamped: at index 7 with 5 rows left, the cursor goes to 4. A null key, as in a read-only query,
// always falls back to the position.
void TQuery::Refresh() {
    RequireActive();
    CheckBrowseMode();
    const QVariant currentKey = FRows.empty() ? QVariant() : FRows[FCurrent].Key;
    const int currentIndex = FCurrent;
    FState = TDataSetState::dsInactive; // Open reads the rows again; the links hear it as opened
    try {
        Open();
    } catch (...) {
        // Open throws before it touches the rows, so the rows read before are still there and the
        // query stays open on them.
        FState = TDataSetState::dsBrowse; // the rows read before stay, as they were
        throw;
    }
    auto found = std::find_if(FRows.begin(), FRows.end(),
                              [&](const Row& r) { return !currentKey.isNull() && r.Key == currentKey; });
    if (found != FRows.end())
        FCurrent = static_cast<int>(found - FRows.begin());
    else
        FCurrent = std::clamp(currentIndex, 0, std::max(0, RecordCount() - 1));
    emit recordMoved();
}

void TQuery::RequireActive() const {
    if (!Active())
        throw EDatabaseError(
            QStringLiteral("%1: cannot perform this operation on a closed dataset.").arg(FName));
}

// Both the matching update option and a changeable table are needed.
void TQuery::RequireUpdatable(bool allowed, const char* what) const {
    RequireActive();
    if (!allowed || FUpdateTable.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: %2 is not allowed.").arg(FName, QLatin1String(what)));
}

// stateChanged is sent only on a real change.
void TQuery::SetState(TDataSetState state) {
    if (FState == state)
        return;
    FState = state;
    emit stateChanged();
}

// A pending edit is posted or cancelled first. An index past either end sets Bof or Eof while the
// cursor stays clamped to the nearest row: with 3 rows at row 2, Next asks for 3, sets Eof, leaves
// the cursor on 2 and sends no recordMoved.
void TQuery::MoveTo(int index) {
    CheckBrowseMode();
    const int last = RecordCount() - 1;
    FBof = index < 0 || FRows.empty();
    FEof = index > last || FRows.empty();
    const int target = std::clamp(index, 0, std::max(0, last));
    if (target != FCurrent) {
        FCurrent = target;
        emit recordMoved();
    }
}

void TQuery::First() {
    RequireActive();
    MoveTo(0);
    // First sets Bof even when the cursor was already on row 0, which MoveTo does not; Last sets
    // Eof the same way.
    FBof = true;
}

void TQuery::Last() {
    RequireActive();
    MoveTo(RecordCount() - 1);
    FEof = true;
}

void TQuery::Prior() {
    RequireActive();
    MoveTo(FCurrent - 1);
}

void TQuery::Next() {
    RequireActive();
    MoveTo(FCurrent + 1);
}

// Record numbers count from 1; a number out of range is ignored.
void TQuery::SetRecNo(int recNo) {
    RequireActive();
    if (recNo >= 1 && recNo <= RecordCount())
        MoveTo(recNo - 1);
}

// Searches the rows in their present order and the first match wins. A lazy field is loaded row by
// row as the search passes, which can run one query per row. A closed query gives false, an
// unknown field throws.
bool TQuery::Locate(const QString& fieldName, const QVariant& value, bool caseInsensitive) {
    if (!Active())
        return false;
    CheckBrowseMode();
    const int field = RequireField(fieldName);
    const bool lazy = FLazyFields.contains(field);
    for (int i = 0; i < RecordCount(); ++i) {
        if (lazy)
            LoadLazyFields(FRows[i]);
        if (sameValue(FRows[i].Values[field], value, caseInsensitive)) {
            MoveToFound(i);
            return true;
        }
    }
    return false;
}

// A found row is a real row, so both Bof and Eof are cleared.
void TQuery::MoveToFound(int index) {
    FBof = FEof = false;
    if (index != FCurrent) {
        FCurrent = index;
        emit recordMoved();
    }
}

int TQuery::RequireField(const QString& name) const {
    const int index = FieldIndex(name);
    if (index < 0)
        throw EDatabaseError(QStringLiteral("%1: field '%2' not found.").arg(FName, name));
    return index;
}

// An empty prefix moves to the first row. The index is built on the first call for a field and
// kept, by the Index* methods below, until a call names another field, which builds it again. Its
// entries are (folded value, row), sorted.
bool TQuery::LocatePrefix(const QString& fieldName, const QString& prefix) {
    if (!Active())
        return false;
    CheckBrowseMode();
    const int field = RequireField(fieldName);
    if (FRows.empty())
        return false;
    int found = 0;
    if (!prefix.isEmpty()) {
        if (!FPrefixIndex || FPrefixIndex->Field != field) {
            FPrefixIndex = std::make_unique<PrefixIndex>();
            FPrefixIndex->Field = field;
            FPrefixIndex->Entries.reserve(FRows.size());
            for (int i = 0; i < RecordCount(); ++i)
                FPrefixIndex->Entries.emplace_back(ValueAt(i, field).toString().toCaseFolded(), i);
            std::sort(FPrefixIndex->Entries.begin(), FPrefixIndex->Entries.end());
            ++FPrefixIndexBuilds;
        }
        // The folded values that begin with the folded prefix are one run of the index; of its rows the one
        // that comes first in the query's own order wins.
        const QString folded = prefix.toCaseFolded();
        const auto& entries = FPrefixIndex->Entries;
        // Row numbers are never below 0, so the pair with -1 lands before every entry of the
        // folded prefix itself. Example: rows 0 "Amazing Grace", 1 "Abide", 2 "amen" file as
        // abide/1, amazing grace/0, amen/2; "Am" finds the run of 0 and 2, and row 0 wins.
        auto it = std::lower_bound(entries.begin(), entries.end(), std::pair<QString, int>(folded, -1));
        found = -1;
        for (; it != entries.end() && it->first.startsWith(folded); ++it)
            if (found < 0 || it->second < found)
                found = it->second;
        if (found < 0)
            return false;
    }
    MoveToFound(found);
    return true;
}

// Case-insensitive; the first matching name wins, and -1 means none.
int TQuery::FieldIndex(const QString& name) const {
    for (int i = 0; i < FFieldNames.size(); ++i)
        if (FFieldNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TField TQuery::FieldByName(const QString& name) {
    return TField(this, RequireField(name));
}

// Out-of-range positions give an invalid variant. A row's lazy fields are loaded on first read
// even through this const method, since LoadLazyFields fills its cached values in place.
QVariant TQuery::ValueAt(int row, int field) const {
    if (row < 0 || row >= RecordCount() || field < 0 || field >= FieldCount())
        return {};
    const Row& values = FRows[row];
    if (!values.LazyLoaded && FLazyFields.contains(field))
        LoadLazyFields(values);
    return values.Values[field];
}

bool TQuery::CanModify() const {
    return Active() && !FUpdateTable.isEmpty() &&
           (FUpdateOptions.EnableInsert || FUpdateOptions.EnableUpdate || FUpdateOptions.EnableDelete);
}

// Only in edit or insert state. The row's lazy fields are loaded before the value is set, so a
// later load cannot overwrite it.
void TQuery::SetFieldValue(int field, const QVariant& value) {
    if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert)
        throw EDatabaseError(QStringLiteral("%1: the dataset is not in edit or insert mode.").arg(FName));
    LoadLazyFields(FRows[FCurrent]);
    FRows[FCurrent].Values[field] = value;
    FModified = true;
    // The prefix index is refiled when its own field changed.
    if (FPrefixIndex && FPrefixIndex->Field == field)
        IndexRowChanged(FCurrent);
    emit rowChanged(FCurrent);
    emit fieldChanged(field);
}

// Already editing or inserting returns here; an empty query starts a new row instead. The row's
// lazy values are loaded before the snapshot, so PostUpdate compares against them and Cancel can
// restore them.
void TQuery::Edit() {
    if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert)
        return;
    RequireUpdatable(FUpdateOptions.EnableUpdate, "changing a record");
    if (FRows.empty()) {
        Append();
        return;
    }
    LoadLazyFields(FRows[FCurrent]);
    FOriginal = FRows[FCurrent];
    FModified = false;
    FChangedElsewhere = false;
    SetState(TDataSetState::dsEdit);
}

// A pending edit is posted or cancelled before the new row goes in; Insert places it at the
// cursor, Append after the last row.
void TQuery::Insert() {
    RequireUpdatable(FUpdateOptions.EnableInsert, "inserting a record");
    CheckBrowseMode();
    BeginNewRow(FCurrent);
}

void TQuery::Append() {
    RequireUpdatable(FUpdateOptions.EnableInsert, "inserting a record");
    CheckBrowseMode();
    BeginNewRow(RecordCount());
}

// The new row has no key and all fields null, and the index entries at or after its position shift
// up. The new-record handler runs once the state is insert, so it can set fields; if it throws,
// the row is cancelled and the error passed on.
void TQuery::BeginNewRow(int position) {
    Row row;
    row.Values.resize(FieldCount());
    FRowBeforeInsert = FCurrent;
    emit rowAboutToBeInserted(position);
    FRows.insert(FRows.begin() + position, std::move(row));
    IndexRowInserted(position);
    FCurrent = position;
    emit rowInserted(position);
    FBof = FEof = false;
    FModified = false;
    SetState(TDataSetState::dsInsert);
    emit dataChanged();
    if (!FOnNewRecord)
        return;
    try {
        FOnNewRecord(*this);
    } catch (...) {
        Cancel();
        throw;
    }
}

// Outside edit and insert nothing happens. If the write throws, the state stays as it was, so the
// edit can be changed and posted again or cancelled.
void TQuery::Post() {
    if (FState == TDataSetState::dsEdit) {
        PostUpdate();
    } else if (FState == TDataSetState::dsInsert) {
        PostInsert();
        // The row was read back from the database, which can change the indexed value.
        IndexRowChanged(FCurrent); // the database may have filled in values
    } else {
        return;
    }
    FModified = false;
    emit rowChanged(FCurrent);
    // Only this row can be out of order now; RepositionRow moves it and keeps it current.
    RepositionRow(FCurrent);
    SetState(TDataSetState::dsBrowse);
    emit dataChanged();
    emit recordMoved();
}

// Only changed fields are written. With RefuseChangedElsewhere each changed field also has to hold
// its original value in the stored row. Example: a changed Name gives "UPDATE Songs SET Name = ?
// WHERE <key> = ? AND <Name same as ?>", bound to the new name, the key and the old name, the
// order of the placeholders. With no changed field no statement runs.
void TQuery::PostUpdate() {
    Row& row = FRows[FCurrent];
    QStringList assignments;
    QStringList unchangedSinceRead;
    QVector<QVariant> values;
    QVector<QVariant> originals;
    for (int i = 0; i < FieldCount(); ++i) {
        // A field is unchanged only when it is equal and equally null.
        if (row.Values[i] == FOriginal.Values[i] && row.Values[i].isNull() == FOriginal.Values[i].isNull())
            continue;
        assignments << FDialect.Quoted(FFieldNames[i]) + QStringLiteral(" = ?");
        values << row.Values[i];
        // Another program may have changed the record since it was read: the change is written only over
        // the values it was made from, so neither program's words are lost without a word.
        if (FUpdateOptions.RefuseChangedElsewhere) {
            unchangedSinceRead << FDialect.SameAs(FDialect.Quoted(FFieldNames[i]));
            originals << FOriginal.Values[i];
        }
    }
    if (assignments.isEmpty())
        return;
    QSqlQuery update(FConnection->Database());
    // The key condition goes first, so its placeholder follows the SET values as the binding order
    // needs.
    unchangedSinceRead.prepend(FRowKey + QStringLiteral(" = ?"));
    if (!update.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(FDialect.Quoted(FUpdateTable), assignments.join(QStringLiteral(", ")),
                                 unchangedSinceRead.join(QStringLiteral(" AND ")))))
        RaiseError(QStringLiteral("Cannot save a change to"), PlainDatabaseReason(update.lastError()));
    for (const QVariant& value : values)
        update.addBindValue(value);
    update.addBindValue(row.Key);
    for (const QVariant& value : originals)
        update.addBindValue(value);
    if (!update.exec())
        RaiseError(QStringLiteral("Cannot save a change to"), PlainDatabaseReason(update.lastError()));
    // One row changed means the write took. On PostgreSQL, when the key column is one of the
    // fields, Row::Key follows its new value so later statements still find the row.
    if (update.numRowsAffected() == 1) {
        // A changed primary key is the row's new name.
        const int keyField = FieldIndex(QString(FRowKey).remove(u'"'));
        if (FDialect.IsPostgres() && keyField >= 0)
            row.Key = row.Values[keyField];
        return;
    }
    // No row changed: the row either still exists, so a compared field had been changed elsewhere,
    // or it was deleted. The first sets FChangedElsewhere, so Cancel reads the stored row back,
    // and throws EChangedElsewhere naming the fields that differ.
    QSqlQuery exists(FConnection->Database());
    exists.prepare(
        QStringLiteral("select * from %1 where %2 = ?").arg(FDialect.Quoted(FUpdateTable), FRowKey));
    exists.addBindValue(row.Key);
    if (exists.exec() && exists.next()) {
        FChangedElsewhere = true;
        const QStringList changed = ChangedColumns(exists);
        const QString what =
            FUpdateTable.compare(SongTable::Name, Qt::CaseInsensitive) == 0
                ? QStringLiteral("This song was changed by another program since you opened it.")
                : QStringLiteral("This record was changed by another program since you opened it.");
        throw EChangedElsewhere(
            changed.isEmpty()
                ? what
                : what + QStringLiteral(" Changed there: %1.").arg(changed.join(QStringLiteral(", "))));
    }
    RaiseError(QStringLiteral("Cannot save a change to"),
               QStringLiteral("the record was deleted by another program."));
}

// Compares the stored values with the values the edit started from, case-sensitively; fields
// missing from the stored record are skipped.
QStringList TQuery::ChangedColumns(const QSqlQuery& stored) const {
    QStringList changed;
    const QSqlRecord record = stored.record();
    for (int i = 0; i < FieldCount(); ++i) {
        const int column = record.indexOf(FFieldNames[i]);
        if (column >= 0 && !sameValue(stored.value(column), FOriginal.Values[i], false))
            changed << FFieldNames[i];
    }
    return changed;
}

// Null fields are left out, so the database fills in its defaults; with every field null the row
// is inserted with DEFAULT VALUES.
void TQuery::PostInsert() {
    Row& row = FRows[FCurrent];
    QStringList columns;
    QVector<QVariant> values;
    for (int i = 0; i < FieldCount(); ++i) {
        if (row.Values[i].isNull())
            continue;
        columns << FDialect.Quoted(FFieldNames[i]);
        values << row.Values[i];
    }
    QSqlQuery insert(FConnection->Database());
    // PostgreSQL tells the new row's key in the answer; SQLite through the last rowid.
    const QString returning = FDialect.IsPostgres() ? QStringLiteral(" RETURNING ") + FRowKey : QString();
    bool prepared = false;
    if (columns.isEmpty()) {
        prepared = insert.prepare(
            QStringLiteral("INSERT INTO %1 DEFAULT VALUES%2").arg(FDialect.Quoted(FUpdateTable), returning));
    } else {
        QStringList marks(columns.size(), QStringLiteral("?"));
        prepared = insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)%4")
                                      .arg(FDialect.Quoted(FUpdateTable), columns.join(QStringLiteral(", ")),
                                           marks.join(QStringLiteral(", ")), returning));
        for (const QVariant& value : values)
            insert.addBindValue(value);
    }
    if (!prepared)
        RaiseError(QStringLiteral("Cannot add a record to"), PlainDatabaseReason(insert.lastError()));
    if (!insert.exec())
        RaiseError(QStringLiteral("Cannot add a record to"), PlainDatabaseReason(insert.lastError()));
    // On PostgreSQL the RETURNING answer gives the key, and a missing answer leaves it null;
    // elsewhere it comes from the last insert id.
    row.Key = FDialect.IsPostgres() ? (insert.next() ? insert.value(0) : QVariant()) : insert.lastInsertId();
    // Set before ReloadRow, so the new row counts as loaded even if reading it back fails.
    row.LazyLoaded = true; // a new row holds all its values
    ReloadRow(row);
}

// Reads a posted row back, so values the database filled in (defaults, rowid keys) show.
void TQuery::ReloadRow(Row& row) {
    QSqlQuery select(FConnection->Database());
    select.prepare(
        QStringLiteral("select * from %1 where %2 = ?").arg(FDialect.Quoted(FUpdateTable), FRowKey));
    select.addBindValue(row.Key);
    if (!select.exec() || !select.next())
        return;
    const QSqlRecord record = select.record();
    for (int i = 0; i < FieldCount(); ++i) {
        const int column = record.indexOf(FFieldNames[i]);
        if (column >= 0)
            row.Values[i] = select.value(column);
    }
    row.LazyLoaded = true;
}

// Names in FLazyFields order; LoadLazyFields and ApplyLazyFields rely on that order to put each
// read column back in its field.
QString TQuery::LazyColumns() const {
    QStringList columns;
    for (int field : FLazyFields)
        columns << FDialect.Quoted(FFieldNames[field]);
    return columns.join(QStringLiteral(", "));
}

// A new row without a key and a row already loaded need no query. A failed read leaves the row
// unloaded.
void TQuery::LoadLazyFields(const Row& row) const {
    if (row.LazyLoaded || FLazyFields.isEmpty() || row.Key.isNull())
        return;
    QSqlQuery select(FConnection->Database());
    select.setForwardOnly(true);
    select.prepare(QStringLiteral("select %1 from %2 where %3 = ?")
                       .arg(LazyColumns(), FDialect.Quoted(FUpdateTable), FRowKey));
    select.addBindValue(row.Key);
    // A row that cannot be read now (the file busy, the row deleted by another program) stays unread and
    // is tried again at the next look; it shows empty values meanwhile.
    if (!select.exec() || !select.next())
        return;
    Row& target = const_cast<Row&>(row);
    for (int i = 0; i < FLazyFields.size(); ++i)
        target.Values[FLazyFields[i]] = select.value(i);
    target.LazyLoaded = true;
}

// The key comes first, then the lazy columns; empty for a closed query or one without lazy fields.
QString TQuery::AllLazyFieldsSQL() const {
    if (!Active() || FLazyFields.isEmpty())
        return {};
    return QStringLiteral("select %1, %2 from %3").arg(FRowKey, LazyColumns(), FDialect.Quoted(FUpdateTable));
}

// Takes the database as an argument, so a caller can run it over another connection. A failed
// prepare or exec gives no rows and, when failure is given, the database's reason.
std::vector<QVector<QVariant>> TQuery::ReadAllLazyFields(const QSqlDatabase& db, const QString& sql,
                                                         QString* failure) {
    std::vector<QVector<QVariant>> rows;
    QSqlQuery select(db);
    select.setForwardOnly(true);
    if (!select.prepare(sql) || !select.exec()) {
        if (failure)
            *failure = PlainDatabaseReason(select.lastError());
        return rows;
    }
    const int columns = select.record().count();
    while (select.next()) {
        QVector<QVariant> row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(select.value(i));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Rows are matched by key text. Only rows still unloaded with a key are filled, so values loaded
// or edited meanwhile stay; a result row whose key is not among them, or whose width is not the
// key plus the lazy fields, is skipped. Example: {7, "words"} fills the lazy field of the row
// keyed 7. dataChanged is sent even when nothing matched.
void TQuery::ApplyLazyFields(const std::vector<QVector<QVariant>>& rows) {
    if (!Active() || FLazyFields.isEmpty() || rows.empty())
        return;
    QHash<QString, int> unread;
    for (int i = 0; i < RecordCount(); ++i)
        if (!FRows[i].LazyLoaded && !FRows[i].Key.isNull())
            unread.insert(FRows[i].Key.toString(), i);
    for (const QVector<QVariant>& read : rows) {
        const auto found = unread.constFind(read.value(0).toString());
        if (found == unread.constEnd() || read.size() != FLazyFields.size() + 1)
            continue;
        Row& row = FRows[*found];
        for (int i = 0; i < FLazyFields.size(); ++i)
            row.Values[FLazyFields[i]] = read[i + 1];
        row.LazyLoaded = true;
    }
    emit dataChanged();
}

// Does nothing when every keyed row is loaded; otherwise one query reads the lazy fields of the
// whole table instead of one per row, and a failure goes to RaiseError before anything is applied.
void TQuery::LoadAllLazyFields() {
    const bool unread = std::any_of(FRows.begin(), FRows.end(),
                                    [](const Row& row) { return !row.LazyLoaded && !row.Key.isNull(); });
    const QString sql = AllLazyFieldsSQL();
    if (!unread || sql.isEmpty())
        return;
    QString failure;
    const auto rows = ReadAllLazyFields(FConnection->Database(), sql, &failure);
    if (!failure.isEmpty())
        RaiseError(QStringLiteral("Cannot read"), failure);
    ApplyLazyFields(rows);
}

// The prefix index shifts between the two removal signals, so listeners of rowRemoved see it in
// step.
void TQuery::EraseRow(int index) {
    emit rowAboutToBeRemoved(index);
    FRows.erase(FRows.begin() + index);
    IndexRowRemoved(index);
    emit rowRemoved(index);
}

// An edit gets the snapshot back and, after a refused post, the stored row read again; the prefix
// index is refiled when its value changed. A new row is removed and the cursor goes back to the
// row current before the insert, clamped.
void TQuery::Cancel() {
    if (FState == TDataSetState::dsEdit) {
        const bool indexedValueChanged = FPrefixIndex && FRows[FCurrent].Values[FPrefixIndex->Field] !=
                                                             FOriginal.Values[FPrefixIndex->Field];
        FRows[FCurrent] = FOriginal;
        // Abandoning a refused change shows the record as the other program left it.
        const bool reload = std::exchange(FChangedElsewhere, false);
        if (reload)
            ReloadRow(FRows[FCurrent]);
        if (indexedValueChanged || reload)
            IndexRowChanged(FCurrent);
        emit rowChanged(FCurrent);
    } else if (FState == TDataSetState::dsInsert) {
        // Out of insert state before the row goes, so whoever hears of the removal sees a settled dataset.
        FState = TDataSetState::dsBrowse;
        FModified = false;
        EraseRow(FCurrent);
        FCurrent = std::clamp(FRowBeforeInsert, 0, std::max(0, RecordCount() - 1));
        FEof = FRows.empty();
        FBof = FRows.empty();
    } else {
        return;
    }
    FModified = false;
    // After an insert the state is already browse, so stateChanged is sent here directly and is
    // still heard once.
    if (FState != TDataSetState::dsBrowse)
        SetState(TDataSetState::dsBrowse);
    else
        emit stateChanged();
    emit dataChanged();
    emit recordMoved();
}

// Navigation and other calls that need browse state post a modified row and cancel an unmodified
// one. A post that throws leaves the row in its edit.
void TQuery::CheckBrowseMode() {
    if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert)
        return;
    if (FModified)
        Post();
    else
        Cancel();
}

// In insert state only the new row is dropped and nothing reaches the database; an edit is
// cancelled before the stored row is deleted by its key.
void TQuery::Delete() {
    RequireUpdatable(FUpdateOptions.EnableDelete, "deleting a record");
    if (FState == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (FRows.empty())
        throw EDatabaseError(QStringLiteral("%1: there is no record to delete.").arg(FName));
    if (FState == TDataSetState::dsEdit)
        Cancel();
    QSqlQuery remove(FConnection->Database());
    if (!remove.prepare(
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(FDialect.Quoted(FUpdateTable), FRowKey)))
        RaiseError(QStringLiteral("Cannot delete a record of"), PlainDatabaseReason(remove.lastError()));
    remove.addBindValue(FRows[FCurrent].Key);
    if (!remove.exec())
        RaiseError(QStringLiteral("Cannot delete a record of"), PlainDatabaseReason(remove.lastError()));
    EraseRow(FCurrent);
    // The cursor keeps its index, clamped: deleting row 4 of 5 leaves it on row 3.
    FCurrent = std::clamp(FCurrent, 0, std::max(0, RecordCount() - 1));
    FBof = FRows.empty();
    FEof = FRows.empty();
    emit dataChanged();
    emit recordMoved();
}

// The local index's order of two rows.
bool TQuery::RowLess(const Row& a, const Row& b) const {
    for (int key : FIndexFields) {
        const int order = compareValues(a.Values[key], b.Values[key]);
        if (order != 0)
            return order < 0;
    }
    return false;
}

// Index names are resolved again on each sort, and unknown names are ignored. Lazy index fields
// are loaded for every row first, one query per row, so the sort sees their values.
void TQuery::SortRows() {
    FIndexFields.clear();
    for (const QString& name : FIndexFieldNames.split(u';', Qt::SkipEmptyParts)) {
        const int index = FieldIndex(name.trimmed());
        if (index >= 0)
            FIndexFields << index;
    }
    if (FIndexFields.isEmpty() || FRows.size() < 2)
        return;
    for (int key : FIndexFields)
        if (FLazyFields.contains(key))
            for (const Row& row : FRows)
                LoadLazyFields(row);
    std::stable_sort(FRows.begin(), FRows.end(),
                     [this](const Row& a, const Row& b) { return RowLess(a, b); });
}

// After a change only the changed row can be out of place: move it to where the local index wants it. The
// current row stays the current one.
void TQuery::RepositionRow(int index) {
    const int last = RecordCount() - 1;
    const bool afterPrevious = index == 0 || !RowLess(FRows[index], FRows[index - 1]);
    const bool beforeNext = index == last || !RowLess(FRows[index + 1], FRows[index]);
    if (FIndexFields.isEmpty() || (afterPrevious && beforeNext))
        return;
    // Where the row goes once taken out: among the rows before it, or among those after it.
    const auto less = [this](const Row& a, const Row& b) { return RowLess(a, b); };
    const int from = index;
    const int to =
        !afterPrevious
            ? static_cast<int>(std::upper_bound(FRows.begin(), FRows.begin() + from, FRows[from], less) -
                               FRows.begin())
            : static_cast<int>(std::upper_bound(FRows.begin() + from + 1, FRows.end(), FRows[from], less) -
                               FRows.begin()) -
                  1;
    emit rowAboutToBeMoved(from, to);
    Row row = std::move(FRows[from]);
    FRows.erase(FRows.begin() + from);
    FRows.insert(FRows.begin() + to, std::move(row));
    // Rows between the two places shift by one the other way, so the cursor stays on the same
    // record.
    if (FCurrent == from)
        FCurrent = to;
    else if (from < FCurrent && FCurrent <= to)
        --FCurrent;
    else if (to <= FCurrent && FCurrent < from)
        ++FCurrent;
    IndexRowMoved(from, to);
    emit rowMoved(from, to);
}

// Brings one row, by key, up to date with the table. True when done, or when there is nothing to
// do on a closed or read-only query; false while a row is being edited or added, so the caller can
// try again later. A row no longer stored is removed; a stored row replaces its copy or is added
// in sorted order, or at the end without an index.
bool TQuery::RefreshRow(const QVariant& key) {
    if (!Active() || FUpdateTable.isEmpty())
        return true;
    if (FState != TDataSetState::dsBrowse)
        return false;
    QSqlQuery select(FConnection->Database());
    select.setForwardOnly(true);
    select.prepare(QStringLiteral("select %1 as %2, * from %3 where %1 = ?")
                       .arg(FRowKey, RowIdAlias, FDialect.Quoted(FUpdateTable)));
    select.addBindValue(key);
    if (!select.exec())
        RaiseError(QStringLiteral("Cannot read"), PlainDatabaseReason(select.lastError()));
    const bool stored = select.next();
    const QString keyText = key.toString();
    // Keys compare as text, so 7 and "7" are the same row.
    const auto found = std::find_if(FRows.begin(), FRows.end(),
                                    [&](const Row& row) { return row.Key.toString() == keyText; });
    const int index = found == FRows.end() ? -1 : static_cast<int>(found - FRows.begin());
    if (!stored) {
        if (index < 0)
            return true;
        const bool wasCurrent = index == FCurrent;
        EraseRow(index);
        // A removal before the cursor shifts it down, so it stays on the same record.
        if (index < FCurrent)
            --FCurrent;
        FCurrent = std::clamp(FCurrent, 0, std::max(0, RecordCount() - 1));
        FBof = FEof = FRows.empty();
        emit dataChanged();
        if (wasCurrent)
            emit recordMoved();
        return true;
    }
    Row row;
    row.Key = select.value(0);
    const QSqlRecord record = select.record();
    row.Values.reserve(FieldCount());
    for (int i = 0; i < FieldCount(); ++i) {
        // The key column comes first under its alias; the field's own column follows it.
        int column = -1;
        // The key column appears twice, first under its alias and again in "*", so the search
        // starts after the alias.
        for (int c = 1; c < record.count() && column < 0; ++c)
            if (record.fieldName(c).compare(FFieldNames[i], Qt::CaseInsensitive) == 0)
                column = c;
        row.Values.append(column >= 0 ? select.value(column) : QVariant());
    }
    if (index >= 0) {
        FRows[index] = std::move(row);
        IndexRowChanged(index);
        emit rowChanged(index);
        RepositionRow(index);
    } else {
        const bool wasEmpty = FRows.empty();
        const auto less = [this](const Row& a, const Row& b) { return RowLess(a, b); };
        const int at =
            FIndexFields.isEmpty()
                ? RecordCount()
                : static_cast<int>(std::upper_bound(FRows.begin(), FRows.end(), row, less) - FRows.begin());
        emit rowAboutToBeInserted(at);
        FRows.insert(FRows.begin() + at, std::move(row));
        IndexRowInserted(at);
        // The first row of an empty query becomes current; one added at or before the cursor
        // shifts it up, so the same record stays current.
        if (wasEmpty)
            FCurrent = 0;
        else if (at <= FCurrent)
            ++FCurrent;
        FBof = FEof = false;
        emit rowInserted(at);
    }
    emit dataChanged();
    return true;
}

// Takes the row's entry out of the prefix index, whatever value it was filed under.
void TQuery::IndexTake(int row) {
    auto& entries = FPrefixIndex->Entries;
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [row](const auto& entry) { return entry.second == row; });
    if (found != entries.end())
        entries.erase(found);
}

// Files the row under its present value.
void TQuery::IndexPut(int row) {
    std::pair<QString, int> entry(ValueAt(row, FPrefixIndex->Field).toString().toCaseFolded(), row);
    auto& entries = FPrefixIndex->Entries;
    const auto place = std::lower_bound(entries.begin(), entries.end(), entry,
                                        [](const auto& a, const auto& b) { return a.first < b.first; });
    entries.insert(place, std::move(entry));
}

// Entries at or after the position shift up before the new row is filed; the row has to be in
// FRows already, since IndexPut reads its value.
void TQuery::IndexRowInserted(int row) {
    if (!FPrefixIndex)
        return;
    for (auto& entry : FPrefixIndex->Entries)
        if (entry.second >= row)
            ++entry.second;
    IndexPut(row);
}

// The entry is taken out before the others shift down over its number.
void TQuery::IndexRowRemoved(int row) {
    if (!FPrefixIndex)
        return;
    IndexTake(row);
    for (auto& entry : FPrefixIndex->Entries)
        if (entry.second > row)
            --entry.second;
}

// Mirrors the erase and insert in RepositionRow: moving 1 to 3 turns entries 2 and 3 into 1 and 2,
// and entry 1 into 3.
void TQuery::IndexRowMoved(int from, int to) {
    if (!FPrefixIndex)
        return;
    for (auto& entry : FPrefixIndex->Entries) {
        if (entry.second == from)
            entry.second = to;
        else if (from < to && entry.second > from && entry.second <= to)
            --entry.second;
        else if (to < from && entry.second >= to && entry.second < from)
            ++entry.second;
    }
}

// The entry is taken out and filed again under the row's present value.
void TQuery::IndexRowChanged(int row) {
    if (!FPrefixIndex)
        return;
    IndexTake(row);
    IndexPut(row);
}
