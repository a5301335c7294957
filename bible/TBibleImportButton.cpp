/*
 * Runs a Bible import from a push button with a drop-down menu. The menu is rebuilt from the SWORD
 * library each time it opens, and each entry or the file chooser calls Import with a module name
 * or a file path. Import checks the Bibles folder and any existing target, opens a window-modal
 * progress dialog and starts BibleImport::Import on a QtConcurrent worker that FWatcher tracks.
 * The worker reports progress through queued calls back to this object. ImportFinished runs when
 * FWatcher finishes: it closes the dialog and shows either the error or the counts before emitting
 * BibleImported.
 */
#include "bible/TBibleImportButton.h"

#include "platform/Exception.h"
#include "platform/Guarded.h"
#include "platform/Services.h"

#include <QFileInfo>
#include <QMenu>
#include <QProgressDialog>
#include <QtConcurrent/QtConcurrentRun>

TBibleImportButton::TBibleImportButton(std::function<QString()> biblesFolder, QWidget* parent,
                                       QString swordFolder)
    : QPushButton(QStringLiteral("Import Bible"), parent), FBiblesFolder(std::move(biblesFolder)),
      FSwordFolder(std::move(swordFolder)), FMenu(new QMenu(this)) {
    setObjectName(QStringLiteral("BibleImportBtn"));
    FMenu->setObjectName(QStringLiteral("BibleImportMenu"));
    setMenu(FMenu);
    // The modules are looked up each time: the operator may have installed one meanwhile.
    connect(FMenu, &QMenu::aboutToShow, this, Guarded([this] { FillMenu(); }));
    // FWatcher is a member, so its finished signal is connected once here and serves every later
    // import that setFuture hands it.
    connect(&FWatcher, &QFutureWatcher<Outcome>::finished, this, Guarded([this] { ImportFinished(); }));
}

TBibleImportButton::~TBibleImportButton() {
    // The worker writes into the Bibles folder and reports here: it finishes before the button goes.
    FWatcher.waitForFinished();
}

void TBibleImportButton::FillMenu() {
    // Clearing first stops module entries from piling up when the menu opens again; the actions
    // the menu owned are deleted with it, and so are their connections.
    FMenu->clear();
    for (const SwordLibrary::Module& module : SwordLibrary(FSwordFolder).BibleModules()) {
        QAction* action = FMenu->addAction(QStringLiteral("%1 (%2)").arg(module.Description, module.Name));
        // The triggered handler captures the name itself, so the data set here is not what Import
        // receives.
        action->setData(module.Name);
        connect(action, &QAction::triggered, this, Guarded([this, name = module.Name] { Import(name); }));
    }
    // The separator goes in only when at least one module was listed, so an empty library shows
    // just the file entry.
    if (!FMenu->isEmpty())
        FMenu->addSeparator();
    QAction* file = FMenu->addAction(QStringLiteral("From a file..."));
    file->setObjectName(QStringLiteral("BibleImportFile"));
    connect(file, &QAction::triggered, this, Guarded([this] { ImportFile(); }));
}

void TBibleImportButton::ImportFile() {
    const QString file =
        Dialogs().OpenFile(QStringLiteral("Import Bible"), QString(),
                           QStringLiteral("OSIS or Zefania Bibles (*.xml *.osis);;All files (*)"));
    // An empty path is taken as no file chosen, and nothing is imported.
    if (!file.isEmpty())
        Import(file);
}

void TBibleImportButton::Import(const QString& source) {
    // Only one import runs at a time, because FWatcher and FProgress hold the state of a single
    // import.
    if (Importing())
        throw Exception(QStringLiteral("A Bible is being imported; wait until it is done."));
    // The folder is asked for now, not at construction, so a folder changed since then is the one
    // used.
    const QString folder = FBiblesFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throw Exception(QStringLiteral("There is no Bibles folder to import into: %1").arg(folder));
    const SwordLibrary sword(FSwordFolder);
    // Replace starts false and becomes true only after the operator confirms overwriting the file
    // DefaultFileName chose; a refusal returns before any dialog or worker exists.
    BibleImport::Request request{source, folder, BibleImport::DefaultFileName(source, sword), false};
    const QString target = folder + u'/' + request.FileName;
    if (QFileInfo::exists(target)) {
        if (!Messages().Confirm(QStringLiteral("OK to overwrite %1").arg(target)))
            return;
        request.Replace = true;
    }

    // A range of 0 to 0 makes the dialog a busy indicator until the first report sets a real
    // maximum, and the null cancel text leaves it without a cancel button.
    FProgress = new QProgressDialog(QStringLiteral("Importing %1...").arg(QFileInfo(source).fileName()),
                                    QString(), 0, 0, window());
    FProgress->setObjectName(QStringLiteral("BibleImportProgress"));
    FProgress->setWindowTitle(QStringLiteral("Import Bible"));
    FProgress->setWindowModality(Qt::WindowModal);
    FProgress->setMinimumDuration(0);
    // The dialog frees itself once closed, and the QPointer FProgress then reads null, which the
    // progress lambda and ImportFinished both check.
    FProgress->setAttribute(Qt::WA_DeleteOnClose);
    FProgress->show();
    // Progress comes from the worker; the dialog is updated on this thread.
    const ImportProgress report = [this](int done, int total) {
        QMetaObject::invokeMethod(
            this,
            [this, done, total] {
                // A report queued before the dialog closed can still arrive after it, so FProgress
                // is checked on every delivery.
                if (FProgress) {
                    FProgress->setMaximum(total);
                    FProgress->setValue(done);
                }
            },
            Qt::QueuedConnection);
    };
    // A local copy lets the worker capture a QString by value instead of reading this object from
    // its thread.
    const QString swordFolder = FSwordFolder;
    // Errors come back as values: QtConcurrent would hand them over wrapped in an exception of its own.
    FWatcher.setFuture(QtConcurrent::run([request, swordFolder, report]() -> Outcome {
        try {
            // The worker builds its own SwordLibrary from the copied folder rather than using the
            // one made above for the file name.
            return {BibleImport::Import(request, SwordLibrary(swordFolder), report), {}};
        } catch (const Exception& error) {
            return {{}, error.Message()};
        } catch (const std::exception& error) {
            return {{},
                    QStringLiteral("The Bible could not be imported: %1")
                        .arg(QString::fromLocal8Bit(error.what()))};
        }
    }));
}

void TBibleImportButton::ImportFinished() {
    if (FProgress)
        FProgress->close();
    // result() is ready because finished has fired; Outcome holds either a Result with an empty
    // Error, or an Error with a default Result.
    const Outcome outcome = FWatcher.result();
    if (!outcome.Error.isEmpty()) {
        Messages().ShowMessage(outcome.Error);
        return;
    }
    const BibleImport::Result& result = outcome.Result;
    Messages().ShowMessage(QStringLiteral("Imported %1 books, %2 verses into %3.")
                               .arg(result.Books)
                               .arg(result.Verses)
                               .arg(QFileInfo(result.File).fileName()));
    // BibleImported follows only a successful import; a failure returns above without emitting it.
    emit BibleImported(result.File);
}
