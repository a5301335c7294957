#include "editing/TEditScheduleSong.h"

TEditScheduleSong* EditScheduleSong = nullptr;

TEditScheduleSong::TEditScheduleSong(QWidget* parent)
    : TSideMenuWindow(QStringLiteral("EditScheduleSong"), QStringLiteral("Edit Schedule Song or Verses"),
                      QSize(773, 394), parent) {
    actClear = AddCommand(QStringLiteral("actClear"), QStringLiteral("Clear"),
                          QStringLiteral("Clear|Clear the fields"), 12);
    actSave = AddCommand(QStringLiteral("actSave"), QStringLiteral("Save"),
                         QStringLiteral("Save|Save the entry"), 16);
}
