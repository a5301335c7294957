#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class QProgressDialog;
class QWidget;

// The main window's "Import Songs" and "Export Songs": the file or folder dialog, the run on a worker thread
// behind a progress dialog with Cancel, then one summary box and the song list read again. The window stays
// responsive all the while.
class TSongInterchange : public QObject {
    Q_OBJECT
public:
    explicit TSongInterchange(QWidget* window);

    void actImportExecute();
    void actExportExecute();
    // The same runs without their dialogs.
    void ImportFiles(const QStringList& paths);
    void ExportTo(const QString& folder);
    bool Busy() const { return FBusy; }

signals:
    // A run began, or ended with its summary shown.
    void BusyChanged(bool busy);

private:
    QProgressDialog* StartProgress(const QString& title, const QString& label);
    void Finish();
    QString LibraryFile() const;

    QWidget* FWindow;
    QPointer<QProgressDialog> FProgress;
    bool FBusy = false;
};
