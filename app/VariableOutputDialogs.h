#pragma once
// The shell's layer that brings the variable export and the custom key-results list (the
// variable selection in its key-results mode).
#include "app/api/DialogRegistry.h"
#include "app/api/dialogs/ResultsDialogs.h"

class CVELDRAView;

class VariableOutputDialogs : public DialogLayer, public CustomKeyResultsDialog, public ExportVariablesDialog {
public:
    explicit VariableOutputDialogs(CVELDRAView& view) : view_(view) {}

    bool customKeyResults(QWidget* parent, CalcNode& event, int32_t objectId, PlVariableList& list) override;
    bool exportVariables(QWidget* parent, std::string& outputPath) override;

private:
    CVELDRAView& view_;
};
