/*
 * Reads a hand-typed text file as one song, decoding it as UTF-8 or Windows-1252. The first line
 * of the first block from TextBlocks is the title, and each block is a section.
 */
#include "interchange/PlainTextReader.h"

#include "interchange/TextBlocks.h"
#include "platform/Windows1252.h"

bool PlainTextReader::Recognises(const SongFile& file) const {
    // Text has no zero bytes and decodes; anything else is not a song typed by hand.
    if (file.Data.contains('\0'))
        return false;
    // Only the first 4096 bytes are checked. Form feed is allowed beside tab and line breaks, and
    // any other control character rejects the file. A file that is only blank is rejected too.
    const QString text = Windows1252::DecodeUtf8OrWindows1252(file.Data.left(4096));
    for (QChar c : text)
        if (c.unicode() < 0x20 && c != u'\n' && c != u'\r' && c != u'\t' && c != u'\f')
            return false;
    return !text.trimmed().isEmpty();
}

ReadResult PlainTextReader::Read(const SongFile& file) const {
    std::vector<QStringList> blocks =
        TextBlocks(SongText::Lines(Windows1252::DecodeUtf8OrWindows1252(file.Data)));
    if (blocks.empty())
        throw ImportError(QStringLiteral("the file is empty"));
    ImportedSong song;
    // The title is taken off the first block. If it stood alone, that block is dropped; otherwise
    // the lines under it form the first section.
    song.Title = blocks.front().takeFirst().trimmed();
    if (blocks.front().isEmpty())
        blocks.erase(blocks.begin());
    int verse = 0;
    for (QStringList& block : blocks) {
        // A block whose first line is a known label takes its caption from that line and loses it.
        // The others are numbered in turn, so two unlabelled blocks around a labelled one become
        // VERSE 1 and VERSE 2.
        QString caption = SongText::CaptionOfLabel(block.first());
        if (caption.isEmpty())
            caption = QStringLiteral("VERSE %1").arg(++verse);
        else
            block.removeFirst();
        song.Sections.push_back({caption, block});
    }
    if (song.Sections.empty())
        throw ImportError(QStringLiteral("the song has no words"));
    return {{song}, {}};
}
