// The fuzz runs silence Coin's read and debug errors and give the handlers in place back: after
// a run, the next error in the same process reaches the handler that was there before.
#include "KitSceneFuzzing.h"
#include "QuietCoinErrors.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

struct Counter {
    int errors = 0;
};

void count(const SoError*, void* data)
{
    ++static_cast<Counter*>(data)->errors;
}

void readDamagedScene()
{
    static const char text[] = "#Inventor V2.1 ascii\nSeparator { NoSuchNodeType { } }\n";
    SoInput in;
    in.setBuffer(text, sizeof text - 1);
    SoSeparator* root = SoDB::readAll(&in);
    if (root) {
        root->ref();
        root->unref();
    }
}

// Counting handlers in place for both kinds of error while it lives; Coin's own come back after.
class CountingHandlers {
public:
    CountingHandlers()
        : read_(SoReadError::getHandlerCallback()), readData_(SoReadError::getHandlerData()),
          debug_(SoDebugError::getHandlerCallback()), debugData_(SoDebugError::getHandlerData())
    {
        SoReadError::setHandlerCallback(count, &reads);
        SoDebugError::setHandlerCallback(count, &debugs);
    }
    ~CountingHandlers()
    {
        SoReadError::setHandlerCallback(read_, readData_);
        SoDebugError::setHandlerCallback(debug_, debugData_);
    }
    bool inPlace() const
    {
        return SoReadError::getHandlerCallback() == count && SoReadError::getHandlerData() == &reads &&
               SoDebugError::getHandlerCallback() == count && SoDebugError::getHandlerData() == &debugs;
    }

    Counter reads;
    Counter debugs;

private:
    SoErrorCB* read_;
    void* readData_;
    SoErrorCB* debug_;
    void* debugData_;
};

TEST(QuietCoinErrors, ErrorsGoNowhereInsideAndToTheEarlierHandlersAfterEveryWayOut)
{
    initKitClasses();
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"a scope that ends", [] {
             fuzz::QuietCoinErrors quiet;
             readDamagedScene();
             SoDebugError::post("QuietCoinErrorsTest", "inside");
         }},
        {"nested scopes", [] {
             fuzz::QuietCoinErrors outer;
             {
                 fuzz::QuietCoinErrors inner;
                 readDamagedScene();
             }
             readDamagedScene();
         }},
        {"an exception through the scope", [] {
             try {
                 fuzz::QuietCoinErrors quiet;
                 readDamagedScene();
                 throw std::runtime_error("leave");
             } catch (const std::runtime_error&) {
             }
         }},
        {"the shared scene fuzz run", [] {
             fuzz::MutationPlan plan;
             plan.truncations = 8;
             plan.flips = 8;
             plan.words = 4;
             plan.insertions = 8;
             fuzz::fuzzKitSceneText("#Inventor V2.1 ascii\nSeparator { Cube { } }\nSeparator { }\n", 2, plan);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingHandlers handlers;
        c.run();
        EXPECT_EQ(handlers.reads.errors, 0);
        EXPECT_EQ(handlers.debugs.errors, 0);
        ASSERT_TRUE(handlers.inPlace());
        // The next errors of the process reach the handlers that were there before.
        readDamagedScene();
        SoDebugError::post("QuietCoinErrorsTest", "after");
        EXPECT_GT(handlers.reads.errors, 0);
        EXPECT_EQ(handlers.debugs.errors, 1);
    }
}

}  // namespace
