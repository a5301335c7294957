#pragma once

#include <QString>
#include <memory>

class QProcess;

// The demo library's media: a short moving background for the Video tab and a welcome slide show for the
// PowerPoint tab, so every tab has something to try on a first start.
namespace DemoMedia {

// A 10-second moving background made by ffmpeg, written beside the target first and put in place only when
// whole. Making it takes a few seconds, so it runs while the rest of the library is written.
class MovingBackground {
public:
    // Starts ffmpeg when it is installed; without it Finish() makes nothing.
    explicit MovingBackground(QString file);
    ~MovingBackground();
    MovingBackground(const MovingBackground&) = delete;
    MovingBackground& operator=(const MovingBackground&) = delete;

    // Waits for the video; gives a sentence saying why it was not made, empty when it was (or ffmpeg is not
    // installed, which is no fault).
    QString Finish();

private:
    QString FFile;
    QString FPartFile;
    std::unique_ptr<QProcess> FProcess;
};

// Draws the three-page welcome slide show as a PDF. Needs a GUI application object (for the fonts).
// Throws Exception when the file cannot be written.
void WriteWelcomeShow(const QString& file);

} // namespace DemoMedia
