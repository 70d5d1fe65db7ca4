/*
 * Builds the small widgets that windows share. boldLabel makes a label with a bold font, and
 * deletedMarkLabel reuses it and adds a red style sheet. hintedButton puts one hint in both the
 * tool tip and the status tip. addButtons uses hintedButton for each button in a row.
 * newEntryStatusBar fills a new status bar through addStatusPanels and then labels its last three
 * panels.
 */
#include "ui/Ucaptions.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* deletedMarkLabel(QWidget* parent)
{
    QLabel* label = boldLabel(QString(), parent);
    label->setStyleSheet(QStringLiteral("color: red"));
    return label;
}

QPushButton* hintedButton(const QString& caption, const QString& hint, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    return button;
}

void addButtons(QBoxLayout& row, std::initializer_list<ButtonDesign> designs, QWidget* parent)
{
    for (const ButtonDesign& d : designs) {
        // Captions and hints come in as plain C strings, read as Latin-1.
        QPushButton* b = hintedButton(QString::fromLatin1(d.caption), QString::fromLatin1(d.hint), parent);
        b->setAutoDefault(false);
        row.addWidget(b);
        *d.button = b;
    }
}

QList<QLabel*> addStatusPanels(QStatusBar& bar)
{
    QList<QLabel*> panels;
    for (int width : {200, 80, 100, 50}) {
        auto* panel = new QLabel(&bar);
        panel->setMinimumWidth(width);
        panel->setFrameShape(QFrame::StyledPanel);
        // The panel's width picks the stretch, so only the 200-wide hint panel grows with the bar.
        bar.addWidget(panel, width == 200 ? 1 : 0);
        panels << panel;
    }
    return panels;
}

QStatusBar* newEntryStatusBar(QWidget* parent, QList<QLabel*>& panels)
{
    auto* status = new QStatusBar(parent);
    panels = addStatusPanels(*status);
    // Indexes 1 to 3 depend on addStatusPanels returning its four panels in the order of their
    // widths.
    panels[1]->setText(QStringLiteral("Show #"));
    panels[2]->setText(QStringLiteral("Rec #"));
    panels[3]->setText(QStringLiteral("Current Index = "));
    status->setSizeGripEnabled(false);
    return status;
}
