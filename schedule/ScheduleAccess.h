#pragma once

#include <QString>

// What the live path needs of the schedule: its entries in service order and the one row selected.
class ScheduleAccess {
public:
    virtual ~ScheduleAccess() = default;
    virtual int Count() const = 0;
    virtual QString Entry(int row) const = 0;
    // The selected row; -1 when none is.
    virtual int SelectedRow() const = 0;
    // Selects the row alone; -1 clears the selection.
    virtual void Select(int row) = 0;
};
