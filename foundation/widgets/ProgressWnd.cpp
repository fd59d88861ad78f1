#include "foundation/widgets/ProgressWnd.h"

#include "foundation/widgets/ControlIds.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWindow>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
QPointer<QWidget> g_mainWindow;

void sendPostedEventsTree(QObject* object)
{
    QCoreApplication::sendPostedEvents(object, 0);
    for (QObject* child : object->children())
        sendPostedEventsTree(child);
}

// Events by which a user starts work: keys, clicks, the wheel, touch, drops and menus.
bool isUserInput(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    case QEvent::Close:
        return event->spontaneous();  // the window manager's close button, not the program's close()
    default:
        return false;
    }
}

// The widget a window-system window belongs to (input reaches the top-level's window first).
QWidget* widgetOfWindow(const QWindow* window)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window)
            return top;
    return nullptr;
}

// Everything waiting, except timers: the window system's paint and the posted updates reach
// their windows; input for blocked windows meets the blocker.
void deliverWaitingEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers |
                                    QEventLoop::ExcludeSocketNotifiers);
}
}  // namespace

// Drops user input aimed at the windows a run blocks, for as long as the run lasts.
class ProgressWnd::InputBlocker : public QObject {
public:
    explicit InputBlocker(const ProgressWnd* owner) : owner_(owner) { qApp->installEventFilter(this); }
    ~InputBlocker() override
    {
        if (qApp)
            qApp->removeEventFilter(this);
    }
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!isUserInput(event))
            return false;
        const QWidget* widget = nullptr;
        if (receiver->isWidgetType())
            widget = static_cast<QWidget*>(receiver);
        else if (receiver->isWindowType())
            widget = widgetOfWindow(static_cast<QWindow*>(receiver));
        return widget && owner_->blocksInputTo(widget);
    }

private:
    const ProgressWnd* owner_;
};

QWidget* mainWindow()
{
    if (g_mainWindow)
        return g_mainWindow.data();
    return QApplication::activeWindow();
}

void setMainWindow(QWidget* window)
{
    g_mainWindow = window;
}

ProgressWnd::ProgressWnd() = default;

ProgressWnd::~ProgressWnd()
{
    destroyWindow();
}

void ProgressWnd::destroyWindow()
{
    if (running_) {
        // Input that arrived during the run and still waits is dropped now, before the windows
        // take input again; otherwise it would be replayed into them.
        if (QCoreApplication::instance() && window_) {
            deliverWaitingEvents();
            deliverWaitingEvents();
        }
        running_ = false;
        if (disabledAncestor_)
            disabledAncestor_->setEnabled(true);
    }
    blocker_.reset();
    delete window_.data();
}

bool ProgressWnd::blocksInputTo(const QWidget* widget) const
{
    if (!running_ || !widget)
        return false;
    const QWidget* own = window_.data();
    if (own && (widget == own || own->isAncestorOf(widget)))
        return false;
    if (!widget->isEnabled())
        return true;
    const QWidget* blocked = disabledAncestor_.data();
    return blocked && widget->window() == blocked->window();
}

int ProgressWnd::percentFor(int lower, int upper, int position)
{
    int percent = 0;
    if (lower < upper && lower < position) {
        if (position >= upper) {
            percent = 100;
        } else {
            // The differences as unsigned 32-bit numbers, as the bar's range is 32 bits wide.
            double done = static_cast<uint32_t>(position) - static_cast<uint32_t>(lower);
            double span = static_cast<uint32_t>(upper) - static_cast<uint32_t>(lower);
            percent = static_cast<int>(std::floor(done / span * 100.0 + 0.5));
        }
    }
    if (percent < 0)
        percent = 0;
    if (percent > 100)
        percent = 100;
    return percent;
}

void ProgressWnd::create(bool smoothBar, bool withCancelButton, QWidget* parent)
{
    QWidget* w;
    if (invisibleMode) {
        // A child of the parent that is never shown: it exists only to hold the disabled chain.
        w = new QWidget(parent);
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        w->resize(0, 0);
        w->hide();
    } else {
        w = new QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->setWindowTitle(QString::fromStdString(title_));
        w->setGeometry(0, 0, minWidth_, 130);
        w->setAutoFillBackground(true);
        w->setBackgroundRole(QPalette::Button);
        w->setCursor(Qt::BusyCursor);
    }
    w->setObjectName(QStringLiteral("ProgressWnd"));
    window_ = w;

    text_ = withControlId(new QLabel(w), IDC_TEXT);
    text_->setWordWrap(false);
    text_->setTextFormat(Qt::PlainText);
    text_->setGeometry(0, 0, 10, 10);
    bar_ = withControlId(new QProgressBar(w), IDC_BAR);
    bar_->setTextVisible(false);
    bar_->setGeometry(0, 0, 10, 10);
    bar_->setValue(0);  // a Qt bar starts below its range; the position starts at 0
    // A segmented bar has no Qt equivalent; both forms draw the style's continuous bar.
    Q_UNUSED(smoothBar);
    if (withCancelButton)
        button_ = withControlId(new QPushButton(QString::fromStdString(cancelText_), w), IDC_CANCEL);
    text_->setVisible(!invisibleMode);
    bar_->setVisible(!invisibleMode);

    layoutControls(textLines_, minWidth_);

    if (!invisibleMode) {
        if (parent) {
            QRect owner = parent->frameGeometry();
            w->move(owner.center() - QPoint(w->width() / 2, w->height() / 2));
        }
        showWindow();
    }
}

void ProgressWnd::layoutControls(int lines, int minWidth)
{
    textLines_ = lines;
    minWidth_ = minWidth;
    if (!window_ || invisibleMode)
        return;
    QWidget* w = window_.data();
    QStyle* style = w->style();
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) + 2;
    const int edge = 2;
    QFontMetrics messageFont(text_->font());
    QFontMetrics systemFont(QApplication::font());

    int captionWidth = std::max(minWidth, systemFont.horizontalAdvance(QStringLiteral("[100%] ") + QString::fromStdString(title_)));
    QString buttonText = QString::fromStdString(cancelText_) + QStringLiteral("  ");
    int buttonWidth = button_ ? messageFont.horizontalAdvance(buttonText) + 4 * edge : 0;
    int rowHeight = messageFont.height() + 3 * edge;

    int textHeight = lines < 1 ? 0 : lines * messageFont.height();
    int textWidth = std::max(captionWidth, 2 * buttonWidth);
    QRect textRect(frame, frame, textWidth, textHeight);

    int rowTop = textRect.bottom() + 1 + frame;
    int barRight = button_ ? textRect.right() + 1 - buttonWidth - frame : textRect.right() + 1;
    QRect barRect(QPoint(textRect.left(), rowTop + edge), QPoint(barRight - 1, rowTop + rowHeight - edge - 1));

    w->resize(textWidth + 2 * frame, rowTop + rowHeight + frame);
    bar_->setGeometry(barRect);
    if (button_)
        button_->setGeometry(textRect.right() + 1 - buttonWidth, rowTop, buttonWidth, rowHeight);
    text_->setGeometry(textRect);
}

int ProgressWnd::begin(const char* title, bool smoothBar, bool withCancelButton, QWidget* parent)
{
    if (title)
        title_ = title;
    if (!parent)
        parent = mainWindow();
    if (!window_) {
        if (invisibleMode && !parent)
            return 0;  // the invisible form is a child window: without a parent it cannot exist
        create(smoothBar, withCancelButton, parent);
        if (!window_)
            return 0;
    }
    // Disable the highest enabled window of the chain: the progress window's parent (for a
    // window, its owner), then that one's, as long as they are enabled.
    QWidget* reached = window_.data();
    while (reached->parentWidget() && reached->parentWidget()->isEnabled())
        reached = reached->parentWidget();
    if (reached != window_.data()) {
        disabledAncestor_ = reached;
        reached->setEnabled(false);
    }
    window_->setEnabled(true);
    running_ = true;
    if (!blocker_)
        blocker_ = std::make_unique<InputBlocker>(this);
    return 1;
}

void ProgressWnd::setProgress(int lower, int upper, int step)
{
    if (!window_ || lower == upper)
        return;
    if (lower == lower_ && upper == upper_ && step == step_)
        return;
    // The position stays, moved inside the new range (a Qt bar would drop it below the minimum).
    const int current = bar_->value();
    bar_->setRange(lower, upper);
    bar_->setValue(std::clamp(current, bar_->minimum(), bar_->maximum()));
    lower_ = lower;
    upper_ = upper;
    step_ = step;
}

void ProgressWnd::showWindow()
{
    QWidget* w = window_.data();
    if (!w->isVisible()) {
        w->show();
        w->update();
    }
    w->raise();
}

int ProgressWnd::setPos(int position)
{
    if (!window_)
        return position_;
    if (!invisibleMode)
        showWindow();
    position_ = position;
    int percent = percentFor(lower_, upper_, position);
    if (percent != shownPercent_) {
        shownPercent_ = percent;
        QString caption = QStringLiteral("[%1%] %2").arg(percent).arg(QString::fromStdString(title_));
        if (!title_.empty())
            caption += QLatin1Char(' ');
        window_->setWindowTitle(caption);
        if (window_->isVisible())
            window_->repaint();
    }
    int previous = bar_->value();
    // A position outside the range puts the bar at that end (a Qt bar would ignore it).
    bar_->setValue(std::clamp(position, bar_->minimum(), bar_->maximum()));
    return previous;
}

void ProgressWnd::pumpMessages()
{
    if (!window_)
        return;
    if (running_ && window_->isVisible() && !window_->hasFocus())
        window_->setFocus(Qt::OtherFocusReason);
    sendPostedEventsTree(window_.data());
    // The window system's events cannot be picked by window: its expose and paint come with
    // everything else that waits. Input for the blocked windows is dropped by the blocker,
    // timers wait for the application's loop.
    deliverWaitingEvents();
}
