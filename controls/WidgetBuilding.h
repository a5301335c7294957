#pragma once

#include <QString>
#include <QVBoxLayout>
#include <QWidget>

// Small steps that every window's layout code takes.

// Gives a control its name (its Qt objectName), by which styles, tests and other windows find it.
template <typename T> T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// An empty named page or panel.
inline QWidget* page(const QString& name) {
    return named(new QWidget, name);
}

// A vertical layout without margins or spacing, for a control that fills its parent.
inline QVBoxLayout* column(QWidget* parent) {
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}
