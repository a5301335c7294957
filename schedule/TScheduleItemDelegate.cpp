#include "schedule/TScheduleItemDelegate.h"

#include "controls/TImageList.h"
#include "platform/Guarded.h"
#include "platform/Services.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/TScheduleList.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace {

const QColor GradientTop(255, 255, 255);
const QColor GradientBottom(166, 202, 240);
const QColor CaptionColour(0, 128, 0);
const QColor DarkCaptionColour(124, 214, 124); // the same green, readable on a dark list
constexpr int CaptionCell = 16;

// The colours of one row. Light lists keep the white to sky-blue rows; dark themes get the same
// gradient made from their own list colour, so rows never glare white in a dark window. The selected
// row is drawn in the theme's selection colours, which every theme makes readable.
struct RowColours {
    QColor Top, Bottom, Caption;
};

QColor blend(const QColor& a, const QColor& b, double share) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
                            float(a.greenF() + (b.greenF() - a.greenF()) * share),
                            float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

RowColours rowColours(const QPalette& palette, bool selected) {
    if (selected) {
        const QColor highlight = palette.color(QPalette::Highlight);
        return {highlight, highlight.darker(110), palette.color(QPalette::HighlightedText)};
    }
    const QColor base = palette.color(QPalette::Base);
    if (base.lightness() >= 128)
        return {GradientTop, GradientBottom, CaptionColour};
    return {base, blend(base, GradientBottom, 0.25), DarkCaptionColour};
}

// The largest pixel size whose character cell (ascent and descent) is at most the given height.
QFont captionFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setBold(true);
    int size = CaptionCell;
    font.setPixelSize(size);
    while (size > 1 && QFontMetrics(font).height() > CaptionCell)
        font.setPixelSize(--size);
    return font;
}

} // namespace

TScheduleItemDelegate::TScheduleItemDelegate(const TScheduleList& list, QObject* parent)
    : QStyledItemDelegate(parent), FList(list), FCaptionFont(captionFont()) {}

QSize TScheduleItemDelegate::ListBox1MeasureItem(const QStyleOptionViewItem& option,
                                                 const QModelIndex&) const {
    return QSize(option.rect.width(), FList.FRowHeight);
}

void TScheduleItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    ReportErrors([&] { ListBox1DrawItem(painter, option, index); });
}

void TScheduleItemDelegate::ListBox1DrawItem(QPainter* painter, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const {
    const QRect row = option.rect;
    // Items added behind the list's back carry no type and caption yet; they are read from the text.
    QVariant type = index.data(TScheduleList::TypeRole);
    QString caption = index.data(TScheduleList::CaptionRole).toString();
    if (!index.data(TScheduleList::CaptionRole).isValid()) {
        const QString entry = index.data(Qt::DisplayRole).toString();
        if (const std::optional<int> code = ScheduleEntry::TryEntryType(entry))
            type = *code;
        caption = ScheduleEntry::Caption(entry);
    }

    const bool selected = option.state & QStyle::State_Selected;
    const RowColours colours = rowColours(option.palette, selected);
    painter->save();
    QLinearGradient gradient(row.topLeft(), row.bottomLeft());
    gradient.setColorAt(0, colours.Top);
    gradient.setColorAt(1, colours.Bottom);
    painter->fillRect(row, gradient);

    const TImageList& images = MainImageList();
    if (type.isValid() && type.toInt() >= 0 && type.toInt() < images.Count()) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(QRect(row.left() + 8, row.top(), FList.FRowHeight, FList.FRowHeight),
                            images.Pixmap(type.toInt()));
    }

    if (!caption.isEmpty()) {
        painter->setFont(FCaptionFont);
        painter->setPen(colours.Caption);
        const QFontMetrics metrics(FCaptionFont);
        const int left = row.left() + FList.FRowHeight + 26;
        painter->drawText(QPoint(left, row.top() + 9 + metrics.ascent()),
                          metrics.elidedText(caption, Qt::ElideRight, std::max(0, row.right() - 4 - left)));
    }
    painter->restore();

    // The usual dotted focus frame, in the plain look only; a theme marks the focus its own way.
    if ((option.state & QStyle::State_HasFocus) && Styles().ActiveStyle() == Styles().StyleNames().value(0)) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.backgroundColor = colours.Bottom;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style)
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}
