#include "app/VariableOutputDialogs.h"

#include "app/AppProfile.h"
#include "app/CVELDRADoc.h"
#include "app/CVELDRAView.h"
#include "calc/CalcManager.h"
#include "results/windows/CExportVariablesDlg.h"
#include "results/windows/CPlVariableSelectionDlg.h"

bool VariableOutputDialogs::customKeyResults(QWidget* parent, CalcNode& event, int32_t objectId, PlVariableList& list)
{
    CPlVariableSelectionDlg dialog(CPlVariableSelectionDlg::Mode::KeyResults, &event, parent);
    dialog.custom = true;
    dialog.currentObject = objectId;
    dialog.profilePath = applicationProfilePath();
    dialog.keyResultsList = list;
    CVELDRAView& view = view_;
    dialog.markModified = [&view] {
        if (view.document())
            view.document()->setModified(1);
    };
    if (dialog.exec() != QDialog::Accepted)
        return false;
    list = dialog.keyResultsList;
    return true;
}

bool VariableOutputDialogs::exportVariables(QWidget* parent, std::string& outputPath)
{
    CalcManager* events =
        view_.document() ? view_.document()->caseFile().sectionAs<CalcManager>(CaseSection::Events) : nullptr;
    CExportVariablesDlg dialog(events, applicationProfilePath(), parent);
    const bool ok = dialog.exec() == QDialog::Accepted;
    outputPath = dialog.writtenPath();
    return ok;
}
