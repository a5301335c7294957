#pragma once

#include "data/SongUsage.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
class TConnection;

// The song usage report: the songs used between two days with their CCLI number, authors and how many
// times, saved as the CSV file a CCLI licence holder reports from; old records can be deleted.
class TSongUsageForm : public QDialog {
    Q_OBJECT
public:
    // connection: the song database the log is in; it may be closed (nothing to show then).
    explicit TSongUsageForm(const TConnection* connection, QWidget* parent = nullptr);
    void FormCreate() {}

    // Reads the report for the days chosen.
    void Reload();
    void SaveClick();
    void DeleteClick();
    const QVector<UsageLine>& Lines() const { return FLines; }

    QDateEdit* UsageFrom;
    QDateEdit* UsageTo;
    QTableWidget* UsageList;
    QLabel* UsageTotal;
    QPushButton* UsageSaveBtn;
    QPushButton* UsageDeleteBtn;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const TConnection& Connection() const;

    const TConnection* FConnection;
    QVector<UsageLine> FLines;
    QString FLastFolder;
};

extern TSongUsageForm* SongUsageForm;
