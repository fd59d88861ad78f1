#pragma once
// Property sheets: a dialog with a tab per page and OK, Cancel and Apply.
//  - a page may refuse to be left (its onKillActive answers false): the sheet stays on it;
//  - OK and Apply first ask the active page, then run onApply of every page visited so far;
//    a page whose apply fails becomes the active page and the sheet stays open;
//  - Cancel runs onReset of every visited page and discards.
// A page loads its numeric fields when it is first shown and stores them when it is left.
// Tab runs through the active page's fields, then OK, Cancel, Apply and the tabs; the focus
// starts on the page's first field. F1 asks for the help of the control with the focus.
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/DialogFields.h"

#include <QDialog>
#include <vector>

class QPushButton;
class QTabWidget;

class CQelPropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit CQelPropertyPage(const QString& title, QWidget* parent = nullptr);

    template <typename W = QWidget>
    W* control(int id) const
    {
        return findControl<W>(this, id);
    }
    DialogFields& fields() { return fields_; }
    bool visited() const { return visited_; }
    // Enables the sheet's Apply button.
    void setModified(bool modified = true);

    // First showing of the page: loads its fields.
    virtual void onInitPage() { fields_.load(); }
    // Each time the page becomes the active one.
    virtual void onSetActive() {}
    // The page is to be left (another tab, OK, Apply): stores its fields; false keeps it.
    virtual bool onKillActive() { return fields_.store(); }
    // OK or Apply: the page's values go to the model; false keeps the sheet open on the page.
    virtual bool onApply() { return true; }
    // Cancel.
    virtual void onReset() {}

private:
    friend class CQelPropertySheet;
    DialogFields fields_;
    bool visited_ = false;
    class CQelPropertySheet* sheet_ = nullptr;
};

class CQelPropertySheet : public QDialog {
    Q_OBJECT
public:
    enum { ID_APPLY_NOW = 0x3021 };

    explicit CQelPropertySheet(const QString& title, QWidget* parent = nullptr);

    void addPage(CQelPropertyPage* page);
    int pageCount() const { return static_cast<int>(pages_.size()); }
    CQelPropertyPage* page(int index) const { return pages_.at(index); }
    int activeIndex() const { return current_; }
    CQelPropertyPage* activePage() const { return current_ >= 0 ? pages_[current_] : nullptr; }
    // Moves to the page unless the active one refuses to be left; answers whether it moved.
    bool setActivePage(int index);
    QTabWidget* tabs() const { return tabs_; }
    QPushButton* applyButton() const { return apply_; }

    // The Apply button: true when every visited page applied.
    bool apply();
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class CQelPropertyPage;
    void orderFocusChain();
    void focusFirstField();
    void activate(int index);
    void onTabChanged(int index);
    bool applyAll();

    QTabWidget* tabs_;
    QPushButton* apply_;
    std::vector<CQelPropertyPage*> pages_;
    int current_ = -1;
    bool reverting_ = false;
};
