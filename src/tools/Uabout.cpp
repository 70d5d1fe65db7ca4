/*
 * Builds a modal about box: an icon beside the program's name in a larger bold face, a selectable
 * version line and a wrapped description, with one OK button that accepts the dialog. Everything
 * is laid out once in the constructor, and nothing changes afterwards.
 */
#include "tools/Uabout.h"

#include "Uversion.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent)
{
    const QString name = QString::fromUtf8(kProgramName);
    setWindowTitle(QStringLiteral("About ") + name);
    setModal(true);

    auto* icon = new QLabel;
    // The icon is drawn at the style's message-box icon size. The application's window icon is
    // used when one is set, and the standard information icon only when it is null.
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    const QIcon programIcon = QApplication::windowIcon();
    icon->setPixmap((programIcon.isNull() ? style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this)
                                          : programIcon)
                        .pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);

    auto* title = new QLabel(name);
    // Object names let code find each label with findChild.
    title->setObjectName(QStringLiteral("name"));
    QFont big = title->font();
    big.setBold(true);
    // The font grows to one and a half times its default size, so a 10-point font becomes 15
    // points.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    title->setFont(big);

    auto* version = new QLabel(QStringLiteral("Version ") + QString::fromUtf8(kProgramVersion));
    version->setObjectName(QStringLiteral("version"));
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* description = new QLabel(QStringLiteral(
        "Keeps the entries of a rally obedience trial and prints its paperwork, "
        "from the judge's books to the placements."));
    description->setObjectName(QStringLiteral("description"));
    description->setWordWrap(true);

    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(version);
    text->addSpacing(8);
    text->addWidget(description);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    // A stretch of 1 gives all spare width to the text column, so the icon keeps its own width and
    // the description wraps in the rest.
    top->addLayout(text, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}
