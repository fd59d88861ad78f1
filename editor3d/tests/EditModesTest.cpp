// The editor's tables: modes and what they make, insert commands, keys.
#include "editor3d/EditModes.h"

#include <gtest/gtest.h>

namespace {

using editor3d::CreatedObject;
using editor3d::EditMode;
using editor3d::KeyAction;

// Checks three lookups of the editor against tables written out here: an edit mode's row, an
// insert command's row and the action of a key. Each test walks its own list of cases and names
// the failing case in most messages. The first two tests also ask for values that have no entry.
// They call free functions without an editor or a scene, so they share no state and can run in any
// order.
TEST(EditModeTable, CreatingModesAndWhatTheyMake)
{
    const struct {
        int mode;
        CreatedObject created;
        bool placedByPress, endsOnRelease, placedOnEntry;
    } cases[] = {
        {0, CreatedObject::None, false, false, false},    {1, CreatedObject::None, false, false, false},
        {2, CreatedObject::Cone, true, false, false},     {3, CreatedObject::Sphere, true, false, false},
        {4, CreatedObject::Surface, false, false, true},  {5, CreatedObject::Cylinder, true, false, false},
        {6, CreatedObject::Cube, true, false, false},     {7, CreatedObject::None, false, false, false},
        {8, CreatedObject::Text, true, true, true},       {9, CreatedObject::Light, true, false, false},
        {10, CreatedObject::Signal, true, false, true},
    };
    for (const auto& c : cases) {
        // ASSERT stops the test at a missing row, because the checks below dereference the
        // pointer.
        const editor3d::EditModeRow* row = editor3d::editModeRow(c.mode);
        ASSERT_NE(row, nullptr) << c.mode;
        EXPECT_EQ(static_cast<int>(row->mode), c.mode);
        EXPECT_EQ(row->created, c.created) << c.mode;
        // A mode counts as creating exactly when its row makes something, so modes 0, 1 and 7 must
        // answer false and the other eight true.
        EXPECT_EQ(editor3d::isCreatingMode(c.mode), c.created != CreatedObject::None) << c.mode;
        EXPECT_EQ(row->placedByPress, c.placedByPress) << c.mode;
        EXPECT_EQ(row->endsOnRelease, c.endsOnRelease) << c.mode;
        EXPECT_EQ(row->placedOnEntry, c.placedOnEntry) << c.mode;
    }
    // Modes run from 0 to 10. The first number past either end gives a null row, and
    // isCreatingMode must cope with such a number as well.
    EXPECT_EQ(editor3d::editModeRow(11), nullptr);
    EXPECT_EQ(editor3d::editModeRow(-1), nullptr);
    EXPECT_FALSE(editor3d::isCreatingMode(11));
}

TEST(InsertCommands, ModeTypeWordAndWhetherAddedAtOnce)
{
    const struct {
        editor3d::InsertCommand command;
        EditMode mode;
        const char* word;
        bool atOnce;
    } cases[] = {
        {editor3d::InsertCommand::Box, EditMode::CreateCube, "Box", true},
        {editor3d::InsertCommand::Cone, EditMode::CreateCone, "Cone", true},
        {editor3d::InsertCommand::Cylinder, EditMode::CreateCylinder, "Cylinder", true},
        {editor3d::InsertCommand::Sphere, EditMode::CreateSphere, "Sphere", true},
        {editor3d::InsertCommand::Light, EditMode::CreateLight, "Light", true},
        {editor3d::InsertCommand::Signal, EditMode::CreateSignal, "Signal", true},
        {editor3d::InsertCommand::Text, EditMode::CreateText, "Text", true},
        {editor3d::InsertCommand::Surface, EditMode::CreateSurface, "Surface", false},
    };
    for (const auto& c : cases) {
        const editor3d::InsertRow& row = editor3d::insertRow(c.command);
        EXPECT_EQ(row.mode, c.mode) << c.word;
        EXPECT_STREQ(row.typeWord, c.word);
        EXPECT_EQ(row.addedAtOnce, c.atOnce) << c.word;
        editor3d::InsertCommand back;
        // The way back from mode to command must give the command started from, so no two commands
        // may share a mode. ASSERT is needed because back holds no value until the call succeeds.
        ASSERT_TRUE(editor3d::insertCommandOfMode(static_cast<int>(c.mode), back));
        EXPECT_EQ(back, c.command);
    }
    editor3d::InsertCommand none;
    // Modes 0 and 7 make no object, so no insert command belongs to them.
    EXPECT_FALSE(editor3d::insertCommandOfMode(0, none));
    EXPECT_FALSE(editor3d::insertCommandOfMode(7, none));
}

TEST(ViewerKeys, ActionsOnPressOrReleaseAndEscapeReachesTheViewer)
{
    const struct {
        SoKeyboardEvent::Key key;
        bool press;
        KeyAction action;
        bool handled;
    } cases[] = {
        {SoKeyboardEvent::E, true, KeyAction::CloseSurfaceFace, true},
        {SoKeyboardEvent::E, false, KeyAction::Nothing, true},
        {SoKeyboardEvent::D, false, KeyAction::DeleteCurrent, true},
        {SoKeyboardEvent::D, true, KeyAction::Nothing, true},
        {SoKeyboardEvent::P, false, KeyAction::SurfaceVertexMode, true},
        {SoKeyboardEvent::O, false, KeyAction::SurfaceArrowMode, true},
        {SoKeyboardEvent::M, true, KeyAction::Nothing, true},
        {SoKeyboardEvent::T, true, KeyAction::Nothing, true},
        {SoKeyboardEvent::C, false, KeyAction::Nothing, true},
        {SoKeyboardEvent::Q, true, KeyAction::Nothing, true},
        {SoKeyboardEvent::ESCAPE, true, KeyAction::PassToViewer, false},
        {SoKeyboardEvent::ESCAPE, false, KeyAction::PassToViewer, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so a keyAction that forgets to write its
        // output fails the check below.
        bool handled = !c.handled;
        EXPECT_EQ(editor3d::keyAction(c.key, c.press, handled), c.action) << c.key << (c.press ? " down" : " up");
        EXPECT_EQ(handled, c.handled) << c.key;
    }
}

}  // namespace
