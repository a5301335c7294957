#include "controls/TFileListBox.h"

#include "platform/Exception.h"

#include <QDir>

TFileListBox::TFileListBox(const QString& name, QWidget* parent)
    : QListWidget(parent), FDirectory(QDir::currentPath()) {
    setObjectName(name);
    Update();
}

void TFileListBox::SetDirectory(const QString& folder) {
    if (!QDir(folder).exists())
        throw Exception(QStringLiteral("The folder %1 does not exist.").arg(folder));
    FDirectory = folder;
    Update();
}

void TFileListBox::Update() {
    clear();
    const QDir dir(FDirectory);
    addItems(dir.entryList(QDir::Files, QDir::Name));
}

QString TFileListBox::FileName() const {
    const QListWidgetItem* item = currentItem();
    return item ? FDirectory + u'/' + item->text() : QString();
}
