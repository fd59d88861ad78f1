#pragma once
// 3-D Edit > Material Color: a modeless colour editor attached to the materials of the selected
// objects; a colour chosen becomes their diffuse colour at once.
#include "kits/scene/EditorServices.h"

#include <QColorDialog>

#include <vector>

namespace editor3d {

class MaterialColorEditor : public QColorDialog, public MaterialEditorView {
    Q_OBJECT
public:
    explicit MaterialColorEditor(QWidget* parent);
    ~MaterialColorEditor() override;

    // MaterialEditorView
    void setMaterial(const SoMaterial& values) override;
    void attach(SoMaterial* material) override;
    // Lets go of every material.
    void detachAll();
    int attachedCount() const { return static_cast<int>(attached_.size()); }

private:
    void colourChosen(const QColor& colour);

    std::vector<SoMaterial*> attached_;
    bool showing_ = false;
};

}  // namespace editor3d
