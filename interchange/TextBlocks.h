#pragma once

#include <QStringList>
#include <vector>

// Runs of non-empty lines, in order; lines of blanks count as empty.
std::vector<QStringList> TextBlocks(const QStringList& lines);
