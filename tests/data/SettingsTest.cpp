/*
 * Tests how the data module reads the settings rows of QMRef into its copies, applies the stored
 * theme, reports bad values and writes settings back. Every test runs once on SQLite and once on
 * PostgreSQL through a parameterized suite. ScriptedServices collects the error messages and theme
 * requests for the checks. BackendLibrary builds a library on the chosen backend and can read and
 * change its rows directly.
 */
#include "data/DatabaseError.h"
#include "data/TDM1.h"
#include "tests/support/BackendLibrary.h"
#include "tests/support/ScriptedServices.h"

#include <gtest/gtest.h>

namespace {

// Opens a data module on the library through the shared OpenDataModule helper.
std::unique_ptr<TDM1> openDataModule(const BackendLibrary& library) {
    return OpenDataModule(library.ConnectionString());
}

// Reads the raw stored value for one key straight from QMRef, bypassing the module's copies, to
// check what a writer actually stored.
QString stored(const BackendLibrary& library, const char* key) {
    return library
        .Scalar(QStringLiteral("select ReferenceValue from QMRef where RefCode = ?"), {QString(key)})
        .toString();
}

struct Stored {
    const char* Key;
    const char* Value;
};

class SettingsOn : public ::testing::TestWithParam<Backend> {};

} // namespace

// Each test runs for both backends. BackendName gives the instance names.
INSTANTIATE_TEST_SUITE_P(Backends, SettingsOn, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         BackendName);

// The background value is trimmed of a leading space and a trailing tab on reading. The theme is
// applied through the scripted styles.
TEST_P(SettingsOn, AreReadIntoTheirCopiesAndTheThemeIsApplied) {
    ScriptedServices services;
    BackendLibrary library(GetParam(), {TestLibrary::Song("A")},
                           {{"BACKGROUND", " SYSIMAGEImage4\t"},
                            {"PROGRAMDATA", "/srv/media"},
                            {"CCLIACCESS", "https://example.org/songs"},
                            {"APPEARANCE", "Carbon"},
                            {"SHOWCR", "TRUE"},
                            {"CRSIZE", "9"}});
    auto dm = openDataModule(library);
    EXPECT_EQ(dm->DefaultBackground(), QStringLiteral("SYSIMAGEImage4"));
    EXPECT_EQ(dm->DataLocation(), QStringLiteral("/srv/media"));
    EXPECT_EQ(dm->CCLIforEdge(), QStringLiteral("https://example.org/songs"));
    EXPECT_TRUE(dm->ShowCopyright());
    EXPECT_EQ(dm->CopyrightSize(), 9);
    EXPECT_EQ(services.Styles.ActiveStyle(), QStringLiteral("Carbon"));
    EXPECT_TRUE(services.Messages.Errors.isEmpty());
}

TEST_P(SettingsOn, ValuesAreReadAfterTrimmingAndKeysWithoutLetterCase) {
    struct Case {
        const char* Key;
        const char* Value;
        bool ShowCopyright;
        int CopyrightSize;
    };
    // SHOWCR becomes false only for "FALSE" after trimming. " FALSE " gives false, while "false"
    // and "no" leave the default true. Keys match in any letter case, as ShowCR and crsize show.
    // CRSIZE is trimmed, and a negative size such as -4 is taken as it is.
    const Case cases[] = {
        {"SHOWCR", "false", true, 12}, {"SHOWCR", " FALSE ", false, 12}, {"ShowCR", "FALSE", false, 12},
        {"SHOWCR", "no", true, 12},    {"CRSIZE", "15", true, 15},       {"CRSIZE", " 15 ", true, 15},
        {"crsize", "-4", true, -4},
    };
    // Each case gets its own services and library, so no setting or message carries over to the
    // next case.
    for (const Case& c : cases) {
        ScriptedServices services;
        BackendLibrary library(GetParam(), {}, {{c.Key, c.Value}});
        auto dm = openDataModule(library);
        EXPECT_EQ(dm->ShowCopyright(), c.ShowCopyright) << c.Key << "=" << c.Value;
        EXPECT_EQ(dm->CopyrightSize(), c.CopyrightSize) << c.Key << "=" << c.Value;
    }
    ScriptedServices services;
    // A mixed-case Background key is also found.
    BackendLibrary library(GetParam(), {}, {{"Background", "SYSIMAGEImage2"}});
    EXPECT_EQ(openDataModule(library)->DefaultBackground(), QStringLiteral("SYSIMAGEImage2"));
}

TEST_P(SettingsOn, WithoutRowsTheDefaultsHoldAndNothingCanBeStored) {
    ScriptedServices services;
    BackendLibrary library(GetParam(), {}, {});
    auto dm = openDataModule(library);
    EXPECT_EQ(dm->DefaultBackground(), QString());
    EXPECT_EQ(dm->DataLocation(), QString());
    EXPECT_EQ(dm->CCLIforEdge(), QString());
    EXPECT_TRUE(dm->ShowCopyright());
    EXPECT_EQ(dm->CopyrightSize(), 12);
    // Without an APPEARANCE row, no style is requested at all.
    EXPECT_TRUE(services.Styles.Requested.isEmpty());
    // The five writers add no rows when none exist. The count stays 0 and the copies stay empty.
    dm->SetDefaultCR(false, 30);
    dm->StoreChangedTheme(QStringLiteral("Carbon"));
    dm->StoreDataLocation(QStringLiteral("/new"));
    dm->StoreCCLIAccess(QStringLiteral("x"));
    dm->StoreDefaultBackground(QStringLiteral("SYSIMAGEImage3"));
    EXPECT_EQ(library.Scalar(QStringLiteral("select count(*) from QMRef")).toInt(), 0);
    EXPECT_EQ(dm->DataLocation(), QString());
    EXPECT_EQ(dm->CCLIforEdge(), QString());
    EXPECT_EQ(dm->DefaultBackground(), QString());
}

// The bad CRSIZE gives one error message and leaves the default 12. Reading goes on, so SHOWCR is
// still read as false, and the song list and settings query are open.
TEST_P(SettingsOn, ABadCopyrightSizeIsReportedButTheSongListStillOpens) {
    ScriptedServices services;
    BackendLibrary library(GetParam(), {TestLibrary::Song("Kept")}, {{"CRSIZE", "big"}, {"SHOWCR", "FALSE"}});
    auto dm = openDataModule(library);
    EXPECT_EQ(services.Messages.Errors, QStringList{QStringLiteral("'big' is not a valid integer value")});
    EXPECT_EQ(dm->CopyrightSize(), 12);
    EXPECT_FALSE(dm->ShowCopyright());
    EXPECT_EQ(dm->SongQuery->RecordCount(), 1);
    EXPECT_TRUE(dm->RefQuery->Active());
}

// An unknown theme gives one message, and the Windows style stays. CRSIZE is still read as 20.
TEST_P(SettingsOn, AnUnknownThemeIsReportedAndReadingGoesOn) {
    ScriptedServices services;
    BackendLibrary library(GetParam(), {}, {{"APPEARANCE", "Purple Haze"}, {"CRSIZE", "20"}});
    auto dm = openDataModule(library);
    EXPECT_EQ(services.Messages.Errors, QStringList{QStringLiteral("Style 'Purple Haze' not found")});
    EXPECT_EQ(services.Styles.ActiveStyle(), QStringLiteral("Windows"));
    EXPECT_EQ(dm->CopyrightSize(), 20);
}

// SetDefaultCR writes "FALSE" and the number as text, but the copies keep what was read at
// opening: shown, size 4.
TEST_P(SettingsOn, DefaultCopyrightLineIsStoredKeyByKey) {
    ScriptedServices services;
    BackendLibrary library(GetParam());
    auto dm = openDataModule(library);
    dm->SetDefaultCR(false, -3);
    EXPECT_EQ(stored(library, "SHOWCR"), QStringLiteral("FALSE"));
    EXPECT_EQ(stored(library, "CRSIZE"), QStringLiteral("-3"));
    EXPECT_TRUE(dm->ShowCopyright()) << "the copies change only at the next start";
    EXPECT_EQ(dm->CopyrightSize(), 4);

    // With the SHOWCR row removed, a reopened module still writes CRSIZE. Each key is stored on
    // its own.
    library.Exec(QStringLiteral("delete from QMRef where RefCode = 'SHOWCR'"));
    auto reopened = openDataModule(library);
    reopened->SetDefaultCR(true, 7);
    EXPECT_EQ(stored(library, "CRSIZE"), QStringLiteral("7")) << "a missing SHOWCR row does not stop CRSIZE";
}

// Each writer trims in its own way. The background is stored as typed and trimmed only when read
// back. The data location and the CCLI access value are trimmed before storing.
TEST_P(SettingsOn, WritersStoreOnlyChangedValuesAndThenUpdateTheCopies) {
    ScriptedServices services;
    BackendLibrary library(GetParam());
    auto dm = openDataModule(library);

    dm->StoreDefaultBackground(QStringLiteral("SYSIMAGEImage4"));
    EXPECT_EQ(stored(library, "BACKGROUND"), QStringLiteral("SYSIMAGEImage4"));
    dm->StoreDefaultBackground(QStringLiteral("/pictures/hills.jpg "));
    EXPECT_EQ(stored(library, "BACKGROUND"), QStringLiteral("/pictures/hills.jpg ")) << "stored untrimmed";
    EXPECT_EQ(dm->DefaultBackground(), QStringLiteral("/pictures/hills.jpg")) << "re-read trimmed";

    dm->StoreDataLocation(QStringLiteral("  /media/church/  "));
    EXPECT_EQ(stored(library, "PROGRAMDATA"), QStringLiteral("/media/church/"));
    // Only surrounding spaces are trimmed, so the trailing '/' stays and joining a subfolder gives
    // a double slash.
    EXPECT_EQ(dm->DataLocation() + QStringLiteral("/Audio"), QStringLiteral("/media/church//Audio"))
        << "a trailing separator is kept as typed";

    dm->StoreCCLIAccess(QStringLiteral("\thttps://example.org\n"));
    EXPECT_EQ(stored(library, "CCLIACCESS"), QStringLiteral("https://example.org"));
    EXPECT_EQ(dm->CCLIforEdge(), QStringLiteral("https://example.org"));

    dm->StoreChangedTheme(QStringLiteral("Carbon"));
    EXPECT_EQ(stored(library, "APPEARANCE"), QStringLiteral("Carbon"));
}

TEST_P(SettingsOn, AFailedWriteIsReportedAndTheCopyStays) {
    ScriptedServices services;
    BackendLibrary library(GetParam());
    auto dm = openDataModule(library);
    // SQLite can abort an update from its trigger body directly. PostgreSQL needs a plpgsql
    // function for the trigger to call.
    if (GetParam() == Backend::SQLite) {
        library.Exec(QStringLiteral("create trigger refuse before update on QMRef begin "
                                    "select raise(abort, 'settings are locked'); end"));
    } else {
        library.Exec(QStringLiteral("create function refuse() returns trigger as $$ begin "
                                    "raise exception 'settings are locked'; end $$ language plpgsql"));
        library.Exec(QStringLiteral("create trigger refuse before update on QMRef for each row "
                                    "execute function refuse()"));
    }
    // The refused update must raise EDatabaseError. Its message holds the trigger's text and the
    // library's description.
    try {
        dm->StoreDataLocation(QStringLiteral("/elsewhere"));
        ADD_FAILURE() << "the refused write went unnoticed";
    } catch (const EDatabaseError& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("settings are locked"))) << error.what();
        EXPECT_TRUE(error.Message().contains(library.Describe())) << error.what();
    }
    // After the failure, both the copy and the stored row keep their previous value.
    EXPECT_EQ(dm->DataLocation(), QStringLiteral("/srv/media"));
    EXPECT_EQ(stored(library, "PROGRAMDATA"), QStringLiteral("/srv/media"));
}

// A value changed by another writer, with spaces around it, is picked up by UpdateBackground and
// trimmed.
TEST_P(SettingsOn, UpdateBackgroundReadsWhatAnotherWriterStored) {
    ScriptedServices services;
    BackendLibrary library(GetParam());
    auto dm = openDataModule(library);
    library.Exec(
        QStringLiteral("update QMRef set ReferenceValue = ' SYSIMAGEImage9 ' where RefCode = 'BACKGROUND'"));
    dm->UpdateBackground();
    EXPECT_EQ(dm->DefaultBackground(), QStringLiteral("SYSIMAGEImage9"));
}
