/*
 * Runs song import and export on a worker thread behind a window-modal progress dialog, so the
 * main window keeps handling events. Each run first checks FBusy and resolves the library target
 * with LibraryFile on the GUI thread, then StartProgress shows the dialog and marks the object
 * busy. The worker is handed only copied strings and a shared ProgressRelay, catches Exception
 * into an Outcome, and returns it. A QFutureWatcher's finished handler, back on the GUI thread,
 * calls Finish, rethrows any carried error inside Guarded, and otherwise shows the summary.
 */
#include "app/TSongInterchange.h"

#include "data/DatabaseError.h"
#include "data/TDM1.h"
#include "interchange/SongExport.h"
#include "interchange/SongImport.h"
#include "platform/Guarded.h"
#include "platform/Services.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QtConcurrent>
#include <atomic>
#include <memory>

namespace {

// What a run on the worker thread hands back: its result, or the error that stopped it.
template <typename Result> struct Outcome {
    // The run's result; meaningful only when Error is empty.
    Result Value;
    // An empty string means the run finished without an Exception; otherwise it holds that
    // exception's message.
    QString Error;
};

// Progress told from the worker thread, passed to the dialog at most every 50 ms; Cancel is read back
// through a flag the dialog sets.
class ProgressRelay {
public:
    explicit ProgressRelay(QProgressDialog* dialog) : FDialog(dialog) {
        // The lambda holds its own copy of the shared flag, so the flag stays valid for as long as
        // this connection exists.
        QObject::connect(dialog, &QProgressDialog::canceled, dialog,
                         [cancelled = FCancelled] { *cancelled = true; });
    }

    bool Tell(const QString& stage, int done, int total, const QString& current) {
        // Sends on the first call, after 50 ms have passed, or on the last item, so the final
        // count always shows. With total 10, done 9 gives 9 + 1 == 10 and is sent at once.
        if (!FClock.isValid() || FClock.elapsed() >= 50 || done + 1 == total) {
            FClock.start();
            // Posted to the dialog's thread, since Tell runs on the worker. The captured QPointer
            // is null by then if Finish has deleted the dialog.
            QMetaObject::invokeMethod(
                FDialog.data(),
                [dialog = FDialog, stage, done, total, current] {
                    // After Cancel, late updates are dropped so they do not overwrite the
                    // cancelled dialog.
                    if (!dialog || dialog->wasCanceled())
                        return;
                    dialog->setMaximum(total);
                    dialog->setValue(done);
                    // The count shown is 1-based: done 0 of total 5 reads "Reading file 1 of 5".
                    dialog->setLabelText(
                        QStringLiteral("%1 %2 of %3\n%4").arg(stage).arg(done + 1).arg(total).arg(current));
                },
                Qt::QueuedConnection);
        }
        // Becomes false once Cancel is pressed; the run's progress callback passes it straight
        // back.
        return !*FCancelled;
    }

private:
    QPointer<QProgressDialog> FDialog;
    std::shared_ptr<std::atomic_bool> FCancelled = std::make_shared<std::atomic_bool>(false);
    QElapsedTimer FClock;
};

} // namespace

// Parented to the window, so it is destroyed with it.
TSongInterchange::TSongInterchange(QWidget* window) : QObject(window), FWindow(window) {}

// Throws when no database is connected. Otherwise it returns a plain string the worker can use
// without touching DM1: the connection string for PostgreSQL, or the database file otherwise.
QString TSongInterchange::LibraryFile() const {
    if (!DM1 || !DM1->QMConnection->Connected())
        throw EDatabaseError(QStringLiteral("No song database is open."));
    DM1->SongQuery->CheckBrowseMode(); // a change being typed is stored first
    // A server's library is reached by its connection string, on a connection of the run's own.
    return DM1->QMConnection->IsPostgres() ? DM1->QMConnection->ConnectionString()
                                           : DM1->QMConnection->DatabaseFile();
}

QProgressDialog* TSongInterchange::StartProgress(const QString& title, const QString& label) {
    // A range of 0 to 0 shows a busy indicator until the first Tell sets a maximum.
    FProgress = new QProgressDialog(label, QStringLiteral("Cancel"), 0, 0, FWindow);
    FProgress->setObjectName(QStringLiteral("InterchangeProgress"));
    FProgress->setWindowTitle(title);
    FProgress->setWindowModality(Qt::WindowModal);
    // With auto close and auto reset off, reaching the maximum neither hides nor resets the
    // dialog; only Finish closes it.
    FProgress->setAutoClose(false);
    FProgress->setAutoReset(false);
    FProgress->setMinimumDuration(0);
    FProgress->show();
    FBusy = true;
    emit BusyChanged(true);
    return FProgress;
}

// FProgress is a QPointer, so a dialog already deleted is skipped. Busy is cleared either way.
void TSongInterchange::Finish() {
    if (FProgress) {
        FProgress->close();
        FProgress->deleteLater();
    }
    FBusy = false;
    emit BusyChanged(false);
}

void TSongInterchange::actImportExecute() {
    if (FBusy)
        return;
    const QStringList files = Dialogs().OpenFiles(QStringLiteral("Import Songs"), QString(),
                                                  SongImport::FileFilters().join(QStringLiteral(";;")));
    if (!files.isEmpty())
        ImportFiles(files);
}

void TSongInterchange::ImportFiles(const QStringList& paths) {
    if (FBusy)
        return;
    // If this throws, nothing has started and the object stays not busy.
    const QString library = LibraryFile();
    auto relay = std::make_shared<ProgressRelay>(
        StartProgress(QStringLiteral("Import Songs"), QStringLiteral("Reading the song files...")));
    using ImportOutcome = Outcome<SongImport::Result>;
    // Parented to this object; the finished handler schedules its deletion.
    auto* watcher = new QFutureWatcher<ImportOutcome>(this);
    connect(watcher, &QFutureWatcher<ImportOutcome>::finished, this, Guarded([this, watcher] {
                watcher->deleteLater();
                const ImportOutcome outcome = watcher->result();
                // Finish runs before any error is rethrown, so an error still clears busy and
                // closes the dialog.
                Finish();
                if (!outcome.Error.isEmpty())
                    throw EDatabaseError(outcome.Error);
                const SongImport::Result& result = outcome.Value;
                if (result.Cancelled) {
                    Messages().ShowMessage(QStringLiteral("The import was cancelled; no song was stored."));
                    return;
                }
                // A FirstKey of 0 is taken to mean nothing was stored. Otherwise the song list is
                // read again and moved to the first stored song.
                if (result.FirstKey != 0 && DM1) {
                    DM1->ReloadSongs();
                    DM1->LocateSong(result.FirstKey);
                }
                QStringList failed;
                // Each failure is reported as "path: reason".
                for (const SongImport::Failure& failure : result.Failures)
                    failed << failure.Path + QStringLiteral(": ") + failure.Reason;
                Messages().ShowReport(result.Summary(), failed.join(u'\n'));
            }));
    // The lambda captures copies: the library string, the paths and the shared relay.
    watcher->setFuture(QtConcurrent::run([library, paths, relay] {
        ImportOutcome outcome;
        try {
            outcome.Value = SongImport::Run(
                library, paths, {},
                [relay](SongImport::Stage stage, int done, int total, const QString& current) {
                    // Maps the two import stages to the label's first word.
                    return relay->Tell(stage == SongImport::Stage::Reading ? QStringLiteral("Reading file")
                                                                           : QStringLiteral("Storing song"),
                                       done, total, current);
                });
        } catch (const Exception& error) {
            outcome.Error = error.Message();
        }
        return outcome;
    }));
}

void TSongInterchange::actExportExecute() {
    if (FBusy)
        return;
    const QString folder = Dialogs().ChooseFolder(QStringLiteral("Export Songs"), QString());
    if (!folder.isEmpty())
        ExportTo(folder);
}

void TSongInterchange::ExportTo(const QString& folder) {
    if (FBusy)
        return;
    const QString library = LibraryFile();
    auto relay = std::make_shared<ProgressRelay>(
        StartProgress(QStringLiteral("Export Songs"), QStringLiteral("Writing the song files...")));
    using ExportOutcome = Outcome<SongExport::Result>;
    auto* watcher = new QFutureWatcher<ExportOutcome>(this);
    connect(watcher, &QFutureWatcher<ExportOutcome>::finished, this, Guarded([this, watcher, folder] {
                watcher->deleteLater();
                const ExportOutcome outcome = watcher->result();
                Finish();
                // Export errors are rethrown as a plain Exception, whereas import errors become
                // EDatabaseError.
                if (!outcome.Error.isEmpty())
                    throw Exception(outcome.Error);
                const SongExport::Result& result = outcome.Value;
                // For example, 12 exported and 2 failed with Cancel pressed gives "exported 12,
                // failed 2 (cancelled)".
                const QString summary =
                    QStringLiteral("exported %1, failed %2%3")
                        .arg(result.Exported)
                        .arg(result.Failures.size())
                        .arg(result.Cancelled ? QStringLiteral(" (cancelled)") : QString());
                // The summary is followed by the target folder in the platform's separators.
                Messages().ShowReport(summary + QStringLiteral("\n") + QDir::toNativeSeparators(folder),
                                      result.Failures.join(u'\n'));
            }));
    watcher->setFuture(QtConcurrent::run([library, folder, relay] {
        ExportOutcome outcome;
        try {
            outcome.Value =
                SongExport::Run(library, folder, [relay](int done, int total, const QString& current) {
                    return relay->Tell(QStringLiteral("Writing song"), done, total, current);
                });
        } catch (const Exception& error) {
            outcome.Error = error.Message();
        }
        return outcome;
    }));
}
