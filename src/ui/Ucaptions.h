#pragma once

// Small widgets the windows make the same way: bold captions, the red mark of a deleted
// record, and push buttons whose hint shows both as a tool tip and in the status bar.

#include <QList>
#include <QString>

#include <initializer_list>

// The program's name in window and message titles. It is not given to Qt as the application's
// display name: the platform would then add it to every title that does not end with it, and
// the main window's "… --  Show Date of …" would show it twice.
inline const QString kProgramTitle = QStringLiteral("Quindle Trial Secretary");

class QBoxLayout;
class QLabel;
class QPushButton;
class QStatusBar;
class QWidget;

QLabel* boldLabel(const QString& text, QWidget* parent);
// Empty until the window shows a record marked deleted; bold red.
QLabel* deletedMarkLabel(QWidget* parent);
QPushButton* hintedButton(const QString& caption, const QString& hint, QWidget* parent);

// The status bar of the windows over the entries: panels for the hints, the show, the record
// and the order, 200, 80, 100 and 50 wide, the first taking the room left. Returns them in
// that order.
QList<QLabel*> addStatusPanels(QStatusBar& bar);
// The same panels in a status bar of a dialog's own, without a size grip, reading "Show #",
// "Rec #" and "Current Index = " until the window fills them.
QStatusBar* newEntryStatusBar(QWidget* parent, QList<QLabel*>& panels);

// A window's row of command buttons: each made with its hint, never taking Enter for itself,
// added to the row in order and stored where the design points.
struct ButtonDesign {
    QPushButton** button;
    const char* caption;
    const char* hint;
};
void addButtons(QBoxLayout& row, std::initializer_list<ButtonDesign> designs, QWidget* parent);
