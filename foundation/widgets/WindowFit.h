#pragma once
// Where the program places a window of its own (a tool window beside the one it follows, a
// dialog beside an editor, a result window coming back with its case): always whole on the screen
// it is on. Before a window is shown the window manager's frame is not known: a title bar of the
// window's font is kept free above it.
#include <QPoint>
#include <QRect>

class QScreen;
class QWidget;

// The height kept for the window manager's title bar: the one it drew once the window is framed,
// else what a title bar of the window's font needs.
int windowTitleBarHeight(const QWidget* window);

// Moves (and if need be shrinks) a top-level window so that it and its frame lie whole within the
// work area of its screen (the one its middle is on, else its parent's, else the primary one).
void fitWindowToScreen(QWidget* window);

// Places a top-level window at its present size beside another one, top edges level: on the
// side asked for when there is room on the screen, else on the other side, else over it at the
// screen's edge; then fitted to the screen. gap: the room between the two frames.
enum class BesideSide { Left, Right };
void placeWindowBeside(QWidget* window, const QWidget* anchor, int gap, BesideSide side = BesideSide::Left);
