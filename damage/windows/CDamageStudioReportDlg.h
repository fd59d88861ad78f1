#pragma once
// The damage studio: one vehicle of an event at a time in a scene of layers (the simulated,
// crushed vehicle; the undamaged vehicle; a model read from a file; a photo behind the vehicle
// with a camera per view), each switched on and dimmed on its own. What the user sets is kept in
// the vehicle's damage-studio record of the event, saved with the case; the window's name, place
// and camera set-up in its node, like those of the other result windows.
#include "damage/DSImpulseData.h"
#include "damage/DamageProfileLayer.h"
#include "foundation/widgets/DialogFields.h"
#include "results/windows/CResultWindow.h"

#include <functional>
#include <memory>
#include <string>

class AnnotationKit;
class AnnotationViewer;
class CameraKit;
class DSPlVarListMgr;
class CaVeDataNode;
class DamageStudioSceneKit;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTableWidget;
class ReportSceneFrame;
class SceneKit;
class SoFieldSensor;
class SoGroup;
class SoNode;
class SoQtViewer;
class SoSelection;
class SoSensor;
class VehicleKit;
struct CollisionEntry;
struct DamageStudioRecord;

class CDamageStudioReportDlg : public CResultWindow {
public:
    enum {
        IDC_VEHICLE_NAME = 3962,
        IDC_NEXT = 3963,
        IDC_PREV = 3964,
        IDC_SCENE_AREA = 3967,
        IDC_VIEW = 3979,
        IDC_DAMAGE = 3980,
        IDC_NEW = 3984,
        IDC_OPEN = 3985,
        IDC_FILENAME = 3986,
        IDC_TRANSPARENCY_SLIDER = 3994,
        IDC_TRANSPARENCY = 3997,
        IDC_INFO = 3998,
        IDC_APPLY = 4000,
        IDC_CLEAR = 4002,
        IDC_RESET = 4013,
        IDC_OPTIONS = 4017,
        IDC_IN_USE = 4072,
        IDC_PROFILE = 4005,
        IDC_CDC = 4008,
        IDC_AZIMUTH = 4009,
        IDC_ZENITH = 4010,
        IDC_ZONES = 3988,
        IDC_WIDTH = 3991,
        IDC_OFFSET = 3992,
        IDC_ELEVATION_NO = 4012,
        IDC_IS_USED = 4080,
        IDC_ELEVATION = 4003,
        IDC_CRUSH_TABLE = 3993,
    };

    CDamageStudioReportDlg(ResultWindowHost& host, PlayPrevNode& node, CalcNode* event, ResultWindowPlace place,
                           const std::string& title, bool restoring);
    ~CDamageStudioReportDlg() override;

    // The event shown afresh (its scene, the display options) for the vehicle shown.
    void refresh() override;
    // The event received new collision impulses: they become layer 0 of every vehicle at the
    // next refresh.
    void reloadDamageStudio() override;
    void rebuildScene() override { refresh(); }
    // Next (+1) and Prev (-1).
    void stepVehicle(int step);
    // The layer chosen in the Damage list.
    void changeLayer(int layer);
    void changePhotoView(int view);
    // "New" (an empty name) and "Open..." (the chosen file) for the model or the current view's
    // photo.
    void setFileName(const std::string& name);
    // The current camera into the set-up the layer works with.
    void storeCurrentCamera();
    // "Options ...": the options dialog, modal; after OK the window shows the vehicle afresh.
    void openOptions();

    int shownPosition() const { return position_; }
    DamageStudioRecord* currentRecord() const;
    DamageStudioSceneKit* studioKit() const { return studio_; }
    CameraKit* cameraKit() const { return cameraKit_; }
    ReportSceneFrame* sceneFrame() const { return frame_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* previousButton() const { return previous_; }
    QComboBox* layerList() const { return layerCombo_; }
    QCheckBox* inUseBox() const { return inUse_; }
    QSlider* transparencySlider() const { return transSlider_; }
    QLineEdit* transparencyEdit() const { return transEdit_; }
    QComboBox* viewList() const { return viewCombo_; }
    QLineEdit* fileNameEdit() const { return fileEdit_; }
    QPushButton* openButton() const { return open_; }
    QPushButton* optionsButton() const { return options_; }
    // The event's output variables and the box that shows the current vehicle's (in the scene
    // while it has lines).
    DSPlVarListMgr* variableLists() const { return variables_.get(); }
    AnnotationKit* variableBox() const { return variableBox_; }
    QPushButton* applyButton() const { return apply_; }

    // ---- profiles
    // "Apply": the typed profile values into the current profile (the simulated damage's elevation
    // row, or the dimensions' code, force direction, sizes, row and crush table). False when a value
    // was refused (its edit then has the focus).
    bool apply();
    // The profile list's item chosen (" Auto" first for the simulated damage).
    void changeProfile(int item);
    void changeZones(int index);
    void changeElevationRow(int row);
    // The profile the current layer shows, -1 for none.
    int shownProfile() const;
    // The main view's time less the event's start.
    double eventTime() const;
    QComboBox* profileList() const { return profileCombo_; }
    QLineEdit* cdcEdit() const { return cdcEdit_; }
    QLineEdit* azimuthEdit() const { return azimuthEdit_; }
    QLineEdit* zenithEdit() const { return zenithEdit_; }
    QLineEdit* widthEdit() const { return widthEdit_; }
    QLineEdit* offsetEdit() const { return offsetEdit_; }
    QComboBox* zonesList() const { return zonesCombo_; }
    QComboBox* elevationList() const { return elevationCombo_; }
    QCheckBox* isUsedBox() const { return isUsed_; }
    QLineEdit* elevationEdit() const { return elevationEdit_; }
    QTableWidget* crushTable() const { return crushTable_; }

    // The file chooser of "Open..." (a file dialog of Qt's own unless replaced).
    using FileChooser = std::function<std::string(QWidget* parent)>;
    static void setFileChooser(FileChooser chooser);

    // ---- PrintableResultWindow
    QImage printPicture() override;
    SoQtRenderArea* renderArea() const override;
    SceneKit* ownSceneKit() const override { return sceneKit_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    static void viewTurned(void* window, SoQtViewer* viewer);
    void buildControls();
    int vehicleCount() const;
    bool isBarrier(int position) const;
    // Copies each vehicle's collision table of the event into layer 0 of its record: every one
    // (new impulses came), or only into records whose layer 0 holds no impulse yet (opening: a
    // record read with the case keeps its profiles as stored).
    void takeCollisionTables(bool all);
    // A new damage-studio scene for the current vehicle, its layers dimmed as stored and the
    // camera of the layer applied.
    void rebuildStudioScene();
    // Fills the layers that are marked dirty or in use, as the record says.
    void bringGraphicsUptoDate();
    void markAllDirty();
    void releaseVariableBox();
    void showRecord();
    void applyEnabling();
    void applyCamera(int setup);
    void storeCamera(int setup);
    void applyDisplayOptions();
    void setTransparencyFromSlider(int position);
    void setTransparencyFromEdit();
    void setInUse(bool inUse);
    void openFile();
    SoNode* readModel(const std::string& fileName) const;

    // ---- profiles (CDamageStudioProfiles.cpp)
    QGroupBox* buildProfileControls();
    void showProfile();
    void fillCrushTable(const CollisionEntry* profile);
    void applyProfileEnabling();
    // The controls into profile p of the current layer; false when a value was refused.
    bool saveProfile(int p);
    bool applyCdc();
    void cdcTextChanged();
    // The simulated values and the crush at the time into the simulated damage's profile.
    void measureSimulatedProfile();
    // Layer 4 of the scene (and for the dimensions the dimension body) as the record says, drawn
    // as the options say.
    void updateProfileLayer(bool simulatedInUse, bool dimensionsInUse);
    ProfileDisplay profileDisplay() const;
    SoNode* dimensionBody(const CollisionEntry* profile);
    CaVeDataNode* currentVehicleData() const;
    // The impulses of the simulated damage's table for the current vehicle, kept between times so
    // their sums per step are made once.
    const dsimpulse::ImpulseData& simulatedImpulses();
    static void timeChanged(void* window, SoSensor* sensor);

    ReportSceneFrame* frame_ = nullptr;
    QLineEdit* vehicleName_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* previous_ = nullptr;
    QComboBox* layerCombo_ = nullptr;
    QCheckBox* inUse_ = nullptr;
    QSlider* transSlider_ = nullptr;
    QLineEdit* transEdit_ = nullptr;
    QComboBox* viewCombo_ = nullptr;
    QPushButton* info_ = nullptr;
    QLineEdit* fileEdit_ = nullptr;
    QPushButton* new_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* options_ = nullptr;

    SoSelection* selectionRoot_ = nullptr;
    CameraKit* cameraKit_ = nullptr;
    SoGroup* variableGroup_ = nullptr;
    SceneKit* sceneKit_ = nullptr;
    DamageStudioSceneKit* studio_ = nullptr;
    std::unique_ptr<DSPlVarListMgr> variables_;
    std::unique_ptr<AnnotationViewer> boxArea_;
    AnnotationKit* variableBox_ = nullptr;
    int position_ = -1;
    bool dirty_[5] = {true, true, true, true, true};
    bool reload_ = false;
    bool filling_ = false;  // controls being filled from the record: no handler stores

    QComboBox* profileCombo_ = nullptr;
    QLineEdit* cdcEdit_ = nullptr;
    QSlider* azimuthSlider_ = nullptr;
    QLineEdit* azimuthEdit_ = nullptr;
    QLabel* azimuthLabel_ = nullptr;
    QSlider* zenithSlider_ = nullptr;
    QLineEdit* zenithEdit_ = nullptr;
    QLabel* zenithLabel_ = nullptr;
    QComboBox* zonesCombo_ = nullptr;
    QSlider* widthSlider_ = nullptr;
    QLineEdit* widthEdit_ = nullptr;
    QLabel* widthLabel_ = nullptr;
    QSlider* offsetSlider_ = nullptr;
    QLineEdit* offsetEdit_ = nullptr;
    QLabel* offsetLabel_ = nullptr;
    QComboBox* elevationCombo_ = nullptr;
    QCheckBox* isUsed_ = nullptr;
    QSlider* elevationSlider_ = nullptr;
    QLineEdit* elevationEdit_ = nullptr;
    QLabel* elevationLabel_ = nullptr;
    QTableWidget* crushTable_ = nullptr;
    SoFieldSensor* timeSensor_ = nullptr;
    // The five profile values in program units, bound to their edits and language entries.
    DialogFields profileFields_;
    float azimuth_ = 0, zenith_ = 0, width_ = 0, offset_ = 0, elevation_ = 0;
    int shownRow_ = 0;  // the elevation row the controls show
    VehicleKit* dimensionKit_ = nullptr;  // the kit whose parts the dimension body draws
    VehicleKit* replacedKit_ = nullptr;   // the one before, until its drawing is replaced
    dsimpulse::ImpulseData simulatedImpulses_;
};

// Installs the window as the maker of the damage-studio kind in the program's result-window
// makers, when the view installs its own.
void installDamageStudioWindows();
void removeDamageStudioWindows();
