#include "app/options/CameraNameDlg.h"

#include "foundation/MessageBox.h"
#include "foundation/Resources.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

std::string trimmedCameraName(const std::string& text, size_t maxBytes)
{
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    std::string name = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    if (name.size() > maxBytes) {
        size_t cut = maxBytes;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return name;
}

CameraNameDlg::CameraNameDlg(const CameraSetup& cameras, QWidget* parent) : CQelDialog(parent), cameras_(cameras)
{
    setWindowTitle(QString::fromStdString(languageText("RenameCameraDialogTitle")));
    QFormLayout* form = makeFormWithOkCancel();
    auto* label = withControlId(new QLabel(QString::fromStdString(languageText("CameraName"))), IDC_LABEL);
    auto* edit = withControlId(new QLineEdit, IDC_NAME);
    form->addRow(label, edit);
    connectCaption(label, edit);
    edit->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 30);
    // The template's check box is not used here.
    auto* unused = withControlId(new QCheckBox, IDC_HIDDEN_CHECK);
    unused->setParent(this);
    unused->hide();
}

void CameraNameDlg::showEvent(QShowEvent* event)
{
    auto* edit = control<QLineEdit>(IDC_NAME);
    edit->setText(QString::fromStdString(name));
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    CQelDialog::showEvent(event);
}

bool CameraNameDlg::onOk()
{
    auto* edit = control<QLineEdit>(IDC_NAME);
    const std::string typed = trimmedCameraName(edit->text().toStdString(), std::string::npos);
    if (typed.empty()) {
        showMessageKey("ErBadCameraName");
        edit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const int count = std::min<int>(std::max<int>(cameras_.count(), 0), kCameraSlots);
    for (int i = 0; i < count; ++i)
        if (typed == cameras_.camera(i).name)
            showMessage("warning: overwriting existing camera");
    name = trimmedCameraName(typed, kMaxNameLength);
    return true;
}
