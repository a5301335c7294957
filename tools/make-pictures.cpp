// Draws the program's icons and pictures into resources/. Run it again after changing a drawing:
//   make-pictures <resources folder>
#include "tools/BackgroundArt.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <functional>

namespace {

using Draw = std::function<void(QPainter&)>;

QImage canvas(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void save(const QImage& image, const QString& path) {
    if (!image.save(path))
        QTextStream(stderr) << "cannot write " << path << '\n';
}

QImage icon(const Draw& draw) {
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return image;
}

const QColor Outline(40, 40, 48);
const QColor Paper(250, 250, 245);
const QColor Green(40, 170, 60);

void page(QPainter& p, QRectF r = QRectF(6, 3, 18, 25)) {
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - 5, r.top());
    path.lineTo(r.right(), r.top() + 5);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(Outline, 1.2));
    p.setBrush(Paper);
    p.drawPath(path);
    p.setPen(QPen(QColor(150, 150, 160), 1));
    for (double y = r.top() + 8; y < r.bottom() - 3; y += 4)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

void greenArrow(QPainter& p, QRectF r) {
    QPainterPath arrow;
    const double mid = r.center().y();
    arrow.moveTo(r.left(), mid - r.height() * 0.18);
    arrow.lineTo(r.left() + r.width() * 0.55, mid - r.height() * 0.18);
    arrow.lineTo(r.left() + r.width() * 0.55, r.top());
    arrow.lineTo(r.right(), mid);
    arrow.lineTo(r.left() + r.width() * 0.55, r.bottom());
    arrow.lineTo(r.left() + r.width() * 0.55, mid + r.height() * 0.18);
    arrow.lineTo(r.left(), mid + r.height() * 0.18);
    arrow.closeSubpath();
    p.setPen(QPen(Green.darker(160), 1));
    p.setBrush(Green);
    p.drawPath(arrow);
}

void folder(QPainter& p, bool open) {
    p.setPen(QPen(QColor(150, 110, 20), 1.2));
    p.setBrush(QColor(240, 196, 70));
    p.drawRoundedRect(QRectF(3, 8, 26, 19), 2, 2);
    p.drawRect(QRectF(3, 6, 10, 4));
    if (open) {
        QPolygonF front({QPointF(7, 13), QPointF(31, 13), QPointF(26, 27), QPointF(3, 27)});
        p.setBrush(QColor(250, 215, 110));
        p.drawPolygon(front);
    }
}

std::vector<Draw> mainIcons() {
    return {
        // 0 a page with a green arrow (songs; leaving a window)
        [](QPainter& p) {
            page(p, QRectF(4, 3, 18, 25));
            greenArrow(p, QRectF(13, 12, 18, 14));
        },
        // 1 a pair of books
        [](QPainter& p) {
            p.setPen(QPen(Outline, 1.2));
            p.setBrush(QColor(150, 40, 40));
            p.drawRect(QRectF(5, 5, 10, 23));
            p.setBrush(QColor(40, 70, 150));
            p.drawRect(QRectF(16, 7, 11, 21));
            p.setPen(QPen(QColor(230, 200, 90), 1.5));
            p.drawLine(QPointF(7, 10), QPointF(13, 10));
            p.drawLine(QPointF(18, 12), QPointF(25, 12));
        },
        // 2 a musical note
        [](QPainter& p) {
            p.setPen(QPen(QColor(30, 30, 90), 2.2));
            p.drawLine(QPointF(13, 24), QPointF(13, 6));
            p.drawLine(QPointF(25, 21), QPointF(25, 4));
            p.setBrush(QColor(30, 30, 90));
            p.drawPolygon(QPolygonF({QPointF(13, 6), QPointF(25, 4), QPointF(25, 9), QPointF(13, 11)}));
            p.drawEllipse(QRectF(6, 21, 8, 6));
            p.drawEllipse(QRectF(18, 18, 8, 6));
        },
        // 3 a film strip
        [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(35, 35, 40));
            p.drawRect(QRectF(6, 2, 20, 28));
            p.setBrush(QColor(120, 170, 220));
            p.drawRect(QRectF(10, 5, 12, 9));
            p.drawRect(QRectF(10, 18, 12, 9));
            p.setBrush(Qt::white);
            for (int y = 4; y < 29; y += 5) {
                p.drawRect(QRectF(7, y, 2, 2.5));
                p.drawRect(QRectF(23, y, 2, 2.5));
            }
        },
        // 4 a landscape picture
        [](QPainter& p) {
            p.setPen(QPen(Outline, 1.2));
            QLinearGradient sky(0, 5, 0, 27);
            sky.setColorAt(0, QColor(90, 160, 230));
            sky.setColorAt(1, QColor(200, 230, 250));
            p.setBrush(sky);
            p.drawRect(QRectF(3, 5, 26, 22));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(60, 140, 60));
            p.drawPolygon(QPolygonF({QPointF(3.6, 26.4), QPointF(12, 14), QPointF(18, 21), QPointF(22, 17),
                                     QPointF(28.4, 26.4)}));
            p.setBrush(QColor(250, 210, 60));
            p.drawEllipse(QRectF(20, 8, 5, 5));
        },
        // 5 three sliders (quick settings)
        [](QPainter& p) {
            const double knobs[] = {10, 21, 14};
            for (int i = 0; i < 3; ++i) {
                const double y = 7 + i * 9;
                p.setPen(QPen(QColor(90, 95, 105), 2.5, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(4, y), QPointF(28, y));
                p.setPen(QPen(QColor(20, 70, 150), 1.2));
                p.setBrush(QColor(50, 120, 210));
                p.drawRoundedRect(QRectF(knobs[i] - 3, y - 4, 6, 8), 1.5, 1.5);
            }
        },
        // 6 an open folder (load)
        [](QPainter& p) { folder(p, true); },
        // 7 a list with a pencil (schedule entry)
        [](QPainter& p) {
            page(p, QRectF(4, 3, 18, 25));
            p.setPen(QPen(QColor(200, 120, 20), 4, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(16, 27), QPointF(28, 12));
            p.setPen(QPen(Outline, 1));
            p.drawLine(QPointF(14, 29), QPointF(16, 26));
        },
        // 8 information
        [](QPainter& p) {
            p.setPen(QPen(QColor(20, 70, 150), 1.2));
            p.setBrush(QColor(50, 120, 210));
            p.drawEllipse(QRectF(3, 3, 26, 26));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(14, 7, 4, 4));
            p.drawRoundedRect(QRectF(14, 13, 4, 12), 1, 1);
        },
        // 9 a wrench
        [](QPainter& p) {
            p.setPen(QPen(QColor(110, 115, 125), 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(8, 25), QPointF(20, 13));
            p.setPen(QPen(QColor(110, 115, 125), 3));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(17, 4, 11, 11), 200 * 16, 270 * 16);
        },
        // 10 a globe (CCLI)
        [](QPainter& p) {
            p.setPen(QPen(QColor(20, 90, 150), 1.5));
            p.setBrush(QColor(120, 190, 240));
            p.drawEllipse(QRectF(4, 4, 24, 24));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(10, 4, 12, 24));
            p.drawLine(QPointF(4, 16), QPointF(28, 16));
            p.drawLine(QPointF(16, 4), QPointF(16, 28));
        },
        // 11 a clipboard (paste)
        [](QPainter& p) {
            p.setPen(QPen(QColor(100, 60, 20), 1.2));
            p.setBrush(QColor(190, 140, 80));
            p.drawRoundedRect(QRectF(5, 4, 22, 26), 2, 2);
            p.setBrush(Paper);
            p.drawRect(QRectF(8, 8, 16, 19));
            p.setBrush(QColor(160, 160, 170));
            p.drawRoundedRect(QRectF(11, 2, 10, 5), 1, 1);
        },
        // 12 an eraser (clear)
        [](QPainter& p) {
            p.setPen(QPen(Outline, 1.2));
            p.setBrush(QColor(240, 120, 140));
            p.drawPolygon(QPolygonF({QPointF(4, 20), QPointF(16, 8), QPointF(28, 16), QPointF(18, 27)}));
            p.setBrush(QColor(90, 140, 220));
            p.drawPolygon(QPolygonF({QPointF(4, 20), QPointF(10, 14), QPointF(21, 23), QPointF(18, 27)}));
        },
        // 13 a page with a green plus (new)
        [](QPainter& p) {
            page(p, QRectF(4, 3, 18, 25));
            p.setPen(Qt::NoPen);
            p.setBrush(Green);
            p.drawRect(QRectF(19, 14, 4, 14));
            p.drawRect(QRectF(14, 19, 14, 4));
        },
        // 14 a page with a pencil (edit)
        [](QPainter& p) {
            page(p, QRectF(4, 3, 18, 25));
            p.setPen(QPen(QColor(40, 90, 200), 4, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(15, 27), QPointF(28, 10));
        },
        // 15 two pages (clone)
        [](QPainter& p) {
            page(p, QRectF(3, 2, 16, 21));
            page(p, QRectF(12, 9, 16, 21));
        },
        // 16 a floppy disk (save)
        [](QPainter& p) {
            p.setPen(QPen(QColor(20, 30, 70), 1.2));
            p.setBrush(QColor(50, 80, 160));
            p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
            p.setBrush(QColor(210, 215, 225));
            p.drawRect(QRectF(9, 4, 14, 9));
            p.setBrush(QColor(50, 80, 160));
            p.drawRect(QRectF(18, 6, 3, 5));
            p.setBrush(Paper);
            p.drawRect(QRectF(8, 17, 16, 11));
        },
    };
}

QImage buttonArrow(bool bright) {
    QImage image = canvas(44, 23);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    greenArrow(p, QRectF(6, 2, 32, 19));
    if (bright) {
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(image.rect(), QColor(255, 255, 255, 70));
    }
    return image;
}

QImage menuBars() {
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int y : {7, 14, 21})
        p.drawRoundedRect(QRectF(4, y, 24, 4), 2, 2);
    return image;
}

// A cross of light over the program's name.
QImage logo(int w, int h, bool withName) {
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(w / 2.0, h * 0.38, h * 0.45);
    glow.setColorAt(0, QColor(255, 226, 140));
    glow.setColorAt(0.5, QColor(240, 150, 60, 160));
    glow.setColorAt(1, QColor(240, 150, 60, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(w / 2.0, h * 0.38), h * 0.45, h * 0.45);
    const double cw = w * 0.07;
    QLinearGradient beam(0, 0, 0, h);
    beam.setColorAt(0, QColor(40, 60, 120));
    beam.setColorAt(1, QColor(20, 30, 70));
    p.setBrush(beam);
    p.drawRoundedRect(QRectF(w / 2.0 - cw / 2, h * 0.08, cw, h * (withName ? 0.62 : 0.84)), cw / 4, cw / 4);
    p.drawRoundedRect(QRectF(w / 2.0 - w * 0.2, h * 0.24, w * 0.4, cw), cw / 4, cw / 4);
    if (withName) {
        QFont font(QStringLiteral("Carlito"));
        font.setPixelSize(h / 7);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(20, 30, 70));
        p.drawText(QRectF(0, h * 0.74, w, h * 0.22), Qt::AlignCenter, QStringLiteral("Quiremark"));
    }
    return image;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: make-pictures <resources folder>\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.filePath(QStringLiteral("icons")));
    const auto icons = mainIcons();
    for (size_t i = 0; i < icons.size(); ++i)
        save(icon(icons[i]),
             out.filePath(QStringLiteral("icons/main-%1.png").arg(i, 2, 10, QLatin1Char('0'))));
    save(buttonArrow(true), out.filePath(QStringLiteral("icons/arrow-00.png")));
    save(buttonArrow(false), out.filePath(QStringLiteral("icons/arrow-01.png")));
    save(menuBars(), out.filePath(QStringLiteral("icons/menu.png")));
    save(logo(413, 335, true), out.filePath(QStringLiteral("icons/logo.png")));
    save(logo(256, 256, false), out.filePath(QStringLiteral("quiremark.png")));
    // Backgrounds: baseline JPEGs with three 8-bit components.
    QDir().mkpath(out.filePath(QStringLiteral("backgrounds")));
    for (const BackgroundArt& art : DrawBackgrounds()) {
        QImageWriter writer(out.filePath(QStringLiteral("backgrounds/%1.jpg").arg(art.Name)), "jpeg");
        writer.setQuality(90);
        writer.setProgressiveScanWrite(false);
        if (!writer.write(art.Picture.convertToFormat(QImage::Format_RGB888)))
            QTextStream(stderr) << writer.errorString() << '\n';
    }
    return 0;
}
