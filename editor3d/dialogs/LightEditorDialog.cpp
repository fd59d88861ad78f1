#include "editor3d/dialogs/LightEditorDialog.h"

#include "editor3d/Editor.h"
#include "editor3d/ShapeDialogRules.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/DialogFields.h"
#include "kits/scene/PickableLightKit.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <Inventor/nodes/SoLight.h>
#include <Inventor/nodes/SoSpotLight.h>
#include <Inventor/nodes/SoTransform.h>

#include <array>
#include <cmath>

namespace editor3d {

namespace {

const std::array<const char*, 3> kDirectionEntries = {"EdHuLightPosAngle", "EdVeLightPosAngle", "EdEnLightPosAngle"};
const std::array<const char*, 3> kValueEntries = {"LightIntensity", "LightDropOff", "LightAngle"};

QString languageQString(const char* label)
{
    return QString::fromStdString(languageText(label));
}

int lightDialogMode(bool& invalid, bool say)
{
    const int mode = dialogEntryMode(theConfiguration() ? theConfiguration()->currentMode : 2, invalid);
    if (invalid && say)
        showMessageKey("ErInvalidMode", MsgButtons::Ok, MsgIcon::Error);
    return mode;
}

}  // namespace

LightEditorDialog::LightEditorDialog(Editor* editor, QWidget* parent) : CQelDialog(parent), editor_(editor)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    setWindowTitle(languageQString("EdLightEditorLbl"));

    const int ids[FieldCount] = {IDC_X, IDC_Y, IDC_Z, IDC_AZIMUTH, IDC_ZENITH, IDC_INTENSITY, IDC_DROPOFF, IDC_CONE};
    const int captionIds[FieldCount] = {3157, 3158, 3159, 4349, 4351, 3186, 3187, 3188};
    for (int f = 0; f < FieldCount; ++f) {
        edits_[f] = withControlId(new QLineEdit, ids[f]);
        edits_[f]->setAlignment(Qt::AlignRight);
        captions_[f] = withControlId(new QLabel, captionIds[f]);
        captions_[f]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connectCaption(captions_[f], edits_[f]);
    }

    // Left: position and direction above the transform space.
    auto* left = new QGridLayout;
    for (int f = X; f <= Zenith; ++f) {
        left->addWidget(captions_[f], f, 0);
        left->addWidget(edits_[f], f, 1);
    }
    space_ = withControlId(new QComboBox, IDC_SPACE);
    space_->addItems({languageQString("EdXformGlobal"), languageQString("EdXformLocal")});
    left->addWidget(space_, 5, 0, 1, 2);
    left->setRowStretch(6, 1);

    // Right: on, type, and the three values with their sliders.
    auto* right = new QGridLayout;
    on_ = withControlId(new QCheckBox(QStringLiteral("Light Is On")), IDC_ON);
    right->addWidget(on_, 0, 0, 1, 3);
    typeCaption_ = withControlId(new QLabel(QStringLiteral("Type :  ")), 3182);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(typeCaption_);
    const char* typeTexts[3] = {"Directional", "Point", "Spot"};
    const int typeIds[3] = {IDC_DIRECTIONAL, IDC_POINT, IDC_SPOT};
    for (int t = 0; t < 3; ++t) {
        types_[t] = withControlId(new QRadioButton(QString::fromLatin1(typeTexts[t])), typeIds[t]);
        typeRow->addWidget(types_[t]);
    }
    right->addLayout(typeRow, 1, 0, 1, 3);
    const int sliderIds[3] = {IDC_INTENSITY_SLIDER, IDC_DROPOFF_SLIDER, IDC_CONE_SLIDER};
    for (int i = 0; i < 3; ++i) {
        const Field field = static_cast<Field>(Intensity + i);
        sliders_[i] = withControlId(new QSlider(Qt::Horizontal), sliderIds[i]);
        // Room to move at any scale factor (the fields beside them would squeeze them away).
        sliders_[i]->setMinimumWidth(80);
        right->addWidget(captions_[field], 2 + i, 0);
        right->addWidget(sliders_[i], 2 + i, 1);
        right->addWidget(edits_[field], 2 + i, 2);
        connect(sliders_[i], &QSlider::valueChanged, this, [this, field](int position) {
            if (!sliderUpdating())
                sliderMoved(field, position);
        });
        connect(edits_[field], &QLineEdit::textEdited, this, [this, field] { fieldEdited(field); });
    }
    right->setColumnStretch(1, 1);
    right->setRowStretch(5, 1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto* colorButton = withControlId(new QPushButton(QStringLiteral("Color...")), IDC_COLOR);
    colorButton->setAutoDefault(false);
    auto* applyButton = withControlId(new QPushButton(languageQString("EdApplyButton")), IDC_APPLY);
    applyButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(colorButton);
    buttons->addStretch(1);
    buttons->addWidget(applyButton);
    buttons->addStretch(1);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(columns);
    whole->addLayout(buttons);

    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
    connect(colorButton, &QPushButton::clicked, this, [this] { openColors(); });
    connect(on_, &QCheckBox::clicked, this, [this] {
        lightOn();
        objectToDialog();
    });
    for (int t = 0; t < 3; ++t)
        connect(types_[t], &QRadioButton::clicked, this, [this, t] { chooseType(static_cast<LightType>(t)); });

    display_[Intensity] = 1.0f;
    display_[DropOff] = 0.5f;
    display_[Cone] = 1.0f;
    refreshLabels();
}

QSlider* LightEditorDialog::slider(Field field) const
{
    return field >= Intensity && field <= Cone ? sliders_[field - Intensity] : nullptr;
}

SoLight* LightEditorDialog::watchedLight() const
{
    if (!editor_)
        return nullptr;
    SoNode* watched = editor_->toolController().watchedNode();
    return watched && watched->isOfType(SoLight::getClassTypeId()) ? static_cast<SoLight*>(watched) : nullptr;
}

const ResourceNode* LightEditorDialog::entry(Field field, int mode) const
{
    Resources* resources = theResources();
    if (!resources)
        return nullptr;
    const int m = mode >= 0 && mode <= 2 ? mode : 2;
    if (field <= Z)
        return resources->findNode(entryOf(ShapeMember::Box, ShapeField::X, m));
    if (field <= Zenith)
        return resources->findNode(kDirectionEntries[m]);
    return resources->findNode(kValueEntries[field - Intensity]);
}

int LightEditorDialog::component(Field field) const
{
    switch (field) {
    case X:
    case Azimuth: return 0;
    case Y:
    case Zenith: return 1;
    case Z: return 2;
    default: return -1;
    }
}

void LightEditorDialog::writeField(Field field, int mode, bool invalid, bool zeroShown)
{
    const ResourceNode* found = entry(field, mode);
    if (!found)
        return;
    const bool zero = zeroShown || invalid || mode == 2;
    QString text = QString::fromStdString(fieldValueText(found->format, display_[field], zero)).trimmed();
    if (field <= Zenith && text.startsWith(QStringLiteral("-0.00")) && text.toDouble() == 0.0)
        text = QStringLiteral("0.00");
    edits_[field]->setText(text);
}

void LightEditorDialog::refreshLabels()
{
    bool invalid = false;
    const int mode = lightDialogMode(invalid, true);
    const CoordForm form = mode == 2 ? CoordForm::A : CoordForm::C;
    for (Field first : {X, Azimuth}) {
        const ResourceNode* coord = entry(first, mode);
        if (!coord)
            continue;
        const auto texts = coordCaptions(form, coord->text, coord->unitName().value_or(""),
                                         {coord->componentNames[0], coord->componentNames[1], coord->componentNames[2]});
        const int count = first == X ? 3 : 2;
        for (int i = 0; i < count; ++i)
            captions_[first + i]->setText(QString::fromStdString(texts[static_cast<size_t>(i)]));
    }
    for (Field value : {Intensity, DropOff, Cone})
        if (const ResourceNode* found = entry(value, mode))
            captions_[value]->setText(
                QString::fromStdString(lightValueCaption(found->text, found->unitName().value_or("*"))));
}

void LightEditorDialog::setTranslation(float x, float y, float z)
{
    x_ = x;
    y_ = y;
    z_ = z;
    bool invalid = false;
    const int mode = lightDialogMode(invalid, true);
    const float internal[3] = {x, y, z};
    for (int f = X; f <= Z; ++f) {
        const ResourceNode* found = entry(static_cast<Field>(f), mode);
        display_[f] = found ? found->convert(internal[f], 1) : internal[f];
        writeField(static_cast<Field>(f), mode, invalid, false);
    }
}

void LightEditorDialog::setRotation(float yaw, float pitch, float roll)
{
    if (applying_)
        return;
    lightAnglesOfOrientation(yaw, pitch, roll, azimuth_, zenith_);
    bool invalid = false;
    const int mode = lightDialogMode(invalid, true);
    const float internal[2] = {azimuth_, zenith_};
    for (int f = Azimuth; f <= Zenith; ++f) {
        const ResourceNode* found = entry(static_cast<Field>(f), mode);
        display_[f] = found ? found->convert(internal[f - Azimuth], 1) : internal[f - Azimuth];
        writeField(static_cast<Field>(f), mode, invalid, false);
    }
}

void LightEditorDialog::getPlacement(float& x, float& y, float& z, float& a, float& b, float& c) const
{
    x = x_;
    y = y_;
    z = z_;
    a = azimuth_;
    b = zenith_;
    c = 0;
}

void LightEditorDialog::enableControls(bool on)
{
    const LightType type = types_[2]->isChecked()   ? LightType::Spot
                           : types_[0]->isChecked() ? LightType::Directional
                                                    : LightType::Point;
    const LightControlsEnabled enabled = lightControlsEnabled(on, type);
    typeCaption_->setEnabled(enabled.types);
    for (QRadioButton* radio : types_)
        radio->setEnabled(enabled.types);
    for (QWidget* control : {static_cast<QWidget*>(edits_[Intensity]), static_cast<QWidget*>(captions_[Intensity]),
                             static_cast<QWidget*>(sliders_[0])})
        control->setEnabled(enabled.intensity);
    for (Field field : {DropOff, Cone}) {
        edits_[field]->setEnabled(enabled.spot);
        captions_[field]->setEnabled(enabled.spot);
        sliders_[field - Intensity]->setEnabled(enabled.spot);
    }
    for (Field field : {Azimuth, Zenith}) {
        edits_[field]->setEnabled(enabled.direction);
        captions_[field]->setEnabled(enabled.direction);
    }
}

void LightEditorDialog::objectToDialog()
{
    if (!refreshAllowed_)
        return;
    SoLight* light = watchedLight();
    if (!light)
        return;
    const LightType type = lightTypeOf(light);
    const bool on = light->on.getValue();
    const float values[3] = {
        light->intensity.getValue(),
        type == LightType::Spot ? static_cast<SoSpotLight*>(light)->dropOffRate.getValue() : 0.0f,
        type == LightType::Spot ? static_cast<SoSpotLight*>(light)->cutOffAngle.getValue() : 0.0f};
    // The light's own values are the ones Light Is On gives back to it, not those of the light
    // applied before. (While Apply runs, its own values are on their way into the light.)
    if (!applying_)
        intensity_ = values[0];
    if (!applying_ && type == LightType::Spot) {
        dropOff_ = values[1];
        cutOff_ = values[2];
    }
    for (int t = 0; t < 3; ++t)
        types_[t]->setChecked(t == static_cast<int>(type));
    if (onSync_)
        on_->setChecked(on);
    enableControls(on);
    bool invalid = false;
    const int mode = lightDialogMode(invalid, false);
    for (int i = 0; i < 3; ++i) {
        const Field field = static_cast<Field>(Intensity + i);
        const ResourceNode* found = entry(field, mode);
        display_[field] = found ? found->convert(values[i], 1) : values[i];
        if (found) {
            const FieldSliderRange range = fieldSliderRange(*found, display_[field]);
            SliderUpdate updating;
            sliders_[i]->setRange(range.minimum, range.maximum);
            sliders_[i]->setValue(range.position);
        }
        writeField(field, mode, invalid, true);
    }
    for (Field field : {X, Y, Z, Azimuth, Zenith})
        if (edits_[field]->text().startsWith(QStringLiteral("-0.00")) && edits_[field]->text().toDouble() == 0.0)
            edits_[field]->setText(QStringLiteral("0.00"));
}

void LightEditorDialog::sliderMoved(Field field, int position)
{
    const ResourceNode* found = entry(field, 2);
    const int scale = found ? sliderScaleForField(*found) : 100;
    display_[field] = static_cast<float>(sliderValueOf(position, scale));
    SliderUpdate updating;
    edits_[field]->setText(QString::fromStdString(
        formatNumber(found ? lowerCaseFormat(found->format) : std::string("%.2f"), display_[field])).trimmed());
}

void LightEditorDialog::fieldEdited(Field field)
{
    if (sliderUpdating())
        return;
    bool ok = false;
    const double value = edits_[field]->text().toDouble(&ok);
    if (!ok)
        return;
    const ResourceNode* found = entry(field, 2);
    const int scale = found ? sliderScaleForField(*found) : 100;
    SliderUpdate updating;
    sliders_[field - Intensity]->setValue(sliderPositionOf(value, scale));
}

bool LightEditorDialog::apply()
{
    applying_ = true;
    for (Field field : {X, Y, Z, Azimuth, Zenith})
        if (edits_[field]->text().trimmed().startsWith(QStringLiteral("-0.00")))
            edits_[field]->setText(QStringLiteral("0.00"));
    std::array<float, FieldCount> typed = display_;
    for (int f = 0; f < FieldCount; ++f) {
        if (!edits_[f]->isEnabled() && f >= Intensity)
            continue;
        double number = 0;
        if (!takeFieldNumber(edits_[f], plainCaption(captions_[f]->text()), number)) {
            applying_ = false;
            return false;
        }
        typed[f] = static_cast<float>(number);
    }
    onSync_ = false;
    bool invalid = false;
    int mode = lightDialogMode(invalid, true);
    for (int f = 0; f < FieldCount; ++f) {
        const ResourceNode* found = entry(static_cast<Field>(f), mode);
        if (!found)
            continue;
        const bool refused = f <= Zenith ? checkCoordRange(typed[f], *found, component(static_cast<Field>(f))) != 0
                                         : checkFieldRange(typed[f], *found) != 0;
        if (refused) {
            edits_[f]->setFocus(Qt::OtherFocusReason);
            edits_[f]->selectAll();
            onSync_ = true;
            applying_ = false;
            return false;
        }
    }
    display_ = typed;
    mode = lightDialogMode(invalid, true);
    auto internal = [&](Field field) {
        const ResourceNode* found = entry(field, mode);
        return found ? found->convert(display_[field], 0) : display_[field];
    };
    x_ = internal(X);
    y_ = internal(Y);
    z_ = internal(Z);
    azimuth_ = internal(Azimuth);
    zenith_ = internal(Zenith);
    intensity_ = internal(Intensity);
    if (edits_[DropOff]->isEnabled()) {
        dropOff_ = internal(DropOff);
        cutOff_ = internal(Cone);
    }
    for (int f = 0; f < FieldCount; ++f)
        writeField(static_cast<Field>(f), mode, invalid, false);
    applyPlacement();
    lightOn();
    if (SoLight* light = watchedLight())
        light->on = on_->isChecked();
    onSync_ = true;
    applying_ = false;
    return true;
}

void LightEditorDialog::applyPlacement()
{
    if (!editor_)
        return;
    EditorToolController& controller = editor_->toolController();
    const int pending = controller.watchedNode() ? editor_->addPendingObject() : 1;
    SoNode* target = controller.editedTransform() ? controller.editedTransform() : editor_->createdTransform();
    if (target && target->isOfType(SoTransform::getClassTypeId()))
        static_cast<SoTransform*>(target)->translation.setValue(x_, y_, z_);
    PickableShapeKit* kit = controller.currentKit();
    if (kit && kit->isOfType(PickableLightKit::getClassTypeId())) {
        float roll = 0, pitch = 0, yaw = 0;
        lightOrientationOf(azimuth_, zenith_, roll, pitch, yaw);
        kit->setOrientation(roll, pitch, yaw);
        kit->setPosition(x_, y_, z_);
    }
    if (pending == 1)
        editor_->endCreateMode();
}

void LightEditorDialog::lightOn()
{
    SoLight* light = watchedLight();
    if (!light)
        return;
    const bool wasSync = onSync_;
    onSync_ = false;
    light->on = on_->isChecked();
    light->intensity = intensity_;
    if (lightTypeOf(light) == LightType::Spot) {
        static_cast<SoSpotLight*>(light)->dropOffRate = dropOff_;
        static_cast<SoSpotLight*>(light)->cutOffAngle = cutOff_;
    }
    onSync_ = wasSync;
}

void LightEditorDialog::chooseType(LightType type)
{
    if (!editor_)
        return;
    PickableShapeKit* kit = editor_->toolController().currentKit();
    if (!kit || !kit->isLight())
        return;
    refreshAllowed_ = false;
    kit->changeLightType(static_cast<int>(type));
    if (type == LightType::Spot)
        if (SoLight* light = kit->getLight(); light && light->isOfType(SoSpotLight::getClassTypeId()))
            cutOff_ = static_cast<SoSpotLight*>(light)->cutOffAngle.getValue();
    refreshAllowed_ = true;
    objectToDialog();
}

void LightEditorDialog::openColors()
{
    SoLight* light = watchedLight();
    refreshAllowed_ = false;
    if (!colors_) {
        colors_ = new QColorDialog(this);
        colors_->setOption(QColorDialog::NoButtons, true);
        colors_->setModal(false);
        colors_->setWindowTitle(QStringLiteral("Light Color"));
        connect(colors_, &QColorDialog::currentColorChanged, this, [this](const QColor& colour) {
            // The light the tool controller watches now takes the colour at once.
            if (SoLight* watched = watchedLight())
                watched->color.setHSVValue(static_cast<float>(colour.hsvHueF() < 0 ? 0 : colour.hsvHueF()),
                                           static_cast<float>(colour.hsvSaturationF()),
                                           static_cast<float>(colour.valueF()));
        });
    }
    if (light) {
        const SbColor c = light->color.getValue();
        colors_->setCurrentColor(QColor::fromRgbF(c[0], c[1], c[2]));
    }
    colors_->show();
    colors_->raise();
    refreshAllowed_ = true;
}

void LightEditorDialog::changeEvent(QEvent* event)
{
    CQelDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        refreshLabels();
}

// --- The controller's side ----------------------------------------------------------------------

LightObjectDialog::LightObjectDialog(Editor* editor, QWidget* parent) : dialog_(new LightEditorDialog(editor, parent))
{
}

LightObjectDialog::~LightObjectDialog()
{
    delete dialog_.data();
}

void LightObjectDialog::setTranslation(float x, float y, float z)
{
    if (dialog_)
        dialog_->setTranslation(x, y, z);
}

void LightObjectDialog::setRotation(float yaw, float pitch, float roll)
{
    if (dialog_)
        dialog_->setRotation(yaw, pitch, roll);
}

void LightObjectDialog::getPlacement(float& x, float& y, float& z, float& a, float& b, float& c)
{
    if (dialog_)
        dialog_->getPlacement(x, y, z, a, b, c);
}

void LightObjectDialog::objectToDialog()
{
    if (dialog_)
        dialog_->objectToDialog();
}

void LightObjectDialog::applyPlacement()
{
    if (dialog_)
        dialog_->applyPlacement();
}

void LightObjectDialog::showDialog()
{
    if (!dialog_)
        return;
    dialog_->show();
    // Placed once, when first shown; from then on it comes back where the user left it (a
    // dialog shown again is otherwise centred over its owner anew).
    dialog_->setAttribute(Qt::WA_Moved);
    dialog_->raise();
}

void LightObjectDialog::hideDialog()
{
    if (dialog_)
        dialog_->hide();
}

bool LightObjectDialog::isDialogShown() const
{
    return dialog_ && dialog_->isVisible();
}

}  // namespace editor3d
