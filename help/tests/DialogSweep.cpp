#include "help/tests/DialogSweep.h"

#include "foundation/Resources.h"
#include "foundation/widgets/CEditGrid.h"
#include "foundation/widgets/CQelDialog.h"
#include "foundation/widgets/CQelPropertySheet.h"
#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/DialogFields.h"
#include "foundation/widgets/HelpWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGLWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace helptest {

namespace {

// ---- Which language entries the windows read, most recent last

uint64_t g_lookupCount = 0;
std::unordered_map<std::string, uint64_t>& lookups()
{
    static std::unordered_map<std::string, uint64_t> map;
    return map;
}

void noteLookup(const ResourceNode& entry)
{
    lookups()[entry.label] = ++g_lookupCount;
}

uint64_t lookedUp(const ResourceNode* entry)
{
    auto it = lookups().find(entry->label);
    return it == lookups().end() ? 0 : it->second;
}

std::string plain(const QString& text)
{
    return plainCaption(text).simplified().toStdString();
}

std::string plain(const std::string& text)
{
    return plain(QString::fromStdString(text));
}

// The entries of the language table by the texts they show.
class TextIndex {
public:
    const std::vector<const ResourceNode*>& withText(const std::string& text)
    {
        refresh();
        static const std::vector<const ResourceNode*> none;
        auto it = byText_.find(text);
        return it == byText_.end() ? none : it->second;
    }
    const std::vector<const ResourceNode*>& withCaption(const std::string& caption)
    {
        refresh();
        static const std::vector<const ResourceNode*> none;
        auto it = byCaption_.find(caption);
        return it == byCaption_.end() ? none : it->second;
    }

private:
    void refresh()
    {
        const Resources* table = theResources();
        if (!table || (table->serial() == serial_ && table->entryCount() == count_))
            return;
        serial_ = table->serial();
        count_ = table->entryCount();
        byText_.clear();
        byCaption_.clear();
        for (const auto& entry : table->entries()) {
            if (entry->kind == ResourceKind::Convert || entry->kind == ResourceKind::Error)
                continue;
            byText_[plain(entry->text)].push_back(entry.get());
            if (entry->kind == ResourceKind::Column)
                byText_[plain(entry->text + " " + entry->text2)].push_back(entry.get());
            if (entry->hasUnit())
                byCaption_[plain(fieldCaption(*entry))].push_back(entry.get());
        }
    }
    uint64_t serial_ = 0;
    size_t count_ = 0;
    std::unordered_map<std::string, std::vector<const ResourceNode*>> byText_;
    std::unordered_map<std::string, std::vector<const ResourceNode*>> byCaption_;
};

TextIndex& textIndex()
{
    static TextIndex index;
    return index;
}

// Of the entries, the one the windows looked up last; null when none was looked up.
const ResourceNode* latest(const std::vector<const ResourceNode*>& entries, bool numericOnly = false)
{
    const ResourceNode* best = nullptr;
    uint64_t bestStamp = 0;
    for (const ResourceNode* entry : entries) {
        if (numericOnly && !entry->hasUnit())
            continue;
        const uint64_t stamp = lookedUp(entry);
        if (stamp > bestStamp) {
            best = entry;
            bestStamp = stamp;
        }
    }
    return best;
}

// The caption whose buddy the control is.
const QLabel* captionOf(const QWidget* control)
{
    const QWidget* window = control->window();
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() == control)
            return label;
    return nullptr;
}

// The widgets that share the control's row of a layout (a grid's row, a box, a form's row).
std::vector<QWidget*> rowNeighbours(const QWidget* control)
{
    std::vector<QWidget*> neighbours;
    const QWidget* parent = control->parentWidget();
    if (!parent || !parent->layout())
        return neighbours;
    std::function<bool(QLayout*)> search = [&](QLayout* layout) -> bool {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (item->widget() == control) {
                if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
                    int row, column, rowSpan, columnSpan;
                    grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
                    for (int j = 0; j < grid->count(); ++j) {
                        int r, c, rs, cs;
                        grid->getItemPosition(j, &r, &c, &rs, &cs);
                        if (r == row && grid->itemAt(j)->widget() && grid->itemAt(j)->widget() != control)
                            neighbours.push_back(grid->itemAt(j)->widget());
                    }
                } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
                    int row;
                    QFormLayout::ItemRole role;
                    form->getItemPosition(i, &row, &role);
                    for (QFormLayout::ItemRole other : {QFormLayout::LabelRole, QFormLayout::FieldRole,
                                                        QFormLayout::SpanningRole})
                        if (QLayoutItem* o = form->itemAt(row, other); o && o->widget() && o->widget() != control)
                            neighbours.push_back(o->widget());
                } else {
                    for (int j = 0; j < layout->count(); ++j)
                        if (QWidget* w = layout->itemAt(j)->widget(); w && w != control)
                            neighbours.push_back(w);
                }
                return true;
            }
            if (item->layout() && search(item->layout()))
                return true;
        }
        return false;
    };
    search(parent->layout());
    return neighbours;
}

// The box a slider moves with: an edit of its row.
QLineEdit* partnerEdit(const QWidget* slider)
{
    for (QWidget* w : rowNeighbours(slider))
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && controlId(edit) >= 0)
            return edit;
    return nullptr;
}

// The numeric field of a dialog or property page bound to the edit.
const DialogFields::Field* boundField(const QWidget* edit)
{
    for (const QWidget* w = edit; w; w = w->parentWidget()) {
        const std::vector<DialogFields::Field>* fields = nullptr;
        if (auto* dialog = dynamic_cast<const CQelDialog*>(w))
            fields = &const_cast<CQelDialog*>(dialog)->fields().fields();
        else if (auto* page = dynamic_cast<const CQelPropertyPage*>(w))
            fields = &const_cast<CQelPropertyPage*>(page)->fields().fields();
        if (fields)
            for (const DialogFields::Field& f : *fields)
                if (f.edit == edit)
                    return &f;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

std::string componentOf(const std::string& key, int component)
{
    return component >= 0 ? key + "#" + std::to_string(component) : key;
}

// The display units of the language table now ("ft", "lb*sec2/in").
const std::set<std::string>& displayUnits()
{
    static std::set<std::string> units;
    static uint64_t serial = 0;
    const Resources* table = theResources();
    if (table && table->serial() != serial) {
        serial = table->serial();
        units.clear();
        for (int type = 0; type < table->unitTypeCount(); ++type) {
            const std::string unit = shownUnitName(table->displayUnitName(type));
            if (!unit.empty() && unit != "*")
                units.insert(unit);
        }
    }
    return units;
}

// A label without the display units it names ("Maximum lap belt force (lb), right belt" gives
// "Maximum lap belt force, right belt"): the user's unit system is the page's to show.
std::string withoutUnits(const std::string& text)
{
    std::string result = text;
    size_t open = 0;
    while ((open = result.find(" (", open)) != std::string::npos) {
        const size_t close = result.find(')', open);
        if (close == std::string::npos)
            break;
        if (displayUnits().count(result.substr(open + 2, close - open - 2)))
            result.erase(open, close + 1 - open);
        else
            open += 2;
    }
    return result;
}

// The caption a bound field gets from its entry, without its unit.
std::string composedCaption(const ResourceNode& entry, int component)
{
    std::string text = plain(fieldCaption(entry));
    if (component >= 0 && component < entry.componentCount() && !entry.componentNames[component].empty())
        text = entry.componentNames[component] + " " + text;
    return text;
}

// The label spec and the entries of a control whose shown label is the text.
void describeLabel(const QWidget* control, const std::string& shown, ControlRow& row)
{
    const bool field = qobject_cast<const QLineEdit*>(control) || qobject_cast<const QAbstractSpinBox*>(control);
    // The entry of its value: the dialog's binding, else the caption a field of that entry shows.
    const ResourceNode* entry = nullptr;
    int component = -1;
    if (field) {
        if (const DialogFields::Field* f = boundField(control)) {
            entry = theResources() ? theResources()->findNode(f->entryLabel) : nullptr;
            component = f->component;
        }
    }
    bool captionOfEntry = false;
    if (!entry && !shown.empty()) {
        if ((entry = latest(textIndex().withCaption(shown), true)))
            captionOfEntry = true;
    }
    // A component's caption ("Roll Inertia (lb*sec2*in)"): its entry and component. A name of
    // the entry's text and then its component is not the caption the section shows.
    bool textFirst = false;
    auto componentCaption = [&](const std::string& text) {
        const size_t blank = text.find(' ');
        if (blank == std::string::npos)
            return false;
        if (const ResourceNode* e = latest(textIndex().withCaption(text.substr(blank + 1)), true))
            for (int c = 0; c < e->componentCount(); ++c)
                if (e->componentNames[c] == text.substr(0, blank)) {
                    entry = e;
                    component = c;
                    return true;
                }
        // The entry's text and then its component ("Semi-axis length j").
        const size_t last = text.rfind(' ');
        if (const ResourceNode* e = latest(textIndex().withText(text.substr(0, last)), true))
            for (int c = 0; c < e->componentCount(); ++c)
                if (e->componentNames[c] == text.substr(last + 1)) {
                    entry = e;
                    component = c;
                    textFirst = true;
                    return true;
                }
        return false;
    };
    if (!entry && !shown.empty() && componentCaption(shown))
        captionOfEntry = !textFirst;
    // A box named after its row and column ("Lining arc (rad), Secondary"): its row's entry.
    if (!entry && field && shown.find(", ") != std::string::npos) {
        const std::string rowCaption = shown.substr(0, shown.find(", "));
        if ((entry = latest(textIndex().withCaption(rowCaption), true)) || componentCaption(rowCaption))
            captionOfEntry = false;
    }
    if (entry && entry->hasUnit() && (field || captionOfEntry))
        row.entries.push_back(componentOf(entry->label, component));
    if (shown.empty()) {
        row.label = "-";
        return;
    }
    if (entry && (captionOfEntry || composedCaption(*entry, component) == shown)) {
        row.label = "field:" + componentOf(entry->label, component);
        return;
    }
    const std::string text = withoutUnits(shown);
    if (const ResourceNode* key = latest(textIndex().withText(text))) {
        row.label = "key:" + key->label;
        if (key->hasUnit() && field && row.entries.empty())
            row.entries.push_back(key->label);
        return;
    }
    row.label = "text:" + text;
}

// The Column entries of a grid's columns, by their headings.
void describeGrid(const QTableWidget* grid, ControlRow& row)
{
    const auto* edit = qobject_cast<const CEditGrid*>(grid);
    const int headingRows = edit ? std::max(1, edit->fixedRows()) : 1;
    for (int c = 0; c < grid->columnCount(); ++c) {
        std::string heading;
        for (int r = 0; r < headingRows && r < grid->rowCount(); ++r) {
            const QTableWidgetItem* item = grid->item(r, c);
            if (item && !item->text().trimmed().isEmpty())
                heading += (heading.empty() ? "" : " ") + plain(item->text());
        }
        if (const QTableWidgetItem* header = grid->horizontalHeaderItem(c); heading.empty() && header)
            heading = plain(header->text());
        if (heading.empty())
            continue;
        if (const ResourceNode* entry = latest(textIndex().withText(heading), true)) {
            if (std::find(row.entries.begin(), row.entries.end(), entry->label) == row.entries.end())
                row.entries.push_back(entry->label);
        }
    }
}

// The section's heading names the label: the label without its units, or one of the labels the
// control shows in its window's states ("Load; Longitudinal slip").
bool namesLabel(const std::string& heading, const std::string& shown)
{
    if (shown.empty())
        return !heading.empty();
    const QString label = QString::fromStdString(withoutUnits(shown)).simplified();
    for (const QString& part : QString::fromStdString(heading).split(QStringLiteral("; ")))
        if (QString::fromStdString(withoutUnits(part.toStdString())).simplified() == label)
            return true;
    return false;
}

// Whether the section of the control on the page (its file) holds the sentence of its meaning.
bool sectionHasSentence(const std::string& file, int id)
{
    static std::map<std::string, std::string> pages;
    auto it = pages.find(file);
    if (it == pages.end()) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        it = pages.emplace(file, text.str()).first;
    }
    const std::string& html = it->second;
    const size_t anchor = html.find("<a name=\"" + std::to_string(id) + "\">");
    if (anchor == std::string::npos)
        return false;
    size_t end = html.find("<h3>", anchor);
    end = std::min(end, html.find("<h2>", anchor));
    return html.substr(anchor, end == std::string::npos ? std::string::npos : end - anchor)
               .find("class=\"meaning\"") != std::string::npos;
}

std::string describe(const ControlRow& row)
{
    return row.page + " control " + std::to_string(row.id) + " (" +
           (row.shownLabel.empty() ? row.kind : row.shownLabel) + ")";
}

// The sweep's steps on the error stream, with VELDRA_HELP_SWEEP_LOG set (a sweep that stops
// says where).
void trace(const std::string& text)
{
    static const bool on = !qEnvironmentVariableIsEmpty("VELDRA_HELP_SWEEP_LOG");
    if (on)
        std::fprintf(stderr, "sweep: %s\n", text.c_str());
}

// The window active, as a click on it makes it (on an X server the server's answer is waited for).
void activate(QWidget* window)
{
    if (QApplication::activeWindow() == window)
        return;
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QElapsedTimer clock;
    clock.start();
    while (QApplication::activeWindow() != window && clock.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        window->activateWindow();
    }
}

std::string escapeField(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
    return out;
}

}  // namespace

std::string controlKindOf(const QWidget* control)
{
    if (qobject_cast<const QCheckBox*>(control))
        return "check";
    if (qobject_cast<const QRadioButton*>(control))
        return "radio";
    if (qobject_cast<const QAbstractButton*>(control))
        return "button";
    if (qobject_cast<const QLineEdit*>(control))
        return "edit";
    if (qobject_cast<const QAbstractSpinBox*>(control))
        return "spin";
    if (qobject_cast<const QComboBox*>(control))
        return "combo";
    if (qobject_cast<const QAbstractSlider*>(control))
        return "slider";
    if (qobject_cast<const QTableView*>(control))
        return "grid";
    if (qobject_cast<const QTreeView*>(control))
        return "tree";
    if (qobject_cast<const QListView*>(control))
        return "list";
    if (qobject_cast<const QTabWidget*>(control) || qobject_cast<const QTabBar*>(control))
        return "tabs";
    if (qobject_cast<const QTextEdit*>(control) || qobject_cast<const QPlainTextEdit*>(control))
        return "text";
    if (qobject_cast<const QGroupBox*>(control))
        return "group";
    if (qobject_cast<const QGLWidget*>(control) || control->findChild<QGLWidget*>())
        return "viewer";
    return "other";
}

std::string shownLabelOf(const QWidget* control)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
        std::string text = plain(button->text());
        if (!text.empty())
            return text;
        return plain(button->toolTip());
    }
    if (auto* group = qobject_cast<const QGroupBox*>(control))
        return plain(group->title());
    if (const QLabel* caption = captionOf(control)) {
        const std::string text = plain(caption->text());
        // A box whose caption names it only in part ("Pitch" under "Inertia - Roll"), without
        // its value's entry: the name the window gives it is its label.
        const bool field = qobject_cast<const QLineEdit*>(control) || qobject_cast<const QAbstractSpinBox*>(control);
        if (field && !control->accessibleName().isEmpty()) {
            ControlRow probe;
            describeLabel(control, text, probe);
            if (probe.entries.empty())
                return plain(control->accessibleName());
        }
        return text;
    }
    if (!control->accessibleName().isEmpty() && controlKindOf(control) != "grid")
        return plain(control->accessibleName());
    if (qobject_cast<const QAbstractSlider*>(control)) {
        if (QLineEdit* edit = partnerEdit(control))
            return shownLabelOf(edit);
    }
    // A result window's heading names the window and its event, not the control below it.
    for (QWidget* w : rowNeighbours(control))
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().trimmed().isEmpty() && !label->buddy() &&
                                                     label->objectName() != QLatin1String("ResultWindowHeading"))
            return plain(label->text());
    if (!control->accessibleName().isEmpty())
        return plain(control->accessibleName());
    return std::string();
}

DialogSweep::DialogSweep()
{
    setResourceLookupObserver(&noteLookup);
    qApp->installEventFilter(this);
}

DialogSweep::~DialogSweep()
{
    qApp->removeEventFilter(this);
    setResourceLookupObserver(nullptr);
}

bool DialogSweep::settle(int boundMs)
{
    // Inside a sweep (a button of a window pressed) the windows swept already are not waited for.
    const int base = active_;
    QElapsedTimer clock;
    clock.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
        if (clock.elapsed() > boundMs)
            return false;
    } while (active_ > base || !pending_.empty());
    return true;
}

bool DialogSweep::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow())
        return false;
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        QPointer<QMenu> guard(menu);
        QTimer::singleShot(0, this, [this, guard] {
            if (guard)
                answerMenu(guard);
        });
        return false;
    }
    const Qt::WindowType type = widget->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || qobject_cast<QMainWindow*>(widget) ||
        qobject_cast<HelpWindow*>(widget) || widget->inherits("QComboBoxPrivateContainer") ||
        widget->property("veldraHelpSwept").toBool())
        return false;
    // Marked on the window itself: a later window may be made where a closed one was.
    widget->setProperty("veldraHelpSwept", true);
    pending_.push_back(widget);
    QPointer<QWidget> guard(widget);
    QTimer::singleShot(0, this, [this, guard] {
        pending_.erase(std::remove(pending_.begin(), pending_.end(), guard), pending_.end());
        if (guard && guard->isVisible())
            sweepWindow(guard);
    });
    return false;
}

void DialogSweep::answerMenu(QMenu* menu)
{
    std::vector<QAction*> entries;
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isVisible() && action->isEnabled())
            entries.push_back(action);
    menuSize = static_cast<int>(entries.size());
    menuTexts.clear();
    for (QAction* action : entries)
        menuTexts.push_back(plain(action->text()));
    const int choice = menuChoice;
    menuChoice = -1;
    if (choice < 0 || choice >= menuSize) {
        menu->close();
        return;
    }
    menu->setActiveAction(entries[choice]);
    QTest::keyClick(menu, Qt::Key_Return);
}

void DialogSweep::sweepWindow(QWidget* window)
{
    ++active_;
    ++windowCount_;
    QPointer<QWidget> guard(window);
    windowsShown_.push_back(helpPageName(window));
    trace("window " + helpPageName(window) + " '" + window->windowTitle().toStdString() + "'");
    // Qt's own dialogs (the file and colour dialogs): nothing of ours to sweep.
    if (helpPageName(window).rfind('Q', 0) == 0) {
        bool ours = false;
        for (QWidget* w : window->findChildren<QWidget*>())
            ours = ours || controlId(w) > 2;
        if (!ours) {
            closeWindow(window);
            --active_;
            return;
        }
    }
    if (beforeSweep)
        beforeSweep(window);
    if (!guard) {
        --active_;
        return;
    }
    notePage(helpPageName(window));
    std::set<QWidget*> tabsDone;
    sweepShownControls(window, tabsDone);
    if (guard && pressButtons)
        pressButtonsOf(window);
    if (guard) {
        if (HelpWindow* help = contextHelpWindowOf(window))
            help->close();
        if (!(finish && finish(window)) && guard)
            closeWindow(window);
    }
    --active_;
}

void DialogSweep::sweepControlsOf(QWidget* window)
{
    ++active_;
    ++windowCount_;
    notePage(helpPageName(window));
    std::set<QWidget*> tabsDone;
    sweepShownControls(window, tabsDone);
    if (HelpWindow* help = contextHelpWindowOf(window))
        help->close();
    --active_;
}

namespace {

// The controls of the window that take a help request as it stands. A hidden control takes
// none: the states of a window that show it are opened by its buttons or by the tests.
std::vector<QPointer<QWidget>> controlsShown(QWidget* window)
{
    std::vector<QPointer<QWidget>> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (controlId(w) < 0 || w->window() != window || w->focusPolicy() == Qt::NoFocus || qobject_cast<QLabel*>(w))
            continue;
        if (!w->isVisibleTo(window))
            continue;
        controls.emplace_back(w);
    }
    return controls;
}

}  // namespace

void DialogSweep::sweepShownControls(QWidget* window, std::set<QWidget*>& tabsDone)
{
    QPointer<QWidget> guard(window);
    const std::vector<QPointer<QWidget>> controls = controlsShown(window);
    for (const QPointer<QWidget>& control : controls)
        if (guard && control)
            sweepControl(window, control);
    if (!guard)
        return;
    // Every page of the tabs shown.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!guard)
            return;
        if (tabsDone.count(tabs) || !tabs->isVisibleTo(window))
            continue;
        tabsDone.insert(tabs);
        const int start = tabs->currentIndex();
        for (int i = 0; i < tabs->count() && guard; ++i) {
            if (i == start || !tabs->isTabEnabled(i))
                continue;
            if (auto* sheet = qobject_cast<CQelPropertySheet*>(window); sheet && sheet->tabs() == tabs) {
                if (!sheet->setActivePage(i))
                    continue;
            } else {
                tabs->setCurrentIndex(i);
            }
            QApplication::processEvents();
            if (guard && isHelpPageContainer(tabs->currentWidget()))
                notePage(helpPageName(tabs->currentWidget()));
            sweepShownControls(window, tabsDone);
        }
        if (guard && tabs->currentIndex() != start) {
            if (auto* sheet = qobject_cast<CQelPropertySheet*>(window); sheet && sheet->tabs() == tabs)
                sheet->setActivePage(start);
            else
                tabs->setCurrentIndex(start);
        }
    }
    // Pages of property sheets are containers of their own.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (isHelpPageContainer(w) && w->isVisibleTo(window) && !qobject_cast<HelpWindow*>(w))
            notePage(helpPageName(w));
}

void DialogSweep::sweepControl(QWidget* window, QWidget* control)
{
    const int id = controlId(control);
    std::string page;
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        if (isHelpPageContainer(w)) {
            page = helpPageName(w);
            break;
        }
    }
    ControlRow row;
    row.page = page;
    row.id = id;
    row.kind = controlKindOf(control);
    row.shownLabel = shownLabelOf(control);
    if (row.kind == "slider") {
        if (QLineEdit* edit = partnerEdit(control)) {
            ControlRow partner;
            describeLabel(edit, shownLabelOf(edit), partner);
            row.label = partner.label;
            row.entries = partner.entries;
        } else {
            describeLabel(control, row.shownLabel, row);
            row.entries.clear();
        }
    } else if (auto* grid = qobject_cast<QTableWidget*>(control)) {
        row.label = row.shownLabel.empty() ? "-" : "text:" + withoutUnits(row.shownLabel);
        describeGrid(grid, row);
    } else {
        describeLabel(control, row.shownLabel, row);
    }
    auto& pageRows = rows_[page];
    if (!pageRows.count(id)) {
        // In the window's order, spaced so that what a button brings up can follow it.
        auto button = pageRows.find(shownBy_);
        row.order = shownBy_ >= 0 && button != pageRows.end() ? button->second.order + ++shownCount_
                                                               : static_cast<int>(pageRows.size()) * 1000;
        pageRows[id] = row;
    } else {
        // A control whose label changes with the window's state: each label its section names.
        ControlRow& kept = pageRows[id];
        std::vector<std::string> labels;
        std::stringstream known(kept.label);
        std::string part;
        while (std::getline(known, part, '|'))
            labels.push_back(part);
        if (row.label != "-" && std::find(labels.begin(), labels.end(), row.label) == labels.end())
            kept.label = kept.label == "-" ? row.label : kept.label + "|" + row.label;
        for (const std::string& e : row.entries)
            if (std::find(kept.entries.begin(), kept.entries.end(), e) == kept.entries.end())
                kept.entries.push_back(e);
    }

    trace("F1 " + describe(row));
    // F1 over the control, which takes the focus as a click or Tab would give it.
    std::vector<QPointer<QWidget>> enabled;
    for (QWidget* w = control; w && w != window; w = w->parentWidget())
        if (!w->isEnabled() && w->testAttribute(Qt::WA_Disabled)) {
            w->setEnabled(true);
            enabled.emplace_back(w);
        }
    QPointer<QWidget> guard(window);
    activate(window);
    control->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    // On an X server the window's activation can still be on its way: once more after it.
    for (int i = 0; i < 50 && guard && (!focus || (focus != control && !control->isAncestorOf(focus))); ++i) {
        QTest::qWait(20);
        activate(window);
        control->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        focus = QApplication::focusWidget();
    }
    if (!focus || (focus != control && !control->isAncestorOf(focus))) {
        fail(describe(row) + ": does not take the focus");
    } else {
        QTest::keyClick(focus, Qt::Key_F1);
        QApplication::processEvents();
        HelpWindow* help = guard ? contextHelpWindowOf(window) : nullptr;
        const std::string expected = helpPageFile(page);
        if (!help || !help->isVisible()) {
            QWidget* active = QApplication::activeWindow();
            fail(describe(row) + ": F1 opened no help window" +
                 (active == window ? std::string() : " (the active window was " +
                                                         (active ? helpPageName(active) : std::string("none")) + ")"));
        } else if (help->pageFile().toStdString() != expected) {
            fail(describe(row) + ": F1 opened " + help->pageFile().toStdString() + " instead of " + expected);
        } else if (help->anchor() != QString::number(id)) {
            fail(describe(row) + ": F1 opened the page at '" + help->anchor().toStdString() +
                 "', not at the control's section");
        } else {
            const std::string heading = help->sectionHeading(QString::number(id)).toStdString();
            if (!namesLabel(heading, row.shownLabel))
                fail(describe(row) + ": the section is headed '" + heading + "', not the control's label");
            if (!sectionHasSentence(expected, id))
                fail(describe(row) + ": its section has no sentence; write \"" + std::to_string(id) +
                     ": ...\" under \"= " + page + "\" in resources-src/help/pages/");
        }
        if (help)
            help->hide();
    }
    if (guard) {
        for (const QPointer<QWidget>& w : enabled)
            if (w)
                w->setEnabled(false);
    }
}

void DialogSweep::pressButtonsOf(QWidget* window)
{
    QPointer<QWidget> guard(window);
    std::vector<QPointer<QAbstractButton>> buttons;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const int id = controlId(button);
        if (id < 0 || id == kIdOk || id == kIdCancel || id == CQelPropertySheet::ID_APPLY_NOW ||
            qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button) || button->window() != window)
            continue;
        QString text = plainCaption(button->text()).remove(QStringLiteral("...")).remove(QStringLiteral("…")).trimmed();
        if (leaveButtons.count(text.toStdString()))
            continue;
        buttons.emplace_back(button);
    }
    const std::string page = helpPageName(window);
    for (const QPointer<QAbstractButton>& button : buttons) {
        if (!guard || !window->isVisible())
            return;
        if (!button || !button->isVisibleTo(window) || !button->isEnabled())
            continue;
        // Each button once; a button that closes its window (a menu of buttons) leaves the
        // others to the window's next opening.
        const std::string key = page + " " + std::to_string(controlId(button));
        if (!buttonsPressed_.insert(key).second)
            continue;
        ++pressCount_;
        trace("press " + std::to_string(controlId(button)) + " '" + button->text().toStdString() + "' of " +
              helpPageName(window));
        const std::vector<QPointer<QWidget>> shown = controlsShown(window);
        const int pressed = controlId(button);
        button->click();
        settle();
        // A button that shows more of its window (a fuller view): the controls it brought up.
        if (!guard || !window->isVisible())
            continue;
        shownBy_ = pressed;
        shownCount_ = 0;
        for (const QPointer<QWidget>& control : controlsShown(window))
            if (control && std::find(shown.begin(), shown.end(), control) == shown.end() && guard)
                sweepControl(window, control);
        shownBy_ = -1;
    }
}

void DialogSweep::notePage(const std::string& page)
{
    pages_.insert(page);
    auto& pageRows = rows_[page];
    if (!pageRows.count(0)) {
        ControlRow row;
        row.page = page;
        row.id = 0;
        row.kind = "window";
        row.label = "-";
        pageRows[0] = row;
    }
}

void DialogSweep::closeWindow(QWidget* window)
{
    trace("close " + helpPageName(window));
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}

std::map<std::string, std::map<int, ControlRow>> readControlTable(const std::string& path)
{
    std::map<std::string, std::map<int, ControlRow>> rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> parts;
        std::stringstream fields(line);
        std::string part;
        while (std::getline(fields, part, '\t'))
            parts.push_back(part);
        if (parts.size() < 5)
            continue;
        ControlRow row;
        row.page = parts[0];
        row.id = std::atoi(parts[1].c_str());
        row.kind = parts[2];
        row.label = parts[3];
        if (parts[4] != "-") {
            std::stringstream entries(parts[4]);
            while (std::getline(entries, part, ','))
                row.entries.push_back(part);
        }
        row.order = static_cast<int>(rows[row.page].size());
        rows[row.page][row.id] = row;
    }
    return rows;
}

bool writeControlTable(const std::string& path, const std::map<std::string, std::map<int, ControlRow>>& rows)
{
    // The rows of every test of a refresh together: a page another test swept too keeps that
    // test's controls beside this one's, and a control's labels of both.
    std::map<std::string, std::map<int, ControlRow>> table = readControlTable(path);
    for (const auto& [page, pageRows] : rows) {
        for (const auto& [id, row] : pageRows) {
            auto found = table[page].find(id);
            if (found == table[page].end()) {
                // After the controls met before, in the order this window has them.
                ControlRow added = row;
                added.order = 1000000 + row.order;
                table[page][id] = added;
                continue;
            }
            ControlRow& kept = found->second;
            std::stringstream labels(row.label);
            std::string label;
            while (std::getline(labels, label, '|')) {
                const std::string known = "|" + kept.label + "|";
                if (label != "-" && known.find("|" + label + "|") == std::string::npos)
                    kept.label = kept.label == "-" ? label : kept.label + "|" + label;
            }
            for (const std::string& e : row.entries)
                if (std::find(kept.entries.begin(), kept.entries.end(), e) == kept.entries.end())
                    kept.entries.push_back(e);
        }
    }
    std::ofstream out(path, std::ios::trunc);
    out << "# The help's control tables: for each dialog, window and property page (its class name), its\n"
           "# controls that take a help request (F1): resource id, kind, the language key of the label\n"
           "# (key:), the entry of a numeric field whose caption it shows (field:), or the text itself\n"
           "# (text:), and the entries of its value. Written by the help tests from the open windows\n"
           "# (help/README.md); resources-src/help-pages.py makes the pages from it.\n";
    for (const auto& [page, pageRows] : table) {
        std::vector<const ControlRow*> ordered;
        for (const auto& [id, row] : pageRows)
            ordered.push_back(&row);
        std::stable_sort(ordered.begin(), ordered.end(), [](const ControlRow* a, const ControlRow* b) {
            // The window's own row first, then the controls as the window has them.
            return a->id == 0 ? b->id != 0 : (b->id != 0 && a->order < b->order);
        });
        for (const ControlRow* entry : ordered) {
            const ControlRow& row = *entry;
            const int id = row.id;
            std::string entries;
            for (const std::string& e : row.entries)
                entries += (entries.empty() ? "" : ",") + e;
            out << escapeField(page) << '\t' << id << '\t' << row.kind << '\t' << escapeField(row.label) << '\t'
                << (entries.empty() ? "-" : entries) << '\n';
        }
    }
    return static_cast<bool>(out);
}

}  // namespace helptest
