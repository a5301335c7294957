#include "editing/TEditScheduleSong.h"

#include "controls/TPictureControl.h"
#include "controls/TSideMenuFrame.h"
#include "controls/WidgetBuilding.h"
#include "platform/Exception.h"
#include "platform/Guarded.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/TScheduleList.h"
#include "setup/TBackgroundEdit.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextDocument>
#include <QVBoxLayout>

TEditScheduleSong* EditScheduleSong = nullptr;

namespace {

// The memo's lines joined by carriage return and line feed, as entries keep them. Read from the raw text,
// so no-break spaces stay what they are.
QString memoText(const QPlainTextEdit* memo) {
    const QString raw = memo->document()->toRawText();
    QString text;
    text.reserve(raw.size());
    for (const QChar c : raw)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\n')
            text += QStringLiteral("\r\n");
        else
            text += c;
    return text;
}

// Throws instead of handing back a null reference, so GetImage and ChooseFrom are never reached
// without the catalogue.
TBackgroundEdit& catalogue() {
    if (!BackgroundEdit)
        throw Exception(QStringLiteral("The background pictures are not available."));
    return *BackgroundEdit;
}

} // namespace

TEditScheduleSong::TEditScheduleSong(QWidget* parent)
    : TSideMenuWindow(QStringLiteral("EditScheduleSong"), QStringLiteral("Edit Schedule Song or Verses"),
                      QSize(773, 394), parent),
      FSongArray(ScheduleEntry::SplitSongEntry(QString())) {
    actClear = AddCommand(QStringLiteral("actClear"), QStringLiteral("Clear"), QString(), 13);
    actSave = AddCommand(QStringLiteral("actSave"), QStringLiteral("Save"), QStringLiteral("Save Song"), 16);
    connect(actClear, &QAction::triggered, this, Guarded([this] { actClearExecute(); }));
    connect(actSave, &QAction::triggered, this, Guarded([this] { actSaveExecute(); }));

    // The name sits in the header bar, right of the menu button.
    auto* header = new QHBoxLayout(Frame->Panel1);
    header->setContentsMargins(70, 0, 10, 0);
    Label1 = named(new QLabel(QStringLiteral("Name"), Frame->Panel1), QStringLiteral("Label1"));
    QPalette white = Label1->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(white);
    Edit1 = named(new QLineEdit(Frame->Panel1), QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    header->addWidget(Label1);
    header->addWidget(Edit1, 1);

    auto* outer = new QVBoxLayout(Content());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QHBoxLayout;
    Memo1 = named(new QPlainTextEdit(Content()), QStringLiteral("Memo1"));
    QFont calibri(QStringLiteral("Calibri"));
    calibri.setPixelSize(16);
    Memo1->setFont(calibri);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    body->addWidget(Memo1, 1);

    // The right panel: the background picture, its button, and the copyright line.
    Panel3 = named(new QWidget(Content()), QStringLiteral("Panel3"));
    auto* right = new QVBoxLayout(Panel3);
    Image1 = new TPictureControl(QStringLiteral("Image1"), Panel3);
    Image1->setFixedSize(213, 119);
    right->addWidget(Image1);
    Button3 = named(new QPushButton(QStringLiteral("Background"), Panel3), QStringLiteral("Button3"));
    right->addWidget(Button3, 0, Qt::AlignLeft);
    Label2 = named(new QLabel(QStringLiteral("Copyright"), Panel3), QStringLiteral("Label2"));
    Memo2 = named(new QPlainTextEdit(Panel3), QStringLiteral("Memo2"));
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Label2->setBuddy(Memo2);
    right->addWidget(Label2);
    right->addWidget(Memo2, 1);
    body->addWidget(Panel3);
    outer->addLayout(body, 1);

    // The bottom bar: an empty strip in the highlight colour, like the header bar.
    Panel2 = named(new QWidget(Content()), QStringLiteral("Panel2"));
    Panel2->setFixedHeight(20);
    Panel2->setAutoFillBackground(true);
    Panel2->setBackgroundRole(QPalette::Highlight);
    outer->addWidget(Panel2);

    for (QPlainTextEdit* memo : {Memo1, Memo2})
        memo->setTabChangesFocus(true);
    setTabOrder(Edit1, Memo1);
    setTabOrder(Memo1, Button3);
    setTabOrder(Button3, Memo2);
    connect(Button3, &QPushButton::clicked, this, Guarded([this] { Button3Click(); }));
}

void TEditScheduleSong::SetSource(const QString& aSong) {
    FSourceString = aSong;
    FSongArray = ScheduleEntry::SplitSongEntry(aSong);
}

void TEditScheduleSong::EditSelectedEntry(TScheduleList& schedule) {
    const QList<QListWidgetItem*> selected = schedule.ListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    // When several items are selected, only the first is edited; its row is kept so the result can
    // be written back.
    const int row = schedule.ListBox1->row(selected.first());
    const QString entry = schedule.Entry(row);
    const int type = ScheduleEntry::GetEntryType(entry);
    if (type != ScheduleEntry::Song && type != ScheduleEntry::Bible)
        return; // media entries are not edited here
    SetSource(entry);
    // exec runs the window modally, so loading, Save and background changes all happen before the
    // write-back, which first checks that the row still exists in the schedule.
    exec();
    // However the editor was closed, the entry takes what it gives back.
    if (row < schedule.Count())
        schedule.SetEntry(row, GetSource());
}

void TEditScheduleSong::showEvent(QShowEvent* event) {
    // Only shows the program asks for reload the boxes. A show from the window system, such as
    // restoring a minimised window, would otherwise overwrite unsaved typing with FSongArray.
    TSideMenuWindow::showEvent(event);
    if (!event->spontaneous())
        ReportErrors([this] { FormShow(); });
}

void TEditScheduleSong::FormShow() {
    Edit1->setText(FSongArray[3]);
    Edit1->setCursorPosition(0);
    Memo1->setPlainText(FSongArray[4]);
    Memo2->setPlainText(FSongArray[5]);
    // The boxes are filled before catalogue() can throw, so the text still shows when the
    // catalogue is missing. The old picture is cleared before GetImage is asked for this one.
    Image1->Clear();
    catalogue().GetImage(FSongArray[2], Image1);
}

void TEditScheduleSong::actSaveExecute() {
    FSongArray[3] = Edit1->text();
    // memoText gives CR LF line ends; field 2, the background, is left as Button3Click set it.
    FSongArray[4] = memoText(Memo1);
    FSongArray[5] = memoText(Memo2);
    RebuildSource();
}

void TEditScheduleSong::actClearExecute() {
    // Only the boxes are cleared: FSongArray and FSourceString keep the entry until Save, so
    // closing after Clear gives the schedule the entry unchanged.
    Edit1->clear();
    Memo1->clear();
    Memo2->clear();
}

void TEditScheduleSong::Button3Click() {
    TBackgroundEdit& chooser = catalogue();
    const QString name = FSongArray[2];
    const QString chosen = chooser.ChooseFrom(name);
    if (chosen == name)
        return;
    // Only the background changes; the boxes' unsaved text is not taken.
    FSongArray[2] = chosen;
    Image1->SetPicture(chooser.Image10->Picture());
    RebuildSource();
}

void TEditScheduleSong::RebuildSource() {
    FSourceString = FSongArray.mid(0, 6).join(ScheduleEntry::Separator) + ScheduleEntry::Ending;
}
