#pragma once
// The vehicle wizards: one dialog built from a wizard's table (editors/vehicle/VehicleWizardRules),
// its weights in an inertial group and its dimensions in a dimensional group. Leaving a field
// recomputes the fields that depend on it; OK checks the fields in the table's order (a value
// that is no number, or one outside its valid range, keeps the wizard open with the focus on
// it) and gives the record back. The five named wizards are this dialog with their table.
#include "editors/vehicle/VehicleWizardRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <map>
#include <memory>
#include <vector>

class QLineEdit;
class ResourceNode;

class CVehWizardDlg : public CQelDialog {
    Q_OBJECT
public:
    CVehWizardDlg(WizardKind kind, const VehWizardData& record, QWidget* parent = nullptr);
    ~CVehWizardDlg() override;

    // A language key of the wizard is missing (its message was shown): the wizard is not run.
    bool entriesMissing() const { return entriesMissing_; }
    // After OK: the record with the written fields in program units and the cleared ones 0.
    const VehWizardData& result() const { return result_; }
    const VehicleWizardRules& rules() const { return *rules_; }
    QLineEdit* edit(WizardSymbol symbol) const;

protected:
    bool onOk() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Every box read into its value; false (after the message, focus in the box) for a text
    // that is no number.
    bool readFields();
    void refreshFields();
    void left(WizardSymbol symbol);

    std::vector<const ResourceNode*> entries_;
    std::unique_ptr<VehicleWizardRules> rules_;
    std::map<WizardSymbol, QLineEdit*> edits_;
    VehWizardData result_;
    bool entriesMissing_ = false;
    bool reading_ = false;
};

// The five wizards by their names.
class CVehWiz2AxleDlg : public CVehWizardDlg {
public:
    CVehWiz2AxleDlg(const VehWizardData& record, QWidget* parent = nullptr)
        : CVehWizardDlg(WizardKind::TwoAxle, record, parent)
    {
    }
};
class CVehWiz3AxleDlg : public CVehWizardDlg {
public:
    CVehWiz3AxleDlg(const VehWizardData& record, QWidget* parent = nullptr)
        : CVehWizardDlg(WizardKind::ThreeAxle, record, parent)
    {
    }
};
class CVehWizTrailerDlg : public CVehWizardDlg {
public:
    CVehWizTrailerDlg(const VehWizardData& record, QWidget* parent = nullptr)
        : CVehWizardDlg(WizardKind::OneAxleTrailer, record, parent)
    {
    }
};
class CVehWiz2AxleTrlrDlg : public CVehWizardDlg {
public:
    CVehWiz2AxleTrlrDlg(const VehWizardData& record, QWidget* parent = nullptr)
        : CVehWizardDlg(WizardKind::TwoAxleTrailer, record, parent)
    {
    }
};
class CVehWiz3AxleTrlrDlg : public CVehWizardDlg {
public:
    CVehWiz3AxleTrlrDlg(const VehWizardData& record, QWidget* parent = nullptr)
        : CVehWizardDlg(WizardKind::ThreeAxleTrailer, record, parent)
    {
    }
};

// The wizard of the record's layout, run modally; true with the confirmed record in record.
bool runVehicleWizard(VehWizardData& record, QWidget* parent);
