/*
 * Centres windows on a monitor and keeps a window's last geometry and maximised state under the
 * MainWindow group of an INI file. When the file or key is absent, Read gives an invalid geometry,
 * which FitsOneOf then rejects.
 */
#include "platform/WindowPlacement.h"

#include "platform/TextUtils.h"

#include <QSettings>

QPoint CentredTopLeft(const QRect& monitor, const QSize& outerSize) {
    // For a monitor 1920 wide at 0 and a window 801 wide, 1119 / 2 = 559.5 rounds to 560.
    return {monitor.left() + RoundHalfEven((monitor.width() - outerSize.width()) / 2.0),
            monitor.top() + RoundHalfEven((monitor.height() - outerSize.height()) / 2.0)};
}

bool SavedPlacement::FitsOneOf(const QVector<QRect>& monitors) const {
    if (!Geometry.isValid())
        return false;
    for (const QRect& monitor : monitors)
        if (monitor.contains(Geometry.center()))
            return true;
    return false;
}

SavedPlacement SavedPlacement::Read(const QString& fileName) {
    const QSettings file(fileName, QSettings::IniFormat);
    SavedPlacement placement;
    placement.Geometry = file.value(QStringLiteral("MainWindow/Geometry")).toRect();
    placement.Maximised = file.value(QStringLiteral("MainWindow/Maximised")).toBool();
    return placement;
}

void SavedPlacement::Write(const QString& fileName) const {
    QSettings file(fileName, QSettings::IniFormat);
    file.setValue(QStringLiteral("MainWindow/Geometry"), Geometry);
    file.setValue(QStringLiteral("MainWindow/Maximised"), Maximised);
    file.sync();
}
