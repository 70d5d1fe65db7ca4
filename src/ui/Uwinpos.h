#pragma once

// Window position keeping: a window listed as keeping its place reads its last position and
// size from gendefs.ini (section = its class name) when it is created, and writes them back
// when it is destroyed. With no stored position it is centred on the screen at its designed size.

#include "data/Usettings.h"

#include <QObject>
#include <QRect>

class QWidget;

// Where a window goes: centred at its designed size when no position is stored (Top is -1),
// otherwise at the stored place. A stored size that is not positive keeps the designed size.
QRect placeWindow(const WindowPosition& stored, const QSize& designed, const QRect& screen);

// Centres a window on the screen it is on, keeping its size.
void centreOnScreen(QWidget* window);

// Attach to a window right after its controls are made; it is a child of the window, so it
// writes the window's place while the window is being destroyed.
class WindowPositionKeeper : public QObject {
public:
    WindowPositionKeeper(QWidget* window, GenDefs settings, QString section);
    ~WindowPositionKeeper() override;

private:
    QWidget* window_;
    GenDefs settings_;
    QString section_;
};
