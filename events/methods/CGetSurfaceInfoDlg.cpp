#include "events/methods/CGetSurfaceInfoDlg.h"

#include "foundation/MessageBox.h"
#include "foundation/Resources.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString surfaceText(const char* key)
{
    return QString::fromStdString(languageText(key));
}

}  // namespace

CGetSurfaceInfoDlg::CGetSurfaceInfoDlg(const SurfaceInfoOptions& options, QWidget* parent)
    : CQelDialog(parent), options_(options)
{
    if (!theResources() || !theResources()->findNode("GetSurfaceZValue")) {
        showMessage("Unable to find resource for \"GetSurfaceZValue\"!");
        ready_ = false;
    }
    setWindowTitle(surfaceText("GetSurfaceInfoDlgTitle"));
    const SurfaceInfoState state = shownSurfaceInfo(options_);
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(surfaceText("GetSurfaceInfoGroupTitle"));
    auto* grid = new QGridLayout(box);
    grid->setColumnStretch(2, 1);
    grid->addWidget(withControlId(new QLabel(surfaceText("GetSurfaceMethodLabel") + QStringLiteral(" :")),
                                  IDC_METHOD_LABEL), 0, 0, Qt::AlignTop);
    method_ = new QButtonGroup(this);
    const char* methods[] = {"GetSurfaceMethod1", "GetSurfaceMethod2", "GetSurfaceMethod3", "GetSurfaceMethod4"};
    for (int i = 0; i < 4; ++i) {
        auto* button = withControlId(new QRadioButton(surfaceText(methods[i])), IDC_METHOD + i);
        method_->addButton(button, i);
        grid->addWidget(button, i, 1, 1, 2);
    }
    // The search by elevation shows a stored choice; it cannot be chosen.
    method_->button(3)->setEnabled(false);
    grid->addWidget(withControlId(new QLabel(surfaceText("GetSurfaceInfoDirLabel") + QStringLiteral(" :")),
                                  IDC_DIRECTION_LABEL), 4, 0, Qt::AlignTop);
    direction_ = new QButtonGroup(this);
    const char* directions[] = {"GetSurfaceDir1", "GetSurfaceDir2", "GetSurfaceDir3"};
    for (int i = 0; i < 3; ++i) {
        auto* button = withControlId(new QRadioButton(surfaceText(directions[i])), IDC_DIRECTION + i);
        direction_->addButton(button, i);
        grid->addWidget(button, 4 + i, 1, 1, 2);
    }
    auto* zLabel = withControlId(new QLabel, IDC_Z_LABEL);
    auto* z = withControlId(new QLineEdit, IDC_Z);
    z->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    grid->addWidget(zLabel, 7, 1, Qt::AlignRight);
    grid->addWidget(z, 7, 2);
    layout->addWidget(box);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());
    z_ = state.zLimit;
    zField_.add("GetSurfaceZValue", z, &z_, zLabel);
    zField_.load();
    if (QAbstractButton* b = method_->button(state.method))
        b->setChecked(true);
    if (QAbstractButton* b = direction_->button(state.direction))
        b->setChecked(true);
    connect(direction_, &QButtonGroup::idClicked, this, [this] { updateEnabled(); });
    updateEnabled();
}

SurfaceInfoState CGetSurfaceInfoDlg::controlState() const
{
    SurfaceInfoState s;
    s.method = method_->checkedId();
    s.direction = direction_->checkedId();
    s.zLimit = z_;
    return s;
}

void CGetSurfaceInfoDlg::updateEnabled()
{
    const bool on = surfaceZEnabled(controlState());
    control(IDC_Z_LABEL)->setEnabled(on);
    control(IDC_Z)->setEnabled(on);
}

bool CGetSurfaceInfoDlg::onOk()
{
    if (surfaceZEnabled(controlState()) && !zField_.store())
        return false;
    storeSurfaceInfo(controlState(), options_);
    return true;
}
