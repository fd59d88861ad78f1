// The editable kits of the environment in a case file (the scene travels in the binary scene
// format), and overlay fields that the overlay kits find under any overlay name.
#include "CoinTestSetup.h"
#include "EnvironmentSceneFixtures.h"

#include "foundation/CBinFile.h"
#include "foundation/CaseFile.h"
#include "kits/display/OverlayKit.h"
#include "kits/scene/EnvironmentKit.h"
#include "kits/scene/PickableConeKit.h"
#include "kits/scene/PickableLightKit.h"
#include "kits/scene/PickableSphereKit.h"
#include "kits/scene/PickableTextKit.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"
#include "model/OverlayList.h"

#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/nodekits/SoLightKit.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoPointLight.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoText3.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class PickableKitsCase : public SceneKitTest {
protected:
    void SetUp() override
    {
        SceneKitTest::SetUp();
        initKitClasses();
    }
};

std::multiset<std::string> pickableTypes(EnvironmentModel& model)
{
    std::multiset<std::string> types;
    auto* group = static_cast<SoGroup*>(model.environmentKit()->getPart("ekEnvLights", FALSE));
    for (int i = 0; group && i < group->getNumChildren(); ++i)
        types.insert(group->getChild(i)->getTypeId().getName().getString());
    return types;
}

TEST_F(PickableKitsCase, EveryEditableKitSurvivesTheCaseFile)
{
    EnvironmentHolder holder(false);
    EnvironmentModel& model = *holder.model();
    auto* root = new SoSeparator;
    root->addChild(makePickable(PickableShapeKit::EdTypeRoad, {flatTriangle(0, 0, 0)}, "Road"));
    auto* cone = new PickableConeKit;
    static_cast<SoShapeKit*>(cone->getPart("poObject", TRUE))->setPart("shape", new SoCone);
    root->addChild(cone);
    auto* text = new PickableTextKit;
    static_cast<SoShapeKit*>(text->getPart("poObject", TRUE))->setPart("shape", new SoText3);
    text->setText("STOP");
    root->addChild(text);
    root->addChild(new PickableSphereKit);
    auto* lamp = new PickableLightKit;
    auto* lightKit = new SoLightKit;
    lightKit->setPart("light", new SoPointLight);
    lamp->setLightKit(lightKit);
    lamp->setPosition(1, 2, -30);
    root->addChild(lamp);
    model.setScene(root, false);
    const std::multiset<std::string> expected = pickableTypes(model);
    ASSERT_EQ(expected.size(), 5u);

    CBinFile out;
    out.openMemory(std::vector<char>(16, 'p'));
    out.seek(0, CBinFile::end);
    ASSERT_EQ(holder.write(out), 0);
    CBinFile in;
    in.openMemory(out.memory());
    EnvironmentHolder back(false);
    ASSERT_EQ(back.read(in, 16, CaseFile::kNewestVersion), 1);
    EXPECT_EQ(pickableTypes(*back.model()), expected);
    auto* group = static_cast<SoGroup*>(back.model()->environmentKit()->getPart("ekEnvLights", FALSE));
    for (int i = 0; i < group->getNumChildren(); ++i) {
        SoNode* kit = group->getChild(i);
        if (kit->isOfType(PickableLightKit::getClassTypeId())) {
            auto* light = static_cast<PickableLightKit*>(kit);
            EXPECT_TRUE(light->isLight());
            EXPECT_EQ(light->getPosition(), SbVec3f(1, 2, -30));
            EXPECT_EQ(light->getShape(), nullptr);
        }
        if (kit->isOfType(PickableTextKit::getClassTypeId())) {
            EXPECT_EQ(static_cast<PickableTextKit*>(kit)->getText(), "STOP");
        }
    }
}

TEST_F(PickableKitsCase, OverlayFieldsUnderAnyNameBindTheirKits)
{
    for (const char* name : {"Trees", "Lane marks", "\"North\" side", "2nd"}) {
        SoSFInt32* field = createShowOverlayField(name);
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(showOverlayField(name), field) << name;
        auto* kit = new OverlayKit;
        kit->ref();
        kit->setOverlayName(name);
        field->setValue(-1);
        auto* sw = static_cast<SoSwitch*>((*kit->getChildren())[1]);
        EXPECT_EQ(sw->whichChild.getValue(), -1) << name;
        // The field outlives the kit bound to it...
        kit->unref();
        EXPECT_EQ(showOverlayField(name), field) << name;
        EXPECT_EQ(field->getValue(), -1) << name;
        // ...and goes when the overlay goes, also while a kit still holds it.
        auto* holder = new OverlayKit;
        holder->ref();
        holder->setOverlayName(name);
        deleteShowOverlayField(name);
        EXPECT_EQ(showOverlayField(name), nullptr) << name;
        SoSFInt32* fresh = createShowOverlayField(name);
        ASSERT_NE(fresh, nullptr) << name;
        EXPECT_EQ(fresh->getValue(), 0) << name << ": a new overlay of the name starts shown";
        holder->unref();
        deleteShowOverlayField(name);
        EXPECT_EQ(showOverlayField(name), nullptr) << name;
    }
}

}  // namespace
