#include "results/windows/CResultWindow.h"

#include "calc/CalcNode.h"
#include "calc/records/MsgReport.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ContextHelp.h"
#include "results/PlayPrevNode.h"
#include "results/PlaybackManager.h"
#include "results/ResultsHost.h"
#include "results/windows/QtText.h"
#include "results/windows/ResultWindowHost.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

bool isTextKind(int32_t kind)
{
    return (kind >= 0 && kind <= 1) || (kind >= 3 && kind <= 8) || (kind >= 11 && kind <= 13) || kind == 17;
}

std::string kindText(int32_t kind)
{
    const char* key = resultWindowKindKey(kind);
    return key ? languageText(key) : std::string();
}

}  // namespace

CResultWindow::CResultWindow(ResultWindowHost& host, PlayPrevNode& node, CalcNode* event, ResultWindowPlace place,
                             const std::string& title, bool restoring)
    : CResultWindow(host, node, event, place, title, OwnContent {})
{
    body_ = new QVBoxLayout(this);
    auto* heading = new QLabel(this);
    heading->setObjectName(QStringLiteral("ResultWindowHeading"));
    std::string headingText = kindText(place_.kind);
    if (event_)
        headingText += " : " + event_->getName();
    heading->setText(qtText(headingText));
    body_->addWidget(heading);
    if (event_ && isTextKind(place_.kind)) {
        text_ = new QPlainTextEdit(this);
        text_->setReadOnly(true);
        text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        const MsgList* section = event_->report.section(place_.kind);
        if (section)
            text_->setPlainText(qtText(getMsgListText(*section).value_or(std::string())));
        body_->addWidget(text_, 1);
    } else {
        body_->addStretch(1);
    }
    const QFontMetrics metrics(font());
    openWindow(restoring, QSize(metrics.averageCharWidth() * 60, metrics.height() * 20));
}

CResultWindow::CResultWindow(ResultWindowHost& host, PlayPrevNode& node, CalcNode* event, ResultWindowPlace place,
                             const std::string& title, OwnContent)
    : QDialog(host.resultWindowParent()), host_(host), node_(node), nodeId_(node.id()), event_(event), place_(place),
      title_(title)
{
    // F1 opens the help page of the window, at the section of the control under the focus.
    installContextHelpKey(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ResultWindow%1").arg(nodeId_));
    setSizeGripEnabled(true);
    setWindowTitle(qtText(title_));
    host_.resultWindows().add(place_.list, this);
}

QRect CResultWindow::fittedToScreen(const QRect& place) const
{
    // The screen the place lies on (its middle), else the one of the main window.
    const QScreen* screen = QGuiApplication::screenAt(place.center());
    if (!screen && parentWidget())
        screen = parentWidget()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return place;
    // A case saved on a larger screen, or at another scale, comes back whole on this one: no
    // larger than the screen's work area less a title bar, and inside it.
    const QRect area = screen->availableGeometry();
    const int titleBar = std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), fontMetrics().height() + 8);
    const int width = std::min(place.width(), area.width());
    const int height = std::min(place.height(), std::max(1, area.height() - titleBar));
    const int left = std::clamp(place.left(), area.left(), area.right() + 1 - width);
    const int top = std::clamp(place.top(), area.top(), std::max(area.top(), area.bottom() + 1 - titleBar - height));
    return QRect(left, top, width, height);
}

namespace {

// The case keeps a window's place in the screen's own pixels, whatever the scale the program
// runs at (as the main window's placement is kept): a case saved at one scale opens its windows
// at the same size on the screen at another.
double screenPixelsPerPixel(const QWidget* window)
{
    const QScreen* screen = window->screen();
    const double ratio = screen ? screen->devicePixelRatio() : window->devicePixelRatioF();
    return ratio > 0 ? ratio : 1.0;
}

}  // namespace

void CResultWindow::openWindow(bool restoring, QSize defaultSize)
{
    const double ratio = screenPixelsPerPixel(this);
    auto shown = [ratio](int32_t stored) { return static_cast<int>(std::lround(stored / ratio)); };
    if (restoring && node_.width > 0 && node_.height > 0) {
        setGeometry(fittedToScreen(QRect(shown(node_.x), shown(node_.y), shown(node_.width), shown(node_.height))));
    } else {
        resize(defaultSize);
        if (restoring)
            move(fittedToScreen(QRect(QPoint(shown(node_.x), shown(node_.y)), size())).topLeft());
    }
    node_.setName(title_);
    show();
    storePlace();
}

CResultWindow::~CResultWindow()
{
    leave();
}

void CResultWindow::setName(const std::string& title)
{
    if (left_)
        return;
    host_.resultWindowTitles().replace(title_, title);
    title_ = title;
    setWindowTitle(qtText(title_));
    node_.setName(title_);
}

void CResultWindow::activate()
{
    if (left_)
        return;
    renewTitleIfAsked();
    host_.resultWindowActivated(nodeId_);
    raise();
}

void CResultWindow::closeWindow()
{
    close();
}

bool CResultWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !left_) {
        renewTitleIfAsked();
        host_.resultWindowActivated(nodeId_);
    }
    return QDialog::event(event);
}

void CResultWindow::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    storePlace();
}

void CResultWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    storePlace();
}

void CResultWindow::closeEvent(QCloseEvent* event)
{
    leave();
    QDialog::closeEvent(event);
}

void CResultWindow::keyPressEvent(QKeyEvent* event)
{
    // A result window stays until it is closed: Escape does not close it.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CResultWindow::storePlace()
{
    if (left_ || !isVisible() || host_.caseLoading())
        return;
    const QRect place = geometry();
    const double ratio = screenPixelsPerPixel(this);
    auto stored = [ratio](int shown) { return static_cast<int32_t>(std::lround(shown * ratio)); };
    node_.x = stored(place.x());
    node_.y = stored(place.y());
    node_.width = stored(place.width());
    node_.height = stored(place.height());
}

void CResultWindow::renewTitleIfAsked()
{
    if (!titleNeedsRenewal)
        return;
    titleNeedsRenewal = false;
    if (event_)
        setName(kindText(place_.kind) + "-" + event_->getName());
}

void CResultWindow::leave()
{
    if (left_)
        return;
    left_ = true;
    host_.resultWindows().remove(this);
    host_.resultWindowTitles().remove(title_);
    if (PlaybackManager* manager = host_.playbackManager())
        if (manager->resultNode(nodeId_) == &node_)
            manager->removeNode(nodeId_);
    host_.resultWindowClosed(nodeId_);
}

bool makeBasicResultWindow(ResultWindowHost& host, PlayPrevNode& node, CalcNode* event, ResultWindowPlace place,
                           const std::string& title, bool restoring)
{
    new CResultWindow(host, node, event, place, title, restoring);
    return true;
}
