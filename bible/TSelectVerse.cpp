#include "bible/TSelectVerse.h"

#include "bible/BibleText.h"
#include "controls/WidgetBuilding.h"
#include "data/TDM1.h"
#include "platform/Exception.h"
#include "platform/Guarded.h"
#include "platform/Services.h"
#include "platform/TextUtils.h"
#include "platform/WindowPlacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

TSelectVerse* SelectVerse = nullptr;

namespace {

// A column with a caption bar on top, as the main window's lists have.
QVBoxLayout* captionedColumn(QWidget* panel, const QString& caption, const QString& captionName) {
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = named(new QLabel(caption, panel), captionName);
    header->setFixedHeight(22);
    header->setAlignment(Qt::AlignCenter);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Button);
    layout->addWidget(header);
    return layout;
}

} // namespace

TSelectVerse::TSelectVerse(TDM1* dataModule, QWidget* parent)
    : TSideMenuWindow(QStringLiteral("SelectVerse"), QStringLiteral("Select Verse"), QSize(897, 493), parent),
      FDataModule(dataModule) {
    setWindowFlag(Qt::WindowStaysOnTopHint);

    auto* columns = new QHBoxLayout(Content());
    columns->setContentsMargins(4, 4, 4, 4);
    columns->setSpacing(4);

    auto* bookPanel = named(new QWidget(Content()), QStringLiteral("Panel2"));
    ListBox1 = named(new QListWidget(bookPanel), QStringLiteral("ListBox1"));
    captionedColumn(bookPanel, QStringLiteral("Book"), QStringLiteral("Panel3"))->addWidget(ListBox1, 1);
    bookPanel->setFixedWidth(150);
    columns->addWidget(bookPanel);

    auto* chapterPanel = named(new QWidget(Content()), QStringLiteral("Panel4"));
    ListBox2 = named(new QListWidget(chapterPanel), QStringLiteral("ListBox2"));
    captionedColumn(chapterPanel, QStringLiteral("Chapter"), QStringLiteral("Panel5"))
        ->addWidget(ListBox2, 1);
    chapterPanel->setFixedWidth(70);
    columns->addWidget(chapterPanel);

    for (QListWidget* list : {ListBox1, ListBox2})
        list->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* versePanel = named(new QWidget(Content()), QStringLiteral("Panel6"));
    Memo1 = named(new QPlainTextEdit(versePanel), QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    captionedColumn(versePanel, QStringLiteral("Verses"), QStringLiteral("Panel7"))->addWidget(Memo1, 1);
    columns->addWidget(versePanel, 1);

    auto* passagePanel = named(new QWidget(Content()), QStringLiteral("Panel8"));
    auto* passage = new QVBoxLayout(passagePanel);
    passage->setContentsMargins(0, 0, 0, 0);
    auto* headingRow = new QHBoxLayout;
    Label1 = named(new QLabel(QStringLiteral("Selected Verses"), passagePanel), QStringLiteral("Label1"));
    Edit1 = named(new QLineEdit(passagePanel), QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    headingRow->addWidget(Label1);
    headingRow->addWidget(Edit1, 1);
    passage->addLayout(headingRow);
    Memo2 = named(new QPlainTextEdit(passagePanel), QStringLiteral("Memo2"));
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont passageFont(QStringLiteral("Calibri"));
    passageFont.setPixelSize(15);
    Memo2->setFont(passageFont);
    passage->addWidget(Memo2, 1);
    Button3 =
        named(new QPushButton(QStringLiteral("Add To Schedule"), passagePanel), QStringLiteral("Button3"));
    passage->addWidget(Button3, 0, Qt::AlignRight);
    passagePanel->setFixedWidth(320);
    columns->addWidget(passagePanel);

    // A book or chapter is chosen by a click or by the keyboard; emptying a list chooses nothing.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, Guarded([this] { ListBox1Click(); }));
    connect(ListBox2, &QListWidget::itemSelectionChanged, this, Guarded([this] { ListBox2Click(); }));
    connect(Button3, &QPushButton::clicked, this, Guarded([this] { Button3Click(); }));
}

TDM1& TSelectVerse::DataModule() const {
    TDM1* dataModule = FDataModule ? FDataModule : DM1;
    if (!dataModule)
        throw Exception(QStringLiteral("No Bible database can be opened: the data module is missing."));
    return *dataModule;
}

void TSelectVerse::OpenBible(const QString& ADB) {
    DataModule().SetupBible(ADB);
    SetupDisplay();
    exec();
}

void TSelectVerse::SetupDisplay() {
    TQuery& books = *DataModule().BookQuery;
    const TField description = books.FieldByName(QStringLiteral("Description"));
    QStringList names;
    names.reserve(books.RecordCount());
    for (books.First(); !books.Eof(); books.Next())
        names << description.AsString();
    ListBox1->clear();
    ListBox1->addItems(names);
}

bool TSelectVerse::LocateChosenBook(int& bookId) {
    const QList<QListWidgetItem*> chosen = ListBox1->selectedItems();
    if (chosen.isEmpty())
        return false;
    const std::optional<int> found = BibleText::LocateBook(*DataModule().BookQuery, chosen.first()->text());
    if (!found)
        return false;
    bookId = *found;
    return true;
}

void TSelectVerse::ListBox1Click() {
    int bookId = 0;
    if (!LocateChosenBook(bookId))
        return;
    // Only the chapters that have verses: a stray chapter number in the file lists once, not as a run of
    // empty chapters up to it.
    const QVector<int> chapters = DataModule().Chapters(bookId);
    QStringList numbers;
    numbers.reserve(chapters.size());
    for (int chapter : chapters)
        numbers << QString::number(chapter);
    ListBox2->clear();
    ListBox2->addItems(numbers);
}

void TSelectVerse::ListBox2Click() {
    const QList<QListWidgetItem*> chapter = ListBox2->selectedItems();
    int bookId = 0;
    if (chapter.isEmpty() || ListBox1->selectedItems().isEmpty())
        return;
    Memo1->clear();
    if (!LocateChosenBook(bookId))
        return;
    DataModule().FindVerses(bookId, StrToInt(chapter.first()->text()));
    Memo1->setPlainText(BibleText::ChapterText(*DataModule().VerseQuery));
    // Show the chapter from its first verse.
    QTextCursor start = Memo1->textCursor();
    start.movePosition(QTextCursor::Start);
    Memo1->setTextCursor(start);
    Memo1->ensureCursorVisible();
    Edit1->setText(
        BibleText::PassageHeading(ListBox1->selectedItems().first()->text(), chapter.first()->text()));
}

void TSelectVerse::Button3Click() {
    const QString heading = Edit1->text();
    const QString passage = BibleText::PassageText(Memo2->toPlainText());
    if (!isSignalConnected(QMetaMethod::fromSignal(&TSelectVerse::PassageChosen)))
        throw Exception(QStringLiteral("The passage cannot be added: there is no schedule to add it to."));
    emit PassageChosen(heading, passage);
}

void TSelectVerse::showEvent(QShowEvent* event) {
    TSideMenuWindow::showEvent(event);
    if (FPlaced)
        return;
    FPlaced = true;
    const QVector<QRect> monitors = SystemInfo().Monitors();
    if (!monitors.isEmpty())
        move(CentredTopLeft(monitors.first(), frameGeometry().size()));
}
