#pragma once

#include <QString>
#include <QStringList>

// Presentations converted to PDF, kept by the content of the file they came from, so a presentation is
// converted once however often it is shown and whatever it is called.
class TSlideCache {
public:
    explicit TSlideCache(QString folder);
    // The user's cache folder for converted presentations.
    static QString DefaultFolder();
    // PDF files are shown as they are; every other presentation is converted first.
    static bool NeedsConversion(const QString& file);
    // The key of a file's content; throws when the file cannot be read.
    static QString KeyOf(const QString& file);

    const QString& Folder() const { return FFolder; }
    QString PdfPath(const QString& key) const;
    bool Has(const QString& key) const;
    // Moves a converted PDF into the cache under the key, in one step, so a half-written file is never taken
    // for a converted one. Throws when it cannot.
    QString Store(const QString& pdf, const QString& key) const;
    // The private settings folder of the converter, as the URL it is given, so it never collides with an
    // office program the operator has open.
    QString ProfileUrl() const;

private:
    QString FFolder;
};

// The converter's command line, given as separate arguments (never through a shell).
QStringList ConverterArguments(const QString& profileUrl, const QString& outFolder, const QString& file);
