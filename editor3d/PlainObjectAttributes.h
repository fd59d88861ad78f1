#pragma once
// The object attributes panel until the real one stands in its place: it shows nothing, keeps
// what it is told (tests read it), and gives new objects the Road surface type and the default
// overlay.
#include "editor3d/EditorHost.h"

#include <string>

namespace editor3d {

class PlainObjectAttributes : public EditorAttributes {
public:
    // ObjectAttributesView
    void selectOverlay(const std::string& name) override;
    void showSurfaceType(int type) override { surfaceType = type; }
    void showSurfaceRecord(const MaterialProperties& record) override { surfaceRecord = record; }
    void showFriction(float value) override { friction = value; }
    void showWaterDepth(float depth) override { waterDepth = depth; }
    void showStaticWater(int staticFlag) override { staticWater = staticFlag; }

    // EditorAttributes
    void setTypeWord(const std::string& word) override { typeWord_ = word; }
    std::string typeWord() const override { return typeWord_; }
    void setSelectionCount(int count) override { selectionCount = count; }
    void setGroupEnabled(bool on) override { groupEnabled = on; }
    void setUngroupEnabled(bool on) override { ungroupEnabled = on; }
    void setOverlayListEnabled(bool on) override { overlayListEnabled = on; }
    std::string chosenOverlay() const override;
    int chosenSurfaceType() const override;

    std::string overlay;  // as last selected; empty: the default overlay
    int surfaceType = 2;
    MaterialProperties surfaceRecord;
    float friction = 0;
    float waterDepth = 0;
    int staticWater = 0;
    int selectionCount = 0;
    bool groupEnabled = false;
    bool ungroupEnabled = false;
    bool overlayListEnabled = false;

private:
    std::string typeWord_;
};

}  // namespace editor3d
