// The damage studio's profiles: the profile list, the deformation code, the force direction, the
// zones, width and offset, the elevation rows and the crush table of the current profile, Apply,
// the crush measured on the body at the playback time, and the dimension body shaped to a code.
#include "calc/CaVeDataNode.h"
#include "calc/CalcNode.h"
#include "damage/DSImpulseData.h"
#include "damage/DamageProfileLayer.h"
#include "damage/DamageProfileRules.h"
#include "damage/DamageStudioProfiles.h"
#include "damage/DamageStudioRules.h"
#include "damage/ProfileMeasure.h"
#include "damage/VehicleBodyMesh.h"
#include "damage/kits/DamageStudioSceneKit.h"
#include "damage/kits/DamageStudioViewKit.h"
#include "damage/windows/CDamageStudioReportDlg.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CQelSlider.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/DialogFields.h"
#include "kits/vehicle/VehicleBodyKit.h"
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/VehicleNode.h"
#include "results/windows/QtText.h"
#include "results/windows/ReportSceneFrame.h"
#include "results/windows/ResultWindowHost.h"

#include <Inventor/Qt/viewers/SoQtFullViewer.h>
#include <Inventor/SoDB.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/sensors/SoFieldSensor.h>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemDelegate>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace damagestudio;

std::string studioText(const char* key, const char* plain)
{
    const std::string text = languageText(key);
    return text.empty() || text == key ? plain : text;
}

const ResourceNode* studioEntry(const char* key)
{
    return theResources() ? theResources()->findNode(key) : nullptr;
}

std::string unitOf(const char* key)
{
    const ResourceNode* entry = studioEntry(key);
    const std::optional<std::string> unit = entry ? entry->unitName() : std::nullopt;
    return unit ? *unit : std::string();
}

// "PDOF Azimuth (%s)" with the unit in place of "%s".
QString angleCaption(const char* key, const char* plain)
{
    std::string text = studioText(key, plain);
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, unitOf(key));
    return qtText(text + " :");
}

QString valueCaption(const char* key, const char* plain)
{
    const std::string unit = unitOf(key);
    return qtText(studioText(key, plain) + (unit.empty() ? std::string() : " (" + unit + ")") + " :");
}

// A value in program units as its field shows it.
QString shownValue(const char* key, float value)
{
    const ResourceNode* entry = studioEntry(key);
    return entry ? fieldText(*entry, value) : QString::number(double(value), 'f', 2);
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const QString& text)
{
    return text.trimmed().toStdString();
}

}  // namespace

QGroupBox* CDamageStudioReportDlg::buildProfileControls()
{
    auto* group = new QGroupBox(qtText(studioText("DamageStudioProfileGrp", "Profile")), this);
    auto* grid = new QGridLayout(group);
    int row = 0;
    auto addLabel = [&](const QString& text) {
        auto* label = new QLabel(text, group);
        grid->addWidget(label, row, 0);
        return label;
    };
    auto addSliderRow = [&](QLabel*& label, const QString& caption, QSlider*& slider, QLineEdit*& edit, int editId,
                            const char* key) {
        label = addLabel(caption);
        auto* qel = new CQelSlider(group);
        slider = qel;
        edit = new QLineEdit(group);
        edit->setMaximumWidth(fontMetrics().averageCharWidth() * 10);
        setControlId(edit, editId);
        grid->addWidget(slider, row, 1);
        grid->addWidget(edit, row, 2);
        label->setBuddy(edit);
        if (const ResourceNode* entry = studioEntry(key))
            qel->attachEdit(edit, sliderScaleForField(*entry), "%" + entry->format);
        ++row;
    };

    addLabel(qtText(studioText("DamageStudioProfileNumLbl", "Profile No") + " :"));
    profileCombo_ = new QComboBox(group);
    setControlId(profileCombo_, IDC_PROFILE);
    grid->addWidget(profileCombo_, row++, 1, 1, 2);
    addLabel(qtText(studioText("EventCDC", "CDC") + " :"))->setBuddy(cdcEdit_ = new QLineEdit(group));
    cdcEdit_->setMaxLength(7);
    setControlId(cdcEdit_, IDC_CDC);
    grid->addWidget(cdcEdit_, row++, 1, 1, 2);
    addSliderRow(azimuthLabel_, angleCaption("DamageStudioPDOFAzimuth", "PDOF Azimuth (%s)"), azimuthSlider_,
                 azimuthEdit_, IDC_AZIMUTH, "DamageStudioPDOFAzimuth");
    addSliderRow(zenithLabel_, angleCaption("DamageStudioPDOFZenith", "PDOF Zenith (%s)"), zenithSlider_, zenithEdit_,
                 IDC_ZENITH, "DamageStudioPDOFZenith");
    addLabel(qtText(studioText("DamageStudioProfileNumZonesLbl", "Number of Zones") + " :"));
    zonesCombo_ = new QComboBox(group);
    for (int zones = 1; zones <= 9; ++zones)
        zonesCombo_->addItem(QString::number(zones));
    setControlId(zonesCombo_, IDC_ZONES);
    grid->addWidget(zonesCombo_, row++, 1, 1, 2);
    addSliderRow(widthLabel_, valueCaption("DamageStudioWidth", "Width"), widthSlider_, widthEdit_, IDC_WIDTH,
                 "DamageStudioWidth");
    addSliderRow(offsetLabel_, valueCaption("DamageStudioOffset", "Offset"), offsetSlider_, offsetEdit_, IDC_OFFSET,
                 "DamageStudioOffset");
    addLabel(qtText(studioText("DamageStudioElevationNo", "Elevation No") + " :"));
    elevationCombo_ = new QComboBox(group);
    for (int r = 1; r <= damageprofile::kMaxRows; ++r)
        elevationCombo_->addItem(QString::number(r));
    setControlId(elevationCombo_, IDC_ELEVATION_NO);
    grid->addWidget(elevationCombo_, row, 1);
    isUsed_ = new QCheckBox(qtText(studioText("DamageStudioIsUsed", "Is Used")), group);
    setControlId(isUsed_, IDC_IS_USED);
    grid->addWidget(isUsed_, row++, 2);
    addSliderRow(elevationLabel_, valueCaption("DamageStudioElevation", "Elevation"), elevationSlider_,
                 elevationEdit_, IDC_ELEVATION, "DamageStudioElevation");

    crushTable_ = new QTableWidget(0, 4, group);
    setControlId(crushTable_, IDC_CRUSH_TABLE);
    const QStringList titles = {
        qtText(studioText("DamageStudioCrushNo", "No.")),
        valueCaption("DamageStudioCrushDepth", "Crush Depth").chopped(2),
        valueCaption("DamageStudioFreeSpace", "Free Space").chopped(2),
        valueCaption("DamageStudioTotalCrush", "Total Crush").chopped(2)};
    crushTable_->setHorizontalHeaderLabels(titles);
    crushTable_->verticalHeader()->hide();
    crushTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    crushTable_->setMinimumHeight(fontMetrics().height() * 8);
    grid->addWidget(crushTable_, row++, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    // The values Apply checks, in this order; the edits show them in display units.
    profileFields_.add("DamageStudioPDOFAzimuth", azimuthEdit_, &azimuth_);
    profileFields_.add("DamageStudioPDOFZenith", zenithEdit_, &zenith_);
    profileFields_.add("DamageStudioWidth", widthEdit_, &width_);
    profileFields_.add("DamageStudioOffset", offsetEdit_, &offset_);
    profileFields_.add("DamageStudioElevation", elevationEdit_, &elevation_);

    connect(profileCombo_, QOverload<int>::of(&QComboBox::activated), this, [this](int item) { changeProfile(item); });
    connect(zonesCombo_, QOverload<int>::of(&QComboBox::activated), this, [this](int index) { changeZones(index); });
    connect(elevationCombo_, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { changeElevationRow(index); });
    connect(cdcEdit_, &QLineEdit::textEdited, this, [this] { cdcTextChanged(); });
    // Enter in a cell of the crush table applies, once the cell is stored.
    connect(crushTable_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    QTimer::singleShot(0, this, [this] { apply(); });
            });
    connect(isUsed_, &QCheckBox::toggled, this, [this](bool) {
        if (filling_)
            return;
        applyProfileEnabling();
        dirty_[Dimensions] = true;
    });
    return group;
}

CaVeDataNode* CDamageStudioReportDlg::currentVehicleData() const
{
    CalcNode* shown = event();
    if (!shown || position_ < 0 || position_ >= CALC_INFO::kMaxVehicles)
        return nullptr;
    return shown->vehicleData.findVehicle(shown->info.vehicleIds[position_]);
}

const dsimpulse::ImpulseData& CDamageStudioReportDlg::simulatedImpulses()
{
    DamageStudioRecord* record = currentRecord();
    CaVeDataNode* data = currentVehicleData();
    const RPT_COLLISION_VEH* table = record ? &layerTable(*record, Simulated) : nullptr;
    const CaVeOutputTrackManager* steps = data ? &data->outputTrack : nullptr;
    if (simulatedImpulses_.table() != table)
        simulatedImpulses_.setTable(table);
    if (simulatedImpulses_.steps() != steps)
        simulatedImpulses_.setVehicle(data);
    return simulatedImpulses_;
}

double CDamageStudioReportDlg::eventTime() const
{
    CalcNode* shown = event();
    return double(host().currentTime()) - (shown ? double(shown->report.timeOffset()) : 0.0);
}

int CDamageStudioReportDlg::shownProfile() const
{
    DamageStudioRecord* record = currentRecord();
    CalcNode* shown = event();
    if (!record || !shown)
        return -1;
    const RPT_COLLISION_VEH* vehicleTable =
        shown->collisionSlots() && position_ >= 0 ? &(*shown->collisionSlots())[size_t(position_)] : nullptr;
    return currentProfile(*record, currentLayer(*record), vehicleTable, eventTime());
}

void CDamageStudioReportDlg::showProfile()
{
    DamageStudioRecord* record = currentRecord();
    const bool wasFilling = filling_;
    filling_ = true;
    profileCombo_->clear();
    const int layer = record ? currentLayer(*record) : 0;
    const int p = shownProfile();
    if (record && (layer == Simulated || layer == Dimensions)) {
        for (const std::string& item : profileItems(layer, layerTable(*record, layer).numCollisions))
            profileCombo_->addItem(qtText(item));
        const int stored = layerBlock(*record, layer).profile;
        profileCombo_->setCurrentIndex(itemOfProfile(layer, layer == Dimensions ? p : stored));
    }
    CollisionEntry* profile = record && p >= 0 && (layer == Simulated || layer == Dimensions)
                                  ? &profileEntry(*record, layer, p)
                                  : nullptr;
    if (!profile) {
        cdcEdit_->setText(qtText(studioText("None", "None")));
        azimuth_ = zenith_ = width_ = offset_ = elevation_ = 0;
        for (QLineEdit* edit : {azimuthEdit_, zenithEdit_, widthEdit_, offsetEdit_, elevationEdit_})
            edit->setText(QStringLiteral("0.0"));
        for (QSlider* slider : {azimuthSlider_, zenithSlider_, widthSlider_, offsetSlider_, elevationSlider_})
            slider->setValue(0);
        isUsed_->setChecked(false);
        fillCrushTable(nullptr);
        filling_ = wasFilling;
        applyProfileEnabling();
        return;
    }
    // The simulated damage shows the force direction of its impulse at the time; the dimensions
    // keep the one their code gave.
    azimuth_ = damageprofile::headFloat(*profile, 20);
    zenith_ = damageprofile::headFloat(*profile, 24);
    if (layer == Simulated) {
        float angles[2] = {0, 0};
        simulatedImpulses().pdofAngles(eventTime(), p, angles);
        azimuth_ = angles[0];
        zenith_ = angles[1];
    }
    width_ = damageprofile::width(*profile);
    offset_ = damageprofile::widthOffset(*profile);
    shownRow_ = shownElevationRow(*profile, layerBlock(*record, layer).elevationRow);
    setLayerElevationRow(*record, layer, shownRow_);
    elevation_ = damageprofile::rowLevel(*profile, shownRow_);
    cdcEdit_->setText(qtText(damageprofile::codeText(*profile)));
    profileFields_.load();
    const std::pair<const char*, QSlider*> sliders[] = {{"DamageStudioPDOFAzimuth", azimuthSlider_},
                                                        {"DamageStudioPDOFZenith", zenithSlider_},
                                                        {"DamageStudioWidth", widthSlider_},
                                                        {"DamageStudioOffset", offsetSlider_},
                                                        {"DamageStudioElevation", elevationSlider_}};
    const float values[] = {azimuth_, zenith_, width_, offset_, elevation_};
    for (size_t i = 0; i < 5; ++i)
        if (const ResourceNode* entry = studioEntry(sliders[i].first))
            setupFieldSlider(*entry, sliders[i].second, entry->convert(values[i], 1));
    zonesCombo_->setCurrentIndex(std::clamp(profile->words124[6], 2, damageprofile::kMaxPoints) - 2);
    elevationCombo_->setCurrentIndex(shownRow_);
    isUsed_->setChecked(profile->pulses[shownRow_].flag != 0);
    fillCrushTable(profile);
    filling_ = wasFilling;
    applyProfileEnabling();
}

void CDamageStudioReportDlg::fillCrushTable(const CollisionEntry* profile)
{
    crushTable_->setRowCount(0);
    if (!profile || !damageprofile::checkCdc(damageprofile::codeText(*profile), studioText("None", "None")).empty())
        return;
    const int points = std::clamp(profile->words124[6], 0, damageprofile::kMaxPoints);
    const CollisionEntry::Pulse& row = profile->pulses[std::clamp(shownRow_, 0, damageprofile::kMaxRows - 1)];
    crushTable_->setRowCount(points);
    const std::string label = studioText("DamageStudioCnum", "C");
    for (int i = 0; i < points; ++i) {
        auto* name = new QTableWidgetItem(qtText(label + std::to_string(i + 1)));
        name->setFlags(Qt::ItemIsEnabled);
        crushTable_->setItem(i, 0, name);
        crushTable_->setItem(i, 1, new QTableWidgetItem(shownValue("DamageStudioCrushDepth", row.first[i])));
        crushTable_->setItem(i, 2, new QTableWidgetItem(shownValue("DamageStudioFreeSpace", row.second[i])));
        auto* total = new QTableWidgetItem(shownValue("DamageStudioTotalCrush", row.first[i] + row.second[i]));
        total->setFlags(Qt::ItemIsEnabled);
        crushTable_->setItem(i, 3, total);
    }
    dirty_[Dimensions] = true;
}

void CDamageStudioReportDlg::applyProfileEnabling()
{
    DamageStudioRecord* record = currentRecord();
    const int layer = record ? currentLayer(*record) : -1;
    const bool inUse = inUse_->isChecked();
    const bool profiles = record && inUse && (layer == Simulated || layer == Dimensions);
    const bool dimensions = profiles && layer == Dimensions;
    for (QWidget* w : std::initializer_list<QWidget*>{profileCombo_, cdcEdit_, azimuthEdit_, zenithEdit_, zonesCombo_,
                                                      widthEdit_, offsetEdit_, elevationCombo_, isUsed_, crushTable_})
        w->setEnabled(profiles);
    for (QLineEdit* e : {cdcEdit_, azimuthEdit_, zenithEdit_, widthEdit_, offsetEdit_})
        e->setReadOnly(!dimensions);
    for (QSlider* s : {azimuthSlider_, zenithSlider_, widthSlider_, offsetSlider_})
        s->setEnabled(dimensions);
    const bool elevation = profiles && isUsed_->isChecked();
    elevationEdit_->setEnabled(elevation);
    elevationSlider_->setEnabled(elevation);
    crushTable_->setEditTriggers(dimensions ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    QPalette palette = crushTable_->palette();
    palette.setColor(QPalette::Text, dimensions ? this->palette().color(QPalette::Text)
                                                : this->palette().color(QPalette::Disabled, QPalette::Text));
    crushTable_->setPalette(palette);
}

void CDamageStudioReportDlg::cdcTextChanged()
{
    // A valid code's side sets the ranges of the offset, width and elevation sliders.
    CaVeDataNode* data = currentVehicleData();
    CalcNode* shown = event();
    if (!data || !shown)
        return;
    const damageprofile::VehicleBox box = damageprofile::vehicleExtents(*shown, *data);
    const damageprofile::Extents extents{box.minimum[0], box.maximum[0], box.minimum[1],
                                         box.maximum[1], box.minimum[2], box.maximum[2]};
    const std::optional<SliderRanges> ranges = cdcSliderRanges(upper(trimmed(cdcEdit_->text())), extents);
    if (!ranges)
        return;
    auto setRange = [](QSlider* slider, const char* key, float low, float high) {
        const ResourceNode* entry = studioEntry(key);
        if (!entry)
            return;
        const int scale = sliderScaleForField(*entry);
        const double a = double(entry->convert(low, 1)) * scale, b = double(entry->convert(high, 1)) * scale;
        slider->setRange(int(std::min(a, b)), int(std::max(a, b)));
    };
    setRange(offsetSlider_, "DamageStudioOffset", ranges->offsetMin, ranges->offsetMax);
    setRange(widthSlider_, "DamageStudioWidth", ranges->widthMin, ranges->widthMax);
    setRange(elevationSlider_, "DamageStudioElevation", ranges->elevationMin, ranges->elevationMax);
}

bool CDamageStudioReportDlg::saveProfile(int p)
{
    DamageStudioRecord* record = currentRecord();
    if (!record || p < 0)
        return true;
    const int layer = currentLayer(*record);
    if (layer != Simulated && layer != Dimensions)
        return true;
    CollisionEntry& profile = profileEntry(*record, layer, p);
    if (layer == Simulated) {
        // The method's values are shown, not edited: only the elevation row is the user's.
        double typed = 0;
        const ResourceNode* entry = studioEntry("DamageStudioElevation");
        if (isUsed_->isChecked()) {
            if (!takeFieldNumber(elevationEdit_, plainCaption(elevationLabel_->text()), typed) || (entry && checkFieldRange(typed, *entry))) {
                elevationCombo_->setCurrentIndex(shownRow_);
                elevationEdit_->setFocus();
                return false;
            }
            damageprofile::setRowLevel(profile, shownRow_, entry ? entry->convert(float(typed), 0) : float(typed));
        }
        profile.pulses[shownRow_].flag = isUsed_->isChecked() ? 1 : 0;
        setLayerElevationRow(*record, layer, shownRow_);
        return true;
    }
    if (!profileFields_.store())
        return false;
    const std::string code = upper(trimmed(cdcEdit_->text()));
    std::fill(std::begin(profile.text), std::end(profile.text), '\0');
    std::copy_n(code.begin(), std::min<size_t>(code.size(), sizeof profile.text - 1), profile.text);
    damageprofile::setHeadFloat(profile, 20, azimuth_);
    damageprofile::setHeadFloat(profile, 24, zenith_);
    setLayerElevationRow(*record, layer, shownRow_);
    profile.words124[6] = zonesCombo_->currentIndex() + 2;
    std::memcpy(&profile.words124[0], &width_, sizeof width_);
    std::memcpy(&profile.words124[1], &offset_, sizeof offset_);
    if (isUsed_->isChecked())
        damageprofile::setRowLevel(profile, shownRow_, elevation_);
    profile.pulses[shownRow_].flag = isUsed_->isChecked() ? 1 : 0;
    // The crush table's depths and free spaces of the row.
    const ResourceNode* depth = studioEntry("DamageStudioCrushDepth");
    const ResourceNode* space = studioEntry("DamageStudioFreeSpace");
    const int points = std::min(crushTable_->rowCount(), std::min(profile.words124[6], damageprofile::kMaxPoints));
    for (int i = 0; i < points; ++i) {
        double value = 0;
        if (QTableWidgetItem* item = crushTable_->item(i, 1); item && readFieldNumber(item->text(), value))
            profile.pulses[shownRow_].first[i] = depth ? depth->convert(float(value), 0) : float(value);
        if (QTableWidgetItem* item = crushTable_->item(i, 2); item && readFieldNumber(item->text(), value))
            profile.pulses[shownRow_].second[i] = space ? space->convert(float(value), 0) : float(value);
    }
    return true;
}

bool CDamageStudioReportDlg::applyCdc()
{
    DamageStudioRecord* record = currentRecord();
    CaVeDataNode* data = currentVehicleData();
    CalcNode* shown = event();
    if (!record || !data || !shown)
        return true;
    const int p = std::max(layerBlock(*record, Dimensions).profile, 0);
    setLayerProfile(*record, Dimensions, p);
    CollisionEntry& profile = profileEntry(*record, Dimensions, p);
    const damageprofile::VehicleBox box = damageprofile::vehicleExtents(*shown, *data);
    const SbVec3f cornerA(box.minimum[0], box.minimum[1], box.maximum[2]);
    const SbVec3f cornerB(box.maximum[0], box.maximum[1], box.minimum[2]);
    const std::string code = upper(trimmed(cdcEdit_->text()));
    const std::string none = studioText("None", "None");
    if (code.substr(0, 7) != damageprofile::codeText(profile).substr(0, 7)) {
        const std::string fault = damageprofile::checkCdc(code, none);
        if (!fault.empty() && fault != none) {
            showMessage(languageText(fault), MsgButtons::Ok, MsgIcon::Error);
            cdcEdit_->setFocus();
            cdcEdit_->selectAll();
            return false;
        }
        if (fault.empty()) {
            const damageprofile::Extents extents{box.minimum[0], box.maximum[0], box.minimum[1],
                                                 box.maximum[1], box.minimum[2], box.maximum[2]};
            damageprofile::profileFromCdc(profile, code, extents, cornerA, cornerB);
            showProfile();
        }
    }
    if (!saveProfile(p))
        return false;
    const SbVec3f centre = damageprofile::computeProfileCentre(profile, cornerA, cornerB);
    damageprofile::setHeadFloat(profile, 80, centre[0]);
    damageprofile::setHeadFloat(profile, 84, centre[1]);
    damageprofile::setHeadFloat(profile, 88, centre[2]);
    dirty_[Dimensions] = true;
    return true;
}

bool CDamageStudioReportDlg::apply()
{
    DamageStudioRecord* record = currentRecord();
    CalcNode* shown = event();
    setTransparencyFromEdit();
    if (!record || !shown)
        return true;
    // An edit left open in the crush table is taken first.
    if (crushTable_->currentItem() && crushTable_->isPersistentEditorOpen(crushTable_->currentItem()))
        crushTable_->closePersistentEditor(crushTable_->currentItem());
    crushTable_->setCurrentItem(nullptr);
    shown->damageStudioFlag = 1;
    storeCurrentCamera();
    const int layer = currentLayer(*record);
    if (layer == Simulated) {
        const int p = shownProfile();
        if (p >= 0) {
            if (!saveProfile(p))
                return false;
            measureSimulatedProfile();
            dirty_[Dimensions] = true;
        }
    } else if (layer == Dimensions) {
        if (!applyCdc())
            return false;
    }
    host().markCaseModified();
    rebuildStudioScene();
    showRecord();
    return true;
}

void CDamageStudioReportDlg::changeProfile(int item)
{
    DamageStudioRecord* record = currentRecord();
    CalcNode* shown = event();
    if (filling_ || !record || !shown)
        return;
    const int layer = currentLayer(*record);
    if (layer != Simulated && layer != Dimensions)
        return;
    const int chosen = profileOfItem(layer, item);
    storeCurrentCamera();
    if (chosen != layerBlock(*record, layer).profile) {
        // The controls go into the profile shown until now.
        if (!saveProfile(shownProfile())) {
            filling_ = true;
            profileCombo_->setCurrentIndex(itemOfProfile(layer, layerBlock(*record, layer).profile));
            filling_ = false;
            return;
        }
    }
    setLayerProfile(*record, layer, chosen);
    host().markCaseModified();
    if (chosen >= 0 && layer == Simulated) {
        // The impulse from the vehicle's table, keeping the profile's number of points; the view
        // goes to the impulse's start.
        const RPT_COLLISION_VEH* vehicleTable =
            shown->collisionSlots() ? &(*shown->collisionSlots())[size_t(position_)] : nullptr;
        if (vehicleTable && chosen < RPT_COLLISION_VEH::kMaxCollisions) {
            CollisionEntry& profile = profileEntry(*record, Simulated, chosen);
            const int points = profile.words124[6];
            profile = vehicleTable->collisions[chosen];
            if (points >= 2 && points != profile.words124[6]) {
                profile.words124[6] = points;
                measureSimulatedProfile();
            }
            const dsimpulse::ImpulseData impulses(vehicleTable, nullptr);
            host().goToTime(float(shown->report.timeOffset() + impulses.startTime(chosen)));
        }
    } else if (chosen >= 0 && layer == Dimensions) {
        host().goToTime(0.0f);
    }
    dirty_[Dimensions] = true;
    showRecord();
    bringGraphicsUptoDate();
}

void CDamageStudioReportDlg::changeZones(int index)
{
    DamageStudioRecord* record = currentRecord();
    if (filling_ || !record)
        return;
    const int layer = currentLayer(*record);
    const int p = shownProfile();
    if (p < 0 || (layer != Simulated && layer != Dimensions))
        return;
    CollisionEntry& profile = profileEntry(*record, layer, p);
    const int m = index + 2;
    const bool validCode = damageprofile::checkCdc(damageprofile::codeText(profile), studioText("None", "None")).empty();
    if (layer == Dimensions) {
        if (validCode)
            damageprofile::resampleZones(profile, m);
    } else {
        profile.words124[6] = m;
        measureSimulatedProfile();
    }
    host().markCaseModified();
    fillCrushTable(validCode ? &profile : nullptr);
    dirty_[Dimensions] = true;
    bringGraphicsUptoDate();
}

void CDamageStudioReportDlg::changeElevationRow(int row)
{
    DamageStudioRecord* record = currentRecord();
    if (filling_ || !record)
        return;
    const int layer = currentLayer(*record);
    const int p = shownProfile();
    if (p < 0 || row == shownRow_ || (layer != Simulated && layer != Dimensions))
        return;
    CollisionEntry& profile = profileEntry(*record, layer, p);
    // The row left keeps its elevation (when used and in range) and its use.
    if (isUsed_->isChecked()) {
        double typed = 0;
        const ResourceNode* entry = studioEntry("DamageStudioElevation");
        if (!takeFieldNumber(elevationEdit_, plainCaption(elevationLabel_->text()), typed) || (entry && checkFieldRange(typed, *entry))) {
            filling_ = true;
            elevationCombo_->setCurrentIndex(shownRow_);
            filling_ = false;
            elevationEdit_->setFocus();
            return;
        }
        damageprofile::setRowLevel(profile, shownRow_, entry ? entry->convert(float(typed), 0) : float(typed));
    }
    profile.pulses[shownRow_].flag = isUsed_->isChecked() ? 1 : 0;
    shownRow_ = std::clamp(row, 0, damageprofile::kMaxRows - 1);
    setLayerElevationRow(*record, layer, shownRow_);
    filling_ = true;
    isUsed_->setChecked(profile.pulses[shownRow_].flag != 0);
    elevation_ = damageprofile::rowLevel(profile, shownRow_);
    elevationEdit_->setText(shownValue("DamageStudioElevation", elevation_));
    filling_ = false;
    applyProfileEnabling();
    const bool validCode = damageprofile::checkCdc(damageprofile::codeText(profile), studioText("None", "None")).empty();
    fillCrushTable(validCode ? &profile : nullptr);
    host().markCaseModified();
    bringGraphicsUptoDate();
}

void CDamageStudioReportDlg::measureSimulatedProfile()
{
    DamageStudioRecord* record = currentRecord();
    CaVeDataNode* data = currentVehicleData();
    CalcNode* shown = event();
    if (!record || !data || !shown)
        return;
    const double t = eventTime();
    const dsimpulse::ImpulseData& impulses = simulatedImpulses();
    const int i = impulses.impulseAt(t);
    if (i >= 0)
        storeSimulatedValues(profileEntry(*record, Simulated, i), impulses, i, t);
    const int p = shownProfile();
    if (p >= 0 && currentLayer(*record) == Simulated) {
        CollisionEntry& profile = profileEntry(*record, Simulated, p);
        damageprofile::profileAtTime(profile, *shown, *data, profile.words124[6], t);
    }
    dirty_[Dimensions] = true;
}

SoNode* CDamageStudioReportDlg::dimensionBody(const CollisionEntry* profile)
{
    CaVeDataNode* data = currentVehicleData();
    CalcNode* shown = event();
    if (!data || !shown || !data->hasVehicleNode())
        return nullptr;
    auto* kit = new VehicleKit(&data->getVehicleNode());
    kit->ref();
    kit->rebuild(1);
    auto* mesh = dynamic_cast<VehicleBodyMesh*>(data->bodyMesh());
    if (mesh && mesh->hasMesh()) {
        // An undeformed copy of the body, each vertex moved along the crush direction onto the
        // surface of a profile whose code is valid.
        SoSeparator* copy = mesh->copyOfBody(true);
        copy->ref();  // an action applied to it must not take it away
        copy->setName("dimensionBody");
        if (profile && damageprofile::checkCdc(damageprofile::codeText(*profile), studioText("None", "None")).empty()) {
            const damageprofile::VehicleBox box = damageprofile::vehicleExtents(*shown, *data);
            const damageprofile::ProfileGrid grid = damageprofile::buildProfileGrid(*profile, box.minimum, box.maximum);
            const SbVec3f direction = damageprofile::crushDirection(profile->word112);
            const Vector3 origin = mesh->getOrigin();
            SoSearchAction search;
            search.setType(SoCoordinate3::getClassTypeId());
            search.setInterest(SoSearchAction::ALL);
            search.apply(copy);
            for (int k = 0; k < search.getPaths().getLength(); ++k) {
                auto* coordinates = static_cast<SoCoordinate3*>(search.getPaths()[k]->getTail());
                std::vector<Vector3> points(size_t(coordinates->point.getNum()));
                for (size_t v = 0; v < points.size(); ++v) {
                    const SbVec3f& at = coordinates->point[int(v)];
                    points[v].set(at[0] - origin.x, at[1] - origin.y, at[2] - origin.z);
                }
                if (projectOntoProfile(points, grid, direction) == 0)
                    continue;
                SbVec3f* edited = coordinates->point.startEditing();
                for (size_t v = 0; v < points.size(); ++v)
                    edited[v].setValue(points[v].x + origin.x, points[v].y + origin.y, points[v].z + origin.z);
                coordinates->point.finishEditing();
            }
        }
        kit->addBodyMesh(copy);
        copy->unref();
        kit->body()->getGeometrySwitch()->whichChild.disconnect();
        kit->body()->setGeometryChild(kit->getBodyGeometryCount() - 1);
    }
    auto* hierarchy = new VehicleHierarchyKit;
    hierarchy->shareParts(kit->hierarchy());
    // The kit stays while its parts are drawn; the one before goes once its drawing is replaced.
    if (replacedKit_)
        replacedKit_->unref();
    replacedKit_ = dimensionKit_;
    dimensionKit_ = kit;
    return hierarchy;
}

void CDamageStudioReportDlg::updateProfileLayer(bool simulatedInUse, bool dimensionsInUse)
{
    DamageStudioRecord* record = currentRecord();
    CaVeDataNode* data = currentVehicleData();
    CalcNode* shown = event();
    if (!record || !studio_ || !data || !shown)
        return;
    const int layer = currentLayer(*record);
    if (!(dirty_[Dimensions] || dimensionsInUse) ||
        !((layer == Simulated && simulatedInUse) || (layer == Dimensions && dimensionsInUse)))
        return;
    const double t = eventTime();
    const damageprofile::VehicleBox box = damageprofile::vehicleExtents(*shown, *data);
    const SbVec3f cornerA(box.minimum[0], box.minimum[1], box.maximum[2]);
    const SbVec3f cornerB(box.maximum[0], box.maximum[1], box.minimum[2]);
    const int p = shownProfile();
    const std::string none = studioText("None", "None");
    if (layer == Dimensions) {
        studio_->setLayerOn(Dimensions, true);
        CollisionEntry* profile = p >= 0 ? &profileEntry(*record, Dimensions, p) : nullptr;
        studio_->setSimulationVehicle(dimensionBody(profile));
        if (replacedKit_) {
            replacedKit_->unref();
            replacedKit_ = nullptr;
        }
        studio_->setLayerTransparency(Simulated, layerBlock(*record, Dimensions).transparency);
        if (profile && damageprofile::checkCdc(damageprofile::codeText(*profile), none).empty()) {
            const dsimpulse::ImpulseData impulses(&layerTable(*record, Dimensions), &data->outputTrack);
            setDamageProfile(*studio_, *profile, shownRow_, cornerA, cornerB, t, impulses, p, profileDisplay(), true);
        } else if (DamageStudioViewKit* kit = studio_->existingLayer(Dimensions)) {
            kit->child()->removeAllChildren();
        }
        return;
    }
    const RPT_COLLISION_VEH* vehicleTable =
        shown->collisionSlots() ? &(*shown->collisionSlots())[size_t(position_)] : nullptr;
    const dsimpulse::ImpulseData windows(vehicleTable, nullptr);
    if (p < 0 || !windows.inWindow(t, p)) {
        studio_->setLayerOn(Dimensions, false);
        return;
    }
    studio_->setLayerOn(Dimensions, true);
    setDamageProfile(*studio_, profileEntry(*record, Simulated, p), shownRow_, cornerA, cornerB, t,
                     simulatedImpulses(), p, profileDisplay());
}

ProfileDisplay CDamageStudioReportDlg::profileDisplay() const
{
    float pdof[3], crush[3];
    variables_->getPdofColor(pdof);
    variables_->getCrushColor(crush);
    return profileDisplayOf(variables_->pdofDisplay, variables_->vectorDisplay, pdof, crush);
}

void CDamageStudioReportDlg::timeChanged(void* window, SoSensor*)
{
    // The simulated damage's profile follows the playback time.
    auto* self = static_cast<CDamageStudioReportDlg*>(window);
    DamageStudioRecord* record = self->currentRecord();
    if (!record || currentLayer(*record) != Simulated || !self->studio_)
        return;
    self->measureSimulatedProfile();
    self->showProfile();
    self->bringGraphicsUptoDate();
}
