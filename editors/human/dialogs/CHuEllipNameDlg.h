#pragma once
// The name of a new contact ellipsoid: at most 30 characters (a longer one is refused and the
// dialog stays open); an empty name is taken.
#include "foundation/widgets/CQelDialog.h"

#include <string>

class QLineEdit;

class CHuEllipNameDlg : public CQelDialog {
    Q_OBJECT
public:
    enum { IDD = 366, IDC_NAME = 3010 };

    explicit CHuEllipNameDlg(QWidget* parent = nullptr);

    std::string name() const { return name_; }

protected:
    bool onOk() override;

private:
    QLineEdit* edit_ = nullptr;
    std::string name_;
};
