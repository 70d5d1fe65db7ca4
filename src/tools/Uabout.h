#pragma once

// TAboutForm: the program's name, its version and what it is for.

#include <QDialog>

class TAboutForm : public QDialog {
public:
    explicit TAboutForm(QWidget* parent = nullptr);
};
