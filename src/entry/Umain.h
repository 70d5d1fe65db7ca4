#pragma once

// TMainForm: the program's only top-level window. It holds the open show and opens every
// other window from its menu.

#include "data/Usettings.h"

#include <QHash>
#include <QMainWindow>

class Prompter;
class QAction;
class QMenu;

class TMainForm : public QMainWindow {
public:
    TMainForm(GenDefs settings, Prompter& prompter, QWidget* parent = nullptr);

    // The command with this caption ("&New Show", "Gate Steward Sheets"), or with its submenu
    // in front ("Jump Heights Only/Descending"); nullptr when none.
    QAction* command(const QString& caption) const;
    // The top-level menus, by title ("&File", "&Index", ...).
    QMenu* menu(const QString& title) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    QMenu* addMenu(const QString& title);
    QAction* addCommand(QMenu* menu, const QString& caption);
    void notAvailable(const QString& caption);
    void enterNoShowState();

    GenDefs settings_;
    Prompter& prompter_;
    QHash<QString, QAction*> commands_;
    QHash<QString, QMenu*> menus_;
};

// A command's caption as the user reads it: "&&" shows "&", a single "&" marks the accelerator.
QString plainCaption(const QString& caption);
