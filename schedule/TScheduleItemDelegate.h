#pragma once

#include <QFont>
#include <QStyledItemDelegate>

class TScheduleList;

// Draws the schedule's rows: a white to sky-blue gradient (a darker one in dark themes, the selection
// colours on the selected row), the icon of the entry's type stretched into a square of the row height at
// x 8, and the caption in bold green at x row height + 26, y + 9, ending in "…" when the row is too
// narrow. Every row is the list's row height high.
class TScheduleItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TScheduleItemDelegate(const TScheduleList& list, QObject* parent = nullptr);

    // The row height.
    QSize ListBox1MeasureItem(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void ListBox1DrawItem(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return ListBox1MeasureItem(option, index);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // Bold Tahoma with a character cell 16 px high.
    const QFont& CaptionFont() const { return FCaptionFont; }

private:
    const TScheduleList& FList;
    QFont FCaptionFont;
};
