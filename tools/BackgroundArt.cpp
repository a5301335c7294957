/*
 * Draws the nine built-in background pictures in code, so they need no image files. Every scene
 * starts from a black canvas. The sky, cloud and sea scenes set each pixel themselves from lattice
 * value noise. The butterfly, tree and daisy scenes are painted with QPainter shapes and
 * gradients. Every noise object and random generator gets a fixed seed, so each call to
 * DrawBackgrounds returns the same pixels. Each call also redraws all nine pictures from scratch.
 */
#include "tools/BackgroundArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>
#include <cmath>
#include <functional>

namespace {

// Size of every drawn scene; only the three plain colours use the 800 x 600 size set in solid.
constexpr int W = 1600;
constexpr int H = 900;

// Smooth value noise on a lattice, summed over octaves (fractal noise), in 0..1.
class Noise {
public:
    // The seed is added into every lattice hash. Objects with the same seed give the same field on
    // every run, and different seeds give unrelated fields.
    explicit Noise(quint32 seed) : FSeed(seed) {}

    // Each octave doubles the frequency and multiplies the weight by persistence. Dividing by the
    // sum of the weights keeps the result in 0..1. Example: 3 octaves at 0.5 give weights 1, 0.5
    // and 0.25, so the sum is divided by 1.75. Callers here always pass at least one octave.
    double Fractal(double x, double y, int octaves, double persistence = 0.5) const {
        double sum = 0, amplitude = 1, total = 0;
        for (int i = 0; i < octaves; ++i) {
            // The octave index goes into the hash, so each octave reads its own lattice rather
            // than a scaled copy of the first one.
            sum += amplitude * Value(x, y, i);
            total += amplitude;
            amplitude *= persistence;
            x *= 2;
            y *= 2;
        }
        return sum / total;
    }

private:
    // Hashes a lattice corner, the seed and the octave with unsigned arithmetic, whose wraparound
    // is well defined. The low 16 bits divided by 65535 give a value from 0 to 1 inclusive.
    double Lattice(int x, int y, int octave) const {
        quint32 h = FSeed + static_cast<quint32>(x) * 374761393u + static_cast<quint32>(y) * 668265263u +
                    static_cast<quint32>(octave) * 2147483647u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return ((h ^ (h >> 16)) & 0xffff) / 65535.0;
    }
    double Value(double x, double y, int octave) const {
        // Uses floor rather than a plain cast so that negative coordinates fall into the cell to
        // their left; a cast would turn -0.5 into 0.
        const int xi = static_cast<int>(std::floor(x));
        const int yi = static_cast<int>(std::floor(y));
        const double fx = x - xi, fy = y - yi;
        // Smoothstep weights 3f² - 2f³ have zero slope at the lattice points, so neighbouring
        // cells join without creases. Example: fx = 0.25 gives sx = 0.15625, while fx = 0.5 gives
        // 0.5.
        const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
        const double a = Lattice(xi, yi, octave), b = Lattice(xi + 1, yi, octave);
        const double c = Lattice(xi, yi + 1, octave), d = Lattice(xi + 1, yi + 1, octave);
        // Blends along x on the top edge and on the bottom edge, then blends those two results by
        // sy.
        return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
    }
    quint32 FSeed;
};

// Blends each channel linearly. t is clamped, so callers may pass values past 1; the beach sand's
// t does this far below the shore. The result is always opaque, because the alpha of a and b is
// not used.
QColor mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// Soft round blobs of light, as an out-of-focus background shows them.
void outOfFocus(QPainter& p, QRandomGenerator& random, int count, int smallest, int spread,
                const std::function<QColor(QRandomGenerator&)>& centreColour, const QColor& edgeColour) {
    // Each blob fades from centreColour at its centre to edgeColour at radius, which lies in
    // smallest .. smallest+spread-1. The generator is read in a fixed order: x, y, radius, then
    // anything centreColour draws. Changing count therefore shifts every later random value on the
    // same generator.
    for (int i = 0; i < count; ++i) {
        const QPointF centre(random.bounded(W), random.bounded(H));
        const double radius = smallest + random.bounded(spread);
        QRadialGradient blob(centre, radius);
        blob.setColorAt(0, centreColour(random));
        blob.setColorAt(1, edgeColour);
        p.setPen(Qt::NoPen);
        p.setBrush(blob);
        p.drawEllipse(centre, radius, radius);
    }
}

QImage solid(QColor colour) {
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage blank() {
    // Rows a scene does not paint itself stay black. sunsetTree relies on this below its horizon
    // until it fills that area.
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// A vertical gradient with a little noise so that it shows no bands on a projector.
void skyGradient(QImage& image, const QColor& top, const QColor& bottom, int height, quint32 seed) {
    Noise noise(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double t = double(y) / std::max(1, height - 1);
        const QColor c = mix(top, bottom, t * t * 0.35 + t * 0.65);
        for (int x = 0; x < image.width(); ++x) {
            // Grain is one octave in -1.25..1.25 levels; int() truncates it, so each channel moves
            // by at most one level. That is enough to break up visible bands.
            const double grain = (noise.Fractal(x / 3.0, y / 3.0, 1) - 0.5) * 2.5;
            line[x] =
                qRgb(std::clamp(int(c.red() + grain), 0, 255), std::clamp(int(c.green() + grain), 0, 255),
                     std::clamp(int(c.blue() + grain), 0, 255));
        }
    }
}

QImage cloudySky() {
    QImage image = blank();
    skyGradient(image, QColor(28, 92, 190), QColor(140, 192, 238), H, 11);
    Noise noise(4);
    for (int y = 0; y < H; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < W; ++x) {
            // Clouds: fractal noise above a threshold, flatter and denser towards the horizon.
            const double n = noise.Fractal(x / 380.0, y / 190.0, 6, 0.55);
            // Only noise above about 0.5 makes cloud, and the bottom rows get up to 0.06 extra.
            // Example: mid-height with n = 0.6 gives (0.1 + 0.03) × 4.2 = 0.546. Where the density
            // is zero the pixel keeps the sky colour.
            const double density = std::clamp((n - 0.50 + 0.06 * double(y) / H) * 4.2, 0.0, 1.0);
            if (density <= 0)
                continue;
            const double shade = 0.80 + 0.20 * noise.Fractal(x / 90.0 + 7, y / 60.0 + 3, 3);
            // The shade runs 0.80..1.0 with blue raised by 0.03, capped at 1, for a slightly
            // blue-white cloud.
            const QColor cloud = QColor::fromRgbF(shade, shade, std::min(1.0, shade + 0.03));
            // The 0.8 power raises thin density (0.546 becomes about 0.62), so cloud edges are
            // less faint.
            line[x] = mix(QColor(line[x]), cloud, std::pow(density, 0.8)).rgb();
        }
    }
    return image;
}

QImage clearSky() {
    QImage image = blank();
    skyGradient(image, QColor(8, 42, 128), QColor(150, 200, 245), H, 5);
    return image;
}

// Draws in a frame moved to root and turned by angle degrees, with x running along the wing. save
// and restore keep that transform and the pen and brush from reaching later drawing. The outline
// is two cubics from root to tip and back. The fill darkens toward the root and lightens toward
// the tip, and veins and pale dots are drawn over it.
void wing(QPainter& p, const QPointF& root, double angle, double length, double width, const QColor& colour) {
    p.save();
    p.translate(root);
    p.rotate(angle);
    QPainterPath shape;
    shape.moveTo(0, 0);
    shape.cubicTo(length * 0.2, -width, length * 0.95, -width * 0.9, length, -width * 0.1);
    shape.cubicTo(length * 0.9, width * 0.6, length * 0.3, width * 0.5, 0, 0);
    QLinearGradient fill(0, 0, length, 0);
    fill.setColorAt(0, colour.darker(130));
    fill.setColorAt(0.6, colour);
    fill.setColorAt(1, colour.lighter(115));
    p.setBrush(fill);
    p.setPen(QPen(QColor(25, 15, 10), 5));
    p.drawPath(shape);
    p.setPen(QPen(QColor(25, 15, 10), 2.2));
    for (double t : {0.35, 0.6, 0.85})
        p.drawLine(QPointF(0, 0), QPointF(length * t, -width * (0.75 - t * 0.5)));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 245, 230));
    for (double t : {0.9, 0.78, 0.66})
        p.drawEllipse(QPointF(length * t, -width * 0.35 + (0.9 - t) * width * 0.6), width * 0.05,
                      width * 0.05);
    p.restore();
}

QImage butterfly() {
    QImage image = blank();
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient warm(0, 0, W, H);
        warm.setColorAt(0, QColor(120, 70, 20));
        warm.setColorAt(0.5, QColor(200, 140, 50));
        warm.setColorAt(1, QColor(70, 60, 20));
        p.fillRect(image.rect(), warm);
        // Out-of-focus light.
        QRandomGenerator random(6);
        outOfFocus(
            p, random, 70, 20, 90, [](QRandomGenerator&) { return QColor(255, 225, 150, 90); },
            QColor(255, 225, 150, 0));
        // Grass stems.
        for (int i = 0; i < 60; ++i) {
            const double x = random.bounded(W);
            const double lean = random.bounded(200) - 100;
            QPainterPath stem;
            // Each stem starts below the bottom edge so no end cap shows. It bends by lean
            // (-100..99) to a tip between 0.15 H and 0.54 H.
            stem.moveTo(x, H + 10);
            stem.quadTo(x + lean * 0.3, H * 0.6, x + lean, H * (0.15 + random.bounded(40) / 100.0));
            const int g = 90 + random.bounded(70);
            p.setPen(QPen(QColor(g, g + 20 + random.bounded(40), 30, 200), 3 + random.bounded(5),
                          Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(stem);
        }
        // The stem the butterfly sits on.
        QPainterPath perch;
        perch.moveTo(880, H + 10);
        perch.quadTo(860, 700, 820, 520);
        p.setPen(QPen(QColor(110, 120, 40), 9, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(perch);
        // A monarch-like butterfly, wings open.
        const QPointF body(820, 470);
        // Positive angles turn clockwise on screen. The two large wings at -150 and -30 point
        // up-left and up-right, and the smaller ones at 150 and 30 point down.
        wing(p, body, -150, 330, 190, QColor(235, 120, 20));
        wing(p, body, -30, 330, 190, QColor(235, 120, 20));
        wing(p, body, 150, 230, 150, QColor(225, 105, 15));
        wing(p, body, 30, 230, 150, QColor(225, 105, 15));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 20, 15));
        p.drawEllipse(body, 16, 80);
        p.drawEllipse(body + QPointF(0, -88), 17, 17);
        p.setPen(QPen(QColor(30, 20, 15), 3));
        p.drawLine(body + QPointF(-5, -100), body + QPointF(-40, -170));
        p.drawLine(body + QPointF(5, -100), body + QPointF(40, -170));
        // Warm light over everything.
        QRadialGradient sun(QPointF(W * 0.85, H * 0.1), W * 0.9);
        sun.setColorAt(0, QColor(255, 210, 120, 90));
        sun.setColorAt(1, QColor(255, 210, 120, 0));
        p.setBrush(sun);
        p.setPen(Qt::NoPen);
        p.drawRect(image.rect());
    }
    return image;
}

// Angles are in degrees counter-clockwise from the right, so y is negated for screen coordinates
// and 90 points straight up. Recursion stops at depth 0 or once a segment is shorter than 6 px.
void branch(QPainter& p, QPointF from, double angle, double length, double width, int depth,
            QRandomGenerator& random) {
    const QPointF to = from + QPointF(std::cos(qDegreesToRadians(angle)) * length,
                                      -std::sin(qDegreesToRadians(angle)) * length);
    p.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    if (depth == 0 || length < 6)
        return;
    // bounded(10) < 4 holds for 4 of the 10 values, so about 40 % of forks have three children
    // instead of two.
    const int children = 2 + (random.bounded(10) < 4 ? 1 : 0);
    for (int i = 0; i < children; ++i) {
        // Children spread evenly from -38° to +38° and each gets a jitter of -10..9°. With three
        // children the base angles are -38, 0 and +38.
        const double spread = -38 + 76.0 * i / (children - 1) + random.bounded(20) - 10;
        branch(p, to, angle + spread, length * (0.62 + random.bounded(15) / 100.0), width * 0.68, depth - 1,
               random);
    }
}

QImage sunsetTree() {
    QImage image = blank();
    const int horizon = 720;
    // The sky is painted only down to the horizon; the rows below are filled black just after the
    // sun is drawn.
    skyGradient(image, QColor(70, 20, 60), QColor(255, 150, 40), horizon, 9);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient sun(QPointF(1050, horizon - 40), 420);
    sun.setColorAt(0, QColor(255, 240, 170));
    sun.setColorAt(0.12, QColor(255, 210, 90, 230));
    sun.setColorAt(0.5, QColor(255, 140, 30, 90));
    sun.setColorAt(1, QColor(255, 120, 20, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawRect(0, 0, W, horizon);
    p.fillRect(0, horizon, W, H - horizon, Qt::black);
    QPainterPath hills;
    hills.moveTo(0, horizon + 5);
    for (int x = 0; x <= W; x += 40)
        hills.lineTo(x, horizon - 12 - 10 * std::sin(x / 170.0) - 6 * std::sin(x / 53.0));
    hills.lineTo(W, horizon + 5);
    p.setBrush(Qt::black);
    p.drawPath(hills);
    QRandomGenerator random(3);
    branch(p, QPointF(430, horizon + 5), 90, 190, 36, 8, random);
    return image;
}

void daisy(QPainter& p, QPointF centre, double radius, double turn, QRandomGenerator& random) {
    p.save();
    p.translate(centre);
    p.rotate(turn);
    // Each daisy has 18 to 23 petals, spaced evenly, each turned a further 0..7° at random.
    const int petals = 18 + random.bounded(6);
    for (int i = 0; i < petals; ++i) {
        p.save();
        p.rotate(360.0 * i / petals + random.bounded(8));
        QLinearGradient petal(0, 0, radius, 0);
        petal.setColorAt(0, QColor(150, 100, 190));
        petal.setColorAt(0.5, QColor(200, 160, 230));
        petal.setColorAt(1, QColor(225, 200, 245));
        p.setBrush(petal);
        p.setPen(QPen(QColor(120, 80, 160, 120), 1));
        // Each petal is an ellipse along x, from 0.15 r to 1.05 r from the centre and 0.2 r thick.
        p.drawEllipse(QRectF(radius * 0.15, -radius * 0.1, radius * 0.9, radius * 0.2));
        p.restore();
    }
    QRadialGradient middle(QPointF(0, 0), radius * 0.3);
    middle.setColorAt(0, QColor(255, 220, 60));
    middle.setColorAt(1, QColor(220, 150, 20));
    p.setBrush(middle);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(0, 0), radius * 0.28, radius * 0.28);
    p.setBrush(QColor(170, 100, 10, 150));
    for (int i = 0; i < 30; ++i) {
        // Puts 30 small seed dots at distances of up to 0.22 r from the centre.
        const double a = random.bounded(360), r = random.bounded(100) / 100.0 * radius * 0.22;
        p.drawEllipse(QPointF(std::cos(a) * r, std::sin(a) * r), radius * 0.018, radius * 0.018);
    }
    p.restore();
}

QImage daisies() {
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient leaves(0, 0, 0, H);
    leaves.setColorAt(0, QColor(30, 60, 30));
    leaves.setColorAt(1, QColor(15, 35, 15));
    p.fillRect(image.rect(), leaves);
    QRandomGenerator random(8);
    outOfFocus(
        p, random, 120, 30, 80,
        [](QRandomGenerator& r) { return QColor(70 + r.bounded(40), 110 + r.bounded(50), 50, 120); },
        QColor(40, 80, 30, 0));
    // Each entry is a daisy's centre and radius in pixels; every daisy also gets a random turn of
    // 0..359°.
    const struct {
        double x, y, r;
    } flowers[] = {{330, 330, 230},  {880, 560, 260}, {1340, 260, 200},
                   {1180, 780, 150}, {120, 760, 170}, {640, 120, 140}};
    for (const auto& f : flowers)
        daisy(p, QPointF(f.x, f.y), f.r, random.bounded(360), random);
    return image;
}

QImage beach() {
    QImage image = blank();
    const int horizon = 380;
    skyGradient(image, QColor(150, 195, 235), QColor(215, 232, 248), horizon, 2);
    Noise noise(12);
    for (int y = horizon; y < H; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < W; ++x) {
            // The shoreline lies between 515 and 685 (600 ± 85). Pixels above it are sea, and
            // pixels on it or below it are sand. shore - horizon is at least 135, so t never
            // divides by zero.
            const double shore = 600 + 60 * std::sin(x / 260.0) + 25 * std::sin(x / 77.0);
            if (y < shore) {
                const double t = double(y - horizon) / (shore - horizon);
                QColor sea = mix(QColor(20, 80, 120), QColor(40, 170, 180), t);
                // y is scaled much more than x, so the wave noise forms thin horizontal streaks.
                // Foam appears only where it passes 0.72, and its blend is capped at 0.5.
                const double wave = noise.Fractal(x / 60.0, y / 6.0, 3);
                sea = mix(sea, QColor(230, 245, 245), std::clamp((wave - 0.72) * 3.0, 0.0, 0.5));
                // The last 14 rows above the shore fade toward white as surf. Example: at x = 0
                // the shore is at 600, so y = 590 blends (590 - 586) / 14 ≈ 0.29 toward white.
                if (y > shore - 14)
                    sea = mix(sea, QColor(245, 250, 250), (y - (shore - 14)) / 14.0);
                line[x] = sea.rgb();
            } else {
                // Sand grain is ±15 levels; blue gets only 0.8 of it. The gradient reaches its
                // lighter colour 140 rows below the shore, and mix clamps it after that.
                const double grain = noise.Fractal(x / 2.0, y / 2.0, 2) * 30 - 15;
                const QColor sand =
                    mix(QColor(200, 175, 130), QColor(236, 215, 170), double(y - shore) / 140.0);
                line[x] = qRgb(std::clamp(int(sand.red() + grain), 0, 255),
                               std::clamp(int(sand.green() + grain), 0, 255),
                               std::clamp(int(sand.blue() + grain * 0.8), 0, 255));
            }
        }
    }
    return image;
}

} // namespace

// Returns the pictures in this fixed order with the names Image1..Image9. Every call draws all of
// them again.
std::vector<BackgroundArt> DrawBackgrounds() {
    return {
        {QStringLiteral("Image1"), solid(Qt::black)},
        {QStringLiteral("Image2"), solid(Qt::white)},
        {QStringLiteral("Image3"), solid(QColor(32, 80, 168))},
        {QStringLiteral("Image4"), cloudySky()},
        {QStringLiteral("Image5"), clearSky()},
        {QStringLiteral("Image6"), butterfly()},
        {QStringLiteral("Image7"), sunsetTree()},
        {QStringLiteral("Image8"), daisies()},
        {QStringLiteral("Image9"), beach()},
    };
}
