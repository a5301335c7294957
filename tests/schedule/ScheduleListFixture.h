/*
 * Builds a window that holds a TScheduleList and two TFileListBox widgets, both showing a
 * temporary Audio folder that holds two empty mp3 files. It also gives the tests helpers that find
 * row positions, read row captions and paint one row off screen. The constructor waits until the
 * window is exposed, so that the rows already have their geometry before visualItemRect or any
 * QTest mouse event uses them. Every helper reaches the rows through the list's ListBox1 widget.
 */
#pragma once

#include "controls/TFileListBox.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/TScheduleList.h"
#include "tests/support/ScriptedServices.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// Makes an audio entry whose second argument is an empty string, so test entries need no folder of
// their own.
inline QString audio(const QString& name) {
    return ScheduleEntry::MakeAudioEntry(name, QString());
}

// Compares red, green and blue each on its own and ignores alpha; with the default of 3, white
// matches (252, 254, 255) but not (251, 255, 255).
inline bool near(QColor a, QColor b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// A schedule list beside two media lists of the same folder, an audio list and the Bibles list, in one
// window on screen.
class ScheduleListTest : public ::testing::Test {
protected:
    ScheduleListTest() {
        // The layout reparents each widget added to it onto host, so when host is destroyed it
        // deletes the list and both file boxes.
        auto* layout = new QHBoxLayout(&host);
        list = new TScheduleList;
        layout->addWidget(list, 2);
        QDir(folder.path()).mkpath(QStringLiteral("Audio"));
        for (const char* name : {"Offertory.mp3", "Prelude.mp3"})
            QFile(folder.filePath(QStringLiteral("Audio/") + QLatin1String(name))).open(QIODevice::WriteOnly);
        // The lookups below find these boxes by the name given here.
        for (const char* name : {"FileListBox1", "FileListBox4"}) {
            auto* files = new TFileListBox(QLatin1String(name));
            files->SetDirectory(folder.filePath(QStringLiteral("Audio")));
            // A mouse press on a box starts a drag at once, so tests can drag files onto the
            // schedule.
            files->OnMouseDown = [files](QObject*, Qt::MouseButton) { files->BeginDrag(); };
            layout->addWidget(files, 1);
        }
        audioList = host.findChild<TFileListBox*>(QStringLiteral("FileListBox1"));
        bibleList = host.findChild<TFileListBox*>(QStringLiteral("FileListBox4"));
        host.setGeometry(100, 100, 900, 400);
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    QWidget* viewport() const { return list->ListBox1->viewport(); }
    QPoint rowCentre(int row) const {
        return list->ListBox1->visualItemRect(list->ListBox1->item(row)).center();
    }
    // Gives a point 40 px below the last row, in the empty part of the viewport; the list needs at
    // least one row.
    QPoint belowTheRows() const {
        const QRect last = list->ListBox1->visualItemRect(list->ListBox1->item(list->Count() - 1));
        return QPoint(last.center().x(), last.bottom() + 40);
    }
    QStringList captions() const {
        QStringList result;
        for (int row = 0; row < list->Count(); ++row)
            result << ScheduleEntry::Caption(list->Entry(row)).section(u'.', 0, 0);
        return result;
    }
    // A row painted 300 px wide; redText paints the selection text red, so the test can find it.
    QImage paintRow(const QString& entry, bool selected, bool redText = true) {
        // Replaces all the list's entries with this one, so the row that is painted is row 0.
        list->SetEntries({entry});
        QStyleOptionViewItem option;
        // Copies ListBox1's palette, font and state, so a palette set on the list reaches the
        // painted row.
        option.initFrom(list->ListBox1);
        option.rect = QRect(0, 0, 300, list->FRowHeight);
        option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
        if (redText)
            option.palette.setColor(QPalette::HighlightedText, QColor(255, 0, 0));
        QImage image(300, list->FRowHeight, QImage::Format_RGB32);
        // Starts from black, so any pixel the delegate does not paint stays black.
        image.fill(Qt::black);
        QPainter painter(&image);
        list->ListBox1->itemDelegate()->paint(&painter, option, list->ListBox1->model()->index(0, 0));
        return image;
    }

    // Member order matters: members are destroyed in reverse order, so host and its widgets go
    // before folder and services.
    ScriptedServices services;
    QTemporaryDir folder;
    QWidget host;
    TScheduleList* list;
    TFileListBox* audioList;
    TFileListBox* bibleList;
};
