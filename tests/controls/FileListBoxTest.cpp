/*
 * Checks a file list box over a temporary folder: it starts on the current directory, lists plain
 * files sorted by name without hidden files or folders, picks up new files on Update, and keeps
 * its folder and items when given a missing one.
 */
#include "controls/TFileListBox.h"
#include "platform/Exception.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FileListBox, ListsVisibleFilesSortedAndRefusesAMissingFolder) {
    QTemporaryDir dir;
    for (const char* name : {"b.mp3", "a.mp3", ".hidden.mp3"})
        QFile(dir.filePath(QLatin1String(name))).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    TFileListBox list(QStringLiteral("FileListBox1"));
    EXPECT_EQ(list.Directory(), QDir::currentPath());
    list.SetDirectory(dir.path());
    // Only a.mp3 and b.mp3 count; .hidden.mp3 and the subfolder are left out.
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("a.mp3"));
    list.setCurrentRow(1);
    EXPECT_EQ(list.FileName(), dir.filePath(QStringLiteral("b.mp3")));

    QFile(dir.filePath(QStringLiteral("c.mp3"))).open(QIODevice::WriteOnly);
    list.Update();
    EXPECT_EQ(list.count(), 3);

    EXPECT_THROW(list.SetDirectory(dir.filePath(QStringLiteral("missing"))), Exception);
    EXPECT_EQ(list.Directory(), dir.path());
    EXPECT_EQ(list.count(), 3);
}
