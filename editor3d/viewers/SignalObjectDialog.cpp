#include "editor3d/viewers/SignalObjectDialog.h"

#include "app/api/dialogs/EnvironmentDialogs.h"
#include "foundation/Rotation.h"
#include "kits/scene/PickableShapeKit.h"

#include <Inventor/nodes/SoTransform.h>

namespace editor3d {

void SignalObjectDialog::tellPlacement(bool position, bool rotation)
{
    if (signalId_ < 0)
        return;
    SignalHeadRequest request;
    request.action = SignalHeadRequest::Moved;
    request.signalId = signalId_;
    request.hasPosition = position;
    request.hasRotation = rotation;
    for (int i = 0; i < 3; ++i) {
        request.position[i] = position_[i];
        request.yawPitchRoll[i] = yawPitchRoll_[i];
    }
    ask(request);
}

void SignalObjectDialog::setTranslation(float x, float y, float z)
{
    position_[0] = x;
    position_[1] = y;
    position_[2] = z;
    tellPlacement(true, false);
}

void SignalObjectDialog::setRotation(float yaw, float pitch, float roll)
{
    yawPitchRoll_[0] = yaw;
    yawPitchRoll_[1] = pitch;
    yawPitchRoll_[2] = roll;
    tellPlacement(false, true);
}

void SignalObjectDialog::getPlacement(float& x, float& y, float& z, float& a, float& b, float& c)
{
    x = position_[0];
    y = position_[1];
    z = position_[2];
    a = yawPitchRoll_[0];
    b = yawPitchRoll_[1];
    c = yawPitchRoll_[2];
}

void SignalObjectDialog::setObject(PickableShapeKit* kit)
{
    if (!kit)
        return;
    signalId_ = kit->getSignalId();
    SoTransform* transform = kit->getTransform();
    const SbVec3f at = transform->translation.getValue();
    for (int i = 0; i < 3; ++i)
        position_[i] = at[i];
    SbMatrix matrix;
    transform->rotation.getValue().getValue(matrix);
    float roll = 0, pitch = 0, yaw = 0;
    eulerAnglesFromMatrix3(matrix3FromSbMatrix(matrix), roll, pitch, yaw);
    yawPitchRoll_[0] = yaw;
    yawPitchRoll_[1] = pitch;
    yawPitchRoll_[2] = roll;
}

void SignalObjectDialog::showDialog()
{
    if (signalId_ < 0)
        return;
    // The signal editor places the head where its fields say when it opens: it opens on the
    // head's own placement.
    SignalHeadRequest request;
    request.action = SignalHeadRequest::Show;
    request.signalId = signalId_;
    request.hasPosition = true;
    request.hasRotation = true;
    for (int i = 0; i < 3; ++i) {
        request.position[i] = position_[i];
        request.yawPitchRoll[i] = yawPitchRoll_[i];
    }
    shown_ = ask(request);
}

void SignalObjectDialog::hideDialog()
{
    if (!shown_)
        return;
    SignalHeadRequest request;
    request.action = SignalHeadRequest::Hide;
    request.signalId = signalId_;
    ask(request);
    shown_ = false;
}

}  // namespace editor3d
