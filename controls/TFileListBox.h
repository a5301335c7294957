#pragma once

#include <QListWidget>

// Lists the files of one folder: files only, no hidden ones, sorted by name. It shows the working folder
// until it is pointed elsewhere.
class TFileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TFileListBox(const QString& name, QWidget* parent = nullptr);

    // Throws Exception when the folder does not exist; the list then stays where it was.
    void SetDirectory(const QString& folder);
    const QString& Directory() const { return FDirectory; }
    // Reads the folder again.
    void Update();
    // Full path of the selected file; empty when none is selected.
    QString FileName() const;

private:
    QString FDirectory;
};
