#include "events/methods/CEventHumVehDlg.h"

#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "events/methods/EventDialogHost.h"
#include "events/methods/EventObjectTree.h"
#include "foundation/MessageBox.h"
#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/ControlIds.h"
#include "model/HumanManager.h"
#include "model/VehicleManager.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

CEventHumVehDlg::CEventHumVehDlg(EventDialogHost& host, QWidget* parent) : QDialog(parent), host_(host)
{
    // F1 opens the help page of the window, at the section of the control under the focus.
    installContextHelpKey(this);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tree_ = withControlId(new QTreeWidget, IDC_TREE);
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setRootIsDecorated(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setAccessibleName(QStringLiteral("Event objects"));
    const QFontMetrics metrics = fontMetrics();
    tree_->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('M')) * 14, metrics.height() * 8);
    layout->addWidget(tree_);
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] { onSelectionChanged(); });
}

void CEventHumVehDlg::initialise()
{
    HumanManager* humans = host_.caseHumans();
    VehicleManager* vehicles = host_.caseVehicles();
    const bool hasObjects = (humans && humans->count() > 0) || (vehicles && vehicles->count() > 0);
    if (hasObjects)
        refreshTree();
    else
        showMessage("No Humans or Vehicles Selected");
}

void CEventHumVehDlg::deleteAllItems()
{
    filling_ = true;
    tree_->clear();
    filling_ = false;
}

void CEventHumVehDlg::refreshTree()
{
    deleteAllItems();
    items_.clear();
    ids_.clear();
    humanItems_.clear();
    CalcManager* events = host_.caseEvents();
    if (!events)
        return;
    auto* event = static_cast<CalcNode*>(events->getNode(events->currentId(), "CEventHumVehDlg::refreshTree"));
    if (!event)
        return;
    setWindowTitle(QString::fromStdString(event->getName()));
    filling_ = true;
    for (const EventTreeItem& item : EventObjectTree::build(*event, host_.caseHumans())) {
        const QStringList text {QString::fromStdString(item.name)};
        auto* widgetItem = item.parent >= 0 ? new QTreeWidgetItem(items_[size_t(item.parent)], text)
                                            : new QTreeWidgetItem(tree_, text);
        widgetItem->setData(0, Qt::UserRole, item.id);
        items_.push_back(widgetItem);
        ids_.push_back(item.id);
        humanItems_.push_back(item.isHuman);
    }
    tree_->expandAll();
    // The object the event has selected keeps its item (an event read from a file saves the same
    // again); otherwise the first item.
    size_t chosen = 0;
    for (size_t i = 0; i < ids_.size(); ++i)
        if (ids_[i] == event->selectedObjectId)
            chosen = i;
    if (!items_.empty())
        tree_->setCurrentItem(items_[chosen]);
    filling_ = false;
    if (!items_.empty())
        host_.setSelectedObject(ids_[chosen], humanItems_[chosen]);
}

void CEventHumVehDlg::selectObjectItem(int32_t id)
{
    auto it = std::find(ids_.begin(), ids_.end(), id);
    if (it == ids_.end())
        return;
    tree_->setCurrentItem(items_[size_t(it - ids_.begin())]);
}

int CEventHumVehDlg::selectedItemIndex() const
{
    QTreeWidgetItem* current = tree_->currentItem();
    if (!current || !current->isSelected())
        return -1;
    auto it = std::find(items_.begin(), items_.end(), current);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

int32_t CEventHumVehDlg::idAtIndex(int index) const
{
    return index >= 0 && index < int(ids_.size()) ? ids_[size_t(index)] : 0;
}

int CEventHumVehDlg::itemCount() const
{
    int count = 0;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        ++count;
    return count;
}

bool CEventHumVehDlg::selectionIsHuman() const
{
    const int index = selectedItemIndex();
    return index >= 0 && humanItems_[size_t(index)];
}

void CEventHumVehDlg::onSelectionChanged()
{
    CalcManager* events = host_.caseEvents();
    if (filling_ || !events)
        return;
    auto* event = static_cast<CalcNode*>(events->getNode(events->currentId(), "CEventHumVehDlg::OnSelchanged"));
    if (!event)
        return;
    const int32_t id = idAtIndex(selectedItemIndex());
    HumanManager* humans = host_.caseHumans();
    VehicleManager* vehicles = host_.caseVehicles();
    const bool humanOfCase = humans && humans->findNode(id);
    const bool vehicleOfCase = vehicles && vehicles->findNode(id);
    if (!humanOfCase && !vehicleOfCase)
        return;
    event->selectedObjectId = id;
    const CALC_INFO& info = event->info;
    const int32_t* vehiclesEnd = info.vehicleIds + std::clamp(info.numVehicles, 0, CALC_INFO::kMaxVehicles);
    const bool isHuman = std::find(info.vehicleIds, vehiclesEnd, id) == vehiclesEnd;
    host_.setPositionWindowShowsHuman(humanOfCase);
    host_.setSelectedObject(id, isHuman);
    host_.hidePositionVelocityWindow();
    host_.redrawView();
}
