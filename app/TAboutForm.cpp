/*
 * Builds the fixed-size About dialog on a white background, with the logo, the version label and a
 * Close button at absolute positions.
 */
#include "app/TAboutForm.h"

#include <QLabel>
#include <QPushButton>

TAboutForm* AboutForm = nullptr;

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About Quiremark"));
    // Only the title and close button are asked for, so the dialog offers no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(535, 354);
    // Without auto-fill the white palette would not be painted behind the children.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setPixmap(QPixmap(QStringLiteral(":/icons/logo.png")));
    logo->setGeometry(56, 8, 413, 335);
    // QM_VERSION must expand to a string literal, joined to "Version " at compile time.
    auto* version = new QLabel(QStringLiteral("Version " QM_VERSION), this);
    version->setObjectName(QStringLiteral("Label1"));
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPointSize(10);
    bold.setBold(true);
    version->setFont(bold);
    version->move(30, 319);
    version->adjustSize();
    Button1 = new QPushButton(QStringLiteral("Close"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(432, 310, 75, 25);
    // As the default button, Enter closes the dialog.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::close);
}
