#pragma once
// What the main view needs of the event objects window: the small modeless window beside the
// view in Event mode that shows the current event's objects as a tree (the event management
// subsystem brings it, through its EventObjectsTreeDialog). Picking an item makes that
// object the view's selected object; the view refreshes the tree when the event or its objects
// change and selects the item of an object clicked in the scene.
#include <cstdint>

class QWidget;

class EventObjectsWindow {
public:
    virtual ~EventObjectsWindow() = default;
    // The window (a child of the view), shown, hidden and destroyed by the view.
    virtual QWidget* widget() = 0;
    // Fills the tree again from the current event and selects the item of the event's selected
    // object, else its first item.
    virtual void refreshTree() = 0;
    virtual void deleteAllItems() = 0;
    // Selects the item of the object; nothing when the tree has none.
    virtual void selectObjectItem(int32_t id) = 0;
    // The table position of the selected item's object, -1 without one.
    virtual int selectedItemIndex() const = 0;
    // The object of a table position; 0 outside the table.
    virtual int32_t idAtIndex(int index) const = 0;
    virtual int itemCount() const = 0;
    // Whether the selected item is a human.
    virtual bool selectionIsHuman() const = 0;
};
