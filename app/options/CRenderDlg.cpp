/*
 * Edits the render options on working values and writes them back on OK. The constructor copies
 * the stored options, binds the three quality members to edit boxes and sliders, and sets the
 * buttons from the copy. onOk reads the buttons and members into the settings first and then
 * applies that same options object to the viewer and, through the hook, to the result windows. The
 * faces-only switch is kept apart, in the application profile.
 */
#include "app/options/CRenderDlg.h"
#include "app/AppHelpers.h"

#include "app/GlobalFieldAccess.h"
#include "app/options/RenderSettings.h"
#include "foundation/Configuration.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CQelSlider.h"
#include "platform/ProfileFile.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kProfileSection = "Render";
constexpr const char* kFacesOnlyKey = "ShowFacesOnly";

// Builds a titled box with one radio button per id and text pair. The layout makes the buttons
// children of their box, and radio buttons with the same parent exclude each other, so each box
// holds its own independent choice.
QGroupBox* radioGroup(const QString& title, std::initializer_list<std::pair<int, const char*>> buttons)
{
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    for (const auto& [id, text] : buttons)
        layout->addWidget(withControlId(new QRadioButton(QString::fromLatin1(text)), id));
    layout->addStretch(1);
    return box;
}

}  // namespace

CRenderDlg::CRenderDlg(SoQtViewer* viewer, SoLightModel* lightModel, const std::string& profilePath, QWidget* parent)
    : CQelDialog(parent), viewer_(viewer), lightModel_(lightModel), profilePath_(profilePath)
{
    setWindowTitle(qs(languageText("OpSurfaceTitle")));
    auto* layout = new QVBoxLayout(this);

    auto* groups = new QHBoxLayout;
    groups->addWidget(radioGroup(tr("Human"), {{IDC_HUMAN_ACTUAL, "Actual"}, {IDC_HUMAN_SIMPLE, "Simple"}}));
    groups->addWidget(radioGroup(tr("Vehicle"), {{IDC_VEH_ACTUAL, "Actual"}, {IDC_VEH_SIMPLE, "Simple"}}));
    groups->addWidget(radioGroup(tr("Shading"), {{IDC_PHONG, "Phong"}, {IDC_FLAT, "Flat"},
                                                 {IDC_WIREFRAME, "Wireframe"}, {IDC_HIDDEN, "Hidden"}}));
    groups->addWidget(radioGroup(tr("Complexity"), {{IDC_OBJECT_SPACE, "Object"}, {IDC_SCREEN_SPACE, "Screen"}}));
    layout->addLayout(groups);

    auto* checks = new QHBoxLayout;
    auto* lights = withControlId(new QCheckBox(qs(languageText("OpSurfaceLights"))), IDC_LIGHTS_ON);
    auto* facesOnly = withControlId(new QCheckBox(qs(languageText("OpFacesOnly"))), IDC_FACES_ONLY);
    checks->addWidget(lights);
    checks->addWidget(facesOnly);
    checks->addStretch(1);
    layout->addLayout(checks);

    const Configuration* configuration = theConfiguration();
    // This is a copy, so nothing done in the dialog reaches the settings before onOk; without
    // settings the default options are shown.
    const RenderOptions options = configuration ? configuration->renderOptions : RenderOptions();
    antiAliasing_ = options.antiAliasLevel;
    // The dialog works on ten times the stored quality: a stored 0.5 is edited as 5.0, and onOk
    // divides by 10 again. Both places must use the same factor.
    renderQuality_ = options.renderQuality * 10.0f;
    textureQuality_ = options.textureQuality;

    // The three quality values: caption, slider and edit box per row, in the order OK checks them.
    auto* quality = new QGroupBox(tr("Quality"));
    auto* grid = new QGridLayout(quality);
    // The value pointer refers to a member of the dialog and not to a local, because the field
    // binding outlives the constructor and onOk reads the member.
    struct Row {
        const char* entry;
        int labelId, sliderId, editId;
        float* value;
    };
    const Row rows[] = {
        {"OpSurfaceRenderQuality", IDC_RENDER_LABEL, IDC_RENDER_SLIDER, IDC_RENDER_EDIT, &renderQuality_},
        {"OpSurfaceTextureQuality", IDC_TEXTURE_LABEL, IDC_TEXTURE_SLIDER, IDC_TEXTURE_EDIT, &textureQuality_},
        {"OpSurfaceAntiAliasing", IDC_ANTIALIAS_LABEL, IDC_ANTIALIAS_SLIDER, IDC_ANTIALIAS_EDIT, &antiAliasing_},
    };
    int r = 0;
    for (const Row& row : rows) {
        auto* label = withControlId(new QLabel, row.labelId);
        auto* slider = withControlId(new CQelSlider, row.sliderId);
        slider->setOrientation(Qt::Horizontal);
        auto* edit = withControlId(new QLineEdit, row.editId);
        edit->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
        grid->addWidget(label, r, 0);
        grid->addWidget(slider, r, 1);
        grid->addWidget(edit, r, 2);
        grid->setColumnStretch(1, 1);
        // Without a language entry there is no range, scale or format for the slider, so it stays
        // unattached, while the edit box is still registered as a field.
        if (const ResourceNode* entry = theResources() ? theResources()->findNode(row.entry) : nullptr) {
            setupFieldSlider(*entry, slider, entry->convert(*row.value, 1));
            slider->attachEdit(edit, sliderScaleForField(*entry), fieldFormat(*entry));
        }
        fields().add(row.entry, edit, row.value, label);
        ++r;
    }
    layout->addWidget(quality);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());

    // Loading comes after the loop so that all three fields are registered by then.
    fields().load();

    auto check = [this](int id, bool on) {
        if (QRadioButton* button = radio(id))
            button->setChecked(on);
    };
    check(IDC_HUMAN_ACTUAL, options.humanNature == 0);
    check(IDC_HUMAN_SIMPLE, options.humanNature == 1);
    check(IDC_VEH_ACTUAL, options.vehNature == 0);
    check(IDC_VEH_SIMPLE, options.vehNature == 1);
    // The position in this array is the stored shading type: Phong 0, Flat 1, Wireframe 2, Hidden
    // 3. onOk repeats the array and must keep the same order.
    const int shadingIds[] = {IDC_PHONG, IDC_FLAT, IDC_WIREFRAME, IDC_HIDDEN};
    for (int i = 0; i < 4; ++i)
        check(shadingIds[i], options.shadingType == i);
    check(IDC_OBJECT_SPACE, options.objComplexity == 0);
    check(IDC_SCREEN_SPACE, options.objComplexity == 1);
    lights->setChecked(options.lightSourcesOn != 0);
    facesOnly->setChecked(platform::getProfileInt(profilePath_, kProfileSection, kFacesOnlyKey, 0) != 0);

    // Fixed in this program: human forms, light sources and texture quality are shown only, and
    // the complexity mode is chosen elsewhere.
    for (int id : {int(IDC_HUMAN_ACTUAL), int(IDC_HUMAN_SIMPLE), int(IDC_OBJECT_SPACE), int(IDC_SCREEN_SPACE),
                   int(IDC_LIGHTS_ON), int(IDC_TEXTURE_LABEL), int(IDC_TEXTURE_SLIDER), int(IDC_TEXTURE_EDIT)})
        control(id)->setEnabled(false);

    // A change of mode emits toggled from the button switched off and from the one switched on.
    // The rule may run twice, which does no harm as it just reads the current state. It is called
    // once below because the buttons were set before these connections.
    for (int id : shadingIds)
        connect(radio(id), &QRadioButton::toggled, this, [this] { applyShadingRule(); });
    applyShadingRule();
}

QRadioButton* CRenderDlg::radio(int id) const
{
    return control<QRadioButton>(id);
}

void CRenderDlg::applyShadingRule()
{
    control(IDC_FACES_ONLY)->setEnabled(radio(IDC_PHONG)->isChecked() || radio(IDC_FLAT)->isChecked());
}

bool CRenderDlg::onOk()
{
    Configuration* configuration = theConfiguration();
    // Without settings the dialog closes normally, but nothing is stored or applied.
    if (!configuration)
        return true;
    RenderOptions& options = configuration->renderOptions;
    // Disabled buttons are read as well; the user cannot change them, so a stored 0 or 1 comes
    // back as it was. Anything but Actual is stored as 1.
    options.humanNature = radio(IDC_HUMAN_ACTUAL)->isChecked() ? 0 : 1;
    options.vehNature = radio(IDC_VEH_ACTUAL)->isChecked() ? 0 : 1;
    const int shadingIds[] = {IDC_PHONG, IDC_FLAT, IDC_WIREFRAME, IDC_HIDDEN};
    // When no shading button is checked, the stored type stays as it is.
    for (int i = 0; i < 4; ++i) {
        if (radio(shadingIds[i])->isChecked()) {
            options.shadingType = i;
            break;
        }
    }
    options.objComplexity = radio(IDC_OBJECT_SPACE)->isChecked() ? 0 : 1;
    // The box keeps its state while a shading mode without it is chosen.
    platform::writeProfileString(profilePath_, kProfileSection, kFacesOnlyKey,
                                 control<QCheckBox>(IDC_FACES_ONLY)->isChecked() ? "1" : "0");
    options.lightSourcesOn = control<QCheckBox>(IDC_LIGHTS_ON)->isChecked() ? 1 : 0;
    // The cast drops the fraction, so 4.7 is stored as 4.
    options.antiAliasLevel = static_cast<int16_t>(antiAliasing_);
    options.renderQuality = renderQuality_ / 10.0f;
    options.textureQuality = textureQuality_;

    // The field has the opposite sense of the option: vehicle form 0 (Actual) sets it to 1.
    setGlobalInt("useComplexVehicleGeometry", options.vehNature == 0 ? 1 : 0);
    applyRenderOptions(viewer_, lightModel_, options);
    if (applyToResultWindows)
        applyToResultWindows();
    return true;
}
