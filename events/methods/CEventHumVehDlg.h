#pragma once
// The event objects window (template 311): a small modeless window beside the main view in Event
// mode that shows the current event's objects as a tree (EventObjectTree). Picking an item makes
// that object the selected object of the view and of the event, which the event set-up commands
// act on. The view creates, shows, refreshes, hides and destroys it.
#include "app/api/EventObjectsWindow.h"

#include <QDialog>
#include <vector>

class EventDialogHost;
class QTreeWidget;
class QTreeWidgetItem;

class CEventHumVehDlg : public QDialog, public EventObjectsWindow {
    Q_OBJECT
public:
    enum { IDD = 311, IDC_TREE = 3869 };

    // The case's lists and the view's services come from the host, which outlives the window.
    explicit CEventHumVehDlg(EventDialogHost& host, QWidget* parent = nullptr);

    // Fills the tree when the case has humans or vehicles, otherwise tells the user there are
    // none; once, before the window is first shown.
    void initialise();

    // EventObjectsWindow
    QWidget* widget() override { return this; }
    void refreshTree() override;
    void deleteAllItems() override;
    void selectObjectItem(int32_t id) override;
    int selectedItemIndex() const override;
    int32_t idAtIndex(int index) const override;
    int itemCount() const override;
    bool selectionIsHuman() const override;

    QTreeWidget* tree() const { return tree_; }

private:
    void onSelectionChanged();

    EventDialogHost& host_;
    QTreeWidget* tree_ = nullptr;
    // The items in the order they were inserted, with the id of each.
    std::vector<QTreeWidgetItem*> items_;
    std::vector<int32_t> ids_;
    std::vector<bool> humanItems_;
    bool filling_ = false;
};
