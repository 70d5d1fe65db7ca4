#include "ui/Ucaptions.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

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
        QPushButton* b = hintedButton(QString::fromLatin1(d.caption), QString::fromLatin1(d.hint), parent);
        b->setAutoDefault(false);
        row.addWidget(b);
        *d.button = b;
    }
}
