#pragma once

#include <QColor>
#include <QFile>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdlib>

// Presentations for the slide-show tests and benchmarks: PDFs whose slides tell themselves apart by colour
// and number, and a stand-in for the converter.

// The colour of a slide, counted from 1: far apart for neighbouring slides.
inline QColor SlideColour(int slide) {
    return QColor::fromHsv((slide * 97) % 360, 255, 220);
}

// Whether a pixel shows the colour, allowing for the rounding of colour conversions.
inline bool SameColour(const QColor& pixel, const QColor& colour) {
    const QColor a = pixel.toRgb(), b = colour.toRgb();
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
           std::abs(a.blue() - b.blue()) <= 3;
}

// Writes a PDF of 16:9 slides, each filled with its colour and showing its number large.
inline bool WriteSlides(const QString& path, int count) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QSizeF(254, 142.875), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(96);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (int slide = 1; slide <= count; ++slide) {
        if (slide > 1)
            writer.newPage();
        const QRect page(QPoint(0, 0), QSize(writer.width(), writer.height()));
        painter.fillRect(page, SlideColour(slide));
        QFont font = painter.font();
        font.setPixelSize(page.height() / 4);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // In a corner, so the middle of the slide keeps its colour.
        painter.drawText(page.adjusted(20, 10, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(slide));
    }
    return painter.end();
}

// A converter that copies a ready PDF to where the real one writes its result, after a pause, noting each
// run (its process id) in a file. An empty pdf writes nothing.
inline bool WriteFakeConverter(const QString& script, const QString& pdf, const QString& runs,
                               double pauseSeconds, int exitCode = 0) {
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QString copy = pdf.isEmpty() ? QString() : QStringLiteral("cp '%1' \"$out/$base.pdf\"\n").arg(pdf);
    file.write(QStringLiteral("#!/bin/sh\n"
                              "echo $$ >> '%1'\n"
                              "sleep %2\n"
                              "out=\"\"\n"
                              "while [ $# -gt 1 ]; do [ \"$1\" = \"--outdir\" ] && out=\"$2\"; shift; done\n"
                              "base=$(basename \"$1\"); base=\"${base%.*}\"\n"
                              "%3"
                              "exit %4\n")
                   .arg(runs)
                   .arg(pauseSeconds)
                   .arg(copy)
                   .arg(exitCode)
                   .toUtf8());
    file.close();
    return file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// Makes "<name>.odp" in the folder with LibreOffice: one slide filled with each colour ("#ff0000", ...),
// written first as a flat document in the work folder, where LibreOffice also keeps its profile.
inline bool MakeOdp(const QString& folder, const QString& name, const QStringList& colours,
                    const QString& work) {
    QString styles, pages;
    for (int i = 0; i < colours.size(); ++i) {
        styles += QStringLiteral(
                      "<style:style style:name=\"s%1\" style:family=\"graphic\"><style:graphic-properties "
                      "draw:fill=\"solid\" draw:fill-color=\"%2\" draw:stroke=\"none\"/></style:style>")
                      .arg(i)
                      .arg(colours[i]);
        pages +=
            QStringLiteral("<draw:page draw:name=\"p%1\"><draw:rect draw:style-name=\"s%1\" svg:x=\"0cm\" "
                           "svg:y=\"0cm\" svg:width=\"28cm\" svg:height=\"21cm\"/></draw:page>")
                .arg(i);
    }
    const QString document =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document "
            "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
            "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
            "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\" "
            "office:mimetype=\"application/vnd.oasis.opendocument.presentation\">"
            "<office:automatic-styles>%1</office:automatic-styles><office:body><office:presentation>%2"
            "</office:presentation></office:body></office:document>\n")
            .arg(styles, pages);
    QFile flat(work + QStringLiteral("/") + name + QStringLiteral(".fodp"));
    if (!flat.open(QIODevice::WriteOnly) || flat.write(document.toUtf8()) < 0)
        return false;
    flat.close();
    QProcess make;
    make.start(QStringLiteral("soffice"),
               {QStringLiteral("-env:UserInstallation=") +
                    QUrl::fromLocalFile(work + QStringLiteral("/profile")).toString(),
                QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("odp"),
                QStringLiteral("--outdir"), folder, flat.fileName()});
    return make.waitForFinished(120000) &&
           QFile::exists(folder + QStringLiteral("/") + name + QStringLiteral(".odp"));
}
