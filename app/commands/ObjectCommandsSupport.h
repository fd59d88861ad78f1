/*
 * Gives the ObjectCommands files their common includes and small helpers. StatusText spans a
 * dialog and puts the status pane back at the end of its scope, the section functions reach the
 * case's lists through the view's document, and copyText and fixedText are the two directions
 * between strings and fixed character fields.
 */
#pragma once
// What the files of ObjectCommands share: the status pane for the length of a command, the case's
// lists as the view reaches them, fixed-width texts and the colour of a human's segments.
#include "app/commands/ObjectCommands.h"

#include "app/AppHelpers.h"
#include "app/CMainFrame.h"
#include "app/CMainToolBar.h"
#include "app/CVELDRADoc.h"
#include "app/CVELDRAView.h"
#include "app/CommandIds.h"
#include "app/api/EventObjectsWindow.h"
#include "app/GlobalFieldAccess.h"
#include "app/ViewHelpers.h"
#include "app/ViewUtilities.h"
#include "model/CgBasis.h"
#include "app/commands/EventMarks.h"
#include "app/commands/ObjectRules.h"
#include "app/commands/OptionCommands.h"
#include "app/commands/SetupCommands.h"
#include "calc/CaHuDataNode.h"
#include "calc/CaVeDataNode.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "kits/scene/EnvironmentKit.h"
#include "kits/scene/HumanKit.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VdbCatalog.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "results/PlaybackManager.h"
#include "results/PreviewNode.h"
#include "results/ResultWindowKinds.h"
#include "results/ResultWindowMakers.h"
#include "results/ResultsHost.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/SoPath.h>
#include <Inventor/misc/SoTempPath.h>
#include <Inventor/nodes/SoSelection.h>

#include <QComboBox>
#include <QSlider>
#include <QVariant>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <initializer_list>

inline const SbColor kSegmentColour(0.8f, 1.0f, 0.9f);

// Status pane 0 for the length of a command; the saved text comes back at the end.
class StatusText {
public:
    // The current text is saved even when text is null; a null text leaves the pane as it is until
    // the end.
    StatusText(CVELDRAView& view, const char* text) : view_(view), saved_(view.statusText())
    {
        if (text)
            view_.setStatusText(text);
    }
    // Runs on every way out of the scope, early returns included, which is why the commands need
    // no clean-up of their own.
    ~StatusText() { view_.setStatusText(restore ? saved_ : std::string()); }
    // Set to false to have the pane emptied at the end instead of restored.
    bool restore = true;

private:
    // Only a reference is held, so the view must outlive this object.
    CVELDRAView& view_;
    std::string saved_;
};

// Null without a document, so callers test the result before they use it.
inline HumanManager* humansOf(CVELDRAView& view)
{
    return view.document() ? view.document()->caseFile().sectionAs<HumanManager>(CaseSection::Humans) : nullptr;
}

inline VehicleManager* vehiclesOf(CVELDRAView& view)
{
    return view.document() ? view.document()->caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles) : nullptr;
}

inline EnvironmentHolder* environmentHolderOf(CVELDRAView& view)
{
    return view.document() ? view.document()->caseFile().sectionAs<EnvironmentHolder>(CaseSection::Environment)
                           : nullptr;
}

// Writes a string into a fixed field, cut to fit and filled up with zeros: "Passenger" in 8 bytes
// becomes "Passeng" and a closing zero. The capacity must be at least 1, because capacity - 1
// would wrap around at 0.
inline void copyText(char* to, size_t capacity, const std::string& from)
{
    std::memset(to, 0, capacity);
    std::memcpy(to, from.data(), std::min(from.size(), capacity - 1));
}

// Reads a fixed field up to its first zero, or in full when it has none, without going past
// capacity.
inline std::string fixedText(const char* text, size_t capacity)
{
    return std::string(text, strnlen(text, capacity));
}
