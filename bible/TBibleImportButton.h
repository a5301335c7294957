#pragma once

#include "bibleimport/BibleImport.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QPushButton>
#include <functional>

class QMenu;
class QProgressDialog;

// "Import Bible" on the Bibles tab: offers the installed SWORD Bible modules and "From a file...", imports
// the chosen Bible into the Bibles folder on a worker thread while a progress dialog shows how far it
// came, and tells when a Bible database was written.
class TBibleImportButton : public QPushButton {
    Q_OBJECT
public:
    // biblesFolder: gives the Bibles folder when an import starts. swordFolder: the SWORD library whose
    // modules are offered; empty: the machine's.
    TBibleImportButton(std::function<QString()> biblesFolder, QWidget* parent = nullptr,
                       QString swordFolder = {});
    ~TBibleImportButton() override;

    // Imports a SWORD module by name, or a file by its path; an existing Bible database of the same name
    // is replaced only when the operator confirms. Returns at once; the import goes on in the background.
    void Import(const QString& source);
    // "From a file...": asks for an OSIS or Zefania file and imports it.
    void ImportFile();
    bool Importing() const { return FWatcher.isRunning(); }

signals:
    void BibleImported(const QString& file);

private:
    void FillMenu();
    void ImportFinished();

    std::function<QString()> FBiblesFolder;
    QString FSwordFolder;
    QMenu* FMenu;
    QPointer<QProgressDialog> FProgress;
    // What the worker gives back: the result, or the sentence saying why the import failed.
    struct Outcome {
        BibleImport::Result Result;
        QString Error;
    };
    QFutureWatcher<Outcome> FWatcher;
};
