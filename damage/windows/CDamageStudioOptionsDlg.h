#pragma once
// The damage studio's options: how the force and the crush vectors are drawn and in which colours,
// and which output variables the variable box shows. Modal; OK writes the choice into the event's
// variable lists (dsvariables::applyOptions), Cancel changes nothing.
#include "foundation/widgets/CQelDialog.h"

#include <QColorDialog>
#include <QPointer>

class CalcNode;
class DSPlVarListMgr;
class QListWidget;
class QPushButton;
class QRadioButton;

class CDamageStudioOptionsDlg : public CQelDialog {
public:
    enum {
        IDC_PDOF_NONE = 1014,
        IDC_VECTORS_NONE = 1015,
        IDC_VECTORS_CURRENT = 1016,
        IDC_VECTORS_ALL = 1017,
        IDC_PDOF_IMPULSE_CENTRE = 1018,
        IDC_PDOF_CURRENT = 1019,
        IDC_PDOF_COLOR = 4079,
        IDC_CRUSH_COLOR = 4080,
        IDC_KEY_RESULTS = 4156,
    };

    CDamageStudioOptionsDlg(DSPlVarListMgr& lists, CalcNode* event, QWidget* parent);
    ~CDamageStudioOptionsDlg() override;

    QListWidget* variableList() const { return list_; }
    // The colour editor while one is open (null before the first "Color ...").
    QColorDialog* colourEditor() const { return colourEditor_; }
    void pdofColour(float rgb[3]) const;
    void crushColour(float rgb[3]) const;

protected:
    bool onOk() override;

private:
    // Opens the one colour editor on the force colour (true) or the crush colour.
    void editColour(bool pdof);
    void showSwatch(QPushButton* button, const float rgb[3]);

    DSPlVarListMgr& lists_;
    QRadioButton* pdof_[3] = {};
    QRadioButton* vectors_[3] = {};
    QPushButton* pdofColourButton_ = nullptr;
    QPushButton* crushColourButton_ = nullptr;
    QListWidget* list_ = nullptr;
    QPointer<QColorDialog> colourEditor_;
    bool editingPdof_ = true;
    float pdofColour_[3] = {1, 0, 0};
    float crushColour_[3] = {0, 1, 0};
};
