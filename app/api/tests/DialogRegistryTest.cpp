// The dialog registry: the topmost layer that has a dialog answers it, a layer without it (or no
// layer at all) hides nothing beneath, a dialog nobody has answers as Cancel, the case's closing
// reaches every layer, and the program's list of layers.
#include "app/api/DialogRegistry.h"
#include "app/api/tests/FakeShellServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Has no tie to DialogLayer: a layer brings this dialog by inheriting both classes, and the
// registry is asked for it by type. The string answer lets an unanswered question show as empty.
class Greeting {
public:
    virtual ~Greeting() = default;
    virtual std::string greet(const std::string& name) = 0;
};

// The number lets an unanswered question show as 0, which count() itself gives only for -1.
class Counting {
public:
    virtual ~Counting() = default;
    virtual int count(int from) = 0;
};

// Answers through its argument alone, so a test can see both a void question and whether the
// caller's own vector is reached.
class Noting {
public:
    virtual ~Noting() = default;
    virtual void note(std::vector<std::string>& notes) = 0;
};

// A layer with a name that notes when the case closes and when it goes.
class NamedLayer : public DialogLayer {
public:
    // The log is held by reference and written to in the destructor, so it must outlive the layer.
    // The tests therefore declare it before the registry.
    NamedLayer(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    ~NamedLayer() override { log_.push_back("gone " + name_); }
    void caseClosing() override { log_.push_back("closing " + name_); }

protected:
    std::string name_;
    std::vector<std::string>& log_;
};

class GreetingLayer : public NamedLayer, public Greeting {
public:
    using NamedLayer::NamedLayer;
    std::string greet(const std::string& name) override { return name_ + " greets " + name; }
};

class GreetingAndCountingLayer : public NamedLayer, public Greeting, public Counting {
public:
    using NamedLayer::NamedLayer;
    // Worded differently from GreetingLayer, so the text tells which class answered as well as
    // which layer.
    std::string greet(const std::string& name) override { return name_ + " says hello to " + name; }
    int count(int from) override { return from + 1; }
};

class NotingLayer : public NamedLayer, public Noting {
public:
    using NamedLayer::NamedLayer;
    void note(std::vector<std::string>& notes) override { notes.push_back(name_); }
};

TEST(DialogRegistry, TheTopmostLayerWithTheDialogAnswersAndOthersHideNothing)
{
    std::vector<std::string> log;
    DialogRegistry registry;
    EXPECT_FALSE(registry.has<Greeting>());
    EXPECT_EQ(registry.find<Greeting>(), nullptr);

    // The pointer add returns is kept to name this layer in the beneath() calls below; the
    // registry owns the layer.
    auto* both = registry.add(std::make_unique<GreetingAndCountingLayer>("bottom", log));
    registry.add(std::make_unique<NamedLayer>("plain", log));
    EXPECT_EQ(registry.ask(&Greeting::greet, std::string("Ann")), "bottom says hello to Ann")
        << "a layer without the dialog passes the question down";

    auto* top = registry.add(std::make_unique<GreetingLayer>("top", log));
    EXPECT_EQ(registry.ask(&Greeting::greet, std::string("Ann")), "top greets Ann");
    EXPECT_EQ(registry.ask(&Counting::count, 41), 42) << "the top layer does not hide the counting beneath";
    // beneath() gives the Greeting side of the layer. The dynamic_cast crosses to the DialogLayer
    // side of the same object, so that it can be compared with what add returned.
    EXPECT_EQ(dynamic_cast<DialogLayer*>(registry.beneath<Greeting>(top)), both);
    // The search starts below the layer given: neither that layer itself nor the ones above it
    // count, so the bottom one gets null.
    EXPECT_EQ(registry.beneath<Greeting>(both), nullptr);
    // The top layer has no Counting, so searching beneath it and searching from the top must end
    // at the same layer.
    EXPECT_EQ(registry.beneath<Counting>(top), registry.find<Counting>());
}

TEST(DialogRegistry, ALayerThatCouldNotBeMadeIsPassedBy)
{
    std::vector<std::string> log;
    DialogRegistry registry;
    registry.add(std::make_unique<GreetingLayer>("shell", log));
    // A null layer is not stored: add hands null back and the size stays 1, so a maker's failure
    // needs no check before the call.
    EXPECT_EQ(registry.add(nullptr), nullptr);
    EXPECT_EQ(registry.size(), 1u);
    EXPECT_EQ(registry.ask(&Greeting::greet, std::string("Bo")), "shell greets Bo");
}

TEST(DialogRegistry, ADialogNoLayerHasAnswersAsCancel)
{
    std::vector<std::string> log;
    DialogRegistry registry;
    registry.add(std::make_unique<NamedLayer>("plain", log));
    EXPECT_EQ(registry.ask(&Greeting::greet, std::string("Cy")), "");
    // The answer nobody gives is the empty value of the return type. A layer with the dialog would
    // have answered 8.
    EXPECT_EQ(registry.ask(&Counting::count, 7), 0);
    std::vector<std::string> notes;
    registry.ask(&Noting::note, notes);
    EXPECT_TRUE(notes.empty());
    registry.add(std::make_unique<NotingLayer>("noter", log));
    registry.ask(&Noting::note, notes);
    EXPECT_EQ(notes, std::vector<std::string>({"noter"})) << "arguments reach the dialog by reference";
}

TEST(DialogRegistry, TheCaseClosingReachesEveryLayerTopFirstAndClearingDestroysThemTopFirst)
{
    // Stands outside the inner block because the registry's destructor, run at that block's end,
    // still writes to it through the layers.
    std::vector<std::string> log;
    {
        DialogRegistry registry;
        registry.add(std::make_unique<NamedLayer>("a", log));
        registry.add(std::make_unique<GreetingLayer>("b", log));
        registry.caseClosing();
        EXPECT_EQ(log, std::vector<std::string>({"closing b", "closing a"}));
        // Emptied so that the next expectation holds only what clear() causes; clear() itself adds
        // no "closing" entries.
        log.clear();
        registry.clear();
        EXPECT_EQ(log, std::vector<std::string>({"gone b", "gone a"}));
        EXPECT_EQ(registry.size(), 0u);
        EXPECT_FALSE(registry.has<Greeting>());
        // A cleared registry takes layers again; this one is left in it for the destructor to
        // remove.
        registry.add(std::make_unique<NamedLayer>("c", log));
        log.clear();
    }
    EXPECT_EQ(log, std::vector<std::string>({"gone c"})) << "the registry's end destroys its layers";
}

TEST(DialogRegistry, TheProgramsLayersAreMadeInTheOrderListedAndANameIsListedOnce)
{
    std::vector<std::string> log;
    apitest::FakeShellServices shell;
    // The makers go into a list that belongs to the program, not to a registry, and are run by
    // addProgramDialogLayers.
    addProgramDialogLayer("test-first",
                          [&log](ShellServices&) { return std::make_unique<GreetingLayer>("first", log); });
    addProgramDialogLayer("test-nothing", [](ShellServices&) { return std::unique_ptr<DialogLayer>(); });
    addProgramDialogLayer("test-second",
                          [&log](ShellServices&) { return std::make_unique<NotingLayer>("second", log); });
    // The same name again replaces the maker in its place.
    addProgramDialogLayer("test-first",
                          [&log](ShellServices&) { return std::make_unique<GreetingAndCountingLayer>("again", log); });
    DialogRegistry registry;
    addProgramDialogLayers(registry, shell);
    // Four calls list three names, and one maker yields null, so two layers remain.
    EXPECT_EQ(registry.size(), 2u) << "the layer that could not be made is left out";
    EXPECT_EQ(registry.ask(&Greeting::greet, std::string("Di")), "again says hello to Di");
    std::vector<std::string> notes;
    registry.ask(&Noting::note, notes);
    EXPECT_EQ(notes, std::vector<std::string>({"second"}));

    // The list outlasts this test, while the makers hold references to its local log. Left listed,
    // they would write to a dead vector when another test made the program's layers.
    removeProgramDialogLayer("test-first");
    removeProgramDialogLayer("test-nothing");
    removeProgramDialogLayer("test-second");
    DialogRegistry none;
    addProgramDialogLayers(none, shell);
    // This 0, like the 2 above, also relies on nothing else in the test program having listed a
    // layer.
    EXPECT_EQ(none.size(), 0u);
}

}  // namespace
