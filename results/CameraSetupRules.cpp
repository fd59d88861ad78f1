#include "results/CameraSetupRules.h"

#include "foundation/FixedText.h"
#include "foundation/FormatText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CameraSetupEditor::CameraSetupEditor(const CameraSetup& scene, bool edited, bool damageStudio)
    : working_(scene), backup_(scene), edited_(edited), damageStudio_(damageStudio)
{
}

std::vector<std::string> CameraSetupEditor::listEntries(const std::string& editedLabel)
{
    if (damageStudio_)
        working_.setCurrent(0);
    if (working_.current() < 0)
        edited_ = true;
    std::vector<std::string> rows;
    if (edited_)
        rows.push_back(editedLabel);
    const int count = std::min<int>(std::max<int>(working_.count(), 0), kCameraSlots);
    for (int i = 0; i < count; ++i) {
        const CameraEntry& camera = working_.camera(i);
        rows.emplace_back(camera.name, strnlen(camera.name, sizeof camera.name));
    }
    return rows;
}

int CameraSetupEditor::selectedRow() const
{
    return edited_ ? working_.current() + 1 : working_.current();
}

int CameraSetupEditor::cameraOfRow(int row) const
{
    return edited_ ? row - 1 : row;
}

void CameraSetupEditor::selectRow(int row)
{
    const int camera = cameraOfRow(row);
    if (camera >= -1 && camera < working_.count())
        working_.setCurrent(camera);
}

bool CameraSetupEditor::canSave() const
{
    return working_.count() < kCameraSlots && !damageStudio_;
}

bool CameraSetupEditor::canDelete() const
{
    return working_.count() > 1;
}

void CameraSetupEditor::storeFields(const CameraFieldValues& values)
{
    CameraEntry& camera = working_.currentCamera();
    for (int i = 0; i < 3; ++i) {
        camera.position[i] = values.eye[i];
        camera.orientation[i] = values.lookAt[i];
    }
    camera.nearDistance = values.nearDistance;
    camera.farDistance = values.farDistance;
    camera.focalLength = values.focalLength;
    camera.selectedView = values.viewFrom;
    camera.viewValue = values.lookAtObject;
    std::memset(camera.text, 0, sizeof camera.text);
    copyBoundedText(camera.text, sizeof camera.text, values.lookAtName.c_str());
}

CameraFieldValues CameraSetupEditor::fields() const
{
    CameraSetup copy(working_);
    const CameraEntry& camera = copy.currentCamera();
    CameraFieldValues values;
    for (int i = 0; i < 3; ++i) {
        values.eye[i] = camera.position[i];
        values.lookAt[i] = camera.orientation[i];
    }
    values.nearDistance = camera.nearDistance;
    values.farDistance = camera.farDistance;
    values.focalLength = camera.focalLength;
    values.viewFrom = camera.selectedView;
    values.lookAtObject = camera.viewValue;
    values.lookAtName.assign(camera.text, strnlen(camera.text, sizeof camera.text));
    return values;
}

int CameraSetupEditor::save(const std::string& name, const CameraFieldValues& values)
{
    const int count = std::min<int>(std::max<int>(working_.count(), 0), kCameraSlots);
    int target = -1;
    for (int i = 0; i < count && target < 0; ++i)
        if (strnlen(working_.camera(i).name, sizeof working_.camera(i).name) == name.size() &&
            name.compare(0, name.size(), working_.camera(i).name, name.size()) == 0)
            target = i;
    const bool editedViewSelected = !working_.hasCurrentCamera();
    if (target < 0) {
        if (count >= kCameraSlots)
            return -1;
        target = count;
    }
    if (target != working_.current())
        working_.setCameraAndCount(target, editedViewSelected ? -1 : working_.current());
    working_.setCurrent(target);
    CameraEntry& camera = working_.camera(target);
    std::memset(camera.name, 0, sizeof camera.name);
    copyBoundedText(camera.name, sizeof camera.name, name.c_str());
    storeFields(values);
    if (editedViewSelected)
        edited_ = false;
    return target;
}

bool CameraSetupEditor::deleteCurrent()
{
    if (!canDelete() || !working_.hasCurrentCamera())
        return false;
    working_.removeCamera(working_.current());
    return true;
}

void CameraSetupEditor::markEdited()
{
    if (damageStudio_) {
        working_.setCurrent(0);
        return;
    }
    // The edited view starts from the camera shown, lens included (the fields hold no lens angle).
    working_.copyCurrentToFree();
    working_.setCurrent(-1);
}

namespace camerarules {

std::string fieldText(const std::string& format, double value)
{
    std::string text = formatText(format, value);
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos)
        text.erase(0, 1);
    return text;
}

double pixelsPerInch(int screenWidthPixels, double configuredScreenInches)
{
    const double inches = configuredScreenInches > 0 ? configuredScreenInches : 11.5;
    const double perInch = double(screenWidthPixels) / inches;
    return perInch == 0 ? 84.0 : perInch;
}

double planeScale(double distance, double heightAngle, double viewportHeightInches)
{
    if (viewportHeightInches <= 0)
        return 0;
    return 2.0 * distance * std::tan(heightAngle / 2.0) / viewportHeightInches;
}

double planeHeightForScale(double scale, double heightAngle, double viewportHeightInches)
{
    const double t = std::tan(heightAngle / 2.0);
    if (t == 0)
        return 0;
    return -(scale * viewportHeightInches) / (2.0 * t);
}

}  // namespace camerarules
