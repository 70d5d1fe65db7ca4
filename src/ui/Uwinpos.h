#pragma once

// Window position keeping: a window listed as keeping its place reads its last position and
// size from gendefs.ini (section = its class name) when it is created, and writes them back
// when it is destroyed. With no stored position it is centred on the screen at its designed
// size. Either way it is fitted onto its screen again when it is first shown, and kept on it
// whenever it grows afterwards.

#include "data/Usettings.h"

#include <QObject>
#include <QMargins>
#include <QRect>

class QWidget;

// Where a window goes: centred at its designed size when no position is stored (Top is -1),
// otherwise at the stored place. A stored size that is not positive keeps the designed size.
// The window and its frame (title bar and borders) stay on the screen: a size the screen
// cannot hold is cut to what it can, and a place that would put any of it off the screen is
// moved back on. The rectangle's corner is the frame's, its size the window's inside.
QRect placeWindow(const WindowPosition& stored, const QSize& designed, const QRect& screen, const QMargins& frame = {});

// Centres a window on the screen it is on, keeping its size (cut to what the screen can
// hold). Called before the window is first shown, it waits for that showing, when the
// window's layout has given it its size, and from then on moves the window back onto the
// screen whenever growing would take part of it off.
void centreOnScreen(QWidget* window);
// Moves a shown window right and down by offset pixels, as far as it stays on its screen.
void shiftOnScreen(QWidget* window, int offset);

// Sizes and places a window to fill the screen inside the frame it will have, for a window shown
// maximised: where no window manager maximises it, it still lies whole on the screen.
void fillScreen(QWidget* window);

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
