/*
 * Builds the terrain, sky, physical data and location pages of the environment dialog and checks
 * what is entered in them. Each constructor fills its controls from the working record, and edits
 * stay in the controls and page members until validate runs. Each validate reads and checks first
 * and writes to the working record only when its own checks pass, so a refused page leaves its
 * part as it was. File boxes show the bare name; the folder is kept in a member and joined to the
 * name again on validate. The location page also prepares an entry for the location database,
 * which commitDatabase stores later.
 */
#include "environment/CEnvInfoPages.h"

#include "environment/EnvironmentDialogSupport.h"
#include "environment/EnvironmentRules.h"
#include "foundation/PathMgr.h"
#include "foundation/widgets/CQelSlider.h"
#include "foundation/widgets/ControlIds.h"
#include "model/LocationDatabase.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoTexture2.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

using envdlg::text;

// Reads a fixed-size field that may have no terminating null: the length stops at the capacity, so
// nothing past the field is read.
std::string storedText(const char* from, size_t capacity)
{
    return std::string(from, strnlen(from, capacity));
}

// Keeps at most limit characters and at least one null at the end. With a limit of 200, a field of
// 256 bytes keeps 200 characters and one of 128 bytes keeps 127. The whole field is cleared first,
// so a shorter text leaves nothing of the previous one behind.
void copyStored(char* to, size_t capacity, const std::string& from, size_t limit)
{
    std::memset(to, 0, capacity);
    std::strncpy(to, from.c_str(), std::min(limit, capacity - 1));
}

QLabel* captionLabel(int id, const QString& caption)
{
    return withControlId(new QLabel(caption), id);
}

QPushButton* commandButton(int id, const QString& caption)
{
    return withControlId(new QPushButton(caption), id);
}

std::string imagesFolder()
{
    return folderPath(DP_ENVIRONIMAGES);
}

// Gives the file dialog a folder that exists: the remembered one if it is still a directory on
// disk, otherwise the images folder. The remembered folder itself is not changed.
std::string folderOrImages(const std::string& folder)
{
    // With the error code a path that cannot be examined counts as no directory; the overload
    // without it would throw.
    std::error_code error;
    if (!folder.empty() && std::filesystem::is_directory(diskPathOf(folder), error))
        return diskPathOf(folder);
    return imagesFolder();
}

// Open... of a file kind: the file dialog again after each refusal, until a file passes or the
// user cancels. The chosen folder and name on success.
bool chooseCheckedFile(QWidget* parent, const envdlg::FileRequest& request, bool image, std::string& folder,
                       std::string& name, const std::string& translator = std::string())
{
    envdlg::FileRequest ask = request;
    for (;;) {
        const std::string chosen = envdlg::chooseFile(parent, ask);
        if (chosen.empty())
            return false;
        // The split works on copies, and folder and name are assigned only once a file passes. A
        // refusal followed by Cancel therefore leaves the caller's values alone.
        std::string chosenFolder = folder, chosenName;
        splitStoredPath(chosen, chosenFolder, chosenName);
        std::string refusal = chosenFileRefusal(chosenFolder, chosenName, image);
        // Without the translator's DWG bridge no DWG drawing can be read: say so rather than fail
        // at the import.
        if (refusal.empty() && !image && isDwgName(chosenName) && !dwgConverterReady(translator))
            refusal = "ErDwgNoConverter";
        if (refusal.empty()) {
            folder = chosenFolder;
            name = chosenName;
            return true;
        }
        // Only the message for a missing file names the full path; the other refusals are shown by
        // their key alone.
        if (refusal == "ErFileDoesNotExist")
            showMessage(languageText(refusal) + "\n" + chosen);
        else
            showMessageKey(refusal);
        // The next round opens in the folder of the refused file, so the user can pick its
        // neighbour without finding the way again.
        ask.folder = chosenFolder;
    }
}

// The aspect of an image file: height / width, 1 when it cannot be read or has no width.
float imageAspect(const std::string& storedPath)
{
    const std::string path = diskPathOf(storedPath);
    QImageReader reader(QString::fromStdString(path));
    // The size comes without decoding the whole image. For a file Qt cannot read it is invalid,
    // with a width of -1, which the test below catches together with 0.
    QSize size = reader.size();
    // A format the scene reads and Qt does not (an SGI image): the scene's texture tells.
    if (size.width() <= 0 && SoDB::isInitialized()) {
        auto* texture = new SoTexture2;
        // A new scene node has a reference count of zero. The reference holds it while its image
        // is read, and the unref below deletes it.
        texture->ref();
        texture->filename.setValue(path.c_str());
        // Starts at zero, so an image that yields no pixels leaves the width at 0 and the function
        // returns 1.
        SbVec2s pixels(0, 0);
        int components = 0;
        texture->image.getValue(pixels, components);
        size = QSize(pixels[0], pixels[1]);
        texture->unref();
    }
    // An image 1000 pixels wide and 500 high gives 0.5. The test on the width also prevents a
    // division by zero.
    return size.width() > 0 ? static_cast<float>(size.height()) / static_cast<float>(size.width()) : 1.0f;
}

}  // namespace

// ---------------------------------------------------------------- Terrain

CEnvInfoTerrainPage::CEnvInfoTerrainPage(const EnInfo& working, const EnvironmentInfoServices& services,
                                         QWidget* parent)
    : CEnvInfoPage(parent), services_(services)
{
    withControlId(this, IDD);
    setWindowTitle(text("EnvironInfoTerrainPage"));
    // May be null when the field has no entry. Caption, text and check of the scale are then
    // skipped, and validate stores scale_ as it stands.
    scaleEntry_ = envdlg::entryOrComplain("GeometryScaleFactor");
    const EnTerrain& t = working.terrain;
    editExisting_ = services.editExisting ? 1 : 0;
    // Type and paths as they were on opening. validate compares with them and looks for a file on
    // disk only when the choice has changed.
    openedType_ = t.type;
    openedMapPath_ = storedText(t.mapPath, sizeof t.mapPath);
    openedPhotoPath_ = storedText(t.aerialPath, sizeof t.aerialPath);
    std::string mapName, photoName;
    splitStoredPath(openedMapPath_, mapFolder_, mapName);
    splitStoredPath(openedPhotoPath_, photoFolder_, photoName);
    // The page works on its own copy of the bounds: takeImageProportions changes it at once, and
    // the record gets it in validate.
    std::copy(std::begin(t.aerialBounds), std::end(t.aerialBounds), bounds_);
    scale_ = t.scale;

    auto* layout = new QVBoxLayout(this);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(captionLabel(IDC_TYPE_LABEL, text("Type") + " :"));
    auto* none = withControlId(new QRadioButton(text("None")), IDC_NONE);
    auto* map = withControlId(new QRadioButton(text("TerrainMapLbl")), IDC_MAP);
    auto* photo = withControlId(new QRadioButton(text("AerialPhotoLbl")), IDC_PHOTO);
    auto* types = new QButtonGroup(this);
    for (QRadioButton* r : {none, map, photo}) {
        types->addButton(r);
        typeRow->addWidget(r);
    }
    typeRow->addStretch(1);
    layout->addLayout(typeRow);

    auto* mapGroup = withControlId(new QGroupBox(text("TerrainMapGoupLbl").trimmed()), IDC_MAP_GROUP);
    auto* mapGrid = new QGridLayout(mapGroup);
    auto* mapLabel = captionLabel(IDC_MAP_FILE_LABEL, text("FileName") + " :");
    auto* mapEdit = withControlId(new QLineEdit(QString::fromStdString(mapName)), IDC_MAP_FILE);
    connectCaption(mapLabel, mapEdit);
    mapGrid->addWidget(mapLabel, 0, 0);
    mapGrid->addWidget(mapEdit, 0, 1, 1, 2);
    mapGrid->addWidget(commandButton(IDC_MAP_OPEN, text("OpenButn")), 0, 3);
    mapGrid->addWidget(withControlId(new QCheckBox(text("EnvironUseAsDefaultLbl")), IDC_MAP_DEFAULT), 1, 1);
    mapGrid->addWidget(commandButton(IDC_SAVE_AS, text("SaveAsButn")), 1, 2);
    mapGrid->addWidget(commandButton(IDC_MAP_REMOVE, text("RemoveButn")), 1, 3);
    auto* dxf = withControlId(new QGroupBox(text("GeometryDxfOptionsLbl").trimmed()), IDC_DXF_GROUP);
    auto* dxfForm = new QFormLayout(dxf);
    dxfForm->addRow(withControlId(new QCheckBox(text("GeometryRotateCheckbox")), IDC_FLIP));
    auto* scaleLabel = captionLabel(IDC_SCALE_LABEL, scaleEntry_ ? fieldCaption(*scaleEntry_) : QString());
    auto* scale = withControlId(new QLineEdit, IDC_SCALE);
    connectCaption(scaleLabel, scale);
    dxfForm->addRow(scaleLabel, scale);
    auto* typeLabel = captionLabel(IDC_TYPE_LIST_LABEL, text("GeometryDefaultTypeLbl") + " :");
    auto* typeList = withControlId(new QComboBox, IDC_TYPE_LIST);
    // The position in this list is the surface type number that validate stores, so the order of
    // the keys must not change.
    for (const char* key : kSurfaceTypeKeys)
        typeList->addItem(text(key));
    connectCaption(typeLabel, typeList);
    dxfForm->addRow(typeLabel, typeList);
    mapGrid->addWidget(dxf, 2, 0, 1, 4);
    layout->addWidget(mapGroup);

    auto* photoGroup = withControlId(new QGroupBox(text("EnvironTypeAerialLbl").trimmed()), IDC_PHOTO_GROUP);
    auto* photoGrid = new QGridLayout(photoGroup);
    auto* photoLabel = captionLabel(IDC_PHOTO_FILE_LABEL, text("FileName") + " :");
    auto* photoEdit = withControlId(new QLineEdit(QString::fromStdString(photoName)), IDC_PHOTO_FILE);
    connectCaption(photoLabel, photoEdit);
    photoGrid->addWidget(photoLabel, 0, 0);
    photoGrid->addWidget(photoEdit, 0, 1, 1, 2);
    photoGrid->addWidget(commandButton(IDC_PHOTO_OPEN, text("OpenButn")), 0, 3);
    photoGrid->addWidget(withControlId(new QCheckBox(text("EnvironUseAsDefaultLbl")), IDC_PHOTO_DEFAULT), 1, 1);
    photoGrid->addWidget(commandButton(IDC_PHOTO_REMOVE, text("RemoveButn")), 1, 3);
    layout->addWidget(photoGroup);
    layout->addStretch(1);

    // Formats the stored number directly instead of through fieldText, matching validate, which
    // reads the scale back without unit conversion.
    if (scaleEntry_)
        scale->setText(QString::fromStdString(formatNumber(fieldFormat(*scaleEntry_), t.scale)).trimmed());
    // The valid numbers are 0 to 6; anything else, such as -1 or 7, selects entry 2 instead of
    // leaving the list without a choice.
    typeList->setCurrentIndex(t.defaultSurfaceType >= 0 && t.defaultSurfaceType < 7 ? t.defaultSurfaceType : 2);
    (t.type == 1 ? map : t.type == 2 ? photo : none)->setChecked(true);
    findControl<QCheckBox>(this, IDC_MAP_DEFAULT)->setChecked(t.mapUseAsDefault != 0);
    findControl<QCheckBox>(this, IDC_PHOTO_DEFAULT)->setChecked(t.aerialUseAsDefault != 0);
    findControl<QCheckBox>(this, IDC_FLIP)->setChecked(t.flipX != 0);

    // Connected after the controls have their first values, so no handler runs on a half-built
    // page; the call at the end sets the first state. buttonClicked reports clicks only, not
    // setChecked, so code that switches the type must call enableGroups itself.
    connect(types, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this, [this] { enableGroups(); });
    connect(mapEdit, &QLineEdit::textChanged, this, [this] { enableGroups(); });
    connect(photoEdit, &QLineEdit::textChanged, this, [this] { enableGroups(); });
    connect(findControl<QPushButton>(this, IDC_MAP_OPEN), &QPushButton::clicked, this, [this] { openMap(); });
    connect(findControl<QPushButton>(this, IDC_PHOTO_OPEN), &QPushButton::clicked, this, [this] { openPhoto(); });
    connect(findControl<QPushButton>(this, IDC_MAP_REMOVE), &QPushButton::clicked, this, [this] { removeFile(true); });
    connect(findControl<QPushButton>(this, IDC_PHOTO_REMOVE), &QPushButton::clicked, this,
            [this] { removeFile(false); });
    connect(findControl<QPushButton>(this, IDC_SAVE_AS), &QPushButton::clicked, this, [this] { saveScene(); });
    enableGroups();
}

// The name without surrounding blanks. A box holding only blanks thus counts as empty, both for
// the Remove button and for validate.
std::string CEnvInfoTerrainPage::mapName() const
{
    return findControl<QLineEdit>(this, IDC_MAP_FILE)->text().trimmed().toStdString();
}

std::string CEnvInfoTerrainPage::photoName() const
{
    return findControl<QLineEdit>(this, IDC_PHOTO_FILE)->text().trimmed().toStdString();
}

// Derives the kind of the map file from its name and sets the enabled state of the controls from
// that, the chosen type and whether the environment already exists. It must run after a change of
// name or type, because validate relies on isQ3d_ to decide whether the scale box counts.
void CEnvInfoTerrainPage::enableGroups()
{
    const bool m = findControl<QRadioButton>(this, IDC_MAP)->isChecked();
    const bool p = findControl<QRadioButton>(this, IDC_PHOTO)->isChecked();
    const std::string name = mapName();
    isDxf_ = isDxfName(name);
    isDwg_ = isDwgName(name);
    isQ3d_ = isQ3dName(name);
    for (int id : {IDC_MAP_GROUP, IDC_MAP_FILE_LABEL, IDC_MAP_FILE, IDC_MAP_OPEN})
        findControl<QWidget>(this, id)->setEnabled(m);
    // The group box would switch off its children as a whole; each control follows its own rule.
    findControl<QGroupBox>(this, IDC_MAP_GROUP)->setEnabled(true);
    // The choice as default is offered for a new environment only.
    findControl<QWidget>(this, IDC_MAP_DEFAULT)->setEnabled(m && !editExisting_);
    findControl<QWidget>(this, IDC_MAP_REMOVE)->setEnabled(m && !name.empty());
    // Saving the scene is possible with type none as well as with a map, provided there is
    // geometry; only the aerial photo rules it out.
    findControl<QWidget>(this, IDC_SAVE_AS)->setEnabled(!p && services_.hasGeometry);
    // These options are off only for a .q3d file. An empty name or an unknown ending leaves them
    // on while the map type is chosen.
    for (int id : {IDC_DXF_GROUP, IDC_FLIP, IDC_SCALE_LABEL, IDC_SCALE, IDC_TYPE_LIST_LABEL, IDC_TYPE_LIST})
        findControl<QWidget>(this, id)->setEnabled(m && !isQ3d_);
    findControl<QGroupBox>(this, IDC_PHOTO_GROUP)->setEnabled(true);
    for (int id : {IDC_PHOTO_FILE_LABEL, IDC_PHOTO_FILE, IDC_PHOTO_OPEN})
        findControl<QWidget>(this, id)->setEnabled(p);
    findControl<QWidget>(this, IDC_PHOTO_DEFAULT)->setEnabled(p && !editExisting_);
    findControl<QWidget>(this, IDC_PHOTO_REMOVE)->setEnabled(p && !photoName().empty());
}

// Lets the user pick a terrain file. The page keeps its old folder and name until a file has
// passed the checks, including the one for the drawing converter when a DWG file is chosen.
void CEnvInfoTerrainPage::openMap()
{
    envdlg::FileRequest request;
    request.title = languageText("FileOpenTerrain");
    request.folder = folderOrImages(mapFolder_);
    request.currentName = mapName();
    request.filters = filterString(terrainMapFilters(mapName()));
    std::string folder = mapFolder_, name;
    if (!chooseCheckedFile(this, request, false, folder, name, services_.drawingTranslator))
        return;
    // The folder and name belong together and are replaced as a pair; validate joins them to the
    // path it stores.
    mapFolder_ = folder;
    findControl<QLineEdit>(this, IDC_MAP_FILE)->setText(QString::fromStdString(name));
    // Setting the text already triggers this when the name differs, but the same name from another
    // folder sends no change signal.
    enableGroups();
}

void CEnvInfoTerrainPage::openPhoto()
{
    envdlg::FileRequest request;
    request.title = languageText("FileOpenAerialImage");
    request.folder = folderOrImages(photoFolder_);
    request.currentName = photoName();
    request.filters = filterString(imageFilters(photoName()));
    std::string folder = photoFolder_, name;
    if (!chooseCheckedFile(this, request, true, folder, name))
        return;
    photoFolder_ = folder;
    findControl<QLineEdit>(this, IDC_PHOTO_FILE)->setText(QString::fromStdString(name));
    // Needs the new folder and the new name in place, as it builds the image path from both.
    takeImageProportions();
    enableGroups();
}

// Fits the second value of each bounds pair to the image's aspect. With an image of 1000 by 500
// pixels, bounds that start -100 and 100 at positions 0 and 2 become -100, -50, 100, 50. Positions
// 0 and 2 are never changed here, so repeated calls give the same result. An unreadable image
// counts as square.
void CEnvInfoTerrainPage::takeImageProportions()
{
    const float r = imageAspect(joinStoredPath(photoFolder_, photoName()));
    bounds_[1] = bounds_[0] * r;
    bounds_[3] = bounds_[2] * r;
}

// Forgets the folder and the name of one kind of file and sets the type to none; the other kind
// keeps its entry.
void CEnvInfoTerrainPage::removeFile(bool map)
{
    if (map)
        mapFolder_.clear();
    else
        photoFolder_.clear();
    findControl<QLineEdit>(this, map ? IDC_MAP_FILE : IDC_PHOTO_FILE)->clear();
    findControl<QRadioButton>(this, IDC_NONE)->setChecked(true);
    // setChecked sends no buttonClicked, so the controls are brought in line with the new type
    // here.
    enableGroups();
}

// Exports the scene to a .q3d file and makes that file the page's map. Nothing on the page changes
// if the user cancels or the export fails.
void CEnvInfoTerrainPage::saveScene()
{
    envdlg::FileRequest request;
    request.title = languageText("FileSaveasTerrain");
    request.folder = imagesFolder();
    request.filters = "QEL Geometry Files (*.q3d)";
    request.defaultSuffix = "q3d";
    request.save = true;
    std::string path;
    for (;;) {
        path = envdlg::chooseFile(this, request);
        if (path.empty())
            return;
        std::string folder, name;
        splitStoredPath(path, folder, name);
        // A name of 30 characters passes, ending included; one of 31 is refused and the file
        // dialog opens again.
        if (name.size() >= 31) {
            showMessageKey("ErNameTooLong");
            continue;
        }
        break;
    }
    // An export returns 0 on success. Having no export function is reported like a failed one.
    if (!services_.exportScene || services_.exportScene(path) != 0) {
        showMessage(languageText("ErTerrainSaveFailed") + "\n" + path);
        return;
    }
    // OK looks for the saved file where it was written.
    std::string name;
    splitStoredPath(path, mapFolder_, name);
    findControl<QLineEdit>(this, IDC_MAP_FILE)->setText(QString::fromStdString(name));
    // validate does not read the scale box for a .q3d file but stores scale_, so the member has to
    // be reset along with the text shown.
    scale_ = 1.0f;
    if (scaleEntry_)
        findControl<QLineEdit>(this, IDC_SCALE)
            ->setText(QString::fromStdString(formatNumber(fieldFormat(*scaleEntry_), 1.0)).trimmed());
    findControl<QCheckBox>(this, IDC_FLIP)->setChecked(false);
    enableGroups();
}

// Reads the whole page, checks the scale, the file and the converter in that order, and writes the
// terrain record only after the last check. Only the file of the chosen type is checked; the paths
// of both types are stored.
bool CEnvInfoTerrainPage::validate(EnInfo& working)
{
    EnTerrain& t = working.terrain;
    const bool map = findControl<QRadioButton>(this, IDC_MAP)->isChecked();
    const bool photo = findControl<QRadioButton>(this, IDC_PHOTO)->isChecked();
    // This value is kept when the scale box is not read: for type none, for a photo, for a .q3d
    // file and when the field has no entry.
    float scale = scale_;
    if (map && !isQ3d_) {
        // The scale is shown and checked as stored, without unit conversion.
        if (scaleEntry_) {
            double value = 0;
            auto* edit = findControl<QLineEdit>(this, IDC_SCALE);
            if (!envdlg::readNumber(edit, *scaleEntry_, value))
                return false;
            // A result other than zero means that the value is out of range; the page then stays
            // open with the focus in the box.
            if (checkFieldRange(value, *scaleEntry_)) {
                edit->setFocus();
                return false;
            }
            scale = static_cast<float>(value);
        }
    }
    const std::string mapPath = joinStoredPath(mapFolder_, mapName());
    const std::string photoPath = joinStoredPath(photoFolder_, photoName());
    // Returns true when there is no usable file, after showing the message itself, so callers just
    // return false.
    const auto fileMissing = [](const std::string& name, const std::string& path) {
        if (name.empty()) {
            showMessageKey("ErNoFileSpecified");
            return true;
        }
        if (!storedFileExists(path)) {
            showMessage(languageText("ErFileDoesNotExist") + "\n" + path);
            return true;
        }
        return false;
    };
    int type = 0;
    if (map) {
        type = 1;
        // A file that is unchanged since opening is accepted without looking at the disk, so an
        // environment can still be edited after its file has gone. Both type and path must match:
        // switching from photo to map checks the map file even if its path is the old one.
        if ((openedType_ != 1 || mapPath != openedMapPath_) && fileMissing(mapName(), mapPath))
            return false;
        // Unlike the check for the file, this one also applies to an unchanged map.
        if (isDwgName(mapName()) && !dwgConverterReady(services_.drawingTranslator)) {
            showMessageKey("ErDwgNoConverter");
            return false;
        }
    } else if (photo) {
        type = 2;
        if ((openedType_ != 2 || photoPath != openedPhotoPath_) && fileMissing(photoName(), photoPath))
            return false;
    }
    // From here on nothing can fail, so the record never receives half a page.
    t.type = type;
    // The default flag is written only for the chosen type; the flag of the other type keeps its
    // stored value.
    if (map)
        t.mapUseAsDefault = findControl<QCheckBox>(this, IDC_MAP_DEFAULT)->isChecked() ? 1 : 0;
    if (photo)
        t.aerialUseAsDefault = findControl<QCheckBox>(this, IDC_PHOTO_DEFAULT)->isChecked() ? 1 : 0;
    // Both paths are kept whatever the type, so the file of the type not in use is still there
    // when the dialog is opened again.
    copyStored(t.mapPath, sizeof t.mapPath, mapPath, 200);
    copyStored(t.aerialPath, sizeof t.aerialPath, photoPath, 200);
    t.scale = scale;
    t.flipX = findControl<QCheckBox>(this, IDC_FLIP)->isChecked() ? 1 : 0;
    // Worked out again here because the name may have been typed instead of picked, in which case
    // openPhoto did not run. It must come before the bounds are copied.
    if (photo)
        takeImageProportions();
    std::copy(std::begin(bounds_), std::end(bounds_), t.aerialBounds);
    t.defaultSurfaceType = findControl<QComboBox>(this, IDC_TYPE_LIST)->currentIndex();
    return true;
}

// ---------------------------------------------------------------- Sky

CEnvInfoSkyPage::CEnvInfoSkyPage(const EnInfo& working, const EnvironmentInfoServices& services, QWidget* parent)
    : CEnvInfoPage(parent), services_(services)
{
    withControlId(this, IDD);
    setWindowTitle(text("EnvironInfoSkyPage"));
    // Each of these may be null when its field has no entry; the code that fills the boxes tests
    // for that.
    intensityEntry_ = envdlg::entryOrComplain("EnLightIntensity");
    rotationEntry_ = envdlg::entryOrComplain("EnSkyDomeRotation");
    visibilityEntry_ = envdlg::entryOrComplain("EnvironVisibility");
    const EnSky& s = working.sky;
    editExisting_ = services.editExisting ? 1 : 0;
    std::copy(std::begin(s.skyColor), std::end(s.skyColor), skyColor_);
    // The path as opened; validate accepts it again without looking for the file.
    openedImagePath_ = storedText(s.imagePath, sizeof s.imagePath);
    std::string imageName;
    splitStoredPath(openedImagePath_, imageFolder_, imageName);

    auto* layout = new QVBoxLayout(this);
    auto* skyGroup = withControlId(new QGroupBox(text("EnSkyGroupLbl").trimmed()), IDC_SKY_GROUP);
    auto* skyGrid = new QGridLayout(skyGroup);
    auto* intensityLabel = captionLabel(IDC_INTENSITY_LABEL, text("EnLightIntensity") + " :");
    auto* slider = withControlId(new CQelSlider, IDC_INTENSITY_SLIDER);
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(0, 100);
    auto* intensity = withControlId(new QLineEdit, IDC_INTENSITY);
    connectCaption(intensityLabel, intensity);
    skyGrid->addWidget(intensityLabel, 0, 0);
    skyGrid->addWidget(slider, 0, 1);
    skyGrid->addWidget(intensity, 0, 2);
    skyGrid->addWidget(commandButton(IDC_COLOR, text("EnSkyColorButn")), 0, 3);
    skyGrid->addWidget(withControlId(new QCheckBox(text("EnSkyUseImage")), IDC_USE_IMAGE), 1, 0);
    auto* imageLabel = captionLabel(IDC_IMAGE_LABEL, text("EnSkyImageFileLbl") + " :");
    auto* image = withControlId(new QLineEdit(QString::fromStdString(imageName)), IDC_IMAGE);
    connectCaption(imageLabel, image);
    skyGrid->addWidget(imageLabel, 2, 0);
    skyGrid->addWidget(image, 2, 1, 1, 2);
    skyGrid->addWidget(commandButton(IDC_IMAGE_OPEN, text("OpenButn")), 2, 3);
    skyGrid->addWidget(withControlId(new QCheckBox(text("EnvironUseAsDefaultLbl")), IDC_IMAGE_DEFAULT), 3, 1);
    skyGrid->addWidget(commandButton(IDC_IMAGE_REMOVE, text("RemoveButn")), 3, 3);
    auto* dome = withControlId(new QGroupBox(text("EnSkyDomeGroupLbl").trimmed()), IDC_DOME_GROUP);
    auto* domeForm = new QFormLayout(dome);
    domeForm->addRow(withControlId(new QCheckBox(text("EnSkyUseSkyDome")), IDC_USE_DOME));
    auto* rotationLabel = captionLabel(IDC_ROTATION_LABEL, rotationEntry_ ? fieldCaption(*rotationEntry_) : QString());
    auto* rotation = withControlId(new QLineEdit, IDC_ROTATION);
    connectCaption(rotationLabel, rotation);
    domeForm->addRow(rotationLabel, rotation);
    skyGrid->addWidget(dome, 4, 0, 1, 4);
    layout->addWidget(skyGroup);

    auto* fogGroup = withControlId(new QGroupBox(text("EnFogGroupLbl").trimmed()), IDC_FOG_GROUP);
    auto* fogForm = new QFormLayout(fogGroup);
    auto* fogLabel = captionLabel(IDC_FOG_LABEL, text("EnFog") + " :");
    auto* fog = withControlId(new QComboBox, IDC_FOG);
    for (const char* key : {"EnFogNone", "EnFogHaze", "EnFogFog", "EnFogSmoke"})
        fog->addItem(text(key));
    connectCaption(fogLabel, fog);
    fogForm->addRow(fogLabel, fog);
    auto* visibilityLabel =
        captionLabel(IDC_VISIBILITY_LABEL, visibilityEntry_ ? fieldCaption(*visibilityEntry_) : QString());
    auto* visibility = withControlId(new QLineEdit, IDC_VISIBILITY);
    connectCaption(visibilityLabel, visibility);
    fogForm->addRow(visibilityLabel, visibility);
    layout->addWidget(fogGroup);
    layout->addStretch(1);

    if (intensityEntry_) {
        intensity->setText(fieldText(*intensityEntry_, s.ambientIntensity));
        // The slider moves in whole steps, so the value shown is multiplied by this scale and cut
        // to an integer. With a scale of 100, a shown value of 0.5 puts the slider at 50 of its
        // range of 0 to 100.
        const int scale = sliderScaleForField(*intensityEntry_);
        slider->attachEdit(intensity, scale, fieldFormat(*intensityEntry_));
        slider->setValue(static_cast<int>(intensityEntry_->convert(s.ambientIntensity, 1) * static_cast<float>(scale)));
    }
    if (rotationEntry_)
        rotation->setText(fieldText(*rotationEntry_, s.domeRotation));
    if (visibilityEntry_)
        visibility->setText(fieldText(*visibilityEntry_, s.visibility));
    findControl<QCheckBox>(this, IDC_USE_IMAGE)->setChecked(s.useImage != 0);
    findControl<QCheckBox>(this, IDC_IMAGE_DEFAULT)->setChecked(s.useAsDefault != 0);
    findControl<QCheckBox>(this, IDC_USE_DOME)->setChecked(s.useSkyDome != 0);
    // The position in the list is the stored fog type, 0 to 3. A number outside that range is
    // shown as no fog.
    fog->setCurrentIndex(s.fogType >= 0 && s.fogType <= 3 ? s.fogType : 0);

    // toggled also fires when code sets the box, unlike a click signal, so the controls follow in
    // both cases. The connections come after the first values, and the call at the end of the
    // constructor sets the first state.
    connect(findControl<QCheckBox>(this, IDC_USE_IMAGE), &QCheckBox::toggled, this, [this] { enableControls(); });
    connect(findControl<QCheckBox>(this, IDC_USE_DOME), &QCheckBox::toggled, this, [this] { enableControls(); });
    connect(fog, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { enableControls(); });
    connect(image, &QLineEdit::textChanged, this, [this] { enableControls(); });
    connect(findControl<QPushButton>(this, IDC_COLOR), &QPushButton::clicked, this, [this] { showColorEditor(); });
    connect(findControl<QPushButton>(this, IDC_IMAGE_OPEN), &QPushButton::clicked, this, [this] { openImage(); });
    // Clears the folder with the name, so the two never come from different files. The box for
    // using an image stays as it is.
    connect(findControl<QPushButton>(this, IDC_IMAGE_REMOVE), &QPushButton::clicked, this, [this] {
        imageFolder_.clear();
        findControl<QLineEdit>(this, IDC_IMAGE)->clear();
        enableControls();
    });
    enableControls();
}

CEnvInfoSkyPage::~CEnvInfoSkyPage() = default;

// The image box governs the image controls and the whole dome group, the dome box in turn the
// rotation, and the fog type the visibility. Disabling does not clear a control, so validate has
// to apply the same rules to what it reads.
void CEnvInfoSkyPage::enableControls()
{
    const bool u = findControl<QCheckBox>(this, IDC_USE_IMAGE)->isChecked();
    const bool d = findControl<QCheckBox>(this, IDC_USE_DOME)->isChecked();
    const bool hasName = !findControl<QLineEdit>(this, IDC_IMAGE)->text().trimmed().isEmpty();
    // Switching off the dome group also switches off the dome box inside it, as Qt disables the
    // children of a disabled widget.
    for (int id : {IDC_IMAGE_LABEL, IDC_IMAGE, IDC_IMAGE_OPEN, IDC_DOME_GROUP})
        findControl<QWidget>(this, id)->setEnabled(u);
    findControl<QWidget>(this, IDC_IMAGE_REMOVE)->setEnabled(u && hasName);
    findControl<QWidget>(this, IDC_IMAGE_DEFAULT)->setEnabled(u && !editExisting_);
    for (int id : {IDC_ROTATION_LABEL, IDC_ROTATION})
        findControl<QWidget>(this, id)->setEnabled(u && d);
    const bool fog = findControl<QComboBox>(this, IDC_FOG)->currentIndex() > 0;
    for (int id : {IDC_VISIBILITY_LABEL, IDC_VISIBILITY})
        findControl<QWidget>(this, id)->setEnabled(fog);
}

// Runs the colour editor and returns when it closes. The colour is kept in skyColor_ and shown in
// the view; the working record gets it only in validate.
void CEnvInfoSkyPage::showColorEditor()
{
    // Set only while the editor is running, so a second call during that time does nothing.
    if (colorEditor_)
        return;
    // A modal dialog over the page: the environment dialog is modal itself, so a window beside
    // it would take no input. Each colour picked shows in the view at once; Cancel puts the
    // colour the page had back.
    const std::array<float, 3> before {skyColor_[0], skyColor_[1], skyColor_[2]};
    // Takes the colour into the page and passes it to the view, if there is one to tell. The flag
    // makes the dialog restore the view's background when it is cancelled.
    auto preview = [this](const float rgb[3]) {
        std::copy(rgb, rgb + 3, skyColor_);
        colourPreviewed_ = true;
        if (services_.setViewerBackground)
            services_.setViewerBackground(skyColor_);
    };
    QColorDialog editor(QColor::fromRgbF(skyColor_[0], skyColor_[1], skyColor_[2]), this);
    editor.setObjectName(QStringLiteral("SkyColourEditor"));
    editor.setWindowTitle(text("EnSkyColorTitle"));
    editor.setOption(QColorDialog::DontUseNativeDialog, true);
    connect(&editor, &QColorDialog::currentColorChanged, this, [preview](const QColor& color) {
        const float rgb[3] = {static_cast<float>(color.redF()), static_cast<float>(color.greenF()),
                              static_cast<float>(color.blueF())};
        preview(rgb);
    });
    // Points to a local object, so it must be cleared as soon as exec returns; hideColorEditor
    // would otherwise use a dialog that no longer exists.
    colorEditor_ = &editor;
    const int result = editor.exec();
    colorEditor_ = nullptr;
    if (result == QDialog::Accepted) {
        // Falls back to the colour last shown in the editor if it reports no valid selection.
        const QColor chosen = editor.selectedColor().isValid() ? editor.selectedColor() : editor.currentColor();
        const float rgb[3] = {static_cast<float>(chosen.redF()), static_cast<float>(chosen.greenF()),
                              static_cast<float>(chosen.blueF())};
        preview(rgb);
    } else if (colourPreviewed_) {
        // Goes back to the colour at this opening of the editor, not of the page: after accepting
        // red, opening again and cancelling returns to red. The preview flag stays set, so
        // cancelling the environment dialog still restores the view.
        preview(before.data());
    }
}

// Does nothing without an open editor. Rejecting it ends exec in showColorEditor, which then takes
// its cancel branch.
void CEnvInfoSkyPage::hideColorEditor()
{
    if (colorEditor_)
        colorEditor_->reject();
}

// Lets the user pick the sky image. Folder and name are replaced together and only when a file has
// passed the checks; Cancel leaves both.
void CEnvInfoSkyPage::openImage()
{
    envdlg::FileRequest request;
    request.title = languageText("FileOpenSkyImage");
    const std::string current = findControl<QLineEdit>(this, IDC_IMAGE)->text().trimmed().toStdString();
    request.folder = folderOrImages(imageFolder_);
    request.currentName = current;
    request.filters = filterString(imageFilters(current));
    std::string folder = imageFolder_, name;
    if (!chooseCheckedFile(this, request, true, folder, name))
        return;
    imageFolder_ = folder;
    findControl<QLineEdit>(this, IDC_IMAGE)->setText(QString::fromStdString(name));
    enableControls();
}

// Reads the numbers into local variables and checks them and the image file before touching the
// sky record, so a failure leaves the record alone.
bool CEnvInfoSkyPage::validate(EnInfo& working)
{
    hideColorEditor();
    EnSky& s = working.sky;
    const bool useImage = findControl<QCheckBox>(this, IDC_USE_IMAGE)->isChecked();
    const bool useDome = findControl<QCheckBox>(this, IDC_USE_DOME)->isChecked();
    const int fog = findControl<QComboBox>(this, IDC_FOG)->currentIndex();
    // Start from the stored values, so a number that is not read, such as the rotation without a
    // dome, keeps its old value.
    float intensity = s.ambientIntensity, rotation = s.domeRotation, visibility = s.visibility;
    if (!envdlg::readChecked(findControl<QLineEdit>(this, IDC_INTENSITY), intensityEntry_, true, intensity))
        return false;
    if (useDome && !envdlg::readChecked(findControl<QLineEdit>(this, IDC_ROTATION), rotationEntry_, true, rotation))
        return false;
    // With fog type none the visibility is stored unchecked.
    if (!envdlg::readChecked(findControl<QLineEdit>(this, IDC_VISIBILITY), visibilityEntry_, fog >= 1, visibility))
        return false;
    const std::string name = findControl<QLineEdit>(this, IDC_IMAGE)->text().trimmed().toStdString();
    const std::string path = joinStoredPath(imageFolder_, name);
    // The file is looked for only if an image is used and its path differs from the one on
    // opening; an unchanged path passes even when the file has gone.
    if (useImage && path != openedImagePath_ && !storedFileExists(path)) {
        showMessage(languageText("ErFileDoesNotExist") + "\n" + path);
        return false;
    }
    s.ambientIntensity = intensity;
    std::copy(std::begin(skyColor_), std::end(skyColor_), s.skyColor);
    if (services_.setViewerBackground)
        services_.setViewerBackground(skyColor_);
    s.useImage = useImage ? 1 : 0;
    // Without an image the stored path stays in the record instead of being overwritten by the
    // box.
    if (useImage)
        copyStored(s.imagePath, sizeof s.imagePath, path, 200);
    // The dome needs an image: with the image box off, a dome box that is still checked is stored
    // as 0 and the old rotation is kept.
    s.useSkyDome = useImage && useDome ? 1 : 0;
    if (s.useSkyDome)
        s.domeRotation = rotation;
    // A list without a selection gives -1, in which case the stored fog type stays.
    if (fog >= 0 && fog <= 3)
        s.fogType = fog;
    s.visibility = visibility;
    s.useAsDefault = findControl<QCheckBox>(this, IDC_IMAGE_DEFAULT)->isChecked() ? 1 : 0;
    return true;
}

// ---------------------------------------------------------------- Physical data

CEnvInfoPhysicalPage::CEnvInfoPhysicalPage(const EnInfo& working, QWidget* parent) : CEnvInfoPage(parent)
{
    withControlId(this, IDD);
    setWindowTitle(text("EnvironInfoPhysicalDataPage"));
    // The order of these six values must match kEntries, kLabelIds and kEditIds as well as the two
    // lists in validate. Row 1, for example, is the wind speed in each of them; moving one entry
    // alone would store a number in the wrong field.
    const float values[6] = {working.physical.northAngle,  working.physical.windSpeed,
                             working.physical.windAngle,   working.physical.airPressure,
                             working.physical.airTemperature, working.physical.gravity};
    auto* form = new QFormLayout(this);
    for (int row = 0; row < 6; ++row) {
        entries_[row] = envdlg::entryOrComplain(kEntries[row]);
        auto* label = captionLabel(kLabelIds[row], entries_[row] ? fieldCaption(*entries_[row]) : QString());
        auto* edit = withControlId(new QLineEdit, kEditIds[row]);
        connectCaption(label, edit);
        form->addRow(label, edit);
        // A row without an entry stays empty and has no caption.
        if (entries_[row])
            edit->setText(fieldText(*entries_[row], values[row]));
    }
}

bool CEnvInfoPhysicalPage::validate(EnInfo& working)
{
    float values[6] = {working.physical.northAngle,  working.physical.windSpeed,
                       working.physical.windAngle,   working.physical.airPressure,
                       working.physical.airTemperature, working.physical.gravity};
    // Rows in order; the first failure keeps the focus and nothing is stored.
    for (int row = 0; row < 6; ++row)
        if (!envdlg::readChecked(findControl<QLineEdit>(this, kEditIds[row]), entries_[row], true, values[row]))
            return false;
    // Reached only when all six rows have passed, so the record gets either the full set or
    // nothing.
    EnPhysical& p = working.physical;
    p.northAngle = values[0];
    p.windSpeed = values[1];
    p.windAngle = values[2];
    p.airPressure = values[3];
    p.airTemperature = values[4];
    p.gravity = values[5];
    return true;
}

// ---------------------------------------------------------------- Location

CEnvInfoLocationPage::CEnvInfoLocationPage(const EnInfo& working, const EnvironmentInfoServices& services,
                                           QWidget* parent)
    : CEnvInfoPage(parent), services_(services), own_(working.location)
{
    // own_ holds the location as the dialog opened. It stays unchanged as the reference against
    // which validate decides whether the user has altered anything.
    withControlId(this, IDD);
    setWindowTitle(text("EnvironInfoLocationPage"));
    gmtEntry_ = envdlg::entryOrComplain("EnvironGMT");
    auto* form = new QFormLayout(this);
    auto* locationLabel = captionLabel(IDC_LOCATION_LABEL, text("CurrentLocationLabel") + " :");
    auto* location = withControlId(new QComboBox, IDC_LOCATION);
    // A place not in the list is typed in: OK keeps it with the environment and in the list.
    location->setEditable(true);
    // Pressing Enter on a typed name must not add a row: the rows have to stay in step with
    // listed_, which is addressed by the same index.
    location->setInsertPolicy(QComboBox::NoInsert);
    location->lineEdit()->setMaxLength(30);
    connectCaption(locationLabel, location);
    form->addRow(locationLabel, location);
    auto* latitudeLabel = captionLabel(IDC_LATITUDE_LABEL, text("EnvironLatitude") + " :");
    auto* latitude = withControlId(new QLineEdit, IDC_LATITUDE);
    latitude->setMaxLength(30);
    connectCaption(latitudeLabel, latitude);
    form->addRow(latitudeLabel, latitude);
    auto* longitudeLabel = captionLabel(IDC_LONGITUDE_LABEL, text("EnvironLongitude") + " :");
    auto* longitude = withControlId(new QLineEdit, IDC_LONGITUDE);
    longitude->setMaxLength(30);
    connectCaption(longitudeLabel, longitude);
    form->addRow(longitudeLabel, longitude);
    auto* gmtLabel = captionLabel(IDC_GMT_LABEL, text("EnvironGMT") + " :");
    auto* gmt = withControlId(new QLineEdit, IDC_GMT);
    connectCaption(gmtLabel, gmt);
    form->addRow(gmtLabel, gmt);

    // The environment's own location stays listed (and chosen) even when the database lacks it.
    int selected = -1;
    // Stands in when there is no database, so the loop below needs no special case. It is static
    // because the reference refers to it beyond this line.
    static const CMyArr kNoLocations;
    const CMyArr& database = services.locations ? *services.locations : kNoLocations;
    // Fills selected with the row to choose, or leaves it negative when the environment's location
    // has no name.
    for (const LocationItem& item : locationItems(database, own_, selected)) {
        location->addItem(QString::fromStdString(item.name));
        // One record is kept for each row, in the same order, so the list index finds it directly.
        // A negative database index marks the environment's own location, which is taken from
        // own_.
        listed_.push_back(item.databaseIndex >= 0 ? *database.at(static_cast<size_t>(item.databaseIndex)) : own_);
    }
    location->setCurrentIndex(selected);
    // Connected after the first selection, so the boxes are filled once, by the branch below, and
    // not by the signal as well.
    connect(location, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { showSelected(); });
    if (selected >= 0) {
        showSelected();
    } else {
        // An unnamed location: nothing of the list is chosen, its own values are shown.
        location->setEditText(QString());
        latitude->setText(QString::fromStdString(storedText(own_.latitude, sizeof own_.latitude)));
        longitude->setText(QString::fromStdString(storedText(own_.longitude, sizeof own_.longitude)));
        if (gmtEntry_)
            gmt->setText(fieldText(*gmtEntry_, own_.gmtOffset));
    }
}

// Copies the chosen row's values into the boxes. The working record is not touched; validate reads
// the boxes, so the user may still edit them.
void CEnvInfoLocationPage::showSelected()
{
    const int index = findControl<QComboBox>(this, IDC_LOCATION)->currentIndex();
    // Without a chosen row, index -1, the boxes keep what they show.
    if (index < 0 || index >= static_cast<int>(listed_.size()))
        return;
    const EnLoc& l = listed_[static_cast<size_t>(index)];
    findControl<QLineEdit>(this, IDC_LATITUDE)->setText(QString::fromStdString(storedText(l.latitude, sizeof l.latitude)));
    findControl<QLineEdit>(this, IDC_LONGITUDE)
        ->setText(QString::fromStdString(storedText(l.longitude, sizeof l.longitude)));
    if (gmtEntry_)
        findControl<QLineEdit>(this, IDC_GMT)->setText(fieldText(*gmtEntry_, l.gmtOffset));
}

// Checks the GMT offset, the latitude and the longitude in that order and stops at the first that
// cannot be read, with the focus in the faulty angle box. Only then is the location written.
bool CEnvInfoLocationPage::validate(EnInfo& working)
{
    float gmt = working.location.gmtOffset;
    if (!envdlg::readChecked(findControl<QLineEdit>(this, IDC_GMT), gmtEntry_, true, gmt))
        return false;
    auto* latitude = findControl<QLineEdit>(this, IDC_LATITUDE);
    auto* longitude = findControl<QLineEdit>(this, IDC_LONGITUDE);
    const std::string latitudeText = latitude->text().toStdString();
    const std::string longitudeText = longitude->text().toStdString();
    // The second argument tells the two angles apart: 1 for latitude, 2 for longitude.
    if (!angleReadable(latitudeText, 1)) {
        showMessage(languageText("ErEnLocBadLat"), MsgButtons::Ok, MsgIcon::Error, "Error");
        latitude->setFocus();
        return false;
    }
    if (!angleReadable(longitudeText, 2)) {
        showMessage(languageText("ErEnLocBadLong"), MsgButtons::Ok, MsgIcon::Error, "Error");
        longitude->setFocus();
        return false;
    }
    EnLoc& l = working.location;
    auto* location = findControl<QComboBox>(this, IDC_LOCATION);
    const std::string name = location->currentText().toStdString();
    // The environment's own location left as it opened keeps its bytes: its name, texts and
    // the exact GMT offset that the box shows rounded.
    const bool ownUntouched =
        name == trimmedName(own_.name, sizeof own_.name) &&
        latitudeText == storedText(own_.latitude, sizeof own_.latitude) &&
        longitudeText == storedText(own_.longitude, sizeof own_.longitude) &&
        (!gmtEntry_ || findControl<QLineEdit>(this, IDC_GMT)->text() == fieldText(*gmtEntry_, own_.gmtOffset));
    // own_ dates from the opening of the page. If an earlier OK stored changes here and a later
    // page refused, putting the old values back in the boxes also restores the original record.
    if (ownUntouched) {
        l = own_;
    } else {
        // The name, both angles and the offset now come from the controls, the offset as
        // readChecked returned it.
        l.setName(name);
        l.setLatitude(latitudeText);
        l.setLongitude(longitudeText);
        l.gmtOffset = gmt;
    }
    // Only remembered here, since a later page may still refuse. Each pass replaces the entry of
    // the one before, so the database sees just the final version.
    pending_ = l;
    // An unnamed location is no place of the database: it is kept with the environment only.
    hasPending_ = !trimmedName(l.name, sizeof l.name).empty();
    return true;
}

// To be called after validate has passed on this page, which prepares pending_; the dialog does so
// once all pages have passed. Without a database or with an unnamed location it does nothing.
void CEnvInfoLocationPage::commitDatabase()
{
    if (hasPending_ && services_.locations)
        updateLocationDatabase(*services_.locations, pending_);
}
