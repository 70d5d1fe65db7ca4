#include "ui/Uwinpos.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QRect placeWindow(const WindowPosition& stored, const QSize& designed, const QRect& screen)
{
    if (stored.top == -1) {
        const int top = screen.top() + (screen.height() - designed.height()) / 2;
        const int left = screen.left() + (screen.width() - designed.width()) / 2;
        return QRect(QPoint(left, top), designed);
    }
    const QSize size(stored.width > 0 ? stored.width : designed.width(),
                     stored.height > 0 ? stored.height : designed.height());
    return QRect(QPoint(stored.left, stored.top), size);
}

namespace {
QRect screenOf(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}
}  // namespace

void centreOnScreen(QWidget* window)
{
    const QRect place = placeWindow(WindowPosition{}, window->size(), screenOf(window));
    window->move(place.topLeft());
}

WindowPositionKeeper::WindowPositionKeeper(QWidget* window, GenDefs settings, QString section)
    : QObject(window), window_(window), settings_(std::move(settings)), section_(std::move(section))
{
    const QRect place = placeWindow(settings_.windowPosition(section_), window->size(), screenOf(window));
    window->resize(place.size());
    window->move(place.topLeft());
}

WindowPositionKeeper::~WindowPositionKeeper()
{
    // Children are deleted while the window's own geometry is still in place.
    const QPoint pos = window_->pos();
    const QSize size = window_->size();
    settings_.setWindowPosition(section_, {pos.y(), pos.x(), size.height(), size.width()});
}
