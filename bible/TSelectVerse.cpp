/*
 * Builds and drives the verse selection window: a reference row on top, with book, chapter, verse
 * and passage columns below. Choosing a book fills the chapter list, choosing a chapter fills
 * Memo1 with its verses and Edit1 with a heading, and Button3 emits PassageChosen with the heading
 * and Memo2's text. A typed reference is parsed by a Reader built lazily from BookQuery and shown
 * through ShowPassage, which moves both lists as clicks would. Search mode loads every verse into
 * a VerseSearch on a worker thread, lists the best hits in Memo1 and keeps their references in
 * FResults, so a double-clicked line opens its verse. SetupDisplay drops the reader, search and
 * results at each opening.
 */
#include "bible/TSelectVerse.h"

#include "bible/BiblePassage.h"
#include "bible/BibleText.h"
#include "controls/WidgetBuilding.h"
#include "data/TDM1.h"
#include "platform/Exception.h"
#include "platform/Guarded.h"
#include "platform/Services.h"
#include "platform/TextUtils.h"
#include "platform/WindowPlacement.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

TSelectVerse* SelectVerse = nullptr;

namespace {

// A column with a caption bar on top, as the main window's lists have.
QVBoxLayout* captionedColumn(QWidget* panel, const QString& caption, const QString& captionName) {
    // The layout is installed on panel with the caption as its first row; callers add their list
    // or memo after it with stretch 1 so it fills the rest of the height.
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

    auto* rows = new QVBoxLayout(Content());
    rows->setContentsMargins(4, 4, 4, 4);
    rows->setSpacing(4);
    auto* referenceRow = new QHBoxLayout;
    auto* referenceLabel =
        named(new QLabel(QStringLiteral("Reference"), Content()), QStringLiteral("RefLabel"));
    RefEdit = named(new QLineEdit(Content()), QStringLiteral("RefEdit"));
    RefEdit->setPlaceholderText(QStringLiteral("John 3:16-18"));
    RefEdit->setClearButtonEnabled(true);
    referenceLabel->setBuddy(RefEdit);
    SearchCheck =
        named(new QCheckBox(QStringLiteral("Search words"), Content()), QStringLiteral("SearchCheck"));
    RefStatus = named(new QLabel(Content()), QStringLiteral("RefStatus"));
    // Plain text because the status can repeat search words the operator typed, which must not be
    // read as markup.
    RefStatus->setTextFormat(Qt::PlainText);
    referenceRow->addWidget(referenceLabel);
    referenceRow->addWidget(RefEdit);
    referenceRow->addWidget(SearchCheck);
    referenceRow->addWidget(RefStatus, 1);
    rows->addLayout(referenceRow);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(4);
    rows->addLayout(columns, 1);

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

    // Single selection lets the handlers treat selectedItems().first() as the one chosen item.
    for (QListWidget* list : {ListBox1, ListBox2})
        list->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* versePanel = named(new QWidget(Content()), QStringLiteral("Panel6"));
    Memo1 = named(new QPlainTextEdit(versePanel), QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    captionedColumn(versePanel, QStringLiteral("Verses"), QStringLiteral("Panel7"))->addWidget(Memo1, 1);
    // The book, chapter and passage columns have fixed widths of 150, 70 and 320, so this column
    // alone takes any extra width through its stretch of 1.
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
    // Enter belongs to the reference box: it never adds to the schedule.
    Button3->setAutoDefault(false);
    // Button3 is kept apart from the reference row so that Enter reaches RefEditReturn.
    passage->addWidget(Button3, 0, Qt::AlignRight);
    passagePanel->setFixedWidth(320);
    columns->addWidget(passagePanel);

    // A book or chapter is chosen by a click or by the keyboard; emptying a list chooses nothing.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, Guarded([this] { ListBox1Click(); }));
    connect(ListBox2, &QListWidget::itemSelectionChanged, this, Guarded([this] { ListBox2Click(); }));
    connect(Button3, &QPushButton::clicked, this, Guarded([this] { Button3Click(); }));
    connect(RefEdit, &QLineEdit::returnPressed, this, Guarded([this] { RefEditReturn(); }));
    // Turning search on starts loading the verses at once so they are ready when the words are
    // entered; turning it off keeps any search already loaded.
    connect(SearchCheck, &QCheckBox::toggled, this, Guarded([this](bool search) {
                RefEdit->setPlaceholderText(search ? QStringLiteral("loved world")
                                                   : QStringLiteral("John 3:16-18"));
                RefStatus->clear();
                if (search)
                    PrepareSearch();
            }));
    // The filter sits on the viewport, which receives Memo1's mouse events, so eventFilter sees
    // double-clicks on result lines.
    Memo1->viewport()->installEventFilter(this);
}

TDM1& TSelectVerse::DataModule() const {
    // A data module passed to the constructor wins; otherwise the global DM1 is read on each call,
    // so one created after this window is still found.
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
    // Another Bible may have been opened: its books and verses are read again when needed.
    FReferences.reset();
    FSearch.reset();
    FSearchLoad.reset(); // a read still going on for the Bible opened before finishes on its own
    FResults.clear();
    RefStatus->clear();
    // In search mode the new Bible's verses start loading right away.
    if (SearchCheck->isChecked())
        PrepareSearch();
    TQuery& books = *DataModule().BookQuery;
    const TField description = books.FieldByName(QStringLiteral("Description"));
    QStringList names;
    names.reserve(books.RecordCount());
    // ListBox1 lists books in BookQuery's record order, the same order References() reads them in,
    // so a Reader book index is also a ListBox1 row, which ShowPassage relies on.
    for (books.First(); !books.Eof(); books.Next())
        names << description.AsString();
    ListBox1->clear();
    ListBox1->addItems(names);
}

bool TSelectVerse::LocateChosenBook(int& bookId) {
    const QList<QListWidgetItem*> chosen = ListBox1->selectedItems();
    if (chosen.isEmpty())
        return false;
    // The book is found again by its description text; a description that matches no book gives
    // false, just like no selection.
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
    // ListBox2Click returns early while ListBox2 has no selected item, so no verses show until a
    // chapter is chosen from the refilled list.
    ListBox2->clear();
    ListBox2->addItems(numbers);
}

void TSelectVerse::ListBox2Click() {
    const QList<QListWidgetItem*> chapter = ListBox2->selectedItems();
    int bookId = 0;
    // Both a chapter and a book must be chosen; Memo1 is cleared only after this check, so
    // emptying a list leaves the verses shown.
    if (chapter.isEmpty() || ListBox1->selectedItems().isEmpty())
        return;
    Memo1->clear();
    if (!LocateChosenBook(bookId))
        return;
    // FindVerses loads the chapter into VerseQuery, which ChapterText then reads.
    DataModule().FindVerses(bookId, StrToInt(chapter.first()->text()));
    // Memo1 now shows a chapter, so the references of earlier search results are dropped and
    // double-clicks on its lines are not handled as results.
    FResults.clear();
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
    // With no receiver for PassageChosen, the passage would go nowhere, so an Exception is thrown
    // instead.
    if (!isSignalConnected(QMetaMethod::fromSignal(&TSelectVerse::PassageChosen)))
        throw Exception(QStringLiteral("The passage cannot be added: there is no schedule to add it to."));
    emit PassageChosen(heading, passage);
}

const BibleReference::Reader& TSelectVerse::References() {
    // Built once per opened Bible: SetupDisplay resets FReferences, and the next reference
    // rebuilds it from BookQuery.
    if (!FReferences) {
        TQuery& books = *DataModule().BookQuery;
        const int bookId = books.FieldIndex(QStringLiteral("BookID"));
        const int description = books.FieldIndex(QStringLiteral("Description"));
        // Osis is optional: an index below 0 means the column is missing, and every book then gets
        // an empty Osis name.
        const int osis = books.FieldIndex(QStringLiteral("Osis"));
        QVector<BibleReference::Book> list;
        list.reserve(books.RecordCount());
        for (int row = 0; row < books.RecordCount(); ++row)
            list.push_back({books.ValueAt(row, bookId).toInt(), books.ValueAt(row, description).toString(),
                            osis < 0 ? QString() : books.ValueAt(row, osis).toString()});
        FReferences.emplace(std::move(list), BibleName());
    }
    return *FReferences;
}

QString TSelectVerse::BibleName() {
    // The Bible table's description where it has one, else the file's name.
    TQuery& bible = *DataModule().BibleQuery;
    const int description = bible.FieldIndex(QStringLiteral("Description"));
    // Only the first record's Description counts, and a blank or whitespace-only one falls back to
    // the file name.
    if (description >= 0 && bible.RecordCount() > 0) {
        const QString name = bible.ValueAt(0, description).toString().trimmed();
        if (!name.isEmpty())
            return name;
    }
    // completeBaseName drops only the last suffix, so "My.Bible.db" gives "My.Bible".
    return QFileInfo(DataModule().BibleConnection->DatabaseFile()).completeBaseName();
}

void TSelectVerse::RefEditReturn() {
    if (SearchCheck->isChecked())
        SearchWords(RefEdit->text());
    else
        ShowReference(RefEdit->text());
}

bool TSelectVerse::ShowReference(const QString& reference) {
    // With no Bible connected there are no books to parse against, so only the status line
    // changes.
    if (!DataModule().BibleConnection->Connected()) {
        RefStatus->setText(QStringLiteral("Open a Bible first."));
        return false;
    }
    const BibleReference::Parsed parsed = References().Parse(reference);
    if (!parsed.Value) {
        RefStatus->setText(parsed.Error);
        return false;
    }
    ShowPassage(parsed.Value->Book, parsed.Value->Spans);
    // ShowPassage sets RefStatus when it fails and clears it when it succeeds, so an empty status
    // means the passage was shown.
    return RefStatus->text().isEmpty();
}

void TSelectVerse::ShowPassage(int book, const QVector<BibleReference::Span>& spans) {
    // book is an index into the Reader's book list, not a BookID; chosen.BookID is the key the
    // data module is queried with.
    const BibleReference::Book& chosen = References().Books().at(book);
    TDM1& data = DataModule();
    // The lambda runs FindVerses for the chapter it is asked for and copies VerseQuery's rows into
    // Verse values tagged with that chapter.
    const BiblePassage::Collected passage = BiblePassage::Collect(
        chosen.Name, data.Chapters(chosen.BookID), spans,
        [&](int chapter) {
            data.FindVerses(chosen.BookID, chapter);
            TQuery& verses = *data.VerseQuery;
            const int verse = verses.FieldIndex(QStringLiteral("Verse"));
            const int content = verses.FieldIndex(QStringLiteral("Content"));
            QVector<BiblePassage::Verse> list;
            list.reserve(verses.RecordCount());
            for (int row = 0; row < verses.RecordCount(); ++row)
                list.push_back(
                    {chapter, verses.ValueAt(row, verse).toInt(), verses.ValueAt(row, content).toString()});
            return list;
        },
        BibleName());
    // On an error nothing moves: the lists, the heading and the passage stay as they were.
    if (!passage.Error.isEmpty()) {
        RefStatus->setText(passage.Error);
        return;
    }
    RefStatus->clear();
    // The lists move as a click would move them: the book, then its first chapter named.
    SelectRow(ListBox1, book);
    const QList<QListWidgetItem*> chapter =
        ListBox2->findItems(QString::number(spans.first().Chapter), Qt::MatchExactly);
    if (!chapter.isEmpty()) {
        // Selecting a row that is already selected fires no selection change, so ListBox2Click is
        // called directly to put the chapter back in place of the search results.
        if (chapter.first()->isSelected() && !FResults.isEmpty())
            ListBox2Click(); // the verse list shows search results: bring the chapter back
        SelectRow(ListBox2, ListBox2->row(chapter.first()));
    }
    Edit1->setText(BibleReference::NormalForm(chosen.Name, spans));
    Memo2->setPlainText(BiblePassage::Sections(passage.Verses));
}

void TSelectVerse::SelectRow(QListWidget* list, int row) {
    // When the row is already current and selected, the call is skipped, so no selection change
    // fires and the handlers do not refill the lists or the verse list again.
    if (list->currentRow() != row || list->selectedItems().isEmpty())
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    list->scrollToItem(list->item(row));
}

void TSelectVerse::SearchWords(const QString& words) {
    if (!DataModule().BibleConnection->Connected()) {
        RefStatus->setText(QStringLiteral("Open a Bible first."));
        return;
    }
    // Input that is empty or only white space is refused before any loading starts.
    if (words.simplified().isEmpty()) {
        RefStatus->setText(QStringLiteral("Type the words to search for."));
        return;
    }
    // At most 200 hits are listed, while total still counts every match for the status line.
    constexpr int Listed = 200;
    // If the background load has not finished, result() waits for it on this thread. FSearchLoad
    // is cleared before a load error is thrown, so the next search starts a fresh load.
    if (!FSearch) {
        PrepareSearch();
        LoadedSearch loaded = FSearchLoad->result();
        FSearchLoad.reset();
        if (!loaded.Error.isEmpty())
            throw Exception(loaded.Error);
        FSearch = std::move(loaded.Search);
    }
    int total = 0;
    const QVector<VerseSearch::Hit> hits = FSearch->Find(words, Listed, &total);
    if (hits.isEmpty()) {
        RefStatus->setText(
            QStringLiteral("No verse in %1 holds all of '%2'.").arg(BibleName(), words.simplified()));
        return;
    }
    const BibleReference::Reader& reader = References();
    QHash<int, int> bookIndex; // BookID to the book's place in the book list
    for (int i = 0; i < reader.Books().size(); ++i)
        bookIndex.insert(reader.Books()[i].BookID, i);
    QStringList lines;
    QVector<BibleReference::Reference> results;
    for (const VerseSearch::Hit& hit : hits) {
        const VerseSearch::Entry& entry = FSearch->Entries()[hit.Entry];
        const auto book = bookIndex.constFind(entry.Book);
        // A hit whose BookID is not among BookQuery's books is left out of both the lines and
        // FResults, keeping line n and FResults[n] in step.
        if (book == bookIndex.constEnd())
            continue;
        // Each hit becomes a one-verse span: chapter 3 verse 16 gives {3, 16, 3, 16}.
        const BibleReference::Span span{entry.Chapter, entry.Verse, entry.Chapter, entry.Verse};
        results.push_back({*book, {span}});
        lines << BibleReference::NormalForm(reader.Books()[*book].Name, {span}) + QStringLiteral("  ") +
                     entry.Text;
    }
    // One line per kept hit, in score order, so the block number of a double-clicked line indexes
    // FResults.
    Memo1->setPlainText(lines.join(u'\n'));
    FResults = std::move(results);
    // With 350 matches the status reads "350 verses found; the best 200 are listed."
    RefStatus->setText(total > Listed
                           ? QStringLiteral("%1 verses found; the best %2 are listed.").arg(total).arg(Listed)
                           : QStringLiteral("%1 verses found.").arg(total));
}

void TSelectVerse::PrepareSearch() {
    // There is nothing to start when the verses are already loaded, a load is under way, or no
    // Bible is open.
    if (FSearch || FSearchLoad || !DataModule().BibleConnection->Connected())
        return;
    // Errors come back as values: QtConcurrent would hand them over wrapped in an exception of its own.
    FSearchLoad = QtConcurrent::run([file = DataModule().BibleConnection->DatabaseFile()]() -> LoadedSearch {
        try {
            return {VerseSearch::Load(file), {}};
        } catch (const Exception& error) {
            return {{}, error.Message()};
        }
    });
}

TSelectVerse::~TSelectVerse() {
    // A running load is waited for so that the worker does not outlive the window.
    if (FSearchLoad)
        FSearchLoad->waitForFinished();
}

void TSelectVerse::ResultDoubleClicked(int line) {
    if (line < 0 || line >= FResults.size())
        return;
    // Copied rather than referenced: ShowPassage can reach ListBox2Click, which clears FResults
    // while the spans are still in use.
    const BibleReference::Reference reference = FResults[line];
    ShowPassage(reference.Book, reference.Spans);
}

bool TSelectVerse::eventFilter(QObject* watched, QEvent* event) {
    // This applies only while the verse list shows search results; on a chapter's text the
    // double-click goes on to the default handling.
    if (watched == Memo1->viewport() && event->type() == QEvent::MouseButtonDblClick && !FResults.isEmpty()) {
        const int line =
            Memo1->cursorForPosition(static_cast<QMouseEvent*>(event)->position().toPoint()).blockNumber();
        ReportErrors([&] { ResultDoubleClicked(line); });
        // The event is consumed so the memo does not also act on the double-click itself.
        return true;
    }
    return TSideMenuWindow::eventFilter(watched, event);
}

void TSelectVerse::showEvent(QShowEvent* event) {
    TSideMenuWindow::showEvent(event);
    // Only the first showing is centred; later showings keep wherever the operator left the
    // window.
    if (FPlaced)
        return;
    FPlaced = true;
    const QVector<QRect> monitors = SystemInfo().Monitors();
    // The window is centred on the first monitor SystemInfo lists; with none listed it stays where
    // it is.
    if (!monitors.isEmpty())
        move(CentredTopLeft(monitors.first(), frameGeometry().size()));
}
