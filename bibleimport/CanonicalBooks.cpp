/*
 * Holds the canonical book table as a function-local static vector built on first use, and answers
 * lookups on it. IndexOfOsisId is a linear, case-sensitive scan over OSIS identifiers, and
 * EnglishName builds on it. OsisIdOfZefaniaNumber maps Zefania's 66-book numbering onto the table
 * by skipping the entries between Malachi and Matthew. Sorting elsewhere uses the table's order,
 * so inserting or moving an entry changes index results and the Zefania offset.
 */
#include "bibleimport/CanonicalBooks.h"

namespace CanonicalBooks {

const std::vector<Book>& All() {
    // Each entry holds the OSIS identifier, the English name and the '|'-separated abbreviations.
    // Genesis..Malachi sit at indices 0..38, Tobit..4 Maccabees at 39..57, and Matthew..Revelation
    // at 58..84.
    static const std::vector<Book> books = {
        {"Gen", "Genesis", "Gn|Ge|Gen"},
        {"Exod", "Exodus", "Ex|Exo|Exod"},
        {"Lev", "Leviticus", "Lv|Le|Lev"},
        {"Num", "Numbers", "Nm|Nu|Num"},
        {"Deut", "Deuteronomy", "Dt|De|Deu|Deut"},
        {"Josh", "Joshua", "Jos|Josh|Jsh"},
        {"Judg", "Judges", "Jdg|Jg|Judg|Jdgs"},
        {"Ruth", "Ruth", "Ru|Rut|Rth"},
        {"1Sam", "1 Samuel", "1 Sam|1 Sa|1 Sm|1 S|1Sa|1Sam|1Sm"},
        {"2Sam", "2 Samuel", "2 Sam|2 Sa|2 Sm|2 S|2Sa|2Sam|2Sm"},
        {"1Kgs", "1 Kings", "1 Kgs|1 Ki|1 Kin|1Ki|1Kgs|1Kin"},
        {"2Kgs", "2 Kings", "2 Kgs|2 Ki|2 Kin|2Ki|2Kgs|2Kin"},
        {"1Chr", "1 Chronicles", "1 Chr|1 Ch|1 Chron|1Ch|1Chr|1Chron"},
        {"2Chr", "2 Chronicles", "2 Chr|2 Ch|2 Chron|2Ch|2Chr|2Chron"},
        {"Ezra", "Ezra", "Ezr|Ez"},
        {"Neh", "Nehemiah", "Ne|Neh"},
        {"Esth", "Esther", "Est|Esth|Es"},
        {"Job", "Job", "Jb"},
        {"Ps", "Psalms", "Psalm|Ps|Psa|Pss|Psm|Pslm"},
        {"Prov", "Proverbs", "Pr|Pro|Prov|Prv"},
        {"Eccl", "Ecclesiastes", "Ec|Ecc|Eccl|Eccles|Qoh|Qoheleth"},
        {"Song", "Song of Solomon", "Song of Songs|Song|Sng|SS|SOS|Canticles|Cant"},
        {"Isa", "Isaiah", "Is|Isa"},
        {"Jer", "Jeremiah", "Je|Jer|Jr"},
        {"Lam", "Lamentations", "La|Lam"},
        {"Ezek", "Ezekiel", "Eze|Ezek|Ezk"},
        {"Dan", "Daniel", "Da|Dan|Dn"},
        {"Hos", "Hosea", "Ho|Hos"},
        {"Joel", "Joel", "Jl|Joe"},
        {"Amos", "Amos", "Am|Amo"},
        {"Obad", "Obadiah", "Ob|Oba|Obad"},
        {"Jonah", "Jonah", "Jon|Jnh"},
        {"Mic", "Micah", "Mi|Mic"},
        {"Nah", "Nahum", "Na|Nah"},
        {"Hab", "Habakkuk", "Hab|Hb"},
        {"Zeph", "Zephaniah", "Zep|Zeph|Zp"},
        {"Hag", "Haggai", "Hag|Hg"},
        {"Zech", "Zechariah", "Zec|Zech|Zc"},
        {"Mal", "Malachi", "Mal|Ml"},
        {"Tob", "Tobit", "Tob|Tb"},
        {"Jdt", "Judith", "Jdt|Jdth"},
        {"EsthGr", "Esther (Greek)", "Greek Esther|Add Esth|AddEsth"},
        {"AddEsth", "Additions to Esther", "Add Es"},
        {"Wis", "Wisdom of Solomon", "Wisdom|Wis|Ws"},
        {"Sir", "Sirach", "Ecclesiasticus|Sir|Ecclus"},
        {"Bar", "Baruch", "Bar"},
        {"EpJer", "Letter of Jeremiah", "Epistle of Jeremiah|Ep Jer|EpJer"},
        {"PrAzar", "Prayer of Azariah", "Song of the Three Holy Children|Pr Azar|PrAzar"},
        {"Sus", "Susanna", "Sus"},
        {"Bel", "Bel and the Dragon", "Bel"},
        {"1Macc", "1 Maccabees", "1 Macc|1 Mac|1Macc|1Mac|1 Ma|1Ma"},
        {"2Macc", "2 Maccabees", "2 Macc|2 Mac|2Macc|2Mac|2 Ma|2Ma"},
        {"1Esd", "1 Esdras", "1 Esd|1Esd"},
        {"PrMan", "Prayer of Manasseh", "Prayer of Manasses|Pr Man|PrMan"},
        {"AddPs", "Psalm 151", "AddPs"},
        {"3Macc", "3 Maccabees", "3 Macc|3 Mac|3Macc|3Mac"},
        {"2Esd", "2 Esdras", "2 Esd|2Esd"},
        {"4Macc", "4 Maccabees", "4 Macc|4 Mac|4Macc|4Mac"},
        {"Matt", "Matthew", "Mt|Mat|Matt"},
        {"Mark", "Mark", "Mk|Mar|Mrk|Mr"},
        {"Luke", "Luke", "Lk|Luk|Lu"},
        {"John", "John", "Jn|Jhn|Joh"},
        {"Acts", "Acts", "Ac|Act|Acts of the Apostles"},
        {"Rom", "Romans", "Ro|Rom|Rm"},
        {"1Cor", "1 Corinthians", "1 Cor|1 Co|1Co|1Cor"},
        {"2Cor", "2 Corinthians", "2 Cor|2 Co|2Co|2Cor"},
        {"Gal", "Galatians", "Ga|Gal"},
        {"Eph", "Ephesians", "Eph|Ephes"},
        {"Phil", "Philippians", "Php|Phil|Pp"},
        {"Col", "Colossians", "Col|Co"},
        {"1Thess", "1 Thessalonians", "1 Thess|1 Thes|1 Th|1Th|1Thess|1Thes"},
        {"2Thess", "2 Thessalonians", "2 Thess|2 Thes|2 Th|2Th|2Thess|2Thes"},
        {"1Tim", "1 Timothy", "1 Tim|1 Ti|1Ti|1Tim"},
        {"2Tim", "2 Timothy", "2 Tim|2 Ti|2Ti|2Tim"},
        {"Titus", "Titus", "Tit|Ti"},
        {"Phlm", "Philemon", "Phm|Phlm|Philem"},
        {"Heb", "Hebrews", "He|Heb"},
        {"Jas", "James", "Jas|Jm|Jam"},
        {"1Pet", "1 Peter", "1 Pet|1 Pe|1 Pt|1Pe|1Pet|1Pt"},
        {"2Pet", "2 Peter", "2 Pet|2 Pe|2 Pt|2Pe|2Pet|2Pt"},
        {"1John", "1 John", "1 Jn|1 Jhn|1 Joh|1Jn|1Jhn|1John"},
        {"2John", "2 John", "2 Jn|2 Jhn|2 Joh|2Jn|2Jhn|2John"},
        {"3John", "3 John", "3 Jn|3 Jhn|3 Joh|3Jn|3Jhn|3John"},
        {"Jude", "Jude", "Jud|Jd"},
        {"Rev", "Revelation", "Re|Rev|Rv|Revelation of John|Apocalypse|Apoc"},
    };
    return books;
}

// Returns the first exact match; 'gen' does not match 'Gen'.
int IndexOfOsisId(const QString& osisId) {
    const std::vector<Book>& books = All();
    for (size_t i = 0; i < books.size(); ++i)
        if (osisId == QLatin1String(books[i].OsisId))
            return int(i);
    return -1;
}

QString EnglishName(const QString& osisId) {
    const int index = IndexOfOsisId(osisId);
    // An unknown identifier gives an empty string.
    return index < 0 ? QString() : QString::fromUtf8(All()[size_t(index)].Name);
}

QString OsisIdOfZefaniaNumber(int number) {
    // Zefania numbers the 39 books of the Old Testament, then the 27 of the New.
    constexpr int oldTestament = 39;
    constexpr int newTestamentStart = 58; // position of Matthew in the table
    if (number < 1 || number > 66)
        return {};
    // Numbers 1..39 map to indices 0..38, and 40..66 jump to 58..84: 40 gives 58 + 40 - 39 - 1 =
    // 58, Matthew, and 66 gives 84, Revelation.
    const int index = number <= oldTestament ? number - 1 : newTestamentStart + number - oldTestament - 1;
    return QString::fromLatin1(All()[size_t(index)].OsisId);
}

QStringList NamesOf(const Book& book) {
    // The English name comes first; SkipEmptyParts drops empty pieces from a doubled or trailing
    // '|'.
    QStringList names{QString::fromUtf8(book.Name)};
    names += QString::fromUtf8(book.Abbreviations).split(u'|', Qt::SkipEmptyParts);
    return names;
}

} // namespace CanonicalBooks
