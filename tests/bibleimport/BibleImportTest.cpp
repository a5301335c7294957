/*
 * Tests the Bible import from source to database: OSIS and Zefania files and SWORD modules are
 * imported into an SQLite Bible database in a temporary Bibles folder, then read back with plain
 * SQL and compared row by row. The fixture owns three temporary folders (sources, output Bibles
 * and a SWORD library) and a SwordLibrary bound to the last one, so the fixture's library holds
 * only the modules a test writes into it. Failure cases check the exact message, that the output
 * folder is left empty and that the source file is unchanged. VerseTextBuilder is also tested
 * directly, and the command-line tool is run as a child process to check its output and exit
 * statuses.
 */
#include "bibleimport/BibleImport.h"

#include "bibleimport/VerseTextBuilder.h"
#include "platform/Exception.h"
#include "tests/support/QtPrinters.h"
#include "tools/LibraryCreator.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>
#include <rawtext.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

namespace {

// The rows of a Bible database, read back with plain SQL.
class Database {
public:
    // Rows and the destructor find this connection by the fixed name "check", so the name is what
    // ties the three together; two Database objects alive at once would share the one connection.
    explicit Database(const QString& file) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
    }
    // The temporary handle is destroyed at the end of this statement, before removeDatabase runs,
    // so no copy of the connection is still in use when it is removed.
    ~Database() {
        QSqlDatabase::database(QStringLiteral("check"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
    }
    // Each row is its column values as strings joined by '|', so BookID 1, "Genesis", "Gen" reads
    // "1|Genesis|Gen", which is the form the tests compare against. A query that fails adds a test
    // failure naming the SQL and yields no rows.
    QStringList Rows(const QString& sql) const {
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("check"), false));
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        QStringList rows;
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values << query.value(i).toString();
            rows << values.join(u'|');
        }
        return rows;
    }
};

class BibleImportTest : public ::testing::Test {
protected:
    // Writes the text as UTF-8 into the sources folder, replacing any file of that name, and
    // returns its full path.
    QString WriteSource(const QString& name, const QString& text) {
        QFile file(FSources.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return file.fileName();
    }
    // The request holds the source, the output folder, the file name and whether an existing file
    // may be replaced, which is false here. An empty file name lets the import choose one: the
    // SWORD test passes {} and gets TB.db.
    BibleImport::Result Import(const QString& source, const QString& fileName = QStringLiteral("Test.db")) {
        return BibleImport::Import({source, FBibles.path(), fileName, false}, FSword);
    }
    // The message of the failed import, and that it left nothing in the Bibles folder.
    QString Failure(const QString& source) {
        // Only Exception is caught, so any other exception escapes and fails the test. Listing the
        // folder inside the handler, hidden files included, proves that the failed import removed
        // any partial output.
        try {
            Import(source);
        } catch (const Exception& error) {
            EXPECT_EQ(QDir(FBibles.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList());
            return error.Message();
        }
        // Reached only when Import returned normally; the empty result then cannot match any
        // expected message.
        ADD_FAILURE() << "the import succeeded";
        return {};
    }

    // FSwordFolder is declared before FSword, so its path exists when FSword is built from it.
    // Members are destroyed in reverse order, so FSword goes before its folder is removed.
    QTemporaryDir FSources, FBibles, FSwordFolder;
    SwordLibrary FSword{FSwordFolder.path()};
};

// The sample puts John before Genesis to test canonical ordering. It uses both the contained and
// the sID/eID milestone form of verse, and it mixes markup whose text is kept (w, hi, q,
// transChange) with notes, a reading variant and titles, whose text must be dropped, as the
// expected rows below show.
const QString Osis = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<osis xmlns="http://www.bibletechnologies.net/2003/OSIS/namespace">
<osisText osisIDWork="TST" xml:lang="en">
<header><work osisWork="TST"><title>Test Version</title><language>en</language>
<rights>Public domain</rights></work></header>
<div type="book" osisID="John"><title type="main">The Gospel of John</title>
<chapter osisID="John.3">
<title type="section">A heading</title>
<verse osisID="John.3.16">For <w lemma="strong:G2316" morph="x">God</w><note type="study">A note <reference osisRef="Gen.1.1">Gen 1:1</reference></note>so loved the world.</verse>
<verse sID="John.3.17" osisID="John.3.17"/>¶ <q who="Jesus">For God sent <transChange type="added">not</transChange> his Son</q><lb/>into the world;<note>x</note> but that the world might be saved.<verse eID="John.3.17"/>
</chapter></div>
<div type="book" osisID="Gen"><chapter osisID="Gen.1">
<verse osisID="Gen.1.1">In the <hi type="italic">beginning</hi>   God
created the heaven<rdg>heavens</rdg> and the earth.</verse>
<verse osisID="Gen.1.2"><milestone type="x-p"/>And the earth was without form.</verse>
</chapter></div>
</osisText></osis>
)");

// Books are numbered in canonical order, not file order: Gen gets BookID 1 although John comes
// first. John is described as "John", not by its main title. Only the VerseByChapter index exists,
// and the folder holds nothing but Test.db, so no working files are left behind.
TEST_F(BibleImportTest, OsisFileBecomesABibleDatabaseWithPlainVerseTextInCanonicalOrder) {
    const QString source = WriteSource(QStringLiteral("test.osis.xml"), Osis);
    const BibleImport::Result result = Import(source);
    EXPECT_EQ(result.Books, 2);
    EXPECT_EQ(result.Verses, 4);
    EXPECT_EQ(result.File, FBibles.filePath(QStringLiteral("Test.db")));
    Database db(result.File);
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT Description, Abbreviation, Language, Licence FROM Bible")),
              QStringList{QStringLiteral("Test Version|TST|en|Public domain")});
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT BookID, Description, Osis FROM Book ORDER BY BookID")),
              (QStringList{QStringLiteral("1|Genesis|Gen"), QStringLiteral("2|John|John")}));
    EXPECT_EQ(
        db.Rows(
            QStringLiteral("SELECT Book, Chapter, Verse, Content FROM Verse ORDER BY Book, Chapter, Verse")),
        (QStringList{QStringLiteral("1|1|1|In the beginning God created the heaven and the earth."),
                     QStringLiteral("1|1|2|And the earth was without form."),
                     QStringLiteral("2|3|16|For God so loved the world."),
                     QStringLiteral("2|3|17|For God sent not his Son into the world; but that the world "
                                    "might be saved.")}));
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'")),
              QStringList{QStringLiteral("VerseByChapter")});
    EXPECT_EQ(QDir(FBibles.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Test.db")});
}

// The bnumber picks the book, so 43 is stored as John and 1 as Genesis. The bname becomes the
// description when present, and a default English name is used when it is absent. NOTE, CAPTION
// and XREF are dropped, BR becomes a space, and gr and STYLE keep their text.
TEST_F(BibleImportTest, ZefaniaFileBecomesABibleDatabase) {
    const QString source = WriteSource(QStringLiteral("zef.xml"), QStringLiteral(R"(<?xml version="1.0"?>
<XMLBIBLE biblename="Zefania Test">
<INFORMATION><title>Zefania Test Bible</title><identifier>ZT</identifier><language>de</language>
<rights>Free to copy</rights></INFORMATION>
<BIBLEBOOK bnumber="43" bname="Johannes"><CHAPTER cnumber="3">
<CAPTION>Jesus und Nikodemus</CAPTION>
<VERS vnumber="16">Denn also hat <gr str="2316">Gott</gr><NOTE>Fußnote</NOTE>die Welt geliebt,<BR/>dass<XREF fscope="x"/> er.</VERS>
<VERS vnumber="17"><STYLE css="color:red">Denn Gott</STYLE> hat seinen Sohn gesandt.</VERS>
</CHAPTER></BIBLEBOOK>
<BIBLEBOOK bnumber="1"><CHAPTER cnumber="1"><VERS vnumber="1">Im Anfang schuf Gott.</VERS></CHAPTER></BIBLEBOOK>
</XMLBIBLE>)"));
    const BibleImport::Result result = Import(source);
    EXPECT_EQ(result.Books, 2);
    EXPECT_EQ(result.Verses, 3);
    Database db(result.File);
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT Description, Abbreviation, Language, Licence FROM Bible")),
              QStringList{QStringLiteral("Zefania Test Bible|ZT|de|Free to copy")});
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT BookID, Description, Osis FROM Book ORDER BY BookID")),
              (QStringList{QStringLiteral("1|Genesis|Gen"), QStringLiteral("2|Johannes|John")}));
    EXPECT_EQ(db.Rows(QStringLiteral(
                  "SELECT Book, Chapter, Verse, Content FROM Verse ORDER BY Book, Chapter, Verse")),
              (QStringList{QStringLiteral("1|1|1|Im Anfang schuf Gott."),
                           QStringLiteral("2|3|16|Denn also hat Gott die Welt geliebt, dass er."),
                           QStringLiteral("2|3|17|Denn Gott hat seinen Sohn gesandt.")}));
}

// The emptyzefania case shows that an empty book is named from its bnumber (2 gives Exodus). The
// last two checks show that a bare name is looked up as a SWORD module, while a path that does not
// exist is reported as a missing file.
TEST_F(BibleImportTest, BadSourcesGiveOneMessageAndLeaveNoFile) {
    const struct {
        const char* name;
        QString text;
        QString message;
    } cases[] = {
        {"notes.txt", QStringLiteral("Genesis 1:1 In the beginning"),
         QStringLiteral("notes.txt is not an XML file.")},
        {"broken.xml",
         QStringLiteral("<osis><osisText><div type=\"book\" osisID=\"Gen\"><verse osisID=\"Gen.1.1\">"
                        "In the beginning</div></osis>"),
         QStringLiteral("broken.xml is not well-formed XML: Opening and ending tag mismatch. at line 1.")},
        {"other.xml", QStringLiteral("<html><body/></html>"),
         QStringLiteral("other.xml is neither an OSIS nor a Zefania Bible: it begins with <html>.")},
        {"emptybook.xml",
         QStringLiteral(
             "<osis><osisText><div type=\"book\" osisID=\"Gen\"><verse osisID=\"Gen.1.1\">In</verse>"
             "</div><div type=\"book\" osisID=\"Exod\"><title>Exodus</title></div></osisText></osis>"),
         QStringLiteral("The book Exodus in emptybook.xml holds no verses.")},
        {"emptyzefania.xml",
         QStringLiteral("<XMLBIBLE><BIBLEBOOK bnumber=\"2\"><CHAPTER cnumber=\"1\"/></BIBLEBOOK></XMLBIBLE>"),
         QStringLiteral("The book Exodus in emptyzefania.xml holds no verses.")},
        {"noverses.xml", QStringLiteral("<osis><osisText/></osis>"),
         QStringLiteral("noverses.xml holds no verses.")},
        {"badref.xml",
         QStringLiteral("<osis><osisText><verse osisID=\"Gen.one.1\">In</verse></osisText></osis>"),
         QStringLiteral("badref.xml has a verse without a valid reference ('Gen.one.1') at line 1.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = WriteSource(QString::fromLatin1(c.name), c.text);
        // The original bytes are kept so the file can be compared after the failed import.
        const QByteArray before = c.text.toUtf8();
        EXPECT_EQ(Failure(source), c.message);
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before); // the source is never changed
    }
    EXPECT_EQ(Failure(QStringLiteral("noSuchModule")),
              QStringLiteral("No SWORD Bible module called 'noSuchModule' is installed."));
    EXPECT_EQ(Failure(FSources.filePath(QStringLiteral("missing.xml"))),
              QStringLiteral("There is no file %1.").arg(FSources.filePath(QStringLiteral("missing.xml"))));
}

// The second import fails because Test.db already exists and replacing was not asked for. With
// replace set to true it succeeds. The default name keeps the source name up to its first dot:
// "test.osis.xml" gives "test.db".
TEST_F(BibleImportTest, AnExistingBibleIsReplacedOnlyWhenAsked) {
    const QString source = WriteSource(QStringLiteral("test.osis.xml"), Osis);
    Import(source);
    EXPECT_THROW(Import(source), Exception);
    const BibleImport::Result again =
        BibleImport::Import({source, FBibles.path(), QStringLiteral("Test.db"), true}, FSword);
    EXPECT_EQ(again.Verses, 4);
    EXPECT_EQ(BibleImport::DefaultFileName(source, FSword), QStringLiteral("test.db"));
}

// Break marks where an element was removed. The builder keeps a single space between the words on
// either side, puts none before punctuation such as "." and none at the start or end. It also
// drops "¶" and collapses runs of whitespace, newlines included, into one space.
TEST(VerseTextBuilder, RemovedElementsNeitherGlueWordsNorLeaveDoubleSpaces) {
    const struct {
        std::vector<QString> pieces; // "|" stands for a removed element
        QString text;
    } cases[] = {
        {{QStringLiteral("God"), QStringLiteral("|"), QStringLiteral("created")},
         QStringLiteral("God created")},
        {{QStringLiteral("God "), QStringLiteral("|"), QStringLiteral(" created")},
         QStringLiteral("God created")},
        {{QStringLiteral("darkness"), QStringLiteral("|"), QStringLiteral(".")}, QStringLiteral("darkness.")},
        {{QStringLiteral("said,"), QStringLiteral("|"), QStringLiteral("\u201CLet")},
         QStringLiteral("said, \u201CLet")},
        {{QStringLiteral("\u00B6 And  God\n said")}, QStringLiteral("And God said")},
        {{QStringLiteral("|"), QStringLiteral("  In the "), QStringLiteral("|")}, QStringLiteral("In the")},
    };
    for (const auto& c : cases) {
        VerseTextBuilder text;
        for (const QString& piece : c.pieces)
            piece == u"|" ? text.Break() : text.Append(piece);
        EXPECT_EQ(text.Take(), c.text);
    }
}

// A SWORD module written by the test with libsword itself, in a library folder of its own.
void writeModule(const QString& folder, const QString& conf,
                 const std::vector<std::pair<const char*, const char*>>& verses) {
    // This path must match DataPath in the conf, which is relative to the library folder.
    const QString data = folder + QStringLiteral("/modules/texts/rawtext/test/");
    QDir().mkpath(data);
    QDir().mkpath(folder + QStringLiteral("/mods.d"));
    // createModule returns 0 on success. ASSERT in a void function only returns from it, so the
    // calling test goes on and then fails on its own checks.
    ASSERT_EQ(sword::RawText::createModule(data.toLocal8Bit().constData()), 0);
    QFile file(folder + QStringLiteral("/mods.d/test.conf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(conf.toUtf8());
    file.close();
    sword::SWMgr manager(folder.toLocal8Bit().constData(), true, nullptr, false, false);
    // The name must match the [TestBible] section header of the conf written above.
    sword::SWModule* module = manager.getModule("TestBible");
    ASSERT_NE(module, nullptr);
    for (const auto& [reference, text] : verses) {
        module->setKey(reference);
        // A leading '=' marks a linked verse, and the reference after it is parsed by skipping
        // that character.
        if (text[0] == '=') {
            // "=Gen 1:3": this verse is joined to that one and shares its text.
            const sword::VerseKey source(text + 1);
            // linkEntry makes the current key share the source verse's stored text instead of
            // storing a copy.
            module->linkEntry(&source);
        } else {
            module->setEntry(text);
        }
    }
}

// The SWORD test shows how these fields are used: Description, Abbreviation, Lang and
// DistributionLicense fill the Bible row, and Abbreviation also gives the default file name TB.db.
const QString TestConf =
    QStringLiteral("[TestBible]\nDataPath=./modules/texts/rawtext/test/\nModDrv=RawText\n"
                   "SourceType=OSIS\nEncoding=UTF-8\nLang=de\nDescription=Testbibel\n"
                   "Abbreviation=TB\nDistributionLicense=Public Domain\n");

// Gen 1:4 is linked to Gen 1:3, yet only four verses are counted and no row exists for 1:4, so a
// linked verse is not imported a second time. In Gen 1:3 both the stray USFM marker and the
// unmatched closing tag disappear, and the Source column holds the module name.
TEST_F(BibleImportTest, SwordModuleGivesTheModulesVersificationAndLocalisedBookNames) {
    writeModule(
        FSwordFolder.path(), TestConf,
        {{"Gen 1:1", "Im <w lemma=\"strong:H7225\">Anfang</w><note>Fußnote</note>schuf Gott."},
         {"Gen 1:2", "<title>Überschrift</title>¶ Und die Erde war wüst."},
         // Markup whose element ends in another verse, and a marker left from USFM.
         {"Gen 1:3", "Und Gott sprach:<note>a</note><q who=\"God\">Es werde \\nd Licht</divineName>!"},
         {"Gen 1:4", "=Gen 1:3"},
         {"John 3:16", "<q who=\"Jesus\">Denn also hat Gott die Welt geliebt</q>."}});
    // The fixture's library sees only the module just written, because it is bound to the test's
    // own folder.
    ASSERT_EQ(FSword.BibleModules().size(), 1u);
    EXPECT_EQ(FSword.BibleModules().front().Description, QStringLiteral("Testbibel"));
    const BibleImport::Result result = Import(QStringLiteral("TestBible"), {});
    EXPECT_EQ(result.File, FBibles.filePath(QStringLiteral("TB.db")));
    EXPECT_EQ(result.Books, 2);
    EXPECT_EQ(result.Verses, 4);
    Database db(result.File);
    EXPECT_EQ(
        db.Rows(QStringLiteral("SELECT Description, Abbreviation, Language, Licence, Source FROM Bible")),
        QStringList{QStringLiteral("Testbibel|TB|de|Public Domain|TestBible")});
    const QStringList books = db.Rows(QStringLiteral("SELECT BookID, Osis FROM Book ORDER BY BookID"));
    EXPECT_EQ(books, (QStringList{QStringLiteral("1|Gen"), QStringLiteral("2|John")}));
    // German names come from libsword's German locale, not the program's English ones.
    EXPECT_NE(db.Rows(QStringLiteral("SELECT Description FROM Book WHERE BookID = 1")),
              QStringList{QStringLiteral("Genesis")});
    EXPECT_EQ(db.Rows(QStringLiteral(
                  "SELECT Book, Chapter, Verse, Content FROM Verse ORDER BY Book, Chapter, Verse")),
              (QStringList{QStringLiteral("1|1|1|Im Anfang schuf Gott."),
                           QStringLiteral("1|1|2|Und die Erde war wüst."),
                           QStringLiteral("1|1|3|Und Gott sprach: Es werde Licht!"),
                           QStringLiteral("2|3|16|Denn also hat Gott die Welt geliebt.")}));
}

TEST_F(BibleImportTest, LockedSwordModuleIsRefused) {
    // A CipherKey line, even an empty one, is enough for the module to be refused as locked.
    writeModule(FSwordFolder.path(), TestConf + QStringLiteral("CipherKey=\n"), {{"Gen 1:1", "Im Anfang."}});
    EXPECT_EQ(
        Failure(QStringLiteral("TestBible")),
        QStringLiteral("The SWORD module 'TestBible' is locked: it needs an unlock key from its publisher."));
}

TEST_F(BibleImportTest, InstalledKingJamesModuleImportsWhole) {
    // Built with no folder, unlike FSword, so it sees the modules installed on the system; the
    // test skips itself when the module is absent.
    const SwordLibrary installed;
    bool found = false;
    for (const SwordLibrary::Module& module : installed.BibleModules())
        found = found || module.Name == u"engKJV2006eb";
    if (!found)
        GTEST_SKIP() << "sword-text-kjv is not installed";
    const BibleImport::Result result =
        BibleImport::Import({QStringLiteral("engKJV2006eb"), FBibles.path(), {}, false}, installed);
    EXPECT_EQ(result.File, FBibles.filePath(QStringLiteral("KJV.db")));
    EXPECT_EQ(result.Books, 66);
    EXPECT_EQ(result.Verses, 31102);
    Database db(result.File);
    EXPECT_EQ(db.Rows(QStringLiteral(
                  "SELECT Description FROM Book WHERE BookID IN (1, 22, 46, 66) ORDER BY BookID")),
              (QStringList{QStringLiteral("Genesis"), QStringLiteral("Song of Solomon"),
                           QStringLiteral("1 Corinthians"), QStringLiteral("Revelation")}));
    EXPECT_EQ(
        db.Rows(QStringLiteral("SELECT Content FROM Verse WHERE Book = 43 AND Chapter = 3 AND Verse = 16")),
        QStringList{
            QStringLiteral("For God so loved the world, that he gave his only begotten Son, that "
                           "whosoever believeth in him should not perish, but have everlasting life.")});
    // No markup, notes or paragraph marks are left, nor double spaces.
    EXPECT_EQ(
        db.Rows(QStringLiteral("SELECT COUNT(*) FROM Verse WHERE Content LIKE '%<%' OR Content LIKE '%  %' "
                               "OR Content LIKE '%¶%' OR Content LIKE '%Heb.%' OR Content LIKE ' %'")),
        QStringList{QStringLiteral("0")});
}

// The command line: lists, imports and its exit statuses.
struct ToolRun {
    int status;
    QString out, err;
};
// QM_BIBLE_TOOL is a compile-time macro holding the tool's path. If the tool runs past 60 seconds
// the test fails, but the status and output are still read.
ToolRun runTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(QM_BIBLE_TOOL), arguments);
    EXPECT_TRUE(tool.waitForFinished(60000));
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

// The exit status is 0 for success, 1 for a failed import and 2 for bad usage. The loop below
// covers no arguments, import without a source, an unknown command, --into a folder that does not
// exist, a target that already exists, and an unknown option.
TEST_F(BibleImportTest, CommandLineImportsListsAndReportsByExitStatus) {
    const QString source = WriteSource(QStringLiteral("test.osis.xml"), Osis);
    const ToolRun imported = runTool({QStringLiteral("import"), source, QStringLiteral("--into"),
                                      FBibles.path(), QStringLiteral("--name"), QStringLiteral("Mine.db")});
    EXPECT_EQ(imported.status, 0) << imported.err.toStdString();
    // Only the end of the output is checked, so the tool may print other lines before the summary.
    EXPECT_TRUE(imported.out.endsWith(QStringLiteral("imported 2 books, 4 verses into %1\n")
                                          .arg(FBibles.filePath(QStringLiteral("Mine.db")))))
        << imported.out.toStdString();

    const ToolRun listed = runTool({QStringLiteral("--list")});
    EXPECT_EQ(listed.status, 0);
    // --list prints each Bible module of the default library as name, description and language
    // separated by tabs.
    for (const SwordLibrary::Module& module : SwordLibrary().BibleModules())
        EXPECT_TRUE(listed.out.contains(module.Name + u'\t' + module.Description + u'\t' + module.Language));

    const ToolRun bad =
        runTool({QStringLiteral("import"), WriteSource(QStringLiteral("bad.xml"), QStringLiteral("<osis>")),
                 QStringLiteral("--into"), FBibles.path()});
    EXPECT_EQ(bad.status, 1);
    // Error messages begin with the tool's name followed by the import's own message.
    EXPECT_TRUE(bad.err.startsWith(QStringLiteral("quiremark-bible: bad.xml is not well-formed XML")))
        << bad.err.toStdString();
    // The failed import must leave no partial database behind.
    EXPECT_FALSE(QFileInfo::exists(FBibles.filePath(QStringLiteral("bad.db"))));

    for (const QStringList& arguments :
         {QStringList{}, QStringList{QStringLiteral("import")}, QStringList{QStringLiteral("export"), source},
          QStringList{QStringLiteral("import"), source, QStringLiteral("--into"),
                      FSources.filePath(QStringLiteral("none"))},
          QStringList{QStringLiteral("import"), source, QStringLiteral("--into"), FBibles.path(),
                      QStringLiteral("--name"), QStringLiteral("Mine.db")},
          QStringList{QStringLiteral("--bogus")}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        EXPECT_EQ(runTool(arguments).status, 2);
    }
}

} // namespace

namespace {

TEST_F(BibleImportTest, CommandLineImportsIntoTheLibrarysBiblesFolderByDefault) {
    // A library with no SWORD modules to import, and its configuration under a configuration folder of its
    // own.
    LibraryCreator::Options options;
    options.ConfigPath = FSources.filePath(QStringLiteral("config/quiremark/quiremark.conf"));
    options.DemoVideo = false;
    // The library is created with the empty test SWORD folder, so it has no modules to import.
    LibraryCreator::CreateLibrary(FSources.filePath(QStringLiteral("lib")), options, FSwordFolder.path());
    const QString source = WriteSource(QStringLiteral("test.osis.xml"), Osis);
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Pointing XDG_CONFIG_HOME at the test's config folder makes the tool read the configuration
    // written above and keeps it away from the user's real one.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), FSources.filePath(QStringLiteral("config")));
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(QM_BIBLE_TOOL), {QStringLiteral("import"), source});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // With no --into or --name, the tool writes into the library's Resources/Bibles folder and
    // takes the default name from the source: test.db.
    const QString file = FSources.filePath(QStringLiteral("lib/Resources/Bibles/test.db"));
    EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()),
              QStringLiteral("imported 2 books, 4 verses into %1\n").arg(file));
    EXPECT_TRUE(QFile::exists(file));
}

} // namespace
