#include "editor3d/dialogs/TextureEditorDialog.h"

#include "foundation/viewer/EmbeddedViewer.h"

#include "editor3d/Editor.h"
#include "editor3d/LightDialogRules.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/DialogFields.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTexture2Transform.h>
#include <Inventor/nodes/SoTextureCoordinateDefault.h>

namespace editor3d {

namespace {

QString textureEditorText(const char* label)
{
    return QString::fromStdString(languageText(label));
}

// The numeric entries the dialog cannot do without.
const std::array<const char*, 7> kNeededEntries = {"TextureEdTransX",  "TextureEdTransY",  "TextureEdRotate",
                                                   "TextureEdRepeatX", "TextureEdRepeatY", "TextureEdScaleX",
                                                   "TextureEdScaleY"};

const ResourceNode* textureEntry(const char* key)
{
    Resources* resources = theResources();
    return resources ? resources->findNode(key) : nullptr;
}

std::string textureFolderPath()
{
    PathMgr& paths = thePathMgr();
    std::string folder = paths.getPath(DP_ENVIRONTEXTURES);
    // A per-user layout whose folder has no pictures yet shows the shipped ones.
    if (textureFileNames(folder).empty() && paths.shippedPath(DP_ENVIRONTEXTURES) != folder)
        if (const std::string shipped = paths.shippedPath(DP_ENVIRONTEXTURES); !textureFileNames(shipped).empty())
            folder = shipped;
    return folder;
}

}  // namespace

TextureEditorDialog::TextureEditorDialog(Editor* editor, QWidget* parent) : CQelDialog(parent), editor_(editor)
{
    setModal(false);
    setWindowTitle(textureEditorText("TextureEdTitle"));
    if (editor_) {
        editing_ = std::make_unique<TextureEditing>(editor_->templateTexture(), editor_->templateTransform(),
                                                    editor_->templateFunction(),
                                                    [editor](SoNode* function) { editor->setTemplateFunction(function); });
    } else {
        editing_ = std::make_unique<TextureEditing>(new SoTexture2, new SoTexture2Transform, nullptr, nullptr);
    }
    editing_->functionReplaced = [this](SoNode* previous, SoNode* next) {
        if (!previewScene_)
            return;
        const int at = previewScene_->findChild(previous);
        if (at >= 0)
            previewScene_->replaceChild(at, next);
    };

    listCaption_ = withControlId(new QLabel, IDC_LIST_CAPTION);
    list_ = withControlId(new QListWidget, IDC_LIST);
    list_->setSortingEnabled(true);
    connectCaption(listCaption_, list_);
    previewFrame_ = withControlId(new QFrame, IDC_PREVIEW);
    previewFrame_->setFrameShape(QFrame::StyledPanel);
    previewFrame_->setMinimumSize(160, 160);

    const int sliderIds[kTextureFieldCount] = {IDC_TRANSLATE_X_SLIDER, IDC_TRANSLATE_Y_SLIDER, IDC_ROTATE_SLIDER,
                                               IDC_REPEAT_X_SLIDER, IDC_REPEAT_Y_SLIDER};
    const int editIds[kTextureFieldCount] = {IDC_TRANSLATE_X, IDC_TRANSLATE_Y, IDC_ROTATE, IDC_REPEAT_X,
                                             IDC_REPEAT_Y};
    const int captionIds[kTextureFieldCount] = {3207, 3208, 3209, 3210, 3211};
    auto* fields = new QGridLayout;
    for (int f = 0; f < kTextureFieldCount; ++f) {
        const auto field = static_cast<TextureField>(f);
        captions_[f] = withControlId(new QLabel, captionIds[f]);
        captions_[f]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sliders_[f] = withControlId(new QSlider(Qt::Horizontal), sliderIds[f]);
        edits_[f] = withControlId(new QLineEdit, editIds[f]);
        edits_[f]->setAlignment(Qt::AlignRight);
        edits_[f]->setMaximumWidth(edits_[f]->fontMetrics().horizontalAdvance(QStringLiteral("-00000.00")) + 12);
        connectCaption(captions_[f], edits_[f]);
        fields->addWidget(captions_[f], f, 0);
        fields->addWidget(sliders_[f], f, 1);
        fields->addWidget(edits_[f], f, 2);
        connect(sliders_[f], &QSlider::valueChanged, this, [this, field](int position) {
            if (!sliderUpdating())
                sliderMoved(field, position);
        });
        connect(edits_[f], &QLineEdit::textChanged, this, [this, field] { fieldChanged(field); });
    }
    fields->setColumnStretch(1, 1);

    mappingCaption_ = withControlId(new QLabel, IDC_MAPPING_CAPTION);
    mapping_ = withControlId(new QComboBox, IDC_MAPPING);
    connectCaption(mappingCaption_, mapping_);
    optionsCaption_ = withControlId(new QLabel, IDC_OPTIONS_CAPTION);
    options_ = withControlId(new QComboBox, IDC_OPTIONS);
    connectCaption(optionsCaption_, options_);
    auto* choices = new QHBoxLayout;
    choices->addWidget(mappingCaption_);
    choices->addWidget(mapping_, 1);
    choices->addSpacing(12);
    choices->addWidget(optionsCaption_);
    choices->addWidget(options_, 1);

    accept_ = withControlId(new QPushButton, IDC_ACCEPT);
    none_ = withControlId(new QPushButton, IDC_NONE);
    // Enter hides the dialog: no button is the default one.
    for (QPushButton* button : {accept_, none_}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(accept_);
    buttons->addWidget(none_);
    buttons->addStretch(1);

    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(listCaption_);
    listColumn->addWidget(list_, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(listColumn, 1);
    top->addWidget(previewFrame_, 1);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(top, 1);
    whole->addLayout(fields);
    whole->addLayout(choices);
    whole->addLayout(buttons);

    connect(accept_, &QPushButton::clicked, this, [this] { editing_->accept(); });
    connect(none_, &QPushButton::clicked, this, [this] { noneChosen(); });
    connect(list_, &QListWidget::currentRowChanged, this, [this] { textureChosen(); });
    connect(mapping_, QOverload<int>::of(&QComboBox::activated), this, [this](int index) { mappingChosen(index); });
    connect(options_, QOverload<int>::of(&QComboBox::activated), this, [this](int index) { optionChosen(index); });

    if (!lookUpEntries()) {
        cancelled_ = true;
        return;
    }
    fillList();
    buildPreview();
    for (int m = 0; m < kTextureMappingCount; ++m)
        mapping_->addItem(textureEditorText(kTextureMappingKeys[static_cast<size_t>(m)]));
    showMappingOfFunction();
    options_->addItem(textureEditorText("TextureOptionsRepeat"));
    options_->addItem(textureEditorText("TextureOptionsClamp"));
    options_->setCurrentIndex(0);
    optionChosen(0);
    for (TextureField field : {TextureField::TranslateY, TextureField::TranslateX, TextureField::Rotate}) {
        const TextureSliderRange range = textureSliderRange(field);
        SliderUpdate updating;
        slider(field)->setRange(range.minimum, range.maximum);
    }
    for (TextureField field : {TextureField::TranslateX, TextureField::TranslateY, TextureField::Rotate})
        writeField(field, editing_->fieldValue(field));
    resetRepeatControls();
    optionChosen(options_->currentIndex());
    resize(sizeHint().expandedTo(QSize(420, 440)));
}

TextureEditorDialog::~TextureEditorDialog()
{
    if (viewer_) {
        viewer_->setSceneGraph(nullptr);
        delete viewer_;
    }
    if (previewScene_)
        previewScene_->unref();
}

bool TextureEditorDialog::lookUpEntries()
{
    bool all = true;
    for (const char* key : kNeededEntries) {
        if (!textureEntry(key)) {
            showMessage(std::string("Unable to find resource for \"") + key + "\"!");
            all = false;
        }
    }
    if (!all)
        return false;
    for (int f = 0; f < kTextureFieldCount; ++f) {
        const ResourceNode* entry = textureEntry(kTextureFieldKeys[static_cast<size_t>(f)]);
        captions_[f]->setText(QString::fromStdString(entry->text) + QStringLiteral(":"));
        formats_[f] = lowerCaseFormat(entry->format);
    }
    listCaption_->setText(textureEditorText("TextureEdList") + QStringLiteral(":"));
    mappingCaption_->setText(textureEditorText("TextureEdMapping") + QStringLiteral(":"));
    optionsCaption_->setText(textureEditorText("TextureEdOptions") + QStringLiteral(":"));
    accept_->setText(textureEditorText("TextureEdApply"));
    none_->setText(textureEditorText("TextureEdRemove"));
    return true;
}

void TextureEditorDialog::fillList()
{
    folder_ = textureFolderPath();
    names_ = textureFileNames(folder_);
    const QSignalBlocker quiet(list_);
    for (const std::string& name : names_)
        list_->addItem(QString::fromStdString(name));
    list_->setCurrentRow(-1);
    if (names_.empty())
        showMessage(languageText("ErNoTexFiles") + folder_ + "*.*", MsgButtons::Ok, MsgIcon::Error);
}

void TextureEditorDialog::buildPreview()
{
    previewScene_ = new SoSeparator;
    previewScene_->ref();
    previewScene_->addChild(editing_->function());
    previewScene_->addChild(editing_->transform());
    previewScene_->addChild(editing_->texture());
    editing_->transform()->center.setValue(0.5f, 0.5f);
    auto* tilt = new SoRotation;
    tilt->rotation.setValue(SbVec3f(-1, 1, 0), 0.5235988f);
    previewScene_->addChild(tilt);
    cube_ = new SoCube;
    previewScene_->addChild(cube_);
    setPreviewSize(1.0f);
    // The viewer needs OpenGL, which the offscreen platform has not.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    // The program's embedded viewer: its whole area drawn on the first showing, at any scale.
    viewer_ = new EmbeddedViewer<SoQtExaminerViewer>(previewFrame_, "TexturePreview", TRUE, SoQtFullViewer::BUILD_ALL,
                                                     SoQtViewer::BROWSER);
    viewer_->setDecoration(FALSE);
    viewer_->setAnimationEnabled(FALSE);
    viewer_->setHeadlight(TRUE);
    if (const Configuration* configuration = theConfiguration()) {
        const float* c = configuration->userPrefs.backColor;
        viewer_->setBackgroundColor(SbColor(c[0], c[1], c[2]));
    }
    auto* layout = new QVBoxLayout(previewFrame_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(viewer_->getWidget());
    viewer_->setSceneGraph(previewScene_);
    viewer_->show();
    viewer_->viewAll();
}

void TextureEditorDialog::setPreviewSize(float size)
{
    editing_->setPreviewSize(size);
    if (cube_) {
        cube_->width = size;
        cube_->height = size;
        cube_->depth = size;
    }
    if (viewer_)
        viewer_->viewAll();
}

void TextureEditorDialog::edit(PickableShapeKit* kit, SoTexture2* texture, SoTexture2Transform* transform)
{
    if (cancelled_)
        return;
    // The function of the object, with its mapping and captions.
    editing_->takeFunctionOf(kit);
    showMappingOfFunction();
    updateRepeatCaptions();
    // Its picture and edges.
    editing_->takeTexture(texture);
    if (texture) {
        const QSignalBlocker quiet(list_);
        const int row = textureListIndex(names_, texture->filename.getValue().getString());
        list_->setCurrentRow(row);
        if (row < 0)
            list_->clearSelection();
        showOptionOfTexture();
    }
    // Its transform, shown in the five fields.
    editing_->takeTransform(transform);
    if (transform)
        for (int f = 0; f < kTextureFieldCount; ++f)
            writeField(static_cast<TextureField>(f), editing_->fieldValue(static_cast<TextureField>(f)));
}

void TextureEditorDialog::showMappingOfFunction()
{
    mapping_->setCurrentIndex(editing_->mapping());
}

void TextureEditorDialog::showOptionOfTexture()
{
    const int option = optionOfWrap(static_cast<SoTexture2::Wrap>(editing_->texture()->wrapS.getValue()));
    options_->setCurrentIndex(option);
    optionChosen(option);
}

void TextureEditorDialog::writeField(TextureField field, float value)
{
    const size_t f = static_cast<size_t>(field);
    const bool was = writing_;
    writing_ = true;
    edits_[f]->setText(QString::fromStdString(withoutNegativeZero(formatNumber(formats_[f], value))).trimmed());
    writing_ = was;
}

void TextureEditorDialog::resetRepeatControls()
{
    for (TextureField field : {TextureField::RepeatX, TextureField::RepeatY}) {
        const TextureSliderRange range = textureSliderRange(field);
        SliderUpdate updating;
        slider(field)->setRange(range.minimum, range.maximum);
        slider(field)->setValue(1);
    }
    writeField(TextureField::RepeatX, editing_->fieldValue(TextureField::RepeatX));
    writeField(TextureField::RepeatY, editing_->fieldValue(TextureField::RepeatY));
    updateRepeatCaptions();
}

void TextureEditorDialog::updateRepeatCaptions()
{
    for (TextureField field : {TextureField::RepeatX, TextureField::RepeatY})
        caption(field)->setText(textureEditorText(repeatCaptionKey(field, editing_->plane())) + QStringLiteral(":"));
}

void TextureEditorDialog::textureChosen()
{
    const int row = list_->currentRow();
    if (row < 0)
        return;
    fieldsHoldNumbers();
    const std::string path = folder_ + list_->item(row)->text().toStdString();
    // Only a regular file goes to the image reader (a folder or a pipe would stall it).
    if (!isTextureFile(path)) {
        showMessage(languageText("ErNoTexFiles") + path, MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    editing_->chooseImage(path);
}

void TextureEditorDialog::mappingChosen(int index)
{
    const MappingChange change = editing_->chooseMapping(index);
    if (!change.known) {
        showMessageKey("ErUnknownMap", MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    if (change.resetRepeats)
        resetRepeatControls();
}

void TextureEditorDialog::optionChosen(int index)
{
    if (!editing_->chooseOption(index))
        showMessageKey("ErUnknownOption", MsgButtons::Ok, MsgIcon::Error);
}

void TextureEditorDialog::noneChosen()
{
    editing_->removeImage();
    const QSignalBlocker quiet(list_);
    list_->setCurrentRow(-1);
    list_->clearSelection();
}

void TextureEditorDialog::sliderMoved(TextureField field, int position)
{
    const size_t f = static_cast<size_t>(field);
    const float value = static_cast<float>(sliderValueOf(position, textureSliderScale(field)));
    {
        SliderUpdate updating;
        edits_[f]->setText(QString::fromStdString(withoutNegativeZero(formatNumber(formats_[f], value))).trimmed());
        sliders_[f]->setValue(position);
    }
    editing_->applyField(field, value);
}

void TextureEditorDialog::fieldChanged(TextureField field)
{
    const size_t f = static_cast<size_t>(field);
    double value = 0;
    if (!readFieldNumber(edits_[f]->text(), value))
        return;
    if (!sliderUpdating()) {
        SliderUpdate updating;
        sliders_[f]->setValue(sliderPositionOf(value, textureSliderScale(field)));
    }
    // A value the dialog wrote itself is already the working one.
    if (writing_)
        return;
    if (field == TextureField::Rotate && value > 360)
        showMessage(languageText("ErRotate"), MsgButtons::Ok, MsgIcon::Error, "Error");
    editing_->applyField(field, static_cast<float>(value));
}

bool TextureEditorDialog::fieldsHoldNumbers()
{
    for (int f = 0; f < kTextureFieldCount; ++f) {
        double value = 0;
        if (!takeFieldNumber(edits_[f], plainCaption(captions_[f]->text()), value))
            return false;
    }
    return true;
}

void TextureEditorDialog::accept()
{
    if (!fieldsHoldNumbers())
        return;
    hide();
}

void TextureEditorDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    CQelDialog::keyPressEvent(event);
}

}  // namespace editor3d
