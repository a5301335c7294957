/*
 * Makes two demo media files. MovingBackground runs ffmpeg, if one is found on the path, to write
 * a short drifting-colour video in the background. WriteWelcomeShow draws a three-slide PDF with
 * QPainter. The constructor starts ffmpeg writing to the target name plus ".part", so other work
 * can run meanwhile. Finish then waits for ffmpeg and renames the part file to the real name. The
 * destructor kills a process that is still running and deletes any leftover part file.
 */
#include "tools/DemoMedia.h"

#include "platform/Exception.h"
#include "platform/FileSaving.h"

#include <QBuffer>
#include <QFile>
#include <QLinearGradient>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

namespace DemoMedia {

namespace {

// Slowly drifting colours in the program's blues and purples, small enough to carry in any library.
QStringList FfmpegArguments() {
    // The string is split on single spaces, so no argument may contain one. The output path is
    // appended after "-f mp4" because the ".part" ending would not tell ffmpeg the format. -y lets
    // it overwrite a stale part file. The lavfi gradients source gives 10 seconds of 1280x720
    // video at 25 frames a second.
    return QStringLiteral(
               "-y -loglevel error -f lavfi "
               "-i gradients=s=1280x720:r=25:d=10:n=3:c0=0x10245a:c1=0x5a2a78:c2=0x0e6a6a:speed=0.015 "
               "-c:v libx264 -preset veryfast -crf 28 -pix_fmt yuv420p -movflags +faststart -f mp4")
        .split(u' ');
}

// Two minutes.
constexpr int FfmpegTimeoutMs = 120000;

struct Slide {
    const char* Title;
    const char* Body;
};

const Slide WelcomeSlides[] = {
    {"Welcome to Quiremark",
     "This short slide show came with your demo library.\n"
     "Step through it with Next and Previous in the live column, or click a slide's small picture."},
    {"Running a service", "Double-click songs to add them to the schedule.\n"
                          "Double-click the first entry to open it in the preview.\n"
                          "Press Show, or double-click a section, to put it on the screen.\n"
                          "Click sections or use the arrow keys; Black, Show and Hide control the screen.\n"
                          "Save the schedule when you are done."},
    {"Your own slides", "Put presentations (.pdf, .odp, .ppt or .pptx) in the library's PowerPoint folder,\n"
                        "videos in its Video folder and sound in its Audio folder.\n"
                        "They appear in the tabs of the same names, ready to add to the schedule."},
};

// Sizes everything in proportion to the page. On the 960 x 540 px page set up in WriteWelcomeShow,
// the margin is 68 px, the title 60 px high in the top fifth, the body text 24 px and the "n /
// count" label 16 px at the bottom right.
void DrawSlide(QPainter& painter, const QRect& page, const Slide& slide, int number, int count) {
    QLinearGradient sky(page.topLeft(), page.bottomRight());
    sky.setColorAt(0, QColor(0x10, 0x24, 0x5a));
    sky.setColorAt(0.6, QColor(0x5a, 0x2a, 0x78));
    sky.setColorAt(1, QColor(0x0e, 0x6a, 0x6a));
    painter.fillRect(page, sky);
    const int margin = page.width() / 14;
    const QRect text = page.adjusted(margin, margin, -margin, -margin);
    painter.setPen(Qt::white);
    QFont title(QStringLiteral("Carlito"));
    title.setPixelSize(page.height() / 9);
    title.setBold(true);
    painter.setFont(title);
    const QRect titleArea(text.left(), text.top(), text.width(), page.height() / 5);
    painter.drawText(titleArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     QString::fromUtf8(slide.Title));
    QFont body(QStringLiteral("Carlito"));
    body.setPixelSize(page.height() / 22);
    painter.setFont(body);
    const QRect bodyArea(text.left(), titleArea.bottom() + margin / 2, text.width(),
                         text.bottom() - titleArea.bottom() - margin / 2);
    painter.drawText(bodyArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     QString::fromUtf8(slide.Body));
    body.setPixelSize(page.height() / 32);
    painter.setFont(body);
    painter.drawText(text, Qt::AlignRight | Qt::AlignBottom,
                     QStringLiteral("%1 / %2").arg(number).arg(count));
}

} // namespace

// When ffmpeg is not found, FProcess stays null and Finish later returns an empty text, so no
// video is made and no error is reported. Merged channels let Finish read ffmpeg's error text from
// one stream.
MovingBackground::MovingBackground(QString file)
    : FFile(std::move(file)), FPartFile(FFile + QStringLiteral(".part")) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return;
    FProcess = std::make_unique<QProcess>();
    FProcess->setProcessChannelMode(QProcess::MergedChannels);
    FProcess->start(ffmpeg, FfmpegArguments() + QStringList{FPartFile});
}

// Waits after kill so the process has ended before its part file is removed. After a successful
// Finish the part file has already been renamed, so the remove finds nothing to delete.
MovingBackground::~MovingBackground() {
    if (FProcess && FProcess->state() != QProcess::NotRunning) {
        FProcess->kill();
        FProcess->waitForFinished();
    }
    QFile::remove(FPartFile);
}

// Returns an empty text on success or when no ffmpeg ran; otherwise it returns the reason. The run
// counts only as a normal exit with code 0 within the timeout. The old target is removed first
// because QFile::rename does not overwrite an existing file. FProcess is reset, so a second call
// returns an empty text.
QString MovingBackground::Finish() {
    if (!FProcess)
        return {};
    const bool finished = FProcess->waitForFinished(FfmpegTimeoutMs);
    const QString output = QString::fromLocal8Bit(FProcess->readAll()).trimmed();
    const bool made = finished && FProcess->exitStatus() == QProcess::NormalExit && FProcess->exitCode() == 0;
    FProcess.reset();
    if (made) {
        QFile::remove(FFile);
        if (QFile::rename(FPartFile, FFile))
            return {};
    }
    QFile::remove(FPartFile);
    QString reason = QStringLiteral("The demo video %1 could not be made").arg(FFile);
    if (!finished)
        reason += QStringLiteral(" (ffmpeg took too long)");
    else if (!output.isEmpty())
        reason += QStringLiteral(": ") + output.section(u'\n', -1);
    return reason + u'.';
}

// Draws into a memory buffer and writes the file only after every page is drawn, so a painter
// failure throws before the file is touched. The inner scope ends the painter and the writer,
// which finishes the PDF, before the buffer is read.
void WriteWelcomeShow(const QString& file) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(QStringLiteral("Welcome to Quiremark"));
        writer.setCreator(QStringLiteral("quiremark-init"));
        // A 16:9 page, as the projector shows it.
        writer.setPageSize(QPageSize(QSizeF(254, 142.875), QPageSize::Millimeter, {}, QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(96);
        QPainter painter(&writer);
        if (!painter.isActive())
            throw Exception(QStringLiteral("The welcome slide show %1 could not be drawn.").arg(file));
        const int count = int(std::size(WelcomeSlides));
        for (int i = 0; i < count; ++i) {
            // The writer starts on page one, so a new page is needed only before the second and
            // third slides.
            if (i > 0)
                writer.newPage();
            DrawSlide(painter, painter.viewport(), WelcomeSlides[i], i + 1, count);
        }
    }
    FileSaving::WriteWhole(file, pdf.data());
}

} // namespace DemoMedia
