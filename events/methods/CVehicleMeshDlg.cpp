#include "events/methods/CVehicleMeshDlg.h"

#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CQelSlider.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

QString meshText(const char* key)
{
    return QString::fromStdString(languageText(key));
}

const ResourceNode* meshEntry(const char* key)
{
    return theResources() ? theResources()->findNode(key) : nullptr;
}

// A partner's text commits only when it is a number as a whole: "abc5" or "x" commit nothing
// (OK then refuses them).
bool meshPartnerNumber(const QString& text, float& value)
{
    double read = 0.0;
    if (!readFieldNumber(text, read))
        return false;
    value = static_cast<float>(read);
    return true;
}

const char* kMeshGroupKeys[7] = {"MeshGroupBody",   "MeshGroupTrim",     "MeshGroupGlass", "MeshGroupLights",
                                 "MeshGroupChrome", "MeshGroupInterior", "MeshGroupOther"};

}  // namespace

CVehicleMeshDlg::CVehicleMeshDlg(CaMeshData& mesh, VehicleMeshContext context, QWidget* parent)
    : CQelDialog(parent), mesh_(mesh), working_(mesh), context_(std::move(context))
{
    setWindowTitle(meshText("TessellationOptionsTitle") + QStringLiteral("  ") +
                   QString::fromStdString(context_.vehicleName));
    auto* layout = new QVBoxLayout(this);

    // Tessellation
    auto* tessBox = new QGroupBox(meshText("TessellationOptionsGroup"));
    auto* tessGrid = new QGridLayout(tessBox);
    tessGrid->setColumnStretch(1, 1);
    auto addRow = [&](int row, int labelId, int sliderId, int editId) {
        auto* label = withControlId(new QLabel, labelId);
        auto* slider = withControlId(new CQelSlider, sliderId);
        auto* edit = withControlId(new QLineEdit, editId);
        slider->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 12);
        edit->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
        tessGrid->addWidget(label, row, 0);
        tessGrid->addWidget(slider, row, 1);
        tessGrid->addWidget(edit, row, 2);
        return std::make_tuple(label, slider, edit);
    };
    auto [weldLabel, weldSlider, weldEdit] = addRow(0, IDC_WELD_LABEL, IDC_WELD_SLIDER, IDC_WELD);
    auto* tessellate = withControlId(new QCheckBox(meshText("Tessellate")), IDC_TESSELLATE);
    tessGrid->addWidget(tessellate, 1, 0, 1, 3);
    auto [sideLabel, sideSlider, sideEdit] = addRow(2, IDC_MAX_SIDE_LABEL, IDC_MAX_SIDE_SLIDER, IDC_MAX_SIDE);
    auto* advanced = withControlId(new QPushButton(meshText("MeshAdvancedButton")), IDC_ADVANCED);
    tessGrid->addWidget(advanced, 3, 2);
    layout->addWidget(tessBox);
    weld_ = working_.weldDistance;
    maxSide_ = working_.maxSideLength;
    fields().add("MeshVertexWeldDistance", weldEdit, &weld_, weldLabel);
    maxSideField_.add("MaxSideLength", sideEdit, &maxSide_, sideLabel);
    tessellate->setChecked(working_.tessellate != 0);
    // The weld distance is shown, never edited.
    for (QWidget* w : {static_cast<QWidget*>(weldLabel), static_cast<QWidget*>(weldSlider),
                       static_cast<QWidget*>(weldEdit)})
        w->setEnabled(false);

    // Mesh groups
    auto* groupBox = new QGroupBox(meshText("MeshGroupLabel"));
    auto* groupGrid = new QGridLayout(groupBox);
    groupGrid->addWidget(withControlId(new QLabel(meshText("MeshGroupDamage") + QStringLiteral(" :")),
                                       IDC_GROUPS_LABEL), 0, 0);
    auto* modes = new QButtonGroup(this);
    auto* all = withControlId(new QRadioButton(meshText("MeshGroupAll")), IDC_ALL_GROUPS);
    auto* only = withControlId(new QRadioButton(meshText("MeshGroupOnlyThese")), IDC_ONLY_GROUPS);
    modes->addButton(all, 0);
    modes->addButton(only, 1);
    groupGrid->addWidget(all, 0, 1);
    groupGrid->addWidget(only, 0, 2);
    only->setEnabled(false);
    if (working_.onlyTheseGroups == 0)
        all->setChecked(true);
    else if (working_.onlyTheseGroups == 1)
        only->setChecked(true);
    for (int i = 0; i < 7; ++i) {
        auto* box = withControlId(new QCheckBox(meshText(kMeshGroupKeys[i])), IDC_FIRST_GROUP + i);
        box->setChecked(working_.groups[i] != 0);
        groupGrid->addWidget(box, 1 + i / 4, i % 4);
    }
    layout->addWidget(groupBox);

    // Partners
    auto* partnerBox = new QGroupBox(meshText("InterVehicleFriction"));
    auto* partnerGrid = new QGridLayout(partnerBox);
    auto* name = withControlId(new QLineEdit(QString::fromStdString(context_.vehicleName)), IDC_VEHICLE_NAME);
    name->setReadOnly(true);
    auto* vs = withControlId(new QLabel(meshText("VSLabel")), IDC_VS);
    auto* list = withControlId(new QListWidget, IDC_PARTNERS);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMinimumHeight(fontMetrics().height() * 5);
    partnerGrid->addWidget(name, 0, 0);
    partnerGrid->addWidget(vs, 0, 1);
    partnerGrid->addWidget(list, 0, 2, 3, 1);
    auto* frictionLabel = withControlId(new QLabel(meshText("InterVehicleMu") + QStringLiteral(" :")), IDC_FRICTION_LABEL);
    auto* friction = withControlId(new QLineEdit, IDC_FRICTION);
    auto* pairLabel = withControlId(new QLabel, IDC_PAIR_LABEL);
    auto* pair = withControlId(new QLineEdit, IDC_PAIR);
    for (QLineEdit* e : {friction, pair})
        e->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    partnerGrid->addWidget(frictionLabel, 3, 0, 1, 2);
    partnerGrid->addWidget(friction, 3, 2);
    partnerGrid->addWidget(pairLabel, 4, 0, 1, 2);
    partnerGrid->addWidget(pair, 4, 2);
    connectCaption(vs, list);
    connectCaption(frictionLabel, friction);
    if (const ResourceNode* entry = meshEntry(meshPairKey(std::max(0, context_.pairIndex))))
        pairLabel->setText(fieldCaption(*entry));
    connectCaption(pairLabel, pair);
    pair->setEnabled(context_.pairEditable);
    for (const MeshPartner& p : context_.partners) {
        auto* item = new QListWidgetItem(QString::fromStdString(p.name), list);
        item->setData(Qt::UserRole, p.position);
    }
    layout->addWidget(partnerBox);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());

    fields().load();
    maxSideField_.load();
    const std::pair<const char*, std::pair<CQelSlider*, QLineEdit*>> sliders[] = {
        {"MeshVertexWeldDistance", {weldSlider, weldEdit}}, {"MaxSideLength", {sideSlider, sideEdit}}};
    for (const auto& [key, pairOf] : sliders)
        if (const ResourceNode* entry = meshEntry(key)) {
            setupFieldSlider(*entry, pairOf.first, entry->convert(key == sliders[0].first ? weld_ : maxSide_, 1));
            pairOf.first->setPageStep(std::max(1, (pairOf.first->maximum() - pairOf.first->minimum()) / 5));
            pairOf.first->attachEdit(pairOf.second, sliderScaleForField(*entry), fieldFormat(*entry));
        }

    connect(tessellate, &QCheckBox::clicked, this, [this] { updateEnabled(); });
    connect(modes, &QButtonGroup::idClicked, this, [this] { updateEnabled(); });
    connect(list, &QListWidget::currentRowChanged, this, [this] { showPartner(); });
    // What is typed for the selected partner goes into the working copy as it is typed (a text
    // without a digit commits nothing); choosing another partner shows its own values.
    connect(friction, &QLineEdit::textEdited, this, [this] { commitFriction(); });
    connect(pair, &QLineEdit::textEdited, this, [this] { commitPair(); });
    connect(advanced, &QPushButton::clicked, this, [this] {
        if (context_.advanced)
            context_.advanced(this);
    });
    if (list->count() > 0)
        list->setCurrentRow(0);
    showPartner();
    if (context_.pairIndex < 0) {
        pairLabel->hide();
        pair->hide();
    }
    updateEnabled();
}

QListWidget* CVehicleMeshDlg::partnerList() const
{
    return control<QListWidget>(IDC_PARTNERS);
}

int CVehicleMeshDlg::selectedPosition() const
{
    QListWidgetItem* item = partnerList()->currentItem();
    if (!item)
        return -1;
    const int k = item->data(Qt::UserRole).toInt();
    return k >= 0 && k < kMeshPartnerEntries ? k : -1;
}

void CVehicleMeshDlg::showPartner()
{
    const int k = selectedPosition();
    const ResourceNode* mu = meshEntry("InterVehicleMu");
    const ResourceNode* pairEntry = meshEntry(meshPairKey(std::max(0, context_.pairIndex)));
    auto show = [](QLineEdit* edit, const ResourceNode* entry, float value) {
        edit->setText(entry ? fieldText(*entry, value).trimmed() : QString::number(value));
    };
    if (k < 0) {
        show(control<QLineEdit>(IDC_FRICTION), mu, 0.0f);
        show(control<QLineEdit>(IDC_PAIR), pairEntry, 0.0f);
        return;
    }
    show(control<QLineEdit>(IDC_FRICTION), mu, working_.interVehicleMu[k]);
    if (context_.pairIndex >= 0)
        show(control<QLineEdit>(IDC_PAIR), pairEntry,
             context_.pairIndex == 0 ? working_.interVehicle[k].restitution : working_.interVehicle[k].relaxation);
}

void CVehicleMeshDlg::commitFriction()
{
    float value = 0.0f;
    const int k = selectedPosition();
    if (k < 0 || !meshPartnerNumber(control<QLineEdit>(IDC_FRICTION)->text(), value))
        return;
    const ResourceNode* mu = meshEntry("InterVehicleMu");
    working_.interVehicleMu[k] = mu ? mu->convert(value, 0) : value;
}

void CVehicleMeshDlg::commitPair()
{
    float value = 0.0f;
    const int k = selectedPosition();
    if (k < 0 || context_.pairIndex < 0 || !meshPartnerNumber(control<QLineEdit>(IDC_PAIR)->text(), value))
        return;
    const ResourceNode* entry = meshEntry(meshPairKey(context_.pairIndex));
    const float program = entry ? entry->convert(value, 0) : value;
    if (context_.pairIndex == 0)
        working_.interVehicle[k].restitution = program;
    else
        working_.interVehicle[k].relaxation = program;
}

void CVehicleMeshDlg::updateEnabled()
{
    const bool tess = control<QCheckBox>(IDC_TESSELLATE)->isChecked();
    for (int id : {IDC_MAX_SIDE_LABEL, IDC_MAX_SIDE_SLIDER, IDC_MAX_SIDE, IDC_ADVANCED})
        control(id)->setEnabled(tess);
    const bool only = control<QRadioButton>(IDC_ONLY_GROUPS)->isChecked();
    for (int i = 0; i < 7; ++i)
        control(IDC_FIRST_GROUP + i)->setEnabled(only);
}

bool CVehicleMeshDlg::onOk()
{
    // The weld distance passed the fields' check already. A partner's text that is no number
    // keeps the dialog open with its message, nothing stored.
    if (selectedPosition() >= 0) {
        double typed = 0.0;
        const std::pair<int, int> partnerFields[] = {{IDC_FRICTION, IDC_FRICTION_LABEL}, {IDC_PAIR, IDC_PAIR_LABEL}};
        for (const auto& [editId, labelId] : partnerFields) {
            QLineEdit* edit = control<QLineEdit>(editId);
            if (editId == IDC_PAIR && context_.pairIndex < 0)
                continue;
            if (!takeFieldNumber(edit, plainCaption(control<QLabel>(labelId)->text()), typed))
                return false;
        }
    }
    commitFriction();
    commitPair();
    CaMeshData result = working_;
    result.weldDistance = weld_;
    const bool tess = control<QCheckBox>(IDC_TESSELLATE)->isChecked();
    result.tessellate = tess ? 1 : 0;
    if (tess) {
        if (!maxSideField_.store())
            return false;
        result.maxSideLength = maxSide_;
    }
    result.onlyTheseGroups = control<QRadioButton>(IDC_ALL_GROUPS)->isChecked() ? 0 : 1;
    for (int i = 0; i < 7; ++i)
        result.groups[i] = control<QCheckBox>(IDC_FIRST_GROUP + i)->isChecked() ? 1 : 0;
    QListWidget* list = partnerList();
    const ResourceNode* mu = meshEntry("InterVehicleMu");
    const ResourceNode* pairEntry = context_.pairIndex >= 0 ? meshEntry(meshPairKey(context_.pairIndex)) : nullptr;
    for (int pass = 0; pass < 2; ++pass) {
        const ResourceNode* entry = pass == 0 ? mu : pairEntry;
        if (!entry)
            continue;
        for (int row = 0; row < list->count(); ++row) {
            const int k = list->item(row)->data(Qt::UserRole).toInt();
            if (k < 0 || k >= kMeshPartnerEntries)
                continue;
            const float value = pass == 0 ? result.interVehicleMu[k]
                                           : (context_.pairIndex == 0 ? result.interVehicle[k].restitution
                                                                      : result.interVehicle[k].relaxation);
            if (checkFieldRange(entry->convert(value, 1), *entry)) {
                list->setCurrentRow(row);
                QLineEdit* edit = control<QLineEdit>(pass == 0 ? IDC_FRICTION : IDC_PAIR);
                edit->setFocus(Qt::OtherFocusReason);
                edit->selectAll();
                return false;
            }
        }
    }
    working_ = result;
    mesh_ = working_;
    return true;
}
