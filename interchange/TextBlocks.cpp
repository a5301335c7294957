/*
 * Splits lines into blocks at empty or whitespace-only lines; runs of blank lines give no empty
 * blocks, so "a", "", "", "b" gives two.
 */
#include "interchange/TextBlocks.h"

std::vector<QStringList> TextBlocks(const QStringList& lines) {
    std::vector<QStringList> blocks;
    QStringList block;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) {
            if (!block.isEmpty())
                blocks.push_back(block);
            block.clear();
            continue;
        }
        block << line;
    }
    if (!block.isEmpty())
        blocks.push_back(block);
    return blocks;
}
