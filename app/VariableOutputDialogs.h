#pragma once
// The layer of the program's dialog factory that brings the variable export and the custom
// key-results list (the variable selection in its key-results mode).
#include "app/ForwardingDialogFactory.h"

class CVELDRAView;

class VariableOutputDialogs : public ForwardingDialogFactory {
public:
    VariableOutputDialogs(CVELDRAView& view, std::unique_ptr<DialogFactory> beneath);

    bool provides(DialogKind dialog) const override
    {
        return dialog == DialogKind::ExportVariables || ForwardingDialogFactory::provides(dialog);
    }
    bool customKeyResults(QWidget* parent, CalcNode& event, int32_t objectId, PlVariableList& list) override;
    bool exportVariables(QWidget* parent, std::string& outputPath) override;

private:
    CVELDRAView& view_;
};
