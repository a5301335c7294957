#include "data/TDM1.h"
#include "setup/TQuickSetup.h"
#include "tests/support/AppFixture.h"
#include "tests/support/WidgetDriver.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class QuickSetupTest : public AppFixture {
protected:
    void SetUp() override { StartUp(); }

    QString stored(const char* key) const {
        return library
            ->Scalar(QStringLiteral("select ReferenceValue from QMRef where RefCode = ?"),
                     {QString::fromLatin1(key)})
            .toString();
    }
};

struct SizeCase {
    QString text;
    std::optional<int> value; // none: not an integer
};

// Prints a case as its quoted text, so gtest names a failing parameter by what was typed.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << '"' << c.text.toStdString() << '"';
}

class QuickSetupSizes : public QuickSetupTest, public ::testing::WithParamInterface<SizeCase> {};

// GetCopyrightSize converts the text first and reports a failed conversion. It returns the value
// only when the box is ticked, and 0 when the box is unticked or the text is no integer.
TEST_P(QuickSetupSizes, ConvertOrReportTheText) {
    const SizeCase& c = GetParam();
    QuickSetup->Edit1->setText(c.text);
    QuickSetup->CheckBox1->setChecked(true);
    EXPECT_EQ(QuickSetup->GetCopyrightSize(), c.value.value_or(0));
    const QStringList notInteger{c.text + QStringLiteral(" is not an integer value...")};
    EXPECT_EQ(services.Messages.Shown, c.value ? QStringList() : notInteger);

    // The conversion comes first: the message shows even with the box not ticked.
    services.Messages.Shown.clear();
    QuickSetup->CheckBox1->setChecked(false);
    EXPECT_EQ(QuickSetup->GetCopyrightSize(), 0);
    EXPECT_EQ(services.Messages.Shown, c.value ? QStringList() : notInteger);

    // "Make Default" stores both values, or neither.
    services.Messages.Shown.clear();
    QuickSetup->CheckBox1->setChecked(true);
    QTest::mouseClick(QuickSetup->BitBtn2, Qt::LeftButton);
    // The CRSIZE of 4 expected after a failed conversion is the stored default the fixture starts
    // from, untouched because nothing was written.
    EXPECT_EQ(stored("CRSIZE"), c.value ? QString::number(*c.value) : QStringLiteral("4"));
    EXPECT_EQ(stored("SHOWCR"), QStringLiteral("TRUE"));
    EXPECT_EQ(services.Messages.Shown, c.value ? QStringList() : notInteger);

    // OK resets a text that is no number to "0" and closes the window either way.
    services.Messages.Shown.clear();
    const QString failure = DriveModal(
        QuickSetup, [] { QuickSetup->exec(); },
        [] { QTest::mouseClick(QuickSetup->BitBtn1, Qt::LeftButton); });
    EXPECT_EQ(failure, QString());
    EXPECT_FALSE(QuickSetup->isVisible());
    EXPECT_EQ(QuickSetup->Edit1->text(), c.value ? c.text : QStringLiteral("0"));
    EXPECT_EQ(services.Messages.Shown,
              c.value ? QStringList()
                      : QStringList{c.text + QStringLiteral(" is not an integer value...Reset to 0")});
}

// The cases cover a leading space accepted and a trailing one refused, and signs on both sides.
// They include the hexadecimal forms $1F, 0x1F and x1F, each giving 31. The lowest int is accepted
// and one above the highest is refused, and a bare $ or 1F is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, QuickSetupSizes,
    ::testing::Values(SizeCase{QStringLiteral("12"), 12}, SizeCase{QStringLiteral(" 12"), 12},
                      SizeCase{QStringLiteral("12 "), {}}, SizeCase{QString(), {}},
                      SizeCase{QStringLiteral("abc"), {}}, SizeCase{QStringLiteral("-5"), -5},
                      SizeCase{QStringLiteral("$1F"), 31}, SizeCase{QStringLiteral("0x1F"), 31},
                      SizeCase{QStringLiteral("x1F"), 31},
                      SizeCase{QStringLiteral("-2147483648"), -2147483648},
                      SizeCase{QStringLiteral("2147483648"), {}}, SizeCase{QStringLiteral("+7"), 7},
                      SizeCase{QStringLiteral("1F"), {}}, SizeCase{QStringLiteral("$"), {}}));

TEST_F(QuickSetupTest, StartsFromTheStoredDefaultsAndKeepsLiveValuesForTheRun) {
    EXPECT_TRUE(QuickSetup->CheckBox1->isChecked());
    EXPECT_EQ(QuickSetup->Edit1->text(), QStringLiteral("4"));
    EXPECT_EQ(QuickSetup->GetCopyrightSize(), 4);
    EXPECT_TRUE(QuickSetup->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(QuickSetup->CheckBox1->text(), QStringLiteral("Show Copyright"));
    EXPECT_EQ(QuickSetup->BitBtn2->text(), QStringLiteral("Make Default"));

    // A size typed here is used until the program ends, through any number of openings; not stored.
    const QString failure = DriveModal(
        QuickSetup, [] { QuickSetup->exec(); },
        [] {
            QuickSetup->Edit1->selectAll();
            QTest::keyClicks(QuickSetup->Edit1, QStringLiteral("5"));
            QTest::keyClick(QuickSetup, Qt::Key_Escape); // no cancel: Escape does not close
            EXPECT_TRUE(QuickSetup->isVisible());
            QTest::keyClick(QuickSetup->Edit1, Qt::Key_Return); // OK is the default button
        });
    EXPECT_EQ(failure, QString());
    // The typed 5 is the live size for this run, while CRSIZE in the database and DM1's copy both
    // keep 4.
    EXPECT_EQ(QuickSetup->GetCopyrightSize(), 5);
    EXPECT_EQ(QuickSetup->Edit1->text(), QStringLiteral("5"));
    EXPECT_EQ(stored("CRSIZE"), QStringLiteral("4"));
    EXPECT_EQ(DM1->CopyrightSize(), 4);

    // "Make Default" stores both values; the data module's copies only matter at the next start.
    QuickSetup->CheckBox1->setChecked(false);
    QTest::mouseClick(QuickSetup->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(stored("CRSIZE"), QStringLiteral("5"));
    EXPECT_EQ(stored("SHOWCR"), QStringLiteral("FALSE"));
    // DM1 still reports ShowCopyright as true after FALSE is stored, and the unticked box makes
    // GetCopyrightSize return 0 although the text is 5.
    EXPECT_TRUE(DM1->ShowCopyright());
    EXPECT_EQ(QuickSetup->GetCopyrightSize(), 0);
    EXPECT_TRUE(services.Messages.Shown.isEmpty());
}

} // namespace
