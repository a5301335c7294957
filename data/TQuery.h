#pragma once

#include "data/SqlDialect.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QSqlDatabase;
class QSqlQuery;
class TConnection;
class TQuery;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// Which changes a query allows.
struct TUpdateOptions {
    bool EnableInsert = true;
    bool EnableUpdate = true;
    bool EnableDelete = true;
    // An update is written only over the values it was made from: a record another program changed
    // meanwhile is refused with EChangedElsewhere instead of being overwritten.
    bool RefuseChangedElsewhere = false;
    static TUpdateOptions ReadOnly() { return {false, false, false}; }
    static TUpdateOptions UpdateOnly() { return {false, true, false}; }
};

// One column of the current row of a query.
class TField {
public:
    TField(TQuery* query, int index) : FQuery(query), FIndex(index) {}
    QString FieldName() const;
    QVariant Value() const;
    bool IsNull() const;
    QString AsString() const;
    int AsInteger() const; // throws EConvertError for text that is no whole number
    void SetValue(const QVariant& value);
    void SetAsString(const QString& value) { SetValue(value); }
    void SetAsInteger(int value) { SetValue(value); }

private:
    TQuery* FQuery;
    int FIndex;
};

// A query over a SQLite or PostgreSQL connection that holds its result rows, browses them one current row at
// a time, finds rows, and edits, inserts and deletes rows. A posted change is written to the table at once
// (UPDATE, INSERT, DELETE by the row's rowid, or its primary key on PostgreSQL). Changes are possible
// for queries of the shape "select * from <table> ..." and are each allowed or refused by the update options.
class TQuery : public QObject {
    Q_OBJECT
public:
    TQuery(const QString& name, TConnection* connection, QObject* parent = nullptr);
    ~TQuery() override;

    // The SQL text with named parameters (":AKy"); setting it closes the query.
    void SetSQL(const QString& sql);
    const QString& SQL() const { return FSQL; }
    void SetParam(const QString& name, const QVariant& value); // name without the colon

    void SetUpdateOptions(TUpdateOptions options) { FUpdateOptions = options; }
    TUpdateOptions UpdateOptions() const { return FUpdateOptions; }
    // Local order of the rows, whatever the SQL returns: field names separated by ";".
    void SetIndexFieldNames(const QString& names);
    const QString& IndexFieldNames() const { return FIndexFieldNames; }
    // Fetches at most this many rows when opened (0: all); for queries read only for their first rows.
    void SetMaxRecords(int count) { FMaxRecords = count; }
    // Fields whose values are read from the table only when a row's value is first asked for (long texts
    // that a list need not hold in memory); only for queries whose rows can be changed. Set before Open.
    void SetLazyFieldNames(const QString& names) { FLazyFieldNames = names; }
    // Runs whenever a new row is started (Insert, Append); an exception abandons the new row.
    void SetOnNewRecord(std::function<void(TQuery&)> handler) { FOnNewRecord = std::move(handler); }

    void Open();  // throws EDatabaseError
    void Close(); // abandons a pending change
    bool Active() const { return FState != TDataSetState::dsInactive; }
    // Throws the data layer's error for a closed query.
    void RequireActive() const;
    TDataSetState State() const { return FState; }
    void Refresh(); // re-reads the rows, staying on the current row where it still exists
    // Reads the row of the key anew after another program changed, added or deleted it: it changes,
    // appears or goes in its place in the local order, and the current row stays the current one. For
    // queries over a whole table. False, and nothing read, while a row is being edited or inserted.
    bool RefreshRow(const QVariant& key);
    // Reads the lazy fields of every row not read yet, in one statement: a list held whole in memory.
    // Throws EDatabaseError when they cannot be read.
    void LoadAllLazyFields();
    // The same in three steps, so that the reading can happen on another thread over a connection of its own:
    // the statement (empty when there is nothing lazy), reading its rows (the key, then the lazy fields; the
    // failure's reason when it failed) and putting them into the rows not read yet.
    QString AllLazyFieldsSQL() const;
    static std::vector<QVector<QVariant>> ReadAllLazyFields(const QSqlDatabase& db, const QString& sql,
                                                            QString* failure = nullptr);
    void ApplyLazyFields(const std::vector<QVector<QVariant>>& rows);

    void First();
    void Prior();
    void Next();
    void Last();
    bool Bof() const { return FBof; }
    bool Eof() const { return FEof; }
    bool IsEmpty() const { return FRows.empty(); }
    int RecordCount() const { return static_cast<int>(FRows.size()); }
    int RecNo() const { return FRows.empty() ? 0 : FCurrent + 1; } // 1-based, 0 when empty
    void SetRecNo(int recNo);
    // Moves to the first row whose field equals the value; false, and no move, when none does.
    bool Locate(const QString& fieldName, const QVariant& value, bool caseInsensitive = false);
    // Moves to the first row, in the query's order, whose field begins with the text ignoring letter case;
    // false, and no move, when none does. The empty text matches the first row. Uses an index of the
    // folded values that is built on first use, kept up to date as rows are inserted, changed, moved and
    // deleted, and built again only when the rows are read anew.
    bool LocatePrefix(const QString& fieldName, const QString& prefix);
    // How often that index has been built from all the rows.
    int PrefixIndexBuilds() const { return FPrefixIndexBuilds; }

    int FieldCount() const { return static_cast<int>(FFieldNames.size()); }
    const QStringList& FieldNames() const { return FFieldNames; }
    int FieldIndex(const QString& name) const; // -1 when missing; names match without letter case
    TField FieldByName(const QString& name);   // throws EDatabaseError for a missing field
    QVariant ValueAt(int row, int field) const;

    bool CanModify() const;
    bool Modified() const { return FModified; }
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // Posts a changed row and abandons an unchanged one, as a move does.
    void CheckBrowseMode();

signals:
    // Row-level changes, for views that keep their place: each "about to" signal comes before the rows
    // change and its partner after.
    void rowsAboutToBeReset();
    void rowsReset();
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    // "to" is the row's index once moved.
    void rowAboutToBeMoved(int from, int to);
    void rowMoved(int from, int to);
    void rowChanged(int row);

    void activeChanged();
    void stateChanged();
    void recordMoved();
    void dataChanged();
    void fieldChanged(int field);

private:
    friend class TField;
    struct Row {
        QVariant Key; // rowid, or the primary key on PostgreSQL; missing for a row not stored yet
        QVector<QVariant> Values;
        bool LazyLoaded = true; // false while the lazy fields still wait in the table
    };
    struct PrefixIndex {
        int Field = -1;
        std::vector<std::pair<QString, int>> Entries; // folded value and row, in folded order
    };

    void RequireUpdatable(bool allowed, const char* what) const;
    void SetState(TDataSetState state);
    void BeginNewRow(int position);
    void MoveTo(int index);
    void SortRows();
    bool RowLess(const Row& a, const Row& b) const;
    void RepositionRow(int index);
    void SetFieldValue(int field, const QVariant& value);
    void PostUpdate();
    void PostInsert();
    void ReloadRow(Row& row);
    // The fields whose stored values (the current row of the query) differ from those the edit began with.
    QStringList ChangedColumns(const QSqlQuery& stored) const;
    // The lazy fields' columns, for a select list.
    QString LazyColumns() const;
    // Reads a row's lazy fields from the table if they have not been read yet.
    void LoadLazyFields(const Row& row) const;
    // All rows were read or sorted anew: the prefix index is built again at its next use.
    void RowsChanged() { FPrefixIndex.reset(); }
    // One row changed: the prefix index follows it without being built again.
    void IndexRowInserted(int row);
    void IndexRowRemoved(int row);
    void IndexRowMoved(int from, int to);
    void IndexRowChanged(int row);
    void IndexTake(int row);
    void IndexPut(int row);
    // The field's index; throws the data layer's error for a field the query does not have.
    int RequireField(const QString& name) const;
    // Makes a found row the current one.
    void MoveToFound(int index);
    void EraseRow(int index);
    [[noreturn]] void RaiseError(const QString& what, const QString& reason) const;

    QString FName;
    TConnection* FConnection;
    QString FSQL;
    std::map<QString, QVariant> FParams;
    TUpdateOptions FUpdateOptions;
    QString FIndexFieldNames;
    std::function<void(TQuery&)> FOnNewRecord;
    int FMaxRecords = 0;
    QVector<int> FIndexFields;

    TDataSetState FState = TDataSetState::dsInactive;
    QString FUpdateTable; // empty when the SQL is not of the updatable shape
    QString FRowKey;      // the expression naming a row of the update table
    SqlDialect FDialect = SqlDialect::SQLite();
    QStringList FFieldNames;
    mutable std::vector<Row> FRows; // lazy fields are filled in on reading
    int FCurrent = 0;
    bool FBof = true;
    bool FEof = true;
    bool FModified = false;
    Row FOriginal;                  // the row as it was before Edit
    bool FChangedElsewhere = false; // the last post of this edit was refused: another program changed the row
    int FRowBeforeInsert = 0;
    QString FLazyFieldNames;
    QVector<int> FLazyFields;
    mutable std::unique_ptr<PrefixIndex> FPrefixIndex;
    int FPrefixIndexBuilds = 0;
};
