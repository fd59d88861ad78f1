#include "events/methods/CEventInfoDlg.h"

#include "app/api/ProfilePath.h"
#include "calc/CalcNode.h"
#include "events/methods/EventDialogHost.h"
#include "events/methods/MethodCatalog.h"
#include "events/methods/MethodProbe.h"
#include "events/methods/ObjectReplacement.h"
#include "events/methods/ObjectSwitchCheck.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "calc/PhysicsProcess.h"
#include "platform/ProfileFile.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

namespace {

constexpr const char* kProfileSection = "CalcMethodDialog";
constexpr const char* kMethodKey = "CurrentCalcMethod";

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

std::vector<ListedObject> listedObjects(const QelManager& list)
{
    std::vector<ListedObject> objects;
    objects.reserve(size_t(list.count()));
    for (const auto& node : list.nodes())
        objects.push_back({node->id(), node->getName()});
    return objects;
}

QListWidget* makeList(QListWidget::SelectionMode mode)
{
    auto* list = new QListWidget;
    list->setSelectionMode(mode);
    list->setUniformItemSizes(true);
    return list;
}

// The names in one insertion: the list's view takes in its new rows once, where an insertion per
// name would have it do so for every name. The items hold only their names: the rules keep each
// position's object.
void fillList(QListWidget* list, const std::vector<ListedObject>& objects)
{
    QStringList names;
    names.reserve(int(objects.size()));
    for (const ListedObject& object : objects)
        names.push_back(qs(object.name));
    list->addItems(names);
}

}  // namespace

CEventInfoDlg::CEventInfoDlg(HumanManager& humans, VehicleManager& vehicles, CalcNode& event,
                             const CalcManager* events, EventInfoMode mode, const std::string& methodsFolder,
                             EventDialogHost* host, QWidget* parent)
    : CQelDialog(parent), humans_(humans), vehicles_(vehicles), event_(event), methodsFolder_(methodsFolder),
      host_(host)
{
    setWindowTitle(QStringLiteral("Event Information"));
    rules_ = std::make_unique<EventInfoRules>(mode, event, listedObjects(humans), listedObjects(vehicles), events);
    if (rules_->humans().empty() && rules_->vehicles().empty()) {
        endAtOnce_ = true;
        return;
    }
    std::vector<std::string> methods = listCalcMethods(methodsFolder_);
    if (methods.empty()) {
        // The language text is a printf format of the pattern searched.
        showMessage(formatText("\"" + languageText("ErNoCalcMethod") + "\"", calcMethodPattern(methodsFolder_)),
                    MsgButtons::Ok, MsgIcon::Warning);
    }
    const std::string remembered =
        mode == EventInfoMode::NewEvent
            ? platform::getProfileString(applicationProfilePath(), kProfileSection, kMethodKey, "", 30)
            : std::string();
    rules_->open(std::move(methods), remembered);
    buildControls();
    render();
    name_->setFocus(Qt::OtherFocusReason);
}

CEventInfoDlg::~CEventInfoDlg() = default;

void CEventInfoDlg::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto* nameLabel = withControlId(new QLabel(QStringLiteral("Event Name : ")), IDC_NAME_LABEL);
    name_ = withControlId(new QLineEdit, IDC_NAME);
    form->addRow(nameLabel, name_);
    auto* methodLabel = withControlId(new QLabel(QStringLiteral("Calculation Method : ")), IDC_METHOD_LABEL);
    method_ = withControlId(new QComboBox, IDC_METHOD);
    form->addRow(methodLabel, method_);
    layout->addLayout(form);

    auto* lists = new QGridLayout;
    auto* humansLabel = withControlId(new QLabel(QStringLiteral("Humans List : ")), IDC_HUMANS_LABEL);
    humanList_ = withControlId(makeList(QAbstractItemView::MultiSelection), IDC_HUMANS);
    auto* vehiclesLabel = withControlId(new QLabel(QStringLiteral("Vehicles List : ")), IDC_VEHICLES_LABEL);
    vehicleList_ = withControlId(makeList(QAbstractItemView::MultiSelection), IDC_VEHICLES);
    auto* eventLabel =
        withControlId(new QLabel(QStringLiteral("Event Humans and Vehicles : ")), IDC_EVENT_OBJECTS_LABEL);
    eventList_ = withControlId(makeList(QAbstractItemView::SingleSelection), IDC_EVENT_OBJECTS);
    lists->addWidget(humansLabel, 0, 0);
    lists->addWidget(vehiclesLabel, 0, 1);
    lists->addWidget(eventLabel, 0, 2);
    lists->addWidget(humanList_, 1, 0);
    lists->addWidget(vehicleList_, 1, 1);
    lists->addWidget(eventList_, 1, 2);
    layout->addLayout(lists, 1);

    status_ = withControlId(new QLabel, IDC_STATUS);
    status_->setFrameShape(QFrame::Panel);
    status_->setFrameShadow(QFrame::Sunken);
    layout->addWidget(status_);
    layout->addWidget(makeOkCancel());

    connectCaption(nameLabel, name_);
    connectCaption(methodLabel, method_);
    connectCaption(humansLabel, humanList_);
    connectCaption(vehiclesLabel, vehicleList_);
    connectCaption(eventLabel, eventList_);
    const int columnWidth = fontMetrics().horizontalAdvance(QLatin1Char('M')) * 14;
    for (QListWidget* list : {humanList_, vehicleList_, eventList_})
        list->setMinimumWidth(columnWidth);

    fillList(humanList_, rules_->humans());
    fillList(vehicleList_, rules_->vehicles());
    for (const std::string& m : rules_->methods())
        method_->addItem(qs(m));

    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) { rules_->nameEdited(text.toStdString()); });
    connect(method_, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        rules_->selectMethod(index);
        render();
    });
    connect(humanList_, &QListWidget::itemSelectionChanged, this, [this] { onSelectionChanged(ObjectKind::Human); });
    connect(vehicleList_, &QListWidget::itemSelectionChanged, this,
            [this] { onSelectionChanged(ObjectKind::Vehicle); });
}

int CEventInfoDlg::exec()
{
    if (endAtOnce_) {
        setResult(QDialog::Accepted);
        return QDialog::Accepted;
    }
    return CQelDialog::exec();
}

void CEventInfoDlg::render()
{
    rendering_ = true;
    auto select = [](QListWidget* list, const std::vector<bool>& selected) {
        // Nothing selected and nothing to select (a new event as the dialog opens): no item to ask.
        if (!list->selectionModel()->hasSelection() && std::find(selected.begin(), selected.end(), true) == selected.end())
            return;
        for (int i = 0; i < list->count() && i < int(selected.size()); ++i)
            if (list->item(i)->isSelected() != selected[size_t(i)])
                list->item(i)->setSelected(selected[size_t(i)]);
    };
    select(humanList_, rules_->humanSelection());
    select(vehicleList_, rules_->vehicleSelection());
    eventList_->clear();
    fillList(eventList_, rules_->eventObjects());
    method_->setCurrentIndex(rules_->methodIndex());
    method_->setEnabled(rules_->methodListEnabled());
    renderName();
    status_->setText(qs(rules_->statusText()));
    rendering_ = false;
}

void CEventInfoDlg::renderName()
{
    const QString name = qs(rules_->nameText());
    if (name_->text() != name)
        name_->setText(name);
}

void CEventInfoDlg::onSelectionChanged(ObjectKind kind)
{
    if (rendering_)
        return;
    QListWidget* list = kind == ObjectKind::Human ? humanList_ : vehicleList_;
    std::vector<bool> selected(size_t(list->count()), false);
    for (int i = 0; i < list->count(); ++i)
        selected[size_t(i)] = list->item(i)->isSelected();
    if (std::optional<std::string> refusal = rules_->changeSelection(kind, selected)) {
        render();
        showMessageKey(*refusal, MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    render();
}

void CEventInfoDlg::refuse(const EventInfoRules::Refusal& refusal)
{
    status_->setText(qs(refusal.status));
    if (refusal.beep)
        QApplication::beep();
    if (!refusal.messageKey.empty())
        showMessageKey(refusal.messageKey, MsgButtons::Ok, MsgIcon::Warning);
}

bool CEventInfoDlg::onOk()
{
    if (host_ && rules_->isNameEdited())
        host_->renewResultWindowTitles();
    const std::string name = name_->text().toStdString();
    if (std::optional<EventInfoRules::Refusal> refusal = rules_->checkOk(name)) {
        refuse(*refusal);
        return false;
    }
    status_->setText(qs(rules_->statusText()));
    bool approved = false;
    if (rules_->mode() == EventInfoMode::ExistingEvent && !decideReplacement(approved))
        return false;
    const std::vector<ReplacedObject> replaced = approved ? rules_->replacedObjects() : std::vector<ReplacedObject>();
    rules_->write(name, methodsFolder_);
    platform::writeProfileString(applicationProfilePath(), kProfileSection, kMethodKey, rules_->methodText());
    if (approved && host_) {
        replaceEventObjects(event_, replaced, *host_);
        replaced_ = true;
    }
    return true;
}

bool CEventInfoDlg::decideReplacement(bool& approved)
{
    approved = false;
    std::vector<int32_t> now;
    for (const ListedObject& object : rules_->eventObjects())
        now.push_back(object.id);
    std::map<int32_t, HumanSwitchProfile> humanProfiles;
    std::map<int32_t, VehicleSwitchProfile> vehicleProfiles;
    SwitchLookup lookup;
    lookup.human = [&](int32_t id) -> const HumanSwitchProfile* {
        auto* human = static_cast<const HumanNode*>(humans_.findNode(id));
        if (!human)
            return nullptr;
        return &humanProfiles.emplace(id, switchProfileOf(*human)).first->second;
    };
    lookup.vehicle = [&](int32_t id) -> const VehicleSwitchProfile* {
        auto* vehicle = static_cast<const VehicleNode*>(vehicles_.findNode(id));
        if (!vehicle)
            return nullptr;
        return &vehicleProfiles.emplace(id, switchProfileOf(*vehicle)).first->second;
    };
    const SwitchDecision decision = checkSwitches(rules_->idsAtOpening(), now, lookup);
    for (const SwitchDecision::Message& message : decision.messages)
        showMessage(message.text, MsgButtons::Ok, MsgIcon::Warning);
    if (decision.outcome == SwitchDecision::Outcome::Refused)
        return false;
    if (decision.outcome == SwitchDecision::Outcome::NothingChanged)
        return true;
    std::unique_ptr<PhysicsProcess> process = host_ ? host_->makeProbeProcess() : nullptr;
    if (!process || verifySwitchedEvent(event_, now, *process) == 0)
        return true;
    process.reset();
    if (showMessage("Continuing will reset your event.  Continue?", MsgButtons::OkCancel, MsgIcon::Question) !=
        MsgAnswer::Ok)
        return false;
    approved = true;
    return true;
}
