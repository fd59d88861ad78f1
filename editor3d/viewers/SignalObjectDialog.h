#pragma once
// The object dialog of signal heads: the environment's traffic signal editor on the head's
// signal, reached through the dialog registry (SignalHeadDialog). It keeps the head's placement
// as the editor reports it and hands it to the signal editor before and after showing it, so that
// opening the signal editor leaves the head where the user put it.
#include "editor3d/EditorToolController.h"

#include <cstdint>
#include <functional>
#include <utility>

struct SignalHeadRequest;

namespace editor3d {

class SignalObjectDialog : public ObjectDialog {
public:
    // signalHead: the environment's signal editor (answers whether it is shown on the signal).
    explicit SignalObjectDialog(std::function<bool(const SignalHeadRequest&)> signalHead)
        : signalHead_(std::move(signalHead))
    {
    }

    void setTranslation(float x, float y, float z) override;
    void setRotation(float yaw, float pitch, float roll) override;
    void getPlacement(float& x, float& y, float& z, float& a, float& b, float& c) override;
    void showDialog() override;
    void hideDialog() override;
    bool isDialogShown() const override { return shown_; }
    void setObject(PickableShapeKit* kit) override;

    int32_t signalId() const { return signalId_; }

private:
    void tellPlacement(bool position, bool rotation);

    bool ask(const SignalHeadRequest& request) const { return signalHead_ && signalHead_(request); }

    std::function<bool(const SignalHeadRequest&)> signalHead_;
    int32_t signalId_ = -1;
    bool shown_ = false;
    float position_[3] = {0, 0, 0};
    float yawPitchRoll_[3] = {0, 0, 0};
};

}  // namespace editor3d
