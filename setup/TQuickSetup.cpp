#include "setup/TQuickSetup.h"

#include "data/TDM1.h"
#include "platform/Guarded.h"
#include "platform/Services.h"
#include "setup/IntegerText.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TQuickSetup* QuickSetup = nullptr;

namespace {

// Appended right after the user's text, so the text "abc" gives "abc is not an integer value...".
const QString NotAnInteger = QStringLiteral(" is not an integer value...");

} // namespace

TQuickSetup::TQuickSetup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("QuickSetup"));
    setWindowTitle(QStringLiteral("Setup"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(237, 161);
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("Panel1"));
    band->setGeometry(0, 0, 237, 31);
    band->setAutoFillBackground(true);
    band->setBackgroundRole(QPalette::Highlight);
    auto* title = new QLabel(QStringLiteral("Quick Setup"), band);
    title->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(16);
    font.setBold(true);
    title->setFont(font);
    title->setStyleSheet(QStringLiteral("color: white"));
    title->setGeometry(8, 5, 220, 21);

    CheckBox1 = new QCheckBox(QStringLiteral("Show Copyright"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setLayoutDirection(Qt::RightToLeft); // the caption left of the box
    CheckBox1->setGeometry(16, 44, 140, 21);
    auto* label = new QLabel(QStringLiteral("Copyright Font Size"), this);
    // The size is a share of the congregation's screen, not points.
    label->setToolTip(QStringLiteral("Percent of the screen height"));
    label->setObjectName(QStringLiteral("Label2"));
    label->setGeometry(16, 80, 120, 21);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(150, 78, 59, 23);
    auto* unit = new QLabel(QStringLiteral("% of the screen height"), this);
    unit->setObjectName(QStringLiteral("Label3"));
    QFont small = unit->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    unit->setFont(small);
    unit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    unit->setGeometry(16, 101, 193, 17);
    BitBtn2 = new QPushButton(QStringLiteral("Make Default"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Without auto-default, focusing Make Default does not make it the default button, so Enter
    // still presses OK.
    BitBtn2->setAutoDefault(false);
    BitBtn2->setGeometry(16, 122, 95, 27);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn1->setGeometry(134, 122, 87, 27);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
}

void TQuickSetup::FormCreate() {
    // Without the data module both controls keep whatever they already hold.
    if (!DM1)
        return;
    CheckBox1->setChecked(DM1->ShowCopyright());
    Edit1->setText(QString::number(DM1->CopyrightSize()));
}

int TQuickSetup::GetCopyrightSize() {
    // Example: "12" with the box checked gives 12, and unchecked gives 0; "x" is reported and
    // gives 0 whether or not the box is checked.
    const std::optional<int> size = ReadInteger(Edit1->text());
    if (!size) {
        Messages().ShowMessage(Edit1->text() + NotAnInteger);
        return 0;
    }
    return CheckBox1->isChecked() ? *size : 0;
}

int TQuickSetup::CurrentCopyrightSize() const {
    const std::optional<int> size = ReadInteger(Edit1->text());
    // Same result as GetCopyrightSize, e.g. "x" gives 0, but nothing is shown to the user.
    return size && CheckBox1->isChecked() ? *size : 0;
}

void TQuickSetup::BitBtn1Click() {
    // The message runs straight on after the dots ("abc is not an integer value...Reset to 0").
    // Writing "0" into the box makes every later read give 0 without a message. The window closes
    // in both cases.
    if (!ReadInteger(Edit1->text())) {
        Messages().ShowMessage(Edit1->text() + NotAnInteger + QStringLiteral("Reset to 0"));
        Edit1->setText(QStringLiteral("0"));
    }
    accept();
}

void TQuickSetup::BitBtn2Click() {
    // Bad text stores nothing; good text is stored together with the check box state, checked or
    // not.
    const std::optional<int> size = ReadInteger(Edit1->text());
    if (!size) {
        Messages().ShowMessage(Edit1->text() + NotAnInteger);
        return;
    }
    // With no data module the click does nothing and shows no message.
    if (DM1)
        DM1->SetDefaultCR(CheckBox1->isChecked(), *size);
}

void TQuickSetup::keyPressEvent(QKeyEvent* event) {
    // There is no cancel button: Escape leaves the window open.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Every other key, Enter included, goes to QDialog, which presses the default OK button on
    // Enter.
    QDialog::keyPressEvent(event);
}
