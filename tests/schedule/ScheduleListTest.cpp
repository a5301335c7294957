/*
 * Checks TScheduleList from the outside. It compares painted rows pixel by pixel against a row
 * with no type, under every style. It also checks what each row keeps in its item roles, what
 * Delete and a double-click do, and how saving and loading go through the fixture's scripted
 * dialogs and messages. The pixel checks expect a row 35 px high, with the icon at x 8 and the
 * caption starting near x 61. These numbers come from the assertions, not from reading the list.
 */
#include "platform/Exception.h"
#include "platform/TStyleManager.h"
#include "schedule/ScheduleFile.h"
#include "tests/schedule/ScheduleListFixture.h"

#include <QApplication>
#include <cmath>

TEST_F(ScheduleListTest, ARowIsAGradientWithTheTypeIconAndTheCaptionInBoldGreen) {
    EXPECT_EQ(list->ListBox1->objectName(), QStringLiteral("ListBox1"));
    // The type field "x" is not an integer, so this row has no type and is painted as the bare
    // background.
    const QImage plain = paintRow(QStringLiteral("x#Dnot an entry\r\nEOF"), false);
    // No type: nothing but the gradient, white at the top to sky blue at the bottom.
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            ASSERT_EQ(plain.pixel(x, y), plain.pixel(299, y)) << x << "," << y;
    // The gradient is checked at its top row, 0, and its bottom row, 34, which fits a 35 px row.
    EXPECT_TRUE(near(plain.pixel(0, 0), QColor(255, 255, 255)));
    EXPECT_TRUE(near(plain.pixel(0, 34), QColor(166, 202, 240)));

    const QImage row = paintRow(audio(QStringLiteral("Prelude.mp3")), false);
    int iconPixels = 0, outsideIcon = 0;
    QRect caption;
    for (int y = 0; y < row.height(); ++y)
        for (int x = 0; x < row.width(); ++x) {
            // Any pixel that differs from the typeless row was added by the type icon or by the
            // caption.
            if (row.pixel(x, y) == plain.pixel(x, y))
                continue;
            // The icon column covers x from 8 to 42; changed pixels from x 61 onward belong to the
            // caption, and anything else would be out of place.
            if (x >= 8 && x < 8 + 35)
                ++iconPixels;
            else if (x >= 61)
                caption |= QRect(x, y, 1, 1);
            else
                ++outsideIcon;
        }
    EXPECT_GT(iconPixels, 200) << "the musical note, stretched into the 35 px square at x 8";
    EXPECT_EQ(outsideIcon, 0);
    EXPECT_GE(caption.left(), 61);
    // The caption may begin up to 3 px after x 61, to allow for where the first glyph starts.
    EXPECT_LE(caption.left(), 64);
    EXPECT_GE(caption.top(), 9);
    EXPECT_LE(caption.bottom(), 9 + 16);
    EXPECT_GT(caption.width(), 60) << "Prelude.mp3";
    int green = 0, red = 0;
    const QImage selected = paintRow(audio(QStringLiteral("Prelude.mp3")), true);
    for (int y = caption.top(); y <= caption.bottom(); ++y)
        for (int x = caption.left(); x <= caption.right(); ++x) {
            // Only pixels of exactly that green or red are counted, so antialiased edges do not
            // count and a solid caption is needed to pass 20.
            green += QColor(row.pixel(x, y)) == QColor(0, 128, 0);
            red += QColor(selected.pixel(x, y)) == QColor(255, 0, 0);
        }
    EXPECT_GT(green, 20);
    EXPECT_GT(red, 20) << "the selected row's caption is in the highlight text colour";

    // A type code outside the five has the icon of that index and no caption.
    const QImage seven = paintRow(QStringLiteral("7#Da#Db\r\nEOF"), false);
    // The icon square changes, but everything from x 61 to the end of the row matches the typeless
    // row.
    EXPECT_NE(seven.copy(8, 0, 35, 35), plain.copy(8, 0, 35, 35));
    EXPECT_EQ(seven.copy(61, 0, 239, 35), plain.copy(61, 0, 239, 35));
}

namespace {

// The contrast ratio of two colours (1 to 21), as used for readable text.
double contrast(QColor a, QColor b) {
    // Relative luminance: each sRGB channel is made linear and then weighted; white gives 1 and
    // black gives 0, so their ratio is 1.05 / 0.05 = 21.
    const auto luminance = [](QColor c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast between the caption's pixels and the row behind them.
double captionContrast(const QImage& row) {
    // Starting at 1, the lowest possible ratio, means a row with no caption pixels scores 1 and
    // fails the 3.0 check.
    double best = 1;
    for (int y = 9; y < 9 + 16; ++y)
        for (int x = 61; x < 150; ++x)
            best = std::max(best, contrast(row.pixel(x, y), row.pixel(298, y)));
    return best;
}

} // namespace

TEST_F(ScheduleListTest, EveryThemeShowsRowsAndTheSelectedRowReadably) {
    TStyleManager styles;
    for (const QString& theme : styles.StyleNames()) {
        ASSERT_TRUE(styles.TrySetStyle(theme));
        // option.initFrom reads the list's own palette, so the new theme's palette is copied onto
        // the list after each switch.
        list->ListBox1->setPalette(QApplication::palette());
        for (const bool selected : {false, true}) {
            // redText is false, so the theme's own highlight text colour is the one measured.
            const QImage row = paintRow(audio(QStringLiteral("Prelude.mp3")), selected, false);
            EXPECT_GE(captionContrast(row), 3.0) << theme.toStdString() << (selected ? " selected" : "");
            // A theme counts as dark when its Base colour has lightness below 128; such a theme
            // must not paint a light unselected row.
            const bool darkTheme = QApplication::palette().color(QPalette::Base).lightness() < 128;
            if (darkTheme && !selected) {
                EXPECT_LT(QColor(row.pixel(298, 2)).lightness(), 128)
                    << theme.toStdString() << " glares white";
            }
        }
    }
    // Sets the style back to Windows so the theme loop does not carry over to later tests.
    styles.TrySetStyle(QStringLiteral("Windows"));
}

TEST_F(ScheduleListTest, ALongCaptionEndsBeforeTheRowEnds) {
    const QString title = QStringLiteral("A Very Long Title That Never Seems To End At All.mp3");
    const QImage plain = paintRow(QStringLiteral("x#Dnot an entry\r\nEOF"), false);
    const QImage row = paintRow(audio(title), false);
    // Only columns from x 61 are scanned, so the icon is left out.
    int rightmost = 0;
    for (int y = 0; y < row.height(); ++y)
        for (int x = 61; x < row.width(); ++x)
            if (row.pixel(x, y) != plain.pixel(x, y))
                rightmost = std::max(rightmost, x);
    EXPECT_GT(rightmost, 250) << "the caption fills the row";
    EXPECT_LT(rightmost, 297) << "and stops before its edge, ending in an ellipsis";
}

TEST_F(ScheduleListTest, RowsKeepTheirTypeAndCaptionBesideTheText) {
    list->SetEntries(
        {ScheduleEntry::MakeBibleEntry(QStringLiteral("Psalm 23:1-2"), QStringLiteral("1 The Lord")),
         audio(QStringLiteral("Prelude.mp3"))});
    QListWidgetItem* first = list->ListBox1->item(0);
    EXPECT_EQ(first->data(TScheduleList::TypeRole), QVariant(1));
    EXPECT_EQ(first->data(TScheduleList::CaptionRole), QVariant(QStringLiteral("Psalm 23:1-2")));
    // A row takes the 35 px height that the pixel tests depend on.
    EXPECT_EQ(list->ListBox1->visualItemRect(first).height(), 35);
    // Replacing an entry with one whose type cannot be read clears TypeRole to an invalid QVariant
    // and sets the caption to an empty string, while the other row keeps its roles.
    list->SetEntry(0, QStringLiteral("x#Dbroken\r\nEOF"));
    EXPECT_FALSE(first->data(TScheduleList::TypeRole).isValid());
    EXPECT_EQ(first->data(TScheduleList::CaptionRole), QVariant(QString()));
    EXPECT_EQ(list->ListBox1->item(1)->data(TScheduleList::CaptionRole),
              QVariant(QStringLiteral("Prelude.mp3")));
}

TEST_F(ScheduleListTest, DeleteRemovesTheSelectedEntryWithoutAQuestion) {
    list->SetEntries(
        {audio(QStringLiteral("A.mp3")), audio(QStringLiteral("B.mp3")), audio(QStringLiteral("C.mp3"))});
    list->ListBox1->setFocus();
    // With no row selected, Delete does nothing.
    QTest::keyClick(list->ListBox1, Qt::Key_Delete);
    EXPECT_EQ(list->Count(), 3) << "nothing selected, nothing removed";

    // A click selects row 1 (B); Delete then removes it at once, with no question asked, and
    // leaves nothing selected.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, rowCentre(1));
    ASSERT_TRUE(list->ListBox1->item(1)->isSelected());
    QTest::keyClick(list->ListBox1, Qt::Key_Delete);
    EXPECT_EQ(captions().join(u' '), QStringLiteral("A C"));
    EXPECT_TRUE(list->ListBox1->selectedItems().isEmpty());
    EXPECT_TRUE(services.Messages.Questions.isEmpty());

    QTest::keyClick(list->ListBox1, Qt::Key_Down);
    EXPECT_EQ(list->Count(), 2) << "other keys keep their usual meaning";
}

TEST_F(ScheduleListTest, ADoubleClickOpensTheSelectedEntryAndRefusesOneWithoutAType) {
    list->SetEntries(
        {audio(QStringLiteral("A.mp3")), audio(QStringLiteral("B.mp3")), QStringLiteral("x#Dbroken\r\nEOF")});
    QList<int> opened;
    QObject::connect(list, &TScheduleList::EntryOpened, list, [&opened](int row) { opened << row; });
    // Sends a press and a release before the double-click, in the same order as a real
    // double-click, so that the first click selects the row.
    const auto doubleClick = [this](int row) {
        QTest::mousePress(viewport(), Qt::LeftButton, {}, rowCentre(row));
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, rowCentre(row));
        QTest::mouseDClick(viewport(), Qt::LeftButton, {}, rowCentre(row));
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, rowCentre(row));
    };
    doubleClick(1);
    EXPECT_EQ(opened, QList<int>({1}));
    doubleClick(2);
    EXPECT_EQ(opened, QList<int>({1}));
    // The error text comes from parsing "x" as the type number; the row without a type is not
    // opened.
    EXPECT_EQ(services.Messages.Errors, QStringList({QStringLiteral("'x' is not a valid integer value")}));
}

TEST_F(ScheduleListTest, SaveAddsSchToANameWithoutExtensionAndOverwritesOnlyOnYes) {
    list->SetEntries({audio(QStringLiteral("A.mp3"))});
    const QString txt = folder.filePath(QStringLiteral("Sunday.txt"));
    const QString sch = folder.filePath(QStringLiteral("Sunday.sch"));
    // Each dialog takes the next answer: "Sunday.txt" is used as it is, and "Sunday" gets ".sch"
    // added.
    services.Dialogs.Answers = {txt, folder.filePath(QStringLiteral("Sunday"))};
    list->actSaveExecute();
    EXPECT_EQ(list->CurrentFile(), txt);
    list->actSaveExecute();
    EXPECT_EQ(list->CurrentFile(), sch);
    EXPECT_EQ(ScheduleFile::Read(sch), QStringList({audio(QStringLiteral("A.mp3"))}));
    EXPECT_TRUE(services.Messages.Questions.isEmpty());

    list->SetEntries({audio(QStringLiteral("B.mp3"))});
    // Sunday.sch now exists, so each save asks whether to overwrite it: No leaves A in the file,
    // Yes writes B.
    for (const bool yes : {false, true}) { // No and Cancel both answer "no"
        services.Dialogs.Answers = {folder.filePath(QStringLiteral("Sunday"))};
        services.Messages.Answers = {yes};
        list->actSaveExecute();
        EXPECT_EQ(services.Messages.Questions.last(), QStringLiteral("OK to overwrite %1").arg(sch));
        EXPECT_EQ(services.Messages.QuestionButtons.back(), ConfirmButtons::YesNoCancel);
        EXPECT_EQ(ScheduleFile::Read(sch),
                  QStringList({audio(yes ? QStringLiteral("B.mp3") : QStringLiteral("A.mp3"))}));
    }

    list->actSaveExecute(); // the dialog cancelled
    // Five dialogs for five calls, so every save here asked for a name, including the last one,
    // which found no answer left; questions were asked only for the two overwrites.
    EXPECT_EQ(services.Dialogs.Captions.size(), 5);
    EXPECT_EQ(services.Messages.Questions.size(), 2);
}

TEST_F(ScheduleListTest, AFailedSaveOrLoadKeepsTheScheduleAndItsFileName) {
    const QStringList schedule = {audio(QStringLiteral("A.mp3")), audio(QStringLiteral("B.mp3"))};
    const QString good = folder.filePath(QStringLiteral("good.sch"));
    ScheduleFile::Write(good, schedule);
    services.Dialogs.Answers = {good};
    list->actLoadExecute();
    EXPECT_EQ(list->Entries(), schedule);
    EXPECT_EQ(list->CurrentFile(), good);

    const QString broken = folder.filePath(QStringLiteral("broken.sch"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A file that the load below is expected to refuse.
    file.write("\xEF\xBB\xBF\xFF\xFE\r\nEOF\r\n");
    file.close();
    // Both a missing file and the unreadable one throw, and each leaves the entries and the file
    // name from the good load.
    for (const QString& failing : {folder.filePath(QStringLiteral("missing.sch")), broken}) {
        services.Dialogs.Answers = {failing};
        EXPECT_THROW(list->actLoadExecute(), Exception) << failing.toStdString();
        EXPECT_EQ(list->Entries(), schedule);
        EXPECT_EQ(list->CurrentFile(), good);
    }

    services.Dialogs.Answers = {folder.filePath(QStringLiteral("no such folder/Sunday"))};
    // Saving into a folder that does not exist throws, keeps the old file name and does not create
    // the folder.
    EXPECT_THROW(list->actSaveExecute(), Exception);
    EXPECT_EQ(list->CurrentFile(), good);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("no such folder"))));
}
