#include "foundation/widgets/CQelPropertySheet.h"

#include "foundation/widgets/ContextHelp.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

bool takesTabFocus(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// The widgets of a page that Tab stops at, in the window's focus order: a widget inside another
// one that takes the focus (the editor of a grid, the edit of a spin box) goes with it.
std::vector<QWidget*> tabStopsOf(QWidget* page)
{
    std::vector<QWidget*> stops;
    QWidget* window = page->window();
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w) || !takesTabFocus(w))
            continue;
        bool inner = false;
        for (QWidget* p = w->parentWidget(); p && p != page; p = p->parentWidget())
            inner = inner || takesTabFocus(p);
        if (!inner)
            stops.push_back(w);
    }
    return stops;
}

}  // namespace

CQelPropertyPage::CQelPropertyPage(const QString& title, QWidget* parent) : QWidget(parent)
{
    setWindowTitle(title);
}

void CQelPropertyPage::setModified(bool modified)
{
    if (sheet_ && modified)
        sheet_->apply_->setEnabled(true);
}

CQelPropertySheet::CQelPropertySheet(const QString& title, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);
    installContextHelpKey(this);
    tabs_ = new QTabWidget;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    setControlId(buttons->button(QDialogButtonBox::Ok), kIdOk);
    setControlId(buttons->button(QDialogButtonBox::Cancel), kIdCancel);
    apply_ = withControlId(buttons->button(QDialogButtonBox::Apply), ID_APPLY_NOW);
    apply_->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(apply_, &QPushButton::clicked, this, [this] { apply(); });
    connect(tabs_, &QTabWidget::currentChanged, this, &CQelPropertySheet::onTabChanged);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
}

void CQelPropertySheet::addPage(CQelPropertyPage* page)
{
    page->sheet_ = this;
    pages_.push_back(page);
    reverting_ = true;  // adding the first tab makes it current: activated on show instead
    tabs_->addTab(page, page->windowTitle());
    reverting_ = false;
    if (current_ < 0)
        activate(0);
}

void CQelPropertySheet::activate(int index)
{
    current_ = index;
    CQelPropertyPage* page = pages_[index];
    if (!page->visited_) {
        page->visited_ = true;
        page->onInitPage();
    }
    page->onSetActive();
}

void CQelPropertySheet::onTabChanged(int index)
{
    if (reverting_ || index < 0 || index == current_)
        return;
    if (current_ >= 0 && !pages_[current_]->onKillActive()) {
        // The page refuses to be left: back to it.
        reverting_ = true;
        tabs_->setCurrentIndex(current_);
        reverting_ = false;
        return;
    }
    activate(index);
}

bool CQelPropertySheet::setActivePage(int index)
{
    if (index < 0 || index >= pageCount())
        return false;
    tabs_->setCurrentIndex(index);
    return current_ == index;
}

bool CQelPropertySheet::applyAll()
{
    if (current_ >= 0 && !pages_[current_]->onKillActive())
        return false;
    for (int i = 0; i < pageCount(); ++i) {
        CQelPropertyPage* page = pages_[i];
        if (!page->visited_)
            continue;
        if (!page->onApply()) {
            if (i != current_) {
                reverting_ = true;
                tabs_->setCurrentIndex(i);
                reverting_ = false;
                activate(i);
            }
            return false;
        }
    }
    apply_->setEnabled(false);
    return true;
}

bool CQelPropertySheet::apply()
{
    return applyAll();
}

void CQelPropertySheet::accept()
{
    if (applyAll())
        QDialog::accept();
}

void CQelPropertySheet::reject()
{
    for (CQelPropertyPage* page : pages_)
        if (page->visited_)
            page->onReset();
    QDialog::reject();
}

void CQelPropertySheet::orderFocusChain()
{
    // Pages first (only the shown one takes the focus), then the buttons, then the tabs.
    std::vector<QWidget*> order;
    for (CQelPropertyPage* page : pages_)
        for (QWidget* stop : tabStopsOf(page))
            order.push_back(stop);
    for (int id : {kIdOk, kIdCancel, static_cast<int>(ID_APPLY_NOW)})
        if (QWidget* button = findControl<QPushButton>(this, id))
            order.push_back(button);
    order.push_back(tabs_->tabBar());
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void CQelPropertySheet::focusFirstField()
{
    CQelPropertyPage* page = activePage();
    if (!page)
        return;
    for (QWidget* w = page->nextInFocusChain(); w != page && page->isAncestorOf(w); w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void CQelPropertySheet::showEvent(QShowEvent* event)
{
    orderFocusChain();
    QDialog::showEvent(event);
    focusFirstField();
}
