#pragma once
// The two lists of a tire table dialog (loads and speeds, or longitudinal slips and slip angles)
// with their Add, Delete and Edit buttons. The panel shows the table's keys (display units, the
// entries' formats), keeps the selected pair, runs the value dialogs and has the table's rules
// (TireTables) add, delete or edit a key. Before the selection moves to another pair or a key is
// added, the dialog stores what it shows into the pair left (checked: a refusal keeps the pair);
// after, it shows the selected pair. A list that loses the focus has its selected key checked
// against the list's entry.
#include "editors/tire/TireTables.h"

#include <QObject>
#include <functional>
#include <string>

class QComboBox;
class QGridLayout;
class QLabel;
class QWidget;

struct LoadSpeedAccess {
    std::function<int(TableKind)> count;
    std::function<float(TableKind, int)> key;
    std::function<TableEdit(TableKind, float, int, const SameKey&)> add;
    std::function<TableEdit(TableKind, int)> remove;
    std::function<TableEdit(TableKind, int, float, const SameKey&)> edit;
};

template <typename Lists>
LoadSpeedAccess loadSpeedAccess(Lists& lists)
{
    LoadSpeedAccess a;
    a.count = [&lists](TableKind k) { return lists.count(k); };
    a.key = [&lists](TableKind k, int i) { return lists.key(k, i); };
    a.add = [&lists](TableKind k, float v, int s, const SameKey& same) { return lists.add(k, v, s, same); };
    a.remove = [&lists](TableKind k, int i) { return lists.remove(k, i); };
    a.edit = [&lists](TableKind k, int i, float v, const SameKey& same) { return lists.edit(k, i, v, same); };
    return a;
}

class LoadSpeedPanel : public QObject {
    Q_OBJECT
public:
    struct Setup {
        std::string firstKey, secondKey;       // the kinds' language entries
        int firstList = 0, secondList = 0;     // control ids
        int firstLabel = 0, secondLabel = 0;
        int addId = 3197, deleteId = 1010, editId = 1011;
        bool threeD = true;
    };

    // The labels, lists and buttons go on two lines of the grid from line on.
    LoadSpeedPanel(const Setup& setup, LoadSpeedAccess access, QWidget* dialog, QGridLayout* grid, int line);

    // The dialog's store of the pair on show (false: refused, the pair stays) and its show step.
    std::function<bool()> storeShown;
    std::function<void()> showSelected;

    int index(TableKind kind) const { return kind == TableKind::First ? first_ : second_; }
    // The lists filled again from the table, the selection kept.
    void fill();
    QComboBox* list(TableKind kind) const { return kind == TableKind::First ? firstList_ : secondList_; }

    void onAdd();
    void onDelete();
    void onEdit();
    // The check of a list that lost the focus: its selected key against the list's own entry
    // (the error or warning box of the range check); the list keeps its items and selection.
    void checkList(TableKind kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectionChanged(TableKind kind, int item);
    std::string keyText(TableKind kind, float programValue) const;
    float displayValue(TableKind kind, float programValue) const;
    float programValue(TableKind kind, float displayValue) const;
    SameKey sameShown(TableKind kind) const;
    const std::string& entryKey(TableKind kind) const
    {
        return kind == TableKind::First ? setup_.firstKey : setup_.secondKey;
    }

    Setup setup_;
    LoadSpeedAccess access_;
    QWidget* dialog_;
    QComboBox* firstList_ = nullptr;
    QComboBox* secondList_ = nullptr;
    int first_ = 0, second_ = 0;
    bool filling_ = false;
};
