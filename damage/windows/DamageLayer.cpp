#include "damage/windows/DamageLayer.h"

#include "damage/TessellationProgress.h"
#include "damage/windows/CDamageProfilesReportDlg.h"
#include "damage/VehicleBodyMesh.h"
#include "foundation/widgets/ProgressWnd.h"

#include <memory>

namespace {

// The tessellation's progress in the program's progress window, without a Cancel button: the
// window lives from begin to the end of the tessellation.
class TessellationProgressWindow : public TessellationProgress {
public:
    void begin(const std::string& title, int high) override
    {
        window_.layoutControls(0, 100);
        window_.begin(title.c_str(), true, false, nullptr);
        window_.setProgress(1, high, 1);
        window_.setPos(1);
        window_.pumpMessages();
    }
    void update(int position) override
    {
        window_.setPos(position);
        window_.pumpMessages();
    }

private:
    ProgressWnd window_;
};

}  // namespace

void installDamageLayer()
{
    installVehicleBodyMeshes();
    setTessellationProgressMaker([] { return std::make_unique<TessellationProgressWindow>(); });
    installDamageProfilesWindows();
}

void removeDamageLayer()
{
    removeDamageProfilesWindows();
    setTessellationProgressMaker(nullptr);
    removeVehicleBodyMeshes();
}
