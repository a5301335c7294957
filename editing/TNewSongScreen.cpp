#include "editing/TNewSongScreen.h"

#include "controls/WidgetBuilding.h"
#include "data/TDM1.h"
#include "editing/CCLIPaste.h"
#include "platform/Exception.h"
#include "platform/Guarded.h"
#include "platform/Services.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

TNewSongScreen* NewSongScreen = nullptr;

namespace {

const QString CopySuffix = QStringLiteral(" - Copy");

// The memo's lines joined by line feeds. Read from the raw text: the plain-text view of the document
// would turn no-break spaces of a pasted text into ordinary ones.
QString memoText(const QPlainTextEdit* memo) {
    QString text = memo->document()->toRawText();
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    return text;
}

// An empty field is stored as empty text, never as a missing value, so the finders still match it.
QVariant stored(const QString& text) {
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

TQuery& songQuery() {
    if (!DM1)
        throw Exception(QStringLiteral("The song database is not open."));
    return *DM1->SongQuery;
}

} // namespace

TNewSongScreen::TNewSongScreen(QWidget* parent)
    : TSideMenuWindow(QStringLiteral("NewSongScreen"), QStringLiteral("New Song Screen"), QSize(904, 347),
                      parent) {
    actCCLI = AddCommand(QStringLiteral("actCCLI"), QStringLiteral("CCLI"), QString(), 10);
    actPaste = AddCommand(QStringLiteral("actPaste"), QStringLiteral("Paste CCLI"), QString(), 11);
    actClear = AddCommand(QStringLiteral("actClear"), QStringLiteral("Clear"), QString(), 12);
    actSave = AddCommand(QStringLiteral("actSave"), QStringLiteral("Save"), QStringLiteral("Save Song"), 16);
    connect(actCCLI, &QAction::triggered, this, Guarded([this] { actCCLIExecute(); }));
    connect(actPaste, &QAction::triggered, this, Guarded([this] { actPasteExecute(); }));
    connect(actClear, &QAction::triggered, this, Guarded([this] { actClearExecute(); }));
    connect(actSave, &QAction::triggered, this, Guarded([this] { actSaveExecute(); }));

    // The left panel: the labelled one-line fields and the copyright memo; the verses fill the rest.
    auto* layout = new QHBoxLayout(Content());
    Panel2 = named(new QWidget(Content()), QStringLiteral("Panel2"));
    Panel2->setFixedWidth(380);
    auto* fields = new QVBoxLayout(Panel2);
    Edit1 = named(new QLineEdit(Panel2), QStringLiteral("Edit1"));
    Edit2 = named(new QLineEdit(Panel2), QStringLiteral("Edit2"));
    Edit3 = named(new QLineEdit(Panel2), QStringLiteral("Edit3"));
    Memo2 = named(new QPlainTextEdit(Panel2), QStringLiteral("Memo2"));
    Memo2->setFixedHeight(95);
    Edit4 = named(new QLineEdit(Panel2), QStringLiteral("Edit4"));
    Label1 = labelledField(fields, QStringLiteral("Label1"), QStringLiteral("Song Name"), Edit1);
    Label2 = labelledField(fields, QStringLiteral("Label2"), QStringLiteral("Song Label"), Edit2);
    Label3 = labelledField(fields, QStringLiteral("Label3"), QStringLiteral("Author"), Edit3);
    Label4 = labelledField(fields, QStringLiteral("Label4"), QStringLiteral("Copyright"), Memo2);
    Label5 = labelledField(fields, QStringLiteral("Label5"), QStringLiteral("Licence"), Edit4);
    fields->addStretch(1);
    StatusLine = named(new QLabel(Panel2), QStringLiteral("StatusLine"));
    StatusLine->setTextFormat(Qt::PlainText);
    fields->addWidget(StatusLine);
    Memo1 = named(new QPlainTextEdit(Content()), QStringLiteral("Memo1"));
    for (QPlainTextEdit* memo : {Memo1, Memo2}) {
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setTabChangesFocus(true); // Tab moves on through the fields, as in the edits
    }
    layout->addWidget(Panel2);
    layout->addWidget(Memo1, 1);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Memo2);
    setTabOrder(Memo2, Edit4);
    setTabOrder(Edit4, Memo1);
}

void TNewSongScreen::showEvent(QShowEvent* event) {
    TSideMenuWindow::showEvent(event);
    ReportErrors([this] { FormShow(); });
}

void TNewSongScreen::FormShow() {
    // The fields keep what they held; only the focus starts on the name.
    Edit1->setFocus(Qt::OtherFocusReason);
}

Song TNewSongScreen::Fields() const {
    return {Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text(), memoText(Memo2), memoText(Memo1)};
}

void TNewSongScreen::SetFields(const Song& fields) {
    Edit1->setText(fields.Name);
    Edit2->setText(fields.Label);
    Edit3->setText(fields.Author);
    Edit4->setText(fields.Licence);
    Memo2->setPlainText(fields.Copyright);
    Memo1->setPlainText(fields.Verses);
}

void TNewSongScreen::LoadCurrent() {
    TQuery& songs = songQuery();
    const auto column = [&songs](const char* name) {
        return songs.FieldByName(QLatin1String(name)).AsString();
    };
    // Every column is read before any field changes, so a failure leaves the fields as they were.
    SetFields({column("Name") + CopySuffix, column("Label"), column("Author"), column("Licence"),
               column("Copyright"), column("Verses")});
}

void TNewSongScreen::actCCLIExecute() {
    const QString target = DM1 ? DM1->CCLIforEdge() : QString();
    if (target.isEmpty())
        return;
    // The target goes to the desktop as an address or a file, never as a command line; what the desktop
    // makes of it is its own affair.
    Desktop().ShellOpen(target);
}

void TNewSongScreen::actPasteExecute() {
    // Every field is replaced, so nothing of an earlier song is left behind.
    SetFields(SplitCCLIText(Desktop().ClipboardText()));
}

void TNewSongScreen::actClearExecute() {
    SetFields({});
    StatusLine->clear();
}

void TNewSongScreen::actSaveExecute() {
    TQuery& songs = songQuery();
    if (songs.State() == TDataSetState::dsEdit)
        songs.Post();
    songs.Insert(); // the new-row rule gives the song its key, or refuses the row
    try {
        const Song fields = Fields();
        songs.FieldByName(QStringLiteral("Name")).SetValue(stored(fields.Name));
        songs.FieldByName(QStringLiteral("Label")).SetValue(stored(fields.Label));
        songs.FieldByName(QStringLiteral("Author")).SetValue(stored(fields.Author));
        songs.FieldByName(QStringLiteral("Licence")).SetValue(stored(fields.Licence));
        songs.FieldByName(QStringLiteral("Copyright")).SetValue(stored(fields.Copyright));
        songs.FieldByName(QStringLiteral("Verses")).SetValue(stored(fields.Verses));
        songs.Post();
        // A second press adds a second song: the line says each time what happened.
        StatusLine->setText(QStringLiteral("Added '%1'").arg(fields.Name));
    } catch (...) {
        // A row the database refused must not stay in the song list as if it were saved.
        songs.Cancel();
        throw;
    }
}
