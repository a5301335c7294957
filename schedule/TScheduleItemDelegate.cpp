#include "schedule/TScheduleItemDelegate.h"

#include "controls/TImageList.h"
#include "platform/Guarded.h"
#include "platform/Services.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/TScheduleList.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

namespace {

const QColor GradientTop(255, 255, 255);
const QColor GradientBottom(166, 202, 240);
const QColor CaptionColour(0, 128, 0);
constexpr int CaptionCell = 16;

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

    painter->save();
    QLinearGradient gradient(row.topLeft(), row.bottomLeft());
    gradient.setColorAt(0, GradientTop);
    gradient.setColorAt(1, GradientBottom);
    painter->fillRect(row, gradient);

    const TImageList& images = MainImageList();
    if (type.isValid() && type.toInt() >= 0 && type.toInt() < images.Count()) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(QRect(row.left() + 8, row.top(), FList.FRowHeight, FList.FRowHeight),
                            images.Pixmap(type.toInt()));
    }

    if (!caption.isEmpty()) {
        const bool selected = option.state & QStyle::State_Selected;
        painter->setFont(FCaptionFont);
        painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : CaptionColour);
        const QFontMetrics metrics(FCaptionFont);
        painter->drawText(QPoint(row.left() + FList.FRowHeight + 26, row.top() + 9 + metrics.ascent()),
                          caption);
    }
    painter->restore();

    // The usual dotted focus frame, in the plain look only; a theme marks the focus its own way.
    if ((option.state & QStyle::State_HasFocus) && Styles().ActiveStyle() == Styles().StyleNames().value(0)) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.backgroundColor = GradientBottom;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style)
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}
