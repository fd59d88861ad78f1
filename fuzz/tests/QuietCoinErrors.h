#pragma once
// Coin's read and debug errors go nowhere while a QuietCoinErrors lives (damaged input makes a
// great many of them); the handlers in place before come back when it ends, on every way out of
// the scope. Setting a null handler instead would crash the next error in the same process.
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/errors/SoReadError.h>

namespace fuzz {

inline void ignoreCoinError(const SoError*, void*) {}

class QuietCoinErrors {
public:
    QuietCoinErrors()
        : read_(SoReadError::getHandlerCallback()), readData_(SoReadError::getHandlerData()),
          debug_(SoDebugError::getHandlerCallback()), debugData_(SoDebugError::getHandlerData())
    {
        SoReadError::setHandlerCallback(ignoreCoinError, nullptr);
        SoDebugError::setHandlerCallback(ignoreCoinError, nullptr);
    }
    ~QuietCoinErrors()
    {
        SoReadError::setHandlerCallback(read_, readData_);
        SoDebugError::setHandlerCallback(debug_, debugData_);
    }
    QuietCoinErrors(const QuietCoinErrors&) = delete;
    QuietCoinErrors& operator=(const QuietCoinErrors&) = delete;

private:
    SoErrorCB* read_;
    void* readData_;
    SoErrorCB* debug_;
    void* debugData_;
};

}  // namespace fuzz
