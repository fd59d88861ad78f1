#pragma once
// The pages of the environment information dialog. Each reads its fields from the working
// record when it is made and, in validate, checks its controls, shows the first failure with the
// focus on its field, and on success writes its values into the working record.
#include "app/api/dialogs/EnvironmentDialogs.h"
#include "foundation/EnLoc.h"
#include "foundation/widgets/ContextHelp.h"
#include "model/records/EnInfo.h"

#include <QColorDialog>
#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class CQelSlider;
class ResourceNode;

class CEnvInfoPage : public QWidget {
    Q_OBJECT
public:
    // Each page has a help page of its own (F1 over its controls opens it).
    explicit CEnvInfoPage(QWidget* parent = nullptr) : QWidget(parent) { markHelpPage(this); }
    virtual bool validate(EnInfo& working) = 0;
};

class CEnvInfoTerrainPage : public CEnvInfoPage {
    Q_OBJECT
public:
    enum {
        IDD = 542, IDC_TYPE_LABEL = 4320, IDC_NONE = 1014, IDC_MAP = 1017, IDC_PHOTO = 1018, IDC_MAP_GROUP = 4321,
        IDC_MAP_FILE_LABEL = 4315, IDC_MAP_FILE = 4319, IDC_MAP_OPEN = 4318, IDC_MAP_DEFAULT = 1015,
        IDC_SAVE_AS = 4336, IDC_MAP_REMOVE = 4331, IDC_DXF_GROUP = 4317, IDC_FLIP = 4316, IDC_SCALE_LABEL = 4313,
        IDC_SCALE = 4314, IDC_TYPE_LIST_LABEL = 4324, IDC_TYPE_LIST = 4082, IDC_PHOTO_GROUP = 4328,
        IDC_PHOTO_FILE_LABEL = 4322, IDC_PHOTO_FILE = 4323, IDC_PHOTO_DEFAULT = 1019, IDC_PHOTO_OPEN = 4325,
        IDC_PHOTO_REMOVE = 4327
    };
    CEnvInfoTerrainPage(const EnInfo& working, const EnvironmentInfoServices& services, QWidget* parent = nullptr);
    bool validate(EnInfo& working) override;

    // The folders the page joins the names with.
    const std::string& mapFolder() const { return mapFolder_; }

private:
    void enableGroups();
    void openMap();
    void openPhoto();
    void removeFile(bool map);
    void saveScene();
    void takeImageProportions();
    std::string mapName() const;
    std::string photoName() const;

    const EnvironmentInfoServices& services_;
    const ResourceNode* scaleEntry_ = nullptr;
    int openedType_ = 0;
    int editExisting_ = 0;
    std::string openedMapPath_, openedPhotoPath_;
    std::string mapFolder_, photoFolder_;
    float bounds_[4] = {};
    float scale_ = 1;
    bool isDxf_ = false, isDwg_ = false, isQ3d_ = false;
};

class CEnvInfoSkyPage : public CEnvInfoPage {
    Q_OBJECT
public:
    enum {
        IDD = 543, IDC_SKY_GROUP = 4278, IDC_INTENSITY_LABEL = 2499, IDC_INTENSITY_SLIDER = 2500,
        IDC_INTENSITY = 2501, IDC_COLOR = 4291, IDC_USE_IMAGE = 4271, IDC_IMAGE_LABEL = 4276, IDC_IMAGE = 4284,
        IDC_IMAGE_OPEN = 4293, IDC_IMAGE_DEFAULT = 4272, IDC_IMAGE_REMOVE = 4294, IDC_DOME_GROUP = 4341,
        IDC_USE_DOME = 4080, IDC_ROTATION_LABEL = 4286, IDC_ROTATION = 4287, IDC_FOG_GROUP = 4274,
        IDC_FOG_LABEL = 4285, IDC_FOG = 4082, IDC_VISIBILITY_LABEL = 4292, IDC_VISIBILITY = 4280
    };
    CEnvInfoSkyPage(const EnInfo& working, const EnvironmentInfoServices& services, QWidget* parent = nullptr);
    ~CEnvInfoSkyPage() override;
    bool validate(EnInfo& working) override;
    // The colour editor while "Color ..." has it open (a modal dialog over the page), for tests.
    QColorDialog* colorEditor() const { return colorEditor_; }
    // Ends an open colour editor as Cancel does.
    void hideColorEditor();
    // Whether the colour editor has shown a colour in the view since the page opened.
    bool colourPreviewed() const { return colourPreviewed_; }

private:
    void enableControls();
    void openImage();
    void showColorEditor();

    const EnvironmentInfoServices& services_;
    const ResourceNode* intensityEntry_ = nullptr;
    const ResourceNode* rotationEntry_ = nullptr;
    const ResourceNode* visibilityEntry_ = nullptr;
    std::string openedImagePath_;
    std::string imageFolder_;
    int editExisting_ = 0;
    float skyColor_[3] = {};
    QPointer<QColorDialog> colorEditor_;
    bool colourPreviewed_ = false;
};

class CEnvInfoPhysicalPage : public CEnvInfoPage {
    Q_OBJECT
public:
    enum { IDD = 540 };
    static constexpr int kLabelIds[6] = {4301, 4303, 4305, 4307, 4309, 4311};
    static constexpr int kEditIds[6] = {4302, 4304, 4306, 4308, 4310, 4312};
    static constexpr const char* kEntries[6] = {"EnvironXAxisAngle", "EnvironWindSpeed", "EnvironWindAngle",
                                                "EnvironPress", "EnvironTemp", "EnvironGravity"};
    CEnvInfoPhysicalPage(const EnInfo& working, QWidget* parent = nullptr);
    bool validate(EnInfo& working) override;

private:
    const ResourceNode* entries_[6] = {};
};

class CEnvInfoLocationPage : public CEnvInfoPage {
    Q_OBJECT
public:
    enum {
        IDD = 544, IDC_LOCATION_LABEL = 4326, IDC_LOCATION = 433, IDC_LATITUDE_LABEL = 4333, IDC_LATITUDE = 4338,
        IDC_LONGITUDE_LABEL = 4330, IDC_LONGITUDE = 4339, IDC_GMT_LABEL = 4329, IDC_GMT = 4340
    };
    CEnvInfoLocationPage(const EnInfo& working, const EnvironmentInfoServices& services, QWidget* parent = nullptr);
    bool validate(EnInfo& working) override;
    // The database after a successful validation (the dialog's OK writes it to the document's).
    void commitDatabase();

private:
    void showSelected();

    const EnvironmentInfoServices& services_;
    const ResourceNode* gmtEntry_ = nullptr;
    EnLoc own_;
    std::vector<EnLoc> listed_;  // one per list item
    EnLoc pending_;
    bool hasPending_ = false;
};
