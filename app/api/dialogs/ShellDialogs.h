#pragma once
// The shell's own small dialogs, which every program has (app/ShellDialogs brings them): the
// name of a copy of an object, and a case or database file with one object in it.
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

// The name of a copy of a human (mode 1) or vehicle (mode 2); the dialog keeps asking while
// refusal (a language key) is not empty for the name typed.
class CopyObjectNameDialog {
public:
    virtual ~CopyObjectNameDialog() = default;
    virtual bool copyObjectName(QWidget* parent, int modeValue, const std::string& proposedName, std::string& name,
                                const std::function<std::string(const std::string&)>& refusal) = 0;
};

// The file and the object picked for Add Previous.
struct PickedObject {
    std::string filePath;
    std::string objectName;
    int32_t objectOffset = 0;
};

// A case or database file and one object of the mode's kind in it (Add Previous).
class PickObjectFromFileDialog {
public:
    virtual ~PickObjectFromFileDialog() = default;
    virtual bool pickObjectFromFile(QWidget* parent, int modeIndex, PickedObject& picked) = 0;
};
