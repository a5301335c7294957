#pragma once

#include "app/TMainForm.h"

#include <QList>
#include <gtest/gtest.h>

// A control of the main window found by its objectName, as tools and styles find it; the test fails when no
// control or more than one has the name.
template <typename T> T* MainControl(const char* name) {
    const QList<T*> found = MainForm->findChildren<T*>(QLatin1String(name));
    if (found.size() != 1)
        ADD_FAILURE() << found.size() << " controls of the main window are named " << name;
    return found.value(0);
}
