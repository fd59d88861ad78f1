#pragma once
// What the tire dialogs need of the program around them: the case's gravity and its own tire
// list, the status pane and the view's vehicle model. The folder's layer (TireLayer) makes one
// over the shell; tests give their own.
#include <string>

class TireManager;

class TireHost {
public:
    virtual ~TireHost() = default;
    virtual float gravity() const = 0;
    // The case's tires, whose names a tire's new name must not repeat; null: none.
    virtual TireManager* caseTires() const = 0;
    virtual std::string statusText() const = 0;
    virtual void setStatusText(const std::string& text) = 0;
    // Non-zero while vehicles are edited with the full three-dimensional model.
    virtual int threeDMode() const = 0;
};
