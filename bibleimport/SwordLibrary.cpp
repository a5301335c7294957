/*
 * Reads Bible modules of a SWORD library through libsword and turns them into ImportedBible
 * values. Each call opens its own SWMgr under one process-wide mutex and closes it before
 * returning. Read walks every testament, book, chapter and verse with a VerseKey and collects raw
 * OSIS markup or stripped plain text. It then releases the library and the lock, and only then
 * converts the gathered text with the OsisMarkup helpers. Empty verses and books are dropped, and
 * a module left with no verses throws.
 */
#include "bibleimport/SwordLibrary.h"

#include "bibleimport/CanonicalBooks.h"
#include "bibleimport/OsisMarkup.h"
#include "platform/Exception.h"

#include <QMutex>
#include <memory>
#include <swlog.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

namespace {

const char* const BibleType = "Biblical Texts";

// libsword keeps its locales and versifications in process-wide tables that it fills lazily; one library
// opened at a time keeps that safe when imports run on worker threads.
QMutex& swordLock() {
    static QMutex lock;
    return lock;
}

std::unique_ptr<sword::SWMgr> openManager(const QString& folder) {
    // Only errors are logged by libsword during imports.
    sword::SWLog::getSystemLog()->setLogLevel(sword::SWLog::LOG_ERROR);
    if (folder.isEmpty())
        return std::make_unique<sword::SWMgr>();
    return std::make_unique<sword::SWMgr>(folder.toLocal8Bit().constData(), true, nullptr, false, false);
}

// libsword returns null for absent values; they become empty strings here.
QString text(const char* value) {
    return value ? QString::fromUtf8(value) : QString();
}

QString configEntry(const sword::SWModule& module, const char* key) {
    return text(module.getConfigEntry(key)).trimmed();
}

} // namespace

SwordLibrary::SwordLibrary(QString folder) : FFolder(std::move(folder)) {}

std::vector<SwordLibrary::Module> SwordLibrary::BibleModules() const {
    // Held for the whole listing, since the manager and its modules live only inside this call.
    QMutexLocker locker(&swordLock());
    const std::unique_ptr<sword::SWMgr> manager = openManager(FFolder);
    std::vector<Module> modules;
    // Only modules whose type string is exactly the Bible type are listed; commentaries,
    // dictionaries and the like are left out.
    for (const auto& [name, module] : manager->getModules())
        if (text(module->getType()) == QLatin1String(BibleType))
            modules.push_back({text(module->getName()), text(module->getDescription()),
                               text(module->getLanguage()), configEntry(*module, "Abbreviation")});
    return modules;
}

ImportedBible SwordLibrary::Read(const QString& moduleName, const ImportProgress& progress) const {
    QMutexLocker locker(&swordLock());
    std::unique_ptr<sword::SWMgr> manager = openManager(FFolder);
    sword::SWModule* module = manager->getModule(moduleName.toUtf8().constData());
    // The type check also guards the static casts of this module's keys to VerseKey below.
    if (!module || text(module->getType()) != QLatin1String(BibleType))
        throw Exception(QStringLiteral("No SWORD Bible module called '%1' is installed.").arg(moduleName));
    // A CipherKey entry that is present but blank marks a module that still needs unlocking; a
    // filled-in key lets the read go on.
    if (module->getConfigEntry("CipherKey") && configEntry(*module, "CipherKey").isEmpty())
        throw Exception(
            QStringLiteral("The SWORD module '%1' is locked: it needs an unlock key from its publisher.")
                .arg(moduleName));

    ImportedBible bible;
    bible.Source = moduleName;
    bible.Name = text(module->getDescription());
    bible.Abbreviation = configEntry(*module, "Abbreviation");
    if (bible.Abbreviation.isEmpty())
        bible.Abbreviation = moduleName;
    bible.Language = text(module->getLanguage());
    bible.Licence = configEntry(*module, "DistributionLicense");
    const QString copyright = configEntry(*module, "Copyright");
    if (bible.Licence.isEmpty())
        bible.Licence = copyright;
    else if (!copyright.isEmpty() && copyright.compare(bible.Licence, Qt::CaseInsensitive) != 0)
        bible.Licence = copyright + QStringLiteral("; ") + bible.Licence;
    const bool osisMarkup = module->getMarkup() == sword::FMT_OSIS;

    // createKey hands out new key objects, so they are held in unique pointers. The second key
    // only supplies English book names for comparison.
    std::unique_ptr<sword::VerseKey> key(static_cast<sword::VerseKey*>(module->createKey()));
    std::unique_ptr<sword::VerseKey> englishKey(static_cast<sword::VerseKey*>(module->createKey()));
    key->setLocale(module->getLanguage());
    englishKey->setLocale("en_US");
    // Chapter and book introductions are not visited, so the loops below start at chapter 1, verse
    // 1.
    key->setIntros(false);
    // Values set on the key are kept as given rather than rolled over into a neighbouring chapter
    // or book.
    key->setAutoNormalize(false);

    int booksDone = 0;
    int allBooks = 0;
    // The first pass counts books in both testaments, so progress has a total before reading
    // starts.
    for (char testament = 1; testament <= 2; ++testament) {
        key->setTestament(testament);
        allBooks += key->getBookMax();
    }
    for (char testament = 1; testament <= 2; ++testament) {
        key->setTestament(testament);
        const int books = key->getBookMax();
        for (int bookNumber = 1; bookNumber <= books; ++bookNumber) {
            // Testament and book are set before chapter and verse. The book name, OSIS id and
            // chapter count read below depend on them.
            key->setTestament(testament);
            key->setBook(char(bookNumber));
            key->setChapter(1);
            key->setVerse(1);
            englishKey->setTestament(testament);
            englishKey->setBook(char(bookNumber));
            ImportedBook book;
            book.OsisId = text(key->getOSISBookName());
            // The module's own name where its language names the book; the program's English name
            // otherwise.
            const QString localName = text(key->getBookName());
            const QString english = CanonicalBooks::EnglishName(book.OsisId);
            // A name that differs from the English locale's is a real translation and is kept. An
            // equal one gives way to the program's English name for the OSIS id, unless the
            // program has none. A German module's "1. Mose" stays, an English module's "Genesis"
            // is replaced.
            book.Name =
                localName != text(englishKey->getBookName()) || english.isEmpty() ? localName : english;
            // A verse linked to the one before it shares its text (verses the translation joins): the text is
            // kept once, with the first of them.
            std::unique_ptr<sword::VerseKey> previous;
            const int chapters = key->getChapterMax();
            for (int chapter = 1; chapter <= chapters; ++chapter) {
                key->setChapter(chapter);
                key->setVerse(1);
                const int verses = key->getVerseMax();
                for (int verse = 1; verse <= verses; ++verse) {
                    key->setVerse(verse);
                    module->setKey(*key);
                    const sword::SWBuf& raw = module->getRawEntryBuf();
                    // An empty entry is a verse this module does not have. It is skipped without
                    // becoming the "previous" verse for the link test.
                    if (raw.length() == 0)
                        continue;
                    const bool linked = previous && module->isLinked(previous.get(), key.get());
                    // The previous key is a clone, since the key itself is changed for the next
                    // verse.
                    previous.reset(static_cast<sword::VerseKey*>(key->clone()));
                    if (linked)
                        continue;
                    // OSIS markup is turned into text after the library is closed, so that two imports
                    // can do that part side by side.
                    book.Verses.push_back({chapter, verse,
                                           osisMarkup
                                               ? QString::fromUtf8(raw.c_str(), qsizetype(raw.length()))
                                               : text(module->stripText())});
                }
            }
            if (!book.Verses.empty())
                bible.Books.push_back(std::move(book));
            // The total is one more than the book count. The last step is the text conversion
            // after the library is closed, so 66 books report 1 to 66 of 67, then 67 of 67.
            if (progress)
                progress(++booksDone, allBooks + 1);
        }
    }
    // The key objects are freed while the manager that opened their module still exists; the
    // manager goes last.
    key.reset();
    englishKey.reset();
    manager.reset();
    // From here on nothing touches libsword, so other imports may open the library while this one
    // converts its text.
    locker.unlock();

    for (ImportedBook& book : bible.Books) {
        for (ImportedVerse& verse : book.Verses) {
            std::optional<QString> content;
            // OSIS text first goes through the XML reader; only a fragment the reader rejects
            // falls back to the regular-expression stripping.
            if (osisMarkup)
                content = OsisFragmentText(verse.Text);
            if (!content)
                content = osisMarkup ? MarkupRemoved(verse.Text) : PlainVerseText(verse.Text);
            verse.Text = std::move(*content);
        }
        // Verses whose markup held nothing but notes or headings end up empty and are removed
        // here.
        std::erase_if(book.Verses, [](const ImportedVerse& verse) { return verse.Text.isEmpty(); });
    }
    if (progress)
        progress(allBooks + 1, allBooks + 1);
    // A book can lose all its verses in the step above, so empty books are removed only after it.
    std::erase_if(bible.Books, [](const ImportedBook& book) { return book.Verses.empty(); });
    if (bible.Books.empty())
        throw Exception(QStringLiteral("The SWORD module '%1' holds no verses.").arg(moduleName));
    return bible;
}
