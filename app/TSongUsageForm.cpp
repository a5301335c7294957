/*
 * A dialog that reports how often songs were used between the From and To days. Reload asks
 * SongUsage::Report for the lines and keeps them in FLines; it then fills the sortable table and
 * the total line from FLines. Reload runs on every showing and on every change of either day.
 * SaveClick writes the kept lines as CSV, and DeleteClick removes the records before the From day
 * and then reloads. The report shows empty when no database is open, but deleting needs an open
 * one.
 */
#include "app/TSongUsageForm.h"

#include "controls/WidgetBuilding.h"
#include "data/TConnection.h"
#include "platform/Exception.h"
#include "platform/FileSaving.h"
#include "platform/Guarded.h"
#include "platform/Services.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TSongUsageForm* SongUsageForm = nullptr;

namespace {

// Column indices in the order of the header labels set on the table, so the two must be kept in
// step.
enum Column { TitleColumn, CcliColumn, AuthorsColumn, TimesColumn };

// A date picker with a popup calendar, showing the day, the short month name and the four-digit
// year.
QDateEdit* dateEdit(const QString& name, QDate date) {
    auto* edit = named(new QDateEdit(date), name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("d MMM yyyy"));
    return edit;
}

// Uses the default locale's full month names; only the delete confirmation uses it.
QString longDate(QDate date) {
    return QLocale().toString(date, QStringLiteral("d MMMM yyyy"));
}

} // namespace

TSongUsageForm::TSongUsageForm(const TConnection* connection, QWidget* parent)
    : QDialog(parent), FConnection(connection) {
    setObjectName(QStringLiteral("SongUsageForm"));
    setWindowTitle(QStringLiteral("Song Usage"));
    resize(720, 480);
    auto* layout = new QVBoxLayout(this);

    auto* range = new QHBoxLayout;
    // The range starts as the six months ending today.
    const QDate today = QDate::currentDate();
    UsageFrom = dateEdit(QStringLiteral("UsageFrom"), today.addMonths(-6));
    UsageTo = dateEdit(QStringLiteral("UsageTo"), today);
    // The "&" makes F (and T below) a shortcut letter, and the buddy hands the focus to the date
    // edit when that shortcut is used.
    auto* fromLabel = new QLabel(QStringLiteral("&From"));
    fromLabel->setBuddy(UsageFrom);
    auto* toLabel = new QLabel(QStringLiteral("&To"));
    toLabel->setBuddy(UsageTo);
    range->addWidget(fromLabel);
    range->addWidget(UsageFrom);
    range->addWidget(toLabel);
    range->addWidget(UsageTo);
    range->addStretch();
    layout->addLayout(range);

    UsageList = named(new QTableWidget(0, 4), QStringLiteral("UsageList"));
    UsageList->setHorizontalHeaderLabels({QStringLiteral("Title"), QStringLiteral("CCLI Number"),
                                          QStringLiteral("Authors"), QStringLiteral("Times Used")});
    // Rows are read-only and are picked whole.
    UsageList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    UsageList->setSelectionBehavior(QAbstractItemView::SelectRows);
    UsageList->verticalHeader()->hide();
    // Title and Authors share the spare width; the CCLI and Times columns keep their default
    // width.
    UsageList->horizontalHeader()->setSectionResizeMode(TitleColumn, QHeaderView::Stretch);
    UsageList->horizontalHeader()->setSectionResizeMode(AuthorsColumn, QHeaderView::Stretch);
    UsageList->setSortingEnabled(true);
    layout->addWidget(UsageList, 1);
    UsageTotal = named(new QLabel, QStringLiteral("UsageTotal"));
    layout->addWidget(UsageTotal);

    auto* buttons = new QHBoxLayout;
    UsageSaveBtn = named(new QPushButton(QStringLiteral("Save report…")), QStringLiteral("UsageSaveBtn"));
    UsageDeleteBtn =
        named(new QPushButton(QStringLiteral("Delete records before…")), QStringLiteral("UsageDeleteBtn"));
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->addWidget(UsageSaveBtn);
    buttons->addWidget(UsageDeleteBtn);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(UsageFrom, &QDateEdit::dateChanged, this, Guarded([this] { Reload(); }));
    connect(UsageTo, &QDateEdit::dateChanged, this, Guarded([this] { Reload(); }));
    connect(UsageSaveBtn, &QPushButton::clicked, this, Guarded([this] { SaveClick(); }));
    connect(UsageDeleteBtn, &QPushButton::clicked, this, Guarded([this] { DeleteClick(); }));
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TSongUsageForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ReportErrors([this] { Reload(); });
}

const TConnection& TSongUsageForm::Connection() const {
    if (!FConnection || !FConnection->Connected())
        throw Exception(QStringLiteral("The song database is not open, so there is no song usage to show."));
    return *FConnection;
}

void TSongUsageForm::Reload() {
    FLines.clear();
    // With sorting on, each setItem can move rows while the table is being filled, so items placed
    // by row index could land in the wrong rows. Sorting is turned back on once the table is full,
    // which sorts the rows by the header's current sort column.
    UsageList->setSortingEnabled(false);
    UsageList->setRowCount(0);
    // Sums Times over every kept line for the total. For example, two lines used 3 and 1 times
    // give "2 songs, 4 uses", and no lines give "0 songs, 0 uses". Saving is possible only when
    // there is at least one line.
    const auto finish = [this] {
        int uses = 0;
        for (const UsageLine& line : FLines)
            uses += line.Times;
        const auto count = [](qsizetype n, const char* one, const char* many) {
            return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
        };
        UsageTotal->setText(count(FLines.size(), "song", "songs") + QStringLiteral(", ") +
                            count(uses, "use", "uses"));
        UsageSaveBtn->setEnabled(!FLines.isEmpty());
    };
    // With no open database the table and FLines stay empty and no error is shown.
    if (!FConnection || !FConnection->Connected()) {
        finish();
        return;
    }
    FLines = SongUsage::Report(*FConnection, UsageFrom->date(), UsageTo->date());
    UsageList->setRowCount(int(FLines.size()));
    for (int row = 0; row < FLines.size(); ++row) {
        const UsageLine& line = FLines[row];
        UsageList->setItem(row, TitleColumn, new QTableWidgetItem(line.Title));
        UsageList->setItem(row, CcliColumn, new QTableWidgetItem(line.CcliNumber));
        UsageList->setItem(row, AuthorsColumn, new QTableWidgetItem(line.Authors));
        // Storing the count as an int rather than as text makes 10 sort after 9 instead of between
        // 1 and 2.
        auto* times = new QTableWidgetItem;
        times->setData(Qt::DisplayRole, line.Times); // sorted as a number
        times->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        UsageList->setItem(row, TimesColumn, times);
    }
    UsageList->setSortingEnabled(true);
    finish();
}

void TSongUsageForm::SaveClick() {
    const QDate from = UsageFrom->date();
    const QDate to = UsageTo->date();
    // The suggested name goes in the last folder saved to, or the home folder at first, and
    // carries the range in ISO form.
    const QString suggested = QDir(FLastFolder.isEmpty() ? QDir::homePath() : FLastFolder)
                                  .filePath(QStringLiteral("song-usage-%1-to-%2.csv")
                                                .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate)));
    QString fileName = Dialogs().SaveFile(QStringLiteral("Save the song usage report"), suggested,
                                          QStringLiteral("CSV files (*.csv);;All files (*)"));
    // An empty name means the save dialog was cancelled.
    if (fileName.isEmpty())
        return;
    // A name without a suffix gets ".csv": "report" becomes "report.csv", while "report.txt" is
    // kept as it is.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".csv");
    // Writes the lines already shown, with the range that produced them: each change of a day has
    // already reloaded FLines.
    FileSaving::WriteWhole(fileName, SongUsage::Csv(FLines, from, to));
    FLastFolder = QFileInfo(fileName).absolutePath();
}

// The cut-off is the From day. Nothing is deleted unless the user answers Yes.
void TSongUsageForm::DeleteClick() {
    const QDate day = UsageFrom->date();
    if (!Messages().Confirm(
            QStringLiteral("Delete the song usage records from before %1? They cannot be brought back.")
                .arg(longDate(day)),
            ConfirmButtons::YesNo))
        return;
    // Connection() throws when the database is closed, so deleting fails with a message rather
    // than doing nothing.
    const int deleted = SongUsage::DeleteBefore(Connection(), day);
    Messages().ShowMessage(deleted == 1 ? QStringLiteral("1 record was deleted.")
                                        : QStringLiteral("%1 records were deleted.").arg(deleted));
    // Reloads so the table and total no longer count the deleted records.
    Reload();
}
