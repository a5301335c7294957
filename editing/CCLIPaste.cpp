#include "editing/CCLIPaste.h"

#include <QStringList>

namespace {

const QString SongWord = QStringLiteral("CCLI SONG");
const QString LicenceWord = QStringLiteral("CCLI LICENCE");
const QString EndWord = QStringLiteral("STRINGEND");

// Texts this short are read only for their first lines: the scan stops after one round.
constexpr qsizetype ShortText = 50;

// Reads a text line by line. A line ends at CR LF, a lone LF or a lone CR; lines are taken as they are.
class LineReader {
public:
    explicit LineReader(const QString& text) : FText(text) {}

    // The next line; an empty one once the text is used up.
    QString ReadLine() {
        if (FPos >= FText.size()) {
            FExhausted = true;
            return {};
        }
        const qsizetype start = FPos;
        while (FPos < FText.size() && FText[FPos] != u'\r' && FText[FPos] != u'\n')
            ++FPos;
        const QString line = FText.mid(start, FPos - start);
        if (FPos < FText.size()) {
            const bool pair = FText[FPos] == u'\r' && FPos + 1 < FText.size() && FText[FPos + 1] == u'\n';
            FPos += pair ? 2 : 1;
        }
        return line;
    }

    // True once a read found nothing left.
    bool Exhausted() const { return FExhausted; }

private:
    const QString& FText;
    qsizetype FPos = 0;
    bool FExhausted = false;
};

// Key words are recognised on the line's first characters, as many as the word has, in upper case.
bool startsWith(const QString& line, const QString& word) {
    return line.left(word.size()).toUpper() == word;
}

} // namespace

Song SplitCCLIText(const QString& clipboardText) {
    const QString text = clipboardText + QStringLiteral("\n\r") + EndWord;
    bool done = text.size() < ShortText;
    LineReader reader(text);
    Song fields;
    QStringList verses;
    QStringList copyright;

    fields.Name = reader.ReadLine();
    // The appended end line always ends the scan; the reader's end only guards the loops.
    do {
        bool inVerses = true;
        QString line = reader.ReadLine();
        if (startsWith(line, SongWord)) {
            inVerses = false;
            fields.Label = line;
            fields.Author = reader.ReadLine();
            do {
                line = reader.ReadLine();
                if (startsWith(line, LicenceWord)) {
                    done = true;
                    fields.Licence = line;
                }
                if (startsWith(line, EndWord))
                    done = true;
                if (!done)
                    copyright << line;
            } while (!done && !reader.Exhausted());
        }
        if (startsWith(line, EndWord) || startsWith(line, LicenceWord))
            done = true;
        if (inVerses)
            verses << line;
    } while (!done && !reader.Exhausted());

    fields.Verses = verses.join(u'\n');
    fields.Copyright = copyright.join(u'\n');
    return fields;
}
