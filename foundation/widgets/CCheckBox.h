#pragma once
// The "Apply To All Segments" check box that the segment colour dialog gets placed into it.
#include <QCheckBox>
#include <QPointer>
#include <cstdint>

class CCheckBox : public QObject {
    Q_OBJECT
public:
    enum { IDC_APPLY_ALL = 4 };

    explicit CCheckBox(uint8_t state = 0) : state(state) {}
    ~CCheckBox() override;

    // Replaces any box made before by a new one in the parent, unchecked.
    void createInDialog(QWidget* parent);
    QCheckBox* box() const { return box_.data(); }

    uint8_t state;

private:
    QPointer<QCheckBox> box_;
};
