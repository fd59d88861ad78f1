#include "app/CMainFrame.h"
#include "app/AppHelpers.h"

#include "app/BusyAnimation.h"
#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "app/FrameClient.h"
#include "app/ToolIcons.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/ControlIds.h"
#include "platform/ProfileFile.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>

#include <algorithm>
#include <cmath>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>

namespace {

constexpr const char* kToolbarSection = "Settings";
constexpr const char* kToolbarKey = "ToolbarState";
constexpr int kStateRefreshMs = 250;

struct PaneSpec {
    StatusPane pane;
    const char* widthText;
};

const PaneSpec kPanes[] = {
    {StatusPane::EventState, "123456789012345678901234567890"},
    {StatusPane::Units, "Custom Units  "},
    {StatusPane::DimensionBasis, "Sprung Mass   "},
    {StatusPane::AutoBackup, "Auto Backup   OFF"},
};

// The File menu's items and the language keys of their texts.
struct FileMenuText {
    int command;
    const char* key;
};

const FileMenuText kFileMenuTexts[] = {
    {cmd::FileNew, "MenuFileNew"},       {cmd::FileOpen, "MenuFileOpen"},         {cmd::FileSave, "MenuFileSave"},
    {cmd::FileSaveAs, "MenuFileSaveAs"}, {cmd::FilePrint, "MenuFilePrint"},       {cmd::FilePrintAll, "MenuFilePrintAll"},
    {cmd::FileVideo, "MenuFileVideo"},   {cmd::AppExit, "MenuFileExit"},
};

}  // namespace

CMainFrame::CMainFrame(const std::string& profilePath, QWidget* parent)
    : QMainWindow(parent), profilePath_(profilePath)
{
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QStringLiteral("VELDRA"));
    move(0, 0);
    if (const Configuration* configuration = theConfiguration()) {
        modeIndex_ = configuration->currentMode >= 0 && configuration->currentMode <= 4 ? configuration->currentMode : 1;
        modeValue_ = modeIndex_ + 1;
    }
    buildActions();
    toolBar_ = new CMainToolBar([this](int id) { return action(id); }, this);
    addToolBar(Qt::TopToolBarArea, toolBar_);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, toolBar_->secondRow());
    toolBar_->setAllowedAreas(Qt::TopToolBarArea);
    toolBar_->secondRow()->setAllowedAreas(Qt::TopToolBarArea);
    buildMenus();
    buildStatusBar();
    setFileMenuTexts();
    // F1 in a dialog without a help page says so in pane 0.
    previousHelpStatus_ = setContextHelpStatusSink([this](const std::string& text) { setStatusText(text); });
    // F1 in the main window: the section of the control under the focus where it has one, else
    // the help's contents.
    // An action of the window rather than a shortcut, so that the 3-D view's drawing area, which
    // claims every key, lets it through as it lets the commands' keys (eventFilter); for the
    // window's own controls only, not its tool windows, whose F1 is their own.
    auto* helpKey = new QAction(this);
    helpKey->setObjectName(QStringLiteral("HelpKey"));
    helpKey->setShortcut(QKeySequence(Qt::Key_F1));
    helpKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(helpKey);
    connect(helpKey, &QAction::triggered, this, [this] {
        const ContextHelpTarget target = contextHelpTarget(this);
        if (target.controlId < 0 || !showHelpPage(this, target.page, target.controlId))
            showHelpContents(this);
    });

    connect(toolBar_->objectCombo(), QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        if (client_)
            client_->onObjectComboChanged(index);
        refreshCommandStates();
    });
    connect(toolBar_->cameraCombo(), QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        if (client_)
            client_->onCameraComboChanged(index);
    });
    connect(toolBar_->timeSlider(), &QAbstractSlider::actionTriggered, this, [this](int sliderAction) {
        // The position the action leads to (thumb drags report it; steps and pages too).
        if (client_ && sliderAction != QAbstractSlider::SliderNoAction)
            client_->onTimeSliderMoved(toolBar_->timeSlider()->sliderPosition());
    });

    if (!profilePath_.empty())
        recentFiles_.read(profilePath_);
    rebuildRecentFileMenu();

    stateTimer_.setInterval(kStateRefreshMs);
    connect(&stateTimer_, &QTimer::timeout, this, &CMainFrame::refreshCommandStates);
    stateTimer_.start();
    // The program's other windows take the main window's keys as they are shown.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

CMainFrame::~CMainFrame()
{
    setContextHelpStatusSink(std::move(previousHelpStatus_));
    stateTimer_.stop();
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
    // The view goes while the frame is whole: its clean-up still talks to the frame.
    client_ = nullptr;
    delete takeCentralWidget();
    writeSettingsFile();
}

bool CMainFrame::writeSettingsFile()
{
    Configuration* configuration = theConfiguration();
    if (settingsWritten_ || !configuration)
        return false;
    settingsWritten_ = true;
    const std::string path = Resources::configFilePath();
    if (path.empty()) {
        showMessageKey("ErConfigFileNotFoundMsg");
        return false;
    }
    return saveConfiguration(*configuration, path);
}

// ---- Actions and menus

void CMainFrame::buildActions()
{
    for (const CommandSpec& spec : commandTable()) {
        const bool inMenu = spec.text && *spec.text;
        auto* act = new QAction(this);
        act->setObjectName(QString::number(spec.id));
        act->setData(spec.id);
        act->setText(inMenu ? qs(spec.text) : qs(spec.tip));
        act->setToolTip(qs(*spec.tip ? spec.tip : spec.text).remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0));
        if (*spec.tip)
            act->setIcon(toolIcon(spec.id));
        const char* key = menuTextKey(spec.text);
        if (*key)
            act->setShortcut(QKeySequence(QString::fromLatin1(key)));
        act->setShortcutContext(Qt::WindowShortcut);
        addAction(act);  // shortcuts work whatever menu or toolbar shows the action
        const int id = spec.id;
        connect(act, &QAction::triggered, this, [this, id] { runCommand(id); });
        actions_[spec.id] = act;
    }
    for (int i = 0; i < cmd::FileMruCount; ++i) {
        auto* act = new QAction(this);
        act->setObjectName(QString::number(cmd::FileMruFirst + i));
        act->setData(cmd::FileMruFirst + i);
        act->setVisible(false);
        connect(act, &QAction::triggered, this, [this, i] {
            if (static_cast<size_t>(i) < recentFiles_.paths().size() && openRecentFile) {
                std::string path = recentFiles_.paths()[static_cast<size_t>(i)];
                try {
                    openRecentFile(path);
                } catch (const std::exception& e) {
                    showMessage(e.what());
                }
            }
            refreshCommandStates();
        });
        recentActions_.push_back(act);
    }
}

QAction* CMainFrame::action(int command) const
{
    auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::fillMenu(QMenu* menu, const std::vector<MenuEntry>& entries)
{
    for (const MenuEntry& entry : entries) {
        if (entry.popupText) {
            QMenu* sub = menu->addMenu(QString::fromLatin1(entry.popupText));
            fillMenu(sub, entry.popup);
            if (std::string(entry.popupText) == "Restraints...")
                restraintsMenu_ = sub;
            else if (std::string(entry.popupText) == "Manipulators")
                manipulatorsMenu_ = sub;
        } else if (entry.id == 0) {
            menu->addSeparator();
        } else if (entry.id == cmd::FileMruFirst) {
            recentAnchor_ = menu->addSeparator();
            recentAnchor_->setVisible(false);
            for (QAction* act : recentActions_)
                menu->addAction(act);
        } else if (QAction* act = action(entry.id)) {
            menu->addAction(act);
        }
    }
}

void CMainFrame::buildMenus()
{
    for (const MenuSpec& spec : menuBarLayout()) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(spec.title));
        menu->setObjectName(QString::fromLatin1(spec.title).remove(QLatin1Char('&')));
        fillMenu(menu, spec.entries);
        if (std::string(spec.title) == "&File")
            fileMenu_ = menu;
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { onMenuAboutToShow(menu); });
    }
    // Actions reached only from the menus must exist for the shortcut map too.
    connect(action(cmd::AppExit), &QAction::triggered, this, &QWidget::close);
}

QMenu* CMainFrame::menu(const std::string& title) const
{
    for (QAction* act : menuBar()->actions()) {
        if (act->menu() && act->menu()->objectName() == qs(title))
            return act->menu();
    }
    return nullptr;
}

void CMainFrame::onMenuAboutToShow(QMenu*)
{
    refreshCommandStates();
}

void CMainFrame::setFileMenuTexts()
{
    if (!theResources())
        return;
    for (const FileMenuText& text : kFileMenuTexts) {
        if (QAction* act = action(text.command)) {
            if (theResources()->hasLabel(text.key))
                act->setText(qs(languageText(text.key)));
        }
    }
}

void CMainFrame::runCommand(int command)
{
    if (command == cmd::AppExit)
        return;  // closes the window (connected in buildMenus)
    if (client_) {
        // A failure of a command is shown; it never ends the program inside its event loop.
        try {
            client_->onCommand(command);
        } catch (const std::exception& e) {
            showMessage(e.what(), MsgButtons::Ok, MsgIcon::Error);
        } catch (...) {
            showMessage("The command failed.", MsgButtons::Ok, MsgIcon::Error);
        }
    }
    refreshCommandStates();
}

void CMainFrame::refreshCommandStates()
{
    if (!client_ || closing_)
        return;
    for (auto& [id, act] : actions_) {
        if (id == cmd::AppExit)
            continue;
        CommandState state = client_->commandStateOf(id);
        act->setEnabled(state.enabled);
        act->setCheckable(state.checkable);
        if (state.checkable)
            act->setChecked(state.checked);
    }
    if (restraintsMenu_) {
        QAction* airbags = action(cmd::SetupAirbags);
        QAction* belts = action(cmd::SetupBelts);
        restraintsMenu_->setEnabled((airbags && airbags->isEnabled()) || (belts && belts->isEnabled()));
    }
    if (manipulatorsMenu_)
        manipulatorsMenu_->setEnabled(client_->manipulatorsMenuEnabled());
}

// ---- Recent files

void CMainFrame::addRecentFile(const std::string& path)
{
    recentFiles_.add(path);
    if (!profilePath_.empty())
        recentFiles_.write(profilePath_);
    rebuildRecentFileMenu();
}

void CMainFrame::rebuildRecentFileMenu()
{
    const auto& paths = recentFiles_.paths();
    for (size_t i = 0; i < recentActions_.size(); ++i) {
        QAction* act = recentActions_[i];
        if (i < paths.size()) {
            QString name = qs(paths[i]);
            act->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(name.replace(QLatin1Char('&'), QLatin1String("&&"))));
            act->setVisible(true);
        } else {
            act->setVisible(false);
        }
    }
    if (recentAnchor_)
        recentAnchor_->setVisible(!paths.empty());
}

// ---- Status bar

void CMainFrame::buildStatusBar()
{
    messagePane_ = new QLabel(statusBar());
    messagePane_->setObjectName(QStringLiteral("0"));
    statusBar()->addWidget(messagePane_, 1);
    const QFontMetrics metrics(statusBar()->font());
    for (const PaneSpec& spec : kPanes) {
        auto* pane = withControlId(new QLabel(statusBar()), static_cast<int>(spec.pane));
        pane->setMinimumWidth(metrics.horizontalAdvance(QString::fromLatin1(spec.widthText)) + 8);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addPermanentWidget(pane);
        panes_[spec.pane] = pane;
    }
}

void CMainFrame::setStatusText(const std::string& text)
{
    if (closing_ || !messagePane_)
        return;
    messagePane_->setText(qs(text));
}

std::string CMainFrame::getStatusText() const
{
    if (closing_ || !messagePane_)
        return std::string();
    return messagePane_->text().toStdString();
}

QLabel* CMainFrame::statusPane(StatusPane pane) const
{
    auto it = panes_.find(pane);
    return it == panes_.end() ? nullptr : it->second;
}

void CMainFrame::refreshStatusPanes(const EventStateView& eventState)
{
    const Configuration* configuration = theConfiguration();
    if (closing_ || !configuration)
        return;
    panes_[StatusPane::EventState]->setText(qs(eventStatePaneText(eventState)));
    panes_[StatusPane::Units]->setText(qs(unitsPaneText(*configuration)));
    panes_[StatusPane::DimensionBasis]->setText(qs(dimensionBasisPaneText(*configuration)));
    panes_[StatusPane::AutoBackup]->setText(qs(autoBackupPaneText(*configuration)));
}

// ---- Toolbar

void CMainFrame::addObjectComboItem(const std::string& text, int itemData)
{
    QComboBox* combo = toolBar_->objectCombo();
    combo->addItem(qs(text), itemData);
    combo->setCurrentIndex(combo->count() - 1);
}

void CMainFrame::startBusyAnimation()
{
    toolBar_->animation()->start();
}

void CMainFrame::stopBusyAnimation()
{
    toolBar_->animation()->stop();
}

// ---- Placement

StoredPlacement CMainFrame::currentPlacement() const
{
    StoredPlacement placement;
    QRect normal = normalGeometry();
    if (!normal.isValid())
        normal = geometry();
    // Stored in the screen's own pixels: a run at another scale factor opens at the same size
    // on the screen, not at the same number of its own (scaled) pixels.
    const double ratio = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    auto device = [ratio](int v) { return static_cast<int>(std::lround(v * ratio)); };
    placement.rect = WindowRect {device(normal.left()), device(normal.top()), device(normal.left() + normal.width()),
                                 device(normal.top() + normal.height())};
    const Qt::WindowStates state = windowState();
    PlacementFlags flags = placementFlagsAtClose(state & Qt::WindowMinimized, (state & Qt::WindowMaximized) &&
                                                 !(state & Qt::WindowMinimized), state & Qt::WindowMaximized);
    placement.icon = flags.icon;
    placement.max = flags.max;
    placement.rectStored = true;
    return placement;
}

void CMainFrame::restorePlacement()
{
    if (!firstActivation_) {
        show();
        return;
    }
    firstActivation_ = 0;
    StoredPlacement placement;
    if (!profilePath_.empty()) {
        placement = readStoredPlacement(profilePath_);
        std::string state = platform::getProfileString(profilePath_, kToolbarSection, kToolbarKey, "", 8192);
        if (!state.empty())
            restoreState(QByteArray::fromBase64(QByteArray::fromStdString(state)));
    }
    if (placement.rectStored) {
        // The profile holds the screen's own pixels; the window is placed in the scaled ones.
        const QScreen* primary = QGuiApplication::primaryScreen();
        const double ratio = primary && primary->devicePixelRatio() > 0 ? primary->devicePixelRatio() : 1.0;
        auto scaled = [ratio](int v) { return static_cast<int>(std::lround(v / ratio)); };
        placement.rect = WindowRect {scaled(placement.rect.left), scaled(placement.rect.top),
                                     scaled(placement.rect.right), scaled(placement.rect.bottom)};
    }
    std::vector<WindowRect> screens;
    for (QScreen* screen : QGuiApplication::screens()) {
        QRect r = screen->availableGeometry();
        screens.push_back(WindowRect {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    }
    // A first start opens at a size that shows the menus and both toolbar rows whole; a stored
    // placement wins, brought onto the screens that exist now.
    WindowRect rect = placement.rect;
    if (!placement.rectStored) {
        QScreen* primary = QGuiApplication::primaryScreen();
        QRect r = primary ? primary->availableGeometry() : QRect(0, 0, 1024, 768);
        const int toolbarWidth = std::max(toolBar_->sizeHint().width(), toolBar_->secondRow()->sizeHint().width());
        rect = defaultWindowRect(WindowRect {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()},
                                 toolbarWidth);
    }
    rect = placeOnScreens(rect, screens, titleBarHeight());
    setGeometry(rect.left, rect.top, rect.width(), rect.height());
    switch (showStateFromProfile(placement.icon, placement.max)) {
    case WindowShowState::Normal:
        showNormal();
        break;
    case WindowShowState::Maximized:
        showMaximized();
        break;
    case WindowShowState::Minimized:
        setAttribute(Qt::WA_ShowWithoutActivating);
        showMinimized();
        break;
    case WindowShowState::MinimizedRestoringMaximized:
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
        show();
        break;
    }
}

int CMainFrame::titleBarHeight() const
{
    // The window manager's, once it has framed the window; before that what a title bar of the
    // window's font needs.
    const int framed = geometry().top() - frameGeometry().top();
    if (framed > 0)
        return framed;
    return std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), 2 * fontMetrics().height());
}

void CMainFrame::keepTitleBarOnScreen()
{
    // A window manager may place the frame itself: its title bar stays on a screen.
    if (isMaximized() || isMinimized() || isFullScreen())
        return;
    std::vector<WindowRect> screens;
    for (QScreen* screen : QGuiApplication::screens()) {
        QRect r = screen->availableGeometry();
        screens.push_back(WindowRect {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    }
    const QRect inside = geometry();
    const WindowRect now {inside.left(), inside.top(), inside.left() + inside.width(), inside.top() + inside.height()};
    const WindowRect placed = placeOnScreens(now, screens, titleBarHeight());
    if (!(placed == now))
        setGeometry(placed.left, placed.top, placed.width(), placed.height());
}

void CMainFrame::storePlacement()
{
    if (profilePath_.empty())
        return;
    writeStoredPlacement(profilePath_, currentPlacement());
    platform::writeProfileString(profilePath_, kToolbarSection, kToolbarKey, saveState().toBase64().toStdString());
}

// ---- The main window's keys in the program's other windows

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow())
            shareShortcutsWith(window);
    }
    // A 3-D viewer's drawing area claims every key for its scene: the keys of the commands its
    // window carries go to the commands.
    if (event->type() == QEvent::ShortcutOverride && watched->inherits("QGLWidget")) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(int(key->modifiers() & ~Qt::KeypadModifier) | key->key());
        for (QAction* act : static_cast<QWidget*>(watched)->window()->actions())
            if (act->isEnabled() && act->shortcut() == pressed)
                return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::shareShortcutsWith(QWidget* window)
{
    static const char* const kShared = "veldraMainWindowKeys";
    const Qt::WindowType type = window->windowType();
    // The help window keeps its own keys (Ctrl+F searches its page).
    if (window == this || window->property(kShared).toBool() || type == Qt::Popup || type == Qt::ToolTip ||
        type == Qt::SplashScreen || window->isModal() || window->inherits("HelpWindow"))
        return;
    bool ours = false;
    for (QWidget* owner = window->parentWidget(); owner && !ours; owner = owner->parentWidget())
        ours = owner == this;
    if (!ours)
        return;
    window->setProperty(kShared, true);
    // The editing keys stay the window's own: its fields and tables cut, copy, paste and delete.
    static const int kEditingCommands[] = {cmd::EditUndo, cmd::EditCut, cmd::EditCopy, cmd::EditPaste,
                                           cmd::EditDelete};
    for (const auto& [id, act] : actions_) {
        if (act->shortcut().isEmpty() ||
            std::find(std::begin(kEditingCommands), std::end(kEditingCommands), id) != std::end(kEditingCommands))
            continue;
        window->addAction(act);
    }
    for (QAction* title : menuBar()->actions()) {
        const QKeySequence key = QKeySequence::mnemonic(title->text());
        if (key.isEmpty() || !title->menu())
            continue;
        auto* opener = new QAction(window);
        opener->setObjectName(QStringLiteral("MenuKey ") + title->menu()->objectName());
        opener->setShortcut(key);
        opener->setShortcutContext(Qt::WindowShortcut);
        connect(opener, &QAction::triggered, this, [this, title] {
            if (isVisible() && !closing_)
                menuBar()->setActiveAction(title);
        });
        window->addAction(opener);
    }
}

// ---- Events

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (client_ && !client_->queryClose()) {
        event->ignore();
        return;
    }
    closing_ = 1;
    stateTimer_.stop();
    storePlacement();
    writeSettingsFile();
    // No window of the program stays on the screen once the main window has gone.
    if (client_)
        client_->closeEveryWindow();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible())
            continue;
        for (QWidget* owner = window->parentWidget(); owner; owner = owner->parentWidget())
            if (owner == this) {
                window->hide();
                break;
            }
    }
    event->accept();
    Q_EMIT closeAccepted();
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    refreshCommandStates();
    // Once the window manager has framed the window, its frame is known.
    QTimer::singleShot(0, this, [this] { keepTitleBarOnScreen(); });
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || closing_)
        return;
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized)
        applySizeChange(KeyResultsSizeTracker::SizeType::Minimized);
    else if (state & Qt::WindowMaximized)
        applySizeChange(KeyResultsSizeTracker::SizeType::Maximized);
    else
        applySizeChange(KeyResultsSizeTracker::SizeType::Restored);
}

void CMainFrame::applySizeChange(KeyResultsSizeTracker::SizeType type)
{
    if (!client_ || closing_)
        return;
    if (sizeTracker_.onSize(type, client_->keyResultsShown())) {
        runCommand(cmd::ShowKeyResults);
        client_->setKeyResultsShown(sizeTracker_.keyResultsShownAtSize());
    }
}

void CMainFrame::contextMenuEvent(QContextMenuEvent* event)
{
    if (!centralWidget() || !centralWidget()->geometry().contains(event->pos())) {
        QMainWindow::contextMenuEvent(event);
        return;
    }
    QMenu popup(this);
    popup.setObjectName(QStringLiteral("FrameContextMenu"));
    const std::pair<int, const char*> items[] = {
        {cmd::ContextInertias, "Inertias..."},
        {cmd::ContextColor, "Color..."},
        {cmd::ContextEllipsoids, "Ellipsoids..."},
        {cmd::ContextInjuryTolerance, "Injury Tolerance..."},
        {cmd::ContextJoints, "Joints..."},
        {cmd::ContextCancel, "Cancel..."},
    };
    // No command handles these items, so they show disabled.
    for (const auto& [id, text] : items) {
        QAction* act = popup.addAction(QString::fromLatin1(text));
        act->setData(id);
        act->setEnabled(false);
    }
    popup.exec(event->globalPos());
    event->accept();
}
