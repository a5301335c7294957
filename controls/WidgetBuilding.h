#pragma once

#include <QLabel>
#include <QSplitter>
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

// An upper and a lower part with a handle between them, filling the panel.
inline QSplitter* upperAndLower(QWidget* panel, const QString& splitterName, int handleWidth) {
    auto* splitter = named(new QSplitter(Qt::Vertical), splitterName);
    splitter->setHandleWidth(handleWidth);
    column(panel)->addWidget(splitter);
    return splitter;
}

// A caption above a control in a column of fields; the caption's buddy is the control.
inline QLabel* labelledField(QVBoxLayout* fields, const QString& labelName, const QString& caption,
                             QWidget* control) {
    auto* label = named(new QLabel(caption, control->parentWidget()), labelName);
    label->setBuddy(control);
    fields->addWidget(label);
    fields->addWidget(control);
    return label;
}
