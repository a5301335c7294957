/*
 * These tests check that SongExport writes one OpenLyrics file per song in a library database.
 * Reading the folder back with SongImport into an empty library must give the same rows. Other
 * tests fix the exact text OpenLyricsWriter produces, check that a file already in the folder is
 * never overwritten, and check how SafeFileName turns a song name into a file name. songsOf reads
 * the rows of either library through its own SQLite connection, so two libraries can be compared.
 */
#include "interchange/SongExport.h"

#include "interchange/OpenLyricsWriter.h"
#include "interchange/SongImport.h"
#include "interchange/SongText.h"
#include "tests/interchange/SongFiles.h"
#include "tests/support/TestLibrary.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The arguments come in a different order from the Song fields. Licence and Background are always
// empty here.
Song song(const char* name, const char* author, const char* copyright, const char* label,
          const char* verses) {
    return Song{QString::fromUtf8(name),
                QString::fromUtf8(label),
                QString::fromUtf8(author),
                QString(),
                QString::fromUtf8(copyright),
                QString::fromUtf8(verses),
                QString()};
}

// Songs as the importer stores them, with what usually goes wrong on the way out and back.
const std::vector<Song> RoundTripSongs = {
    song("Amazing Grace", "John Newton", "Public Domain", "CCLI Song # 22025",
         "VERSE 1\nAmazing grace! How sweet the sound\nThat saved a wretch like me\n\nI once was lost\n\n"
         "CHORUS\nMy chains are gone\n\nVERSE 2\n'Twas grace that taught\n\nCHORUS\nMy chains are gone\n\n"
         "CHORUS\nMy chains are gone"),
    song("Señor & <Rey>", "Ana Núñez, \"Beto\" Maker", "© 2001 Psalm & Co\nAdministered by Others", "",
         "VERSE (Intro)\nOoh\n\nVERSE 1a\nPalabras  con   espacios & más\n\nBRIDGE 1 (Pre-Chorus)\nAlmost\n\n"
         "ENDING\nThe end\n\nVERSE (Other)\nOther"),
    song("Same/Name?", "", "", "", "VERSE 1\nOne"),
    song("Same/Name?", "", "", "CCLI Song # 5", "VERSE 1\nTwo"),
    song("", "", "", "", "CHORUS 2\nNo name"),
};

// The inner scope destroys the database handle and query before removeDatabase releases the named
// connection. Rows are ordered by Name and then Label, so the two "Same/Name?" songs compare in a
// fixed order.
std::vector<Song> songsOf(const QString& libraryFile) {
    std::vector<Song> songs;
    const QString connection = QStringLiteral("export-test");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(libraryFile);
        db.open();
        QSqlQuery query(
            QStringLiteral("SELECT Name, Label, Author, Licence, Copyright, Verses, Background FROM Songs "
                           "ORDER BY Name, Label"),
            db);
        while (query.next())
            songs.push_back(Song{query.value(0).toString(), query.value(1).toString(),
                                 query.value(2).toString(), query.value(3).toString(),
                                 query.value(4).toString(), query.value(5).toString(),
                                 query.value(6).toString()});
    }
    QSqlDatabase::removeDatabase(connection);
    return songs;
}

TEST(SongExport, ReadsBackThroughTheImporterAsTheSameSongs) {
    const TestLibrary source(RoundTripSongs);
    QTemporaryDir folder;
    const SongExport::Result exported =
        SongExport::Run(source.DatabaseFile(), folder.path() + QStringLiteral("/out"));
    EXPECT_EQ(exported.Exported, 5);
    EXPECT_TRUE(exported.Failures.isEmpty());
    // The two songs named "Same/Name?" become "Same_Name_.xml" and "Same_Name_ (2).xml", and the
    // nameless song becomes "Song.xml".
    EXPECT_EQ(QDir(folder.path() + QStringLiteral("/out")).entryList(QDir::Files),
              (QStringList{QStringLiteral("Amazing Grace.xml"), QStringLiteral("Same_Name_ (2).xml"),
                           QStringLiteral("Same_Name_.xml"), QStringLiteral("Señor & _Rey_.xml"),
                           QStringLiteral("Song.xml")}));

    const TestLibrary empty;
    const SongImport::Result imported =
        SongImport::Run(empty.DatabaseFile(), {folder.path() + QStringLiteral("/out")}, {});
    EXPECT_EQ(imported.Summary(), QStringLiteral("imported 5, duplicates 0, failed 0"));
    // Every field, including special characters, blank lines and repeated chorus headings, comes
    // back as stored.
    EXPECT_EQ(songsOf(empty.DatabaseFile()), songsOf(source.DatabaseFile()));
}

TEST(SongExport, WritesTheDocumentedForm) {
    const Song written =
        song("Grace", "A. Writer | B. Writer", "1990 Someone", "CCLI Song # 77",
             "VERSE 1\nOne & two\nthree\n\nfour\nCHORUS\nSing\nVERSE 2\nFive\nCHORUS\nSing\n");
    // Each VERSE n or CHORUS heading becomes v1, c or v2. The repeated chorus appears twice in
    // verseOrder but once in lyrics. A blank line starts a new lines element, and a single line
    // break becomes br. Only the number 77 is kept from the label, and "&" is escaped.
    EXPECT_EQ(QString::fromUtf8(OpenLyricsWriter::Document(written)),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<song xmlns=\"http://openlyrics.info/namespace/2009/song\" version=\"0.9\" "
                             "createdIn=\"Quiremark " QM_VERSION "\">\n"
                             "  <properties>\n"
                             "    <titles>\n"
                             "      <title>Grace</title>\n"
                             "    </titles>\n"
                             "    <authors>\n"
                             "      <author>A. Writer | B. Writer</author>\n"
                             "    </authors>\n"
                             "    <copyright>1990 Someone</copyright>\n"
                             "    <ccliNo>77</ccliNo>\n"
                             "    <verseOrder>v1 c v2 c</verseOrder>\n"
                             "  </properties>\n"
                             "  <lyrics>\n"
                             "    <verse name=\"v1\">\n"
                             "      <lines>One &amp; two<br/>three</lines>\n"
                             "      <lines>four</lines>\n"
                             "    </verse>\n"
                             "    <verse name=\"c\">\n"
                             "      <lines>Sing</lines>\n"
                             "    </verse>\n"
                             "    <verse name=\"v2\">\n"
                             "      <lines>Five</lines>\n"
                             "    </verse>\n"
                             "  </lyrics>\n"
                             "</song>\n"));
}

TEST(SongExport, NeverOverwritesAFileInTheFolder) {
    const TestLibrary source({song("Grace", "", "", "", "VERSE 1\nNew")});
    QTemporaryDir folder;
    // The existing file is "grace.xml" in lower case. The new song "Grace" still takes "Grace
    // (2).xml", so a name that differs only in case counts as taken.
    SongFiles::Write(folder.path(), QStringLiteral("grace.xml"), "kept");
    const SongExport::Result result = SongExport::Run(source.DatabaseFile(), folder.path());
    EXPECT_EQ(result.Exported, 1);
    QFile kept(folder.path() + QStringLiteral("/grace.xml"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
    EXPECT_TRUE(QFile::exists(folder.path() + QStringLiteral("/Grace (2).xml")));
}

TEST(SongExport, MakesFileNamesSafe) {
    const std::pair<const char*, const char*> cases[] = {
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j.xml"},
        {"..hidden", "hidden.xml"},
        {"trailing. ", "trailing.xml"},
        {"", "Song.xml"},
        {"...", "Song.xml"},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(SongExport::SafeFileName(QString::fromUtf8(name)), QString::fromUtf8(file)) << name;
    // A 300-character name comes back as 104 characters. With the four of ".xml", as in every
    // other case, that leaves 100 for the name.
    EXPECT_EQ(SongExport::SafeFileName(QString(300, u'x')).size(), 104);
}

} // namespace
