/*
 * Runs the option and help commands of the main view and a few services for its result windows.
 * registerCommands ties command ids to handlers; the option dialogs run modally, and an accepted
 * one marks the document as modified. Units, and those preferences that the calculations receive,
 * also mark the events dirty so that old results are not taken as current. The distance tool and
 * the error console are different: they are created on first use, kept in members and deleted with
 * this object. Document, frame, settings and selection are fetched when needed, and most handlers
 * cope with there being no document.
 */
#include "app/commands/OptionCommands.h"

#include "app/AppProfile.h"
#include "app/CMainFrame.h"
#include "app/CVELDRADoc.h"
#include "app/CVELDRAView.h"
#include "app/CommandIds.h"
#include "app/api/DialogRegistry.h"
#include "app/api/dialogs/ResultsDialogs.h"
#include "app/commands/EventMarks.h"
#include "app/options/CErrorDlg.h"
#include "app/options/CGridDlg.h"
#include "app/options/CRenderDlg.h"
#include "app/options/CTechSupport.h"
#include "app/options/CUnitsDlg.h"
#include "app/options/CUserPrefDlg.h"
#include "app/options/CVeldraAbout.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "calc/PlVariableList.h"
#include "foundation/CBinFile.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/QelManager.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ContextHelp.h"
#include "results/windows/CVariableOutputReportDlg.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoSelection.h>
#include <QGuiApplication>
#include <QScreen>

OptionCommands::OptionCommands(CVELDRAView& view)
    : view_(view), markers_([this]() -> QELSelection* {
          // The root is fetched on each call instead of being stored, so a replaced root is picked
          // up. A root that is not a QELSelection counts as none, which keeps the static_cast
          // valid.
          SoSelection* root = view_.selectionRoot();
          return root && root->isOfType(QELSelection::getClassTypeId()) ? static_cast<QELSelection*>(root) : nullptr;
      })
{
}

OptionCommands::~OptionCommands()
{
    // Deleting a null pointer does nothing, so a window that was never opened needs no check. The
    // distance tool was built with a reference to this object and must not outlive it.
    delete distanceTool_.data();
    delete errorConsole_.data();
}

void OptionCommands::registerCommands()
{
    view_.registerCommand(cmd::RenderOptions, [this] { OnOptionsRender(); });
    view_.registerCommand(cmd::Preferences, [this] { OnOptionsPreferences(); });
    view_.registerCommand(cmd::Units, [this] { OnOptionsUnits(); });
    view_.registerCommand(cmd::Grid, [this] { OnOptionsGrid(); });
    view_.registerCommand(cmd::DistanceTool, [this] { OnOptionsDistanceTool(); });
    view_.registerCommand(cmd::HelpContents, [this] { showHelpContents(view_.frame()); });
    view_.registerCommand(cmd::AppAbout, [this] { OnHelpAbout(); });
    view_.registerCommand(cmd::TechnicalSupport, [this] { OnHelpTechSupport(); });
}

// Shows the text for as long as the modal dialog runs and clears it before the caller acts on the
// result.
template <typename Dialog>
int OptionCommands::runWithStatus(Dialog& dialog, const char* statusText)
{
    view_.setStatusText(statusText);
    const int result = dialog.exec();
    view_.setStatusText(std::string());
    return result;
}

void OptionCommands::OnOptionsRender()
{
    CRenderDlg dialog(view_.viewer(), view_.lightModel(), applicationProfilePath(), view_.frame());
    // Must be set before exec, which does not return until the dialog is closed.
    dialog.applyToResultWindows = [this] { view_.applyRenderOptionsToResultWindows(); };
    if (runWithStatus(dialog, "Render Dialog") == QDialog::Accepted && view_.document())
        view_.document()->setModified(1);
    // Whatever the answer, the scene's complexity follows the settings.
    const Configuration* settings = theConfiguration();
    if (SoComplexity* complexity = view_.complexity(); complexity && settings) {
        complexity->type = settings->renderOptions.objComplexity ? SoComplexity::SCREEN_SPACE
                                                                 : SoComplexity::OBJECT_SPACE;
        complexity->value = settings->renderOptions.renderQuality;
    }
}

void OptionCommands::OnOptionsPreferences()
{
    CUserPrefDlg dialog(this, view_.frame());
    // Set here rather than through runWithStatus, so that the text stays up until the accepted
    // changes have been applied.
    view_.setStatusText("User Preferences Dialog");
    // What the methods receive of the preferences (the diagnostic level, the dimension basis and
    // the skid-mark spacing): only a change of these makes the events' results stale.
    const auto methodsReceived = calcSettingsRecord(theConfiguration());
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (ok) {
        if (view_.document())
            view_.document()->setModified(1);
        // The record taken before the dialog is compared with a fresh one, so changing only the
        // background colour, for example, leaves the events' results as they are.
        if (calcSettingsRecord(theConfiguration()) != methodsReceived)
            markAllEventsDirty(eventsOf(view_.document()), "DirtyEventOptionsPrefs");
        view_.restartAutoSaveTimer();
        if (const Configuration* settings = theConfiguration())
            view_.setViewBackground(settings->userPrefs.backColor);
        view_.refreshFrameStatus();
    }
    // From here on the steps run after a cancel as well.
    view_.setStatusText(std::string());
    view_.fillCameraCombo(0);
    view_.update();
}

void OptionCommands::OnOptionsUnits()
{
    CUnitsDlg dialog(this, view_.frame());
    if (runWithStatus(dialog, "Units Dialog") != QDialog::Accepted)
        return;
    if (view_.document())
        view_.document()->setModified(1);
    // Accepting is enough to mark the events dirty: unlike the preferences, old and new units are
    // not compared.
    markAllEventsDirty(eventsOf(view_.document()), "DirtyEventOptionsUnits");
    view_.refreshFrameStatus();
}

void OptionCommands::OnOptionsGrid()
{
    CGridDlg dialog(view_.frame());
    if (runWithStatus(dialog, "Grid Dialog") == QDialog::Accepted && view_.document())
        view_.document()->setModified(1);
}

void OptionCommands::OnOptionsDistanceTool()
{
    // An existing tool window is reused; openTool runs in both cases.
    if (!distanceTool_) {
        distanceTool_ = new CDistanceToolDlg(*this, view_.frame());
        view_.setStatusText("Distance Tool");
    }
    distanceTool_->openTool();
    // Keyboard focus goes to the view, not to the tool window just opened.
    view_.setFocus(Qt::OtherFocusReason);
}

void OptionCommands::hideDistanceTool()
{
    if (!distanceTool_)
        return;
    // The window is detached and hidden but not deleted, so the tool can be opened again through
    // the same pointer.
    distanceTool_->detach();
    distanceTool_->hide();
}

void OptionCommands::distanceToolClosed()
{
    view_.clearSelection();
    view_.setStatusText(std::string());
    view_.update();
}

void OptionCommands::OnHelpAbout()
{
    CVeldraAbout about(view_.features(), view_.frame());
    about.exec();
}

void OptionCommands::OnHelpTechSupport()
{
    CVELDRADoc* document = view_.document();
    // Without a document the three user fields are passed as empty strings.
    CTechSupport support(view_.features(), document ? document->userName : std::string(),
                         document ? document->companyName : std::string(), document ? document->userId : std::string(),
                         view_.frame());
    support.exec();
}

// Appends the text to a single console window, which is created if there is none and is shown and
// centred again on each call. Empty text returns first, so it never opens the console.
void OptionCommands::showErrorConsole(const std::string& text)
{
    if (text.empty())
        return;
    if (!errorConsole_) {
        errorConsole_ = new CErrorDlg(view_.frame());
        errorConsole_->setObjectName(QStringLiteral("ErrorConsole"));
    }
    errorConsole_->show();
    // The primary screen stands in when the window has no screen; with neither, the window stays
    // where it is.
    if (QScreen* screen = errorConsole_->screen() ? errorConsole_->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Subtracting the window's own centre turns a centre point into a top-left corner: with
        // the area's centre at (959, 519) and a 400 by 300 window, whose centre is (199, 149), it
        // moves to (760, 370).
        errorConsole_->move(area.center() - errorConsole_->rect().center());
    }
    QString line = QString::fromStdString(text);
    // Ends each message with a line break without doubling one: "abc" gains it, "abc\n" is left
    // alone.
    if (!line.endsWith(QLatin1Char('\n')))
        line += QLatin1Char('\n');
    errorConsole_->appendText(line);
}

void OptionCommands::refreshKeyResults()
{
    // Every event's key results at the time each window shows.
    if (CalcManager* events = eventsOf(view_.document()))
        events->updateKeyResults(-1.0f);
}

void OptionCommands::dimensionBasisChanged(int32_t newBasis)
{
    view_.shiftPositionWindowForBasis(newBasis);
}

void OptionCommands::unitsChanged()
{
    view_.redisplayPositionWindow();
    // The tool may never have been opened; one created but hidden is still told, so it does not
    // keep the old units.
    if (distanceTool_)
        distanceTool_->onUnitsChanged();
}

// True only in Event or Playback mode and with at least one event in the document.
bool OptionCommands::customKeyResultsEditable()
{
    if (view_.mode() != Mode::Event && view_.mode() != Mode::Playback)
        return false;
    const CalcManager* events = eventsOf(view_.document());
    if (!events)
        return false;
    // Every event keeps a list of human calculation data, empty or not.
    return events->count() > 0;
}

void OptionCommands::editCustomKeyResults()
{
    CalcNode* event = currentEvent(view_.document());
    // An id of 0 means that no object is selected.
    const int32_t id = view_.selectedObjectId;
    if (!event || id == 0)
        return;
    const bool vehicle = isIdOfKind(id, kKindBaseVE);
    // Vehicles and humans are looked up in separate lists; the casts give both branches the common
    // base type that the conditional needs. An object without data in this event ends the command
    // below.
    CaDataNode* node = vehicle ? static_cast<CaDataNode*>(event->vehicleData.findVehicle(id))
                               : static_cast<CaDataNode*>(event->humanData.findHuman(id));
    if (!node)
        return;
    PlVariableList list;
    // The list file depends on the kind of object. If there is no path or the file does not open,
    // the list stays empty and the dialog is still asked for.
    const std::string path = Resources::keyResultsPath(vehicle ? 2 : 3);
    if (!path.empty()) {
        CBinFile file;
        if (file.open(path, CBinFile::modeRead)) {
            // A damaged list file gives an empty list; the dialog still opens.
            bool read = false;
            try {
                read = list.ReadWriteIndices(file, kTransferRead, event, node);
            } catch (const std::exception&) {
                read = false;
            }
            // A read that fails or throws midway may have added entries already, so they are
            // dropped rather than offered as a partial list.
            if (!read)
                list.removeAll();
        }
    }
    view_.dialogs().ask(&CustomKeyResultsDialog::customKeyResults, view_.frame(), *event, id, list);
}

void OptionCommands::refillVariableOutputWindows()
{
    // The list holds pointers to the general window type, so the cast picks out the report tables
    // and passes over other windows.
    for (PrintableResultWindow* window : view_.resultWindows.list(ResultList::VariableOutput))
        if (auto* table = dynamic_cast<CVariableOutputReportDlg*>(window))
            table->fillGrid();
}
