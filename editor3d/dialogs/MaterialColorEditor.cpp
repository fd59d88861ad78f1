/*
 * Keeps a list of attached materials and writes each colour the user picks into the diffuse colour
 * of them all. attach() only appends, so an earlier selection goes on being recoloured until
 * detachAll().
 */
#include "editor3d/dialogs/MaterialColorEditor.h"

#include <Inventor/nodes/SoMaterial.h>

namespace editor3d {

MaterialColorEditor::MaterialColorEditor(QWidget* parent) : QColorDialog(parent)
{
    setOption(QColorDialog::NoButtons, true);
    setModal(false);
    setWindowTitle(QStringLiteral("Material Color"));
    connect(this, &QColorDialog::currentColorChanged, this, [this](const QColor& colour) { colourChosen(colour); });
}

MaterialColorEditor::~MaterialColorEditor()
{
    detachAll();
}

void MaterialColorEditor::setMaterial(const SoMaterial& values)
{
    const SbColor diffuse = values.diffuseColor.getNum() > 0 ? values.diffuseColor[0] : SbColor(0.8f, 0.8f, 0.8f);
    // setCurrentColor() emits currentColorChanged; the flag makes colourChosen() ignore it, so
    // showing a colour repaints no attached material.
    showing_ = true;
    setCurrentColor(QColor::fromRgbF(diffuse[0], diffuse[1], diffuse[2]));
    showing_ = false;
}

void MaterialColorEditor::attach(SoMaterial* material)
{
    if (!material)
        return;
    // Held while listed; detachAll() gives back one reference per entry, so a material attached
    // twice balances.
    material->ref();
    attached_.push_back(material);
}

void MaterialColorEditor::detachAll()
{
    for (SoMaterial* material : attached_)
        material->unref();
    attached_.clear();
}

void MaterialColorEditor::colourChosen(const QColor& colour)
{
    if (showing_)
        return;
    const SbColor diffuse(static_cast<float>(colour.redF()), static_cast<float>(colour.greenF()),
                          static_cast<float>(colour.blueF()));
    for (SoMaterial* material : attached_)
        material->diffuseColor.setValue(diffuse);
}

}  // namespace editor3d
