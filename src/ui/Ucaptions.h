#pragma once

// Small widgets the windows make the same way: bold captions, the red mark of a deleted
// record, and push buttons whose hint shows both as a tool tip and in the status bar.

#include <QString>

#include <initializer_list>

class QBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

QLabel* boldLabel(const QString& text, QWidget* parent);
// Empty until the window shows a record marked deleted; bold red.
QLabel* deletedMarkLabel(QWidget* parent);
QPushButton* hintedButton(const QString& caption, const QString& hint, QWidget* parent);

// A window's row of command buttons: each made with its hint, never taking Enter for itself,
// added to the row in order and stored where the design points.
struct ButtonDesign {
    QPushButton** button;
    const char* caption;
    const char* hint;
};
void addButtons(QBoxLayout& row, std::initializer_list<ButtonDesign> designs, QWidget* parent);
