/*
 * Parses OSIS and Zefania XML Bibles into an ImportedBible, each in a single pull pass of
 * QXmlStreamReader. XmlFile owns the open file and its reader, reports progress by byte position
 * and turns reader errors into Exception sentences. Both readers gather verse text in a
 * VerseTextBuilder and file verses under books that BookList finds or creates. They drop verses
 * whose text is empty, then finish with Check and OrderBooks, which sorts the books into canonical
 * order and rejects a Bible or book without verses. DetectKind looks only at the first start
 * element.
 */
#include "bibleimport/BibleFileReaders.h"

#include "bibleimport/CanonicalBooks.h"
#include "bibleimport/OsisMarkup.h"
#include "platform/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>
#include <algorithm>

namespace BibleFileReaders {

namespace {

QString shownName(const QString& file) {
    return QFileInfo(file).fileName();
}

// An open file with a reader on it; opening failures and XML errors become the operator's sentences.
class XmlFile {
public:
    // FFile is declared before FReader, so the file is open before the reader is pointed at it;
    // the reader then pulls from the device as parsing goes on.
    explicit XmlFile(const QString& file) : FName(file), FFile(file) {
        if (!FFile.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Cannot read %1: %2.").arg(FName, FFile.errorString()));
        FReader.setDevice(&FFile);
    }
    QXmlStreamReader& Reader() { return FReader; }
    // Progress is scaled to 0..1000 of the file's bytes: at byte 500 of 2000 it reports 250 of
    // 1000. Taking the max with 1 keeps an empty file from dividing by zero.
    void Report(const ImportProgress& progress) {
        if (progress)
            progress(int(FFile.pos() * 1000 / std::max<qint64>(FFile.size(), 1)), 1000);
    }
    // Throws when the reader stopped on an error.
    void Check() const {
        if (!FReader.hasError())
            return;
        // An error at the very first character means the file does not begin as XML at all, so it
        // gets a shorter sentence than an error further in.
        if (FReader.lineNumber() <= 1 && FReader.characterOffset() <= 1)
            throw Exception(QStringLiteral("%1 is not an XML file.").arg(shownName(FName)));
        throw Exception(QStringLiteral("%1 is not well-formed XML: %2 at line %3.")
                            .arg(shownName(FName), FReader.errorString())
                            .arg(FReader.lineNumber()));
    }

private:
    QString FName;
    QFile FFile;
    QXmlStreamReader FReader;
};

// An attribute that is absent yields an empty string.
QString attribute(const QXmlStreamReader& reader, QLatin1String name) {
    return reader.attributes().value(name).toString();
}

// The first identifier of an osisID such as "KJV:Gen.1.1 Gen.1.2", as book, chapter and verse.
bool splitVerseId(const QString& osisId, QString& book, int& chapter, int& verse) {
    // Keeps only the first space-separated identifier and, for a range such as Gen.1.1-Gen.1.3,
    // only its start, then cuts any work prefix before ':'. So 'KJV:Gen.1.1 Gen.1.2' becomes
    // 'Gen.1.1'.
    QString first = osisId.section(u' ', 0, 0, QString::SectionSkipEmpty).section(u'-', 0, 0);
    if (const qsizetype colon = first.indexOf(u':'); colon >= 0)
        first = first.mid(colon + 1);
    const QStringList parts = first.split(u'.');
    if (parts.size() < 3)
        return false;
    bool chapterOk = false, verseOk = false;
    chapter = parts.at(parts.size() - 2).toInt(&chapterOk);
    verse = parts.back().toInt(&verseOk);
    // The last two dot parts are chapter and verse, and everything before them is the book, so a
    // book identifier containing dots survives. 'Gen.1.1' gives Gen, 1, 1; 'Gen.1' has too few
    // parts and fails; 'Gen.0.1' fails because chapter must be above 0.
    book = parts.mid(0, parts.size() - 2).join(u'.');
    return chapterOk && verseOk && chapter > 0 && verse > 0 && !book.isEmpty();
}

// Books as they turn up in a file, found again by their key.
class BookList {
public:
    explicit BookList(ImportedBible& bible) : FBible(bible) {}
    // A key seen before returns its existing book, and the name and osisId passed are ignored; a
    // new key appends a book with them. FIndex holds each key's position in FBible.Books, which
    // stays correct because books are only appended while reading.
    ImportedBook& Book(const QString& key, const QString& name, const QString& osisId) {
        auto found = FIndex.constFind(key);
        if (found != FIndex.constEnd())
            return FBible.Books[size_t(*found)];
        FIndex.insert(key, int(FBible.Books.size()));
        FBible.Books.push_back({name, osisId, {}});
        return FBible.Books.back();
    }

private:
    ImportedBible& FBible;
    QHash<QString, int> FIndex;
};

// An unknown identifier is used as its own display name.
QString osisBookName(const QString& osisId) {
    const QString english = CanonicalBooks::EnglishName(osisId);
    return english.isEmpty() ? osisId : english;
}

} // namespace

Kind DetectKind(const QString& file) {
    XmlFile xml(file);
    QXmlStreamReader& reader = xml.Reader();
    // Stops at the first start element: osis (exact case) or XMLBIBLE (any case) decides the kind,
    // and any other root throws.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == u"osis")
                return Kind::Osis;
            if (reader.name().compare(u"XMLBIBLE", Qt::CaseInsensitive) == 0)
                return Kind::Zefania;
            throw Exception(QStringLiteral("%1 is neither an OSIS nor a Zefania Bible: it begins with <%2>.")
                                .arg(shownName(file), reader.name().toString()));
        }
    }
    // Reaching the end without any start element means either a reader error, which Check reports,
    // or a document with no elements.
    xml.Check();
    throw Exception(QStringLiteral("%1 is not an XML file.").arg(shownName(file)));
}

// OSIS marks verses either as a container <verse osisID> closed by its own end tag, or as
// milestones <verse sID/> ... <verse eID/> with text between them; containerVerse records which
// form the open verse uses. Everything inside an open verse, apart from verse and book markers, is
// passed to OsisMarkup, which writes into text.
ImportedBible ReadOsis(const QString& file, const ImportProgress& progress) {
    XmlFile xml(file);
    QXmlStreamReader& reader = xml.Reader();
    ImportedBible bible;
    bible.Source = file;
    BookList books(bible);
    VerseTextBuilder text;
    OsisMarkup markup(text);
    ImportedBook* book = nullptr;
    ImportedVerse verse;
    bool inVerse = false, containerVerse = false, inWork = false;

    // Moves the gathered text into the current book, drops it when it is empty or there is no
    // book, and resets verse for the next one.
    auto finishVerse = [&] {
        verse.Text = text.Take();
        if (book && !verse.Text.isEmpty())
            book->Verses.push_back(std::move(verse));
        verse = {};
        inVerse = false;
    };

    while (!reader.atEnd()) {
        reader.readNext();
        const QStringView name = reader.name();
        if (reader.isStartElement()) {
            if (name == u"osisText") {
                bible.Abbreviation = attribute(reader, QLatin1String("osisIDWork"));
                bible.Language = reader.attributes().value(QLatin1String("xml:lang")).toString();
            } else if (name == u"work" && bible.Name.isEmpty()) {
                inWork = true;
            } else if (inWork && (name == u"title" || name == u"language" || name == u"rights")) {
                // readElementText consumes the element up to its end tag, so the loop never sees
                // that end; simplified folds whitespace. A language element fills Language only
                // when osisText's xml:lang left it empty.
                const QString value =
                    reader.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
                if (name == u"title" && bible.Name.isEmpty())
                    bible.Name = value;
                else if (name == u"language" && bible.Language.isEmpty())
                    bible.Language = value;
                else if (name == u"rights" && bible.Licence.isEmpty())
                    bible.Licence = value;
            } else if (name == u"div" && attribute(reader, QLatin1String("type")) == u"book" &&
                       reader.attributes().value(QLatin1String("eID")).isEmpty()) {
                // The start of a book div (not its eID end milestone) closes any open verse and
                // makes that book current. Each verse's own reference chooses the book again
                // below, so verses are filed by their osisID rather than by the enclosing div.
                const QString id = attribute(reader, QLatin1String("osisID"));
                if (inVerse)
                    finishVerse();
                if (!id.isEmpty())
                    book = &books.Book(id, osisBookName(id), id);
                xml.Report(progress);
            } else if (name == u"verse") {
                const QXmlStreamAttributes attributes = reader.attributes();
                // An end milestone only closes the open verse.
                if (!attributes.value(QLatin1String("eID")).isEmpty()) {
                    if (inVerse)
                        finishVerse();
                    continue;
                }
                QString osisId = attributes.value(QLatin1String("osisID")).toString();
                // A milestone verse without an osisID is identified by its sID.
                if (osisId.isEmpty())
                    osisId = attributes.value(QLatin1String("sID")).toString();
                QString bookId;
                // A new verse start also closes one still open, for example a milestone whose eID
                // never came.
                if (inVerse)
                    finishVerse();
                if (!splitVerseId(osisId, bookId, verse.Chapter, verse.Verse))
                    throw Exception(
                        QStringLiteral("%1 has a verse without a valid reference ('%2') at line %3.")
                            .arg(shownName(file), osisId)
                            .arg(reader.lineNumber()));
                book = &books.Book(bookId, osisBookName(bookId), bookId);
                inVerse = true;
                // A verse without sID is a container, closed by its end tag; one with sID stays
                // open until its eID, the next verse or the next book div.
                containerVerse = attributes.value(QLatin1String("sID")).isEmpty();
            } else if (inVerse) {
                markup.Token(reader);
            }
        } else if (reader.isEndElement()) {
            if (name == u"work")
                inWork = false;
            else if (name == u"verse" && inVerse && containerVerse)
                finishVerse();
            else if (inVerse)
                markup.Token(reader);
        } else if (reader.isCharacters() && inVerse) {
            markup.Token(reader);
        }
    }
    xml.Check();
    OrderBooks(bible, file);
    return bible;
}

// Zefania nests VERS inside CHAPTER inside BIBLEBOOK, and element names are compared without
// regard to case. chapter holds the current CHAPTER number for the verses below it. skipDepth
// counts the removed elements open inside the current verse, and character data is taken only
// while it is 0.
ImportedBible ReadZefania(const QString& file, const ImportProgress& progress) {
    XmlFile xml(file);
    QXmlStreamReader& reader = xml.Reader();
    ImportedBible bible;
    bible.Source = file;
    BookList books(bible);
    VerseTextBuilder text;
    ImportedBook* book = nullptr;
    int chapter = 0, bookNumber = 0, skipDepth = 0;
    ImportedVerse verse;
    bool inVerse = false, inInformation = false;
    std::vector<int> numbers; // Zefania's book numbers, parallel to the books

    auto is = [](QStringView name, QStringView wanted) {
        return name.compare(wanted, Qt::CaseInsensitive) == 0;
    };
    // Notes, cross references and headings are no verse text; a line break separates words.
    auto removed = [&](QStringView name) {
        return is(name, u"NOTE") || is(name, u"XREF") || is(name, u"CAPTION") || is(name, u"REMARK") ||
               is(name, u"PROLOG") || is(name, u"DIV") || is(name, u"MEDIA");
    };

    while (!reader.atEnd()) {
        reader.readNext();
        const QStringView name = reader.name();
        if (reader.isStartElement()) {
            if (inVerse) {
                // Entering and leaving a removed element both add a break, so words on either side
                // of it stay apart.
                if (removed(name)) {
                    ++skipDepth;
                    text.Break();
                } else if (is(name, u"BR")) {
                    text.Break();
                }
            } else if (is(name, u"XMLBIBLE")) {
                // biblename is only a first value; a non-empty title in INFORMATION replaces it.
                bible.Name = attribute(reader, QLatin1String("biblename"));
            } else if (is(name, u"INFORMATION")) {
                inInformation = true;
            } else if (inInformation && (is(name, u"title") || is(name, u"language") || is(name, u"rights") ||
                                         is(name, u"identifier"))) {
                // The tag is lowercased so the branches below can match title, language, rights
                // and identifier in any case.
                const QString tag = name.toString().toLower();
                const QString value =
                    reader.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
                if (tag == u"title" && !value.isEmpty())
                    bible.Name = value;
                else if (tag == u"language")
                    bible.Language = value;
                else if (tag == u"rights")
                    bible.Licence = value;
                else if (tag == u"identifier")
                    bible.Abbreviation = value;
            } else if (is(name, u"BIBLEBOOK")) {
                bool ok = false;
                // bnumber must be a positive integer; a missing or non-numeric value throws.
                bookNumber = attribute(reader, QLatin1String("bnumber")).toInt(&ok);
                if (!ok || bookNumber <= 0)
                    throw Exception(QStringLiteral("%1 has a book without a valid number at line %2.")
                                        .arg(shownName(file))
                                        .arg(reader.lineNumber()));
                const QString osisId = CanonicalBooks::OsisIdOfZefaniaNumber(bookNumber);
                QString bookName = attribute(reader, QLatin1String("bname"));
                // Without a bname attribute the name comes from the canonical table for numbers
                // 1..66, and is 'Book N' otherwise.
                if (bookName.isEmpty())
                    bookName = osisId.isEmpty() ? QStringLiteral("Book %1").arg(bookNumber)
                                                : CanonicalBooks::EnglishName(osisId);
                // A number seen again returns the same book, so numbers grows only when a book is
                // added and stays parallel to bible.Books.
                const size_t before = bible.Books.size();
                book = &books.Book(QString::number(bookNumber), bookName, osisId);
                if (bible.Books.size() > before)
                    numbers.push_back(bookNumber);
                xml.Report(progress);
            } else if (is(name, u"CHAPTER")) {
                // A missing or non-numeric cnumber gives 0, which the next VERS then rejects.
                chapter = attribute(reader, QLatin1String("cnumber")).toInt();
            } else if (is(name, u"VERS")) {
                verse = {};
                verse.Chapter = chapter;
                verse.Verse = attribute(reader, QLatin1String("vnumber")).toInt();
                if (!book || verse.Chapter <= 0 || verse.Verse <= 0)
                    throw Exception(
                        QStringLiteral("%1 has a verse without a valid book, chapter or number at line %2.")
                            .arg(shownName(file))
                            .arg(reader.lineNumber()));
                inVerse = true;
                // Each verse starts with no removed element open.
                skipDepth = 0;
            }
        } else if (reader.isEndElement()) {
            if (is(name, u"INFORMATION")) {
                inInformation = false;
            } else if (inVerse && is(name, u"VERS")) {
                verse.Text = text.Take();
                if (!verse.Text.isEmpty())
                    book->Verses.push_back(std::move(verse));
                inVerse = false;
            } else if (inVerse && removed(name) && skipDepth > 0) {
                --skipDepth;
                text.Break();
            }
        } else if (reader.isCharacters() && inVerse && skipDepth == 0) {
            text.Append(reader.text());
        }
    }
    xml.Check();
    // Zefania numbers books in canonical order.
    std::vector<size_t> order(bible.Books.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return numbers[a] < numbers[b]; });
    std::vector<ImportedBook> sorted;
    sorted.reserve(order.size());
    for (size_t i : order)
        sorted.push_back(std::move(bible.Books[i]));
    bible.Books = std::move(sorted);
    // The canonical sort then applies on top; its stable sort keeps this numeric order among books
    // with an equal canonical index.
    OrderBooks(bible, file);
    return bible;
}

// Unknown OSIS identifiers (index -1) rank as the table's size, after every known book;
// stable_sort keeps the relative order of books with equal rank.
void OrderBooks(ImportedBible& bible, const QString& source) {
    // Known books by their canonical place; the others after them, as they came.
    std::stable_sort(bible.Books.begin(), bible.Books.end(),
                     [](const ImportedBook& a, const ImportedBook& b) {
                         const int left = CanonicalBooks::IndexOfOsisId(a.OsisId);
                         const int right = CanonicalBooks::IndexOfOsisId(b.OsisId);
                         const int unknown = int(CanonicalBooks::All().size());
                         return (left < 0 ? unknown : left) < (right < 0 ? unknown : right);
                     });
    // These checks run after sorting, so a failure names a book whichever order it came in.
    if (bible.Books.empty())
        throw Exception(QStringLiteral("%1 holds no verses.").arg(shownName(source)));
    for (const ImportedBook& book : bible.Books)
        if (book.Verses.empty())
            throw Exception(
                QStringLiteral("The book %1 in %2 holds no verses.").arg(book.Name, shownName(source)));
}

} // namespace BibleFileReaders
