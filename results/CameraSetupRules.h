#pragma once
// The rules of the camera set-up dialogs without their widgets: a working copy of a scene's
// camera set-up and the backup taken when the dialog opened, the camera list with its edited
// view, saving a view under a name, deleting, and the values the fields show. The 3-D dialog and
// the plane dialog share them; the plane dialog adds the scale of its drawing.
#include "model/records/CameraSetup.h"

#include <cstdint>
#include <string>
#include <vector>

// One camera as the fields edit it (program units).
struct CameraFieldValues {
    float eye[3] = {0, 0, 0};
    float lookAt[3] = {0, 0, 0};
    float nearDistance = 0;
    float farDistance = 0;
    float focalLength = 0;
    int32_t viewFrom = 0;      // camera target the eye follows
    int32_t lookAtObject = 0;  // camera target the look-at point follows
    std::string lookAtName;    // that target's name (30 characters)
};

class CameraSetupEditor {
public:
    // scene: the scene's set-up as it is now (the kit's present camera already in its current
    // camera); edited: the view was moved by hand; damageStudio: a damage-studio window is
    // current, which always shows its first camera.
    CameraSetupEditor(const CameraSetup& scene, bool edited, bool damageStudio = false);

    CameraSetup& working() { return working_; }
    const CameraSetup& working() const { return working_; }
    const CameraSetup& backup() const { return backup_; }
    bool edited() const { return edited_; }

    // The camera list: the edited view first while the view is edited (its label given), then
    // the cameras' names. A current index below 0 sets the edited flag.
    std::vector<std::string> listEntries(const std::string& editedLabel);
    // The list row of the current camera, and the camera of a list row (-1 the edited view).
    int selectedRow() const;
    int cameraOfRow(int row) const;
    // A row chosen in the list becomes the current camera.
    void selectRow(int row);

    // Save is offered below ten cameras (never while a damage-studio window is current); delete
    // only while another camera would remain, so a set-up never ends with none.
    bool canSave() const;
    bool canDelete() const;

    // The fields' values stored into the current camera (the free camera for the edited view).
    void storeFields(const CameraFieldValues& values);
    CameraFieldValues fields() const;

    // Saves the fields under a name: the camera of that exact name is replaced, else a camera is
    // added at the end, copied from the selected camera (defaults for the edited view); it
    // becomes current with the name and the values. The camera's index, or -1 when a new
    // camera would be an eleventh.
    int save(const std::string& name, const CameraFieldValues& values);
    // Removes the current camera; false (nothing changed) for the last camera or the edited view.
    bool deleteCurrent();
    // A value or object changed by the user: the edited view becomes current.
    void markEdited();

private:
    CameraSetup working_;
    CameraSetup backup_;
    bool edited_ = false;
    bool damageStudio_ = false;
};

namespace camerarules {

// A number as a camera field shows it: written with the printf format, blanks trimmed, and a
// negative zero ("-0.0", "-0.00") shown without its sign.
std::string fieldText(const std::string& format, double value);

// Pixels per inch of the screen: its width in pixels over the configured width in inches (11.5
// when that is not above 0), 84 when the quotient is 0.
double pixelsPerInch(int screenWidthPixels, double configuredScreenInches);
// The plane view's scale (world length per inch of screen) for an eye at distance d from its
// look-at point, and the eye height z (negative, above the ground) that gives a scale.
double planeScale(double distance, double heightAngle, double viewportHeightInches);
double planeHeightForScale(double scale, double heightAngle, double viewportHeightInches);

}  // namespace camerarules
