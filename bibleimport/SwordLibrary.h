#pragma once

#include "bibleimport/ImportedBible.h"

#include <QString>
#include <vector>

// The Bible modules of a SWORD library: the ones installed on the machine, or those of one folder.
class SwordLibrary {
public:
    struct Module {
        QString Name;         // "engKJV2006eb"
        QString Description;  // "King James Version"
        QString Language;     // "en"
        QString Abbreviation; // "KJV"
    };

    // folder empty: the machine's SWORD library (the system's modules and the user's own).
    explicit SwordLibrary(QString folder = {});

    std::vector<Module> BibleModules() const;
    // Reads a whole Bible module. Throws Exception for an unknown, locked or empty module.
    ImportedBible Read(const QString& moduleName, const ImportProgress& progress = {}) const;

private:
    QString FFolder;
};
