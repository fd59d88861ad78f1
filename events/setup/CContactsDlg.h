#pragma once
// The contact interactions of one object of the event with a target object (possibly itself):
// which of the object's contact items (a human's ellipsoids, a vehicle's contact surfaces) touch
// which of the target's, and, against the event's current object of the other kind, the combined
// material of each pair. The dialog edits a copy of the event's interaction table; the opener
// takes the copy back on OK.
#include "calc/records/ContactData.h"
#include "events/setup/ContactPairs.h"
#include "foundation/widgets/CQelDialog.h"

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace contacts {

// An object of the event as the dialog lists it: its name and its contact items.
struct ContactObject {
    int32_t id = 0;
    bool human = false;
    std::string name;
    std::vector<std::string> itemNames;
    std::vector<int> itemCodes;  // one per name
};

struct ContactsContext {
    int32_t objectId = 0;
    // The event's objects in event order (the object itself among them).
    std::vector<ContactObject> objects;
    // The name of the event's current object of the other kind: a target of that name takes
    // combined materials.
    std::string materialPartnerName;
    // The event's method takes contact materials.
    bool takesMaterials = false;
};

}  // namespace contacts

class CContactsDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 176,
        IDC_OBJECT = 1001,
        IDC_MATERIAL = 1002,
        IDC_EDIT = 1010,
        IDC_SOURCES = 1012,
        IDC_SEGMENTS = 1069,
        IDC_TARGETS = 1071,
        IDC_TARGET_OBJECT = 1299,
        IDC_SOURCES_ALL = 1300,
        IDC_SOURCES_NONE = 1301,
        IDC_TARGETS_ALL = 1302,
        IDC_TARGETS_NONE = 1303,
        IDC_FOR = 1305,
        IDC_SEGMENTS_ALL = 1306,
        IDC_SEGMENTS_NONE = 1307,
        IDC_MATERIAL_LABEL = 3388,
        IDC_TARGETS_LABEL = 3395,
        IDC_SEGMENTS_LABEL = 3397,
        IDC_FOR_LABEL = 3398,
    };

    CContactsDlg(const CaContactData& table, contacts::ContactsContext context, QWidget* parent = nullptr);

    const CaContactData& table() const { return working_; }
    QListWidget* sources() const { return sources_; }
    QListWidget* targets() const { return targets_; }
    QListWidget* segments() const { return segments_; }
    QComboBox* targetObject() const { return targetObject_; }
    int32_t targetId() const { return target_.id; }

    void selectAllSources();
    void deselectAllSources();
    void selectAllTargets();
    void deselectAllTargets();
    void selectAllSegments();
    void deselectAllSegments();
    void editMaterial();

private:
    void onSourcesChanged();
    void onTargetsChanged();
    void onSegmentsChanged();
    void onTargetObjectChanged(int index);
    void fillTargetLists();
    void updateForText();
    void updateSelectButtons();
    bool materialCapable() const;
    std::vector<int> selectedRows(QListWidget* list) const;
    std::vector<int> codesOf(const std::vector<int>& rows, const std::vector<int>& codes) const;
    void setRowSelected(QListWidget* list, int row, bool selected);
    void enable(int id, bool on);
    // Says why a pair could not be made (the table or the pair's record is full).
    void reportFull(contacts::PairResult result);

    CaContactData working_;
    contacts::ContactsContext context_;
    contacts::ContactObject object_;
    contacts::ContactObject target_;
    QComboBox* targetObject_ = nullptr;
    QListWidget* sources_ = nullptr;
    QListWidget* targets_ = nullptr;
    QListWidget* segments_ = nullptr;
    int currentSource_ = -1;
    int currentTarget_ = -1;
    int previousSources_ = 0;
    int previousSegments_ = 0;
};
