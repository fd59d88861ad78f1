#pragma once
// The name of a camera of a camera set: the caller sets the first name, runs the dialog and on
// OK takes the name, trimmed and cut to 120 characters. An empty name is refused; a name that
// another camera of the set already has is only warned about.
#include "foundation/widgets/CQelDialog.h"
#include "model/records/CameraSetup.h"

#include <string>

class CameraNameDlg : public CQelDialog {
    Q_OBJECT
public:
    enum { IDD = 488, IDC_LABEL = 3701, IDC_NAME = 3706, IDC_HIDDEN_CHECK = 3707 };
    static constexpr size_t kMaxNameLength = 120;

    CameraNameDlg(const CameraSetup& cameras, QWidget* parent = nullptr);

    // Set before the dialog runs; after OK the accepted name.
    std::string name;

protected:
    void showEvent(QShowEvent* event) override;
    bool onOk() override;

private:
    CameraSetup cameras_;
};

// Trims blanks at both ends and cuts a text to at most maxBytes bytes without splitting a UTF-8
// character.
std::string trimmedCameraName(const std::string& text, size_t maxBytes);
