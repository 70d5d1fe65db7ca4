#include "ui/Uwinpos.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

QRect placeWindow(const WindowPosition& stored, const QSize& designed, const QRect& screen, const QMargins& frame)
{
    QSize size = designed;
    if (stored.top != -1)
        size = QSize(stored.width > 0 ? stored.width : designed.width(), stored.height > 0 ? stored.height : designed.height());
    size = size.boundedTo(screen.size().shrunkBy(frame));
    const QSize outer = size.grownBy(frame);
    QPoint corner(stored.left, stored.top);
    if (stored.top == -1)
        corner = QPoint(screen.left() + (screen.width() - outer.width()) / 2, screen.top() + (screen.height() - outer.height()) / 2);
    corner.setX(std::clamp(corner.x(), screen.left(), screen.left() + screen.width() - outer.width()));
    corner.setY(std::clamp(corner.y(), screen.top(), screen.top() + screen.height() - outer.height()));
    return QRect(corner, size);
}

namespace {

QRect screenOf(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The window's frame; until the window manager has framed it, room for a title bar and borders.
QMargins frameOf(const QWidget* window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    if (outer == inner)
        return {4, 30, 4, 4};
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(), outer.bottom() - inner.bottom()};
}

void place(QWidget* window, const WindowPosition& stored)
{
    // A maximised window is the window manager's to place; a resize would take it out of that.
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect where = placeWindow(stored, window->size(), screenOf(window), frameOf(window));
    if (where.size() != window->size())
        window->resize(where.size());
    window->move(where.topLeft());
}

WindowPosition placeOf(const QWidget* window)
{
    return {window->y(), window->x(), window->height(), window->width()};
}

// Places a window when it is first shown: by then its layout has given it its size. From then
// on a window that grows (its layout showing more) is kept on the screen; where the user has put
// it is kept too, unless part of it would now be off the screen.
class ScreenFit : public QObject {
public:
    ScreenFit(QWidget* window, bool centre) : QObject(window), window_(window), centre_(centre)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_ || placing_)
            return false;
        if (event->type() == QEvent::Show && !shown_) {
            shown_ = true;
            fit(centre_ ? WindowPosition{} : placeOf(window_));
        } else if (event->type() == QEvent::Resize && shown_ && window_->isVisible()) {
            fit(placeOf(window_));
        }
        return false;
    }

private:
    void fit(const WindowPosition& here)
    {
        placing_ = true;
        place(window_, here);
        placing_ = false;
    }

    QWidget* window_;
    bool centre_;
    bool shown_ = false;
    bool placing_ = false;
};

}  // namespace

void centreOnScreen(QWidget* window)
{
    if (window->isVisible())
        place(window, WindowPosition{});
    else
        new ScreenFit(window, true);
}

void fillScreen(QWidget* window)
{
    const QRect screen = screenOf(window);
    const QRect where = placeWindow(WindowPosition{}, screen.size(), screen, frameOf(window));
    window->resize(where.size());
    window->move(where.topLeft());
}

void shiftOnScreen(QWidget* window, int offset)
{
    place(window, {window->y() + offset, window->x() + offset, window->height(), window->width()});
}

WindowPositionKeeper::WindowPositionKeeper(QWidget* window, GenDefs settings, QString section)
    : QObject(window), window_(window), settings_(std::move(settings)), section_(std::move(section))
{
    const WindowPosition stored = settings_.windowPosition(section_);
    const QRect where = placeWindow(stored, window->size(), screenOf(window));
    window->resize(where.size());
    window->move(where.topLeft());
    // Shown, it is fitted with its frame; one never placed before is centred at its laid-out size.
    new ScreenFit(window, stored.top == -1);
}

WindowPositionKeeper::~WindowPositionKeeper()
{
    // Children are deleted while the window's own geometry is still in place.
    const QPoint pos = window_->pos();
    const QSize size = window_->size();
    settings_.setWindowPosition(section_, {pos.y(), pos.x(), size.height(), size.width()});
}
