#pragma once
// The makers of result windows, one per window kind. The list itself holds no windows: when a
// case is restored (and when the add command of the result-window mode makes a window) it asks
// the maker of the window's kind, which the application installs at start-up for every kind
// whose window exists. A kind without a maker gets no window; its node stays listed and, having
// no open window, is not written again. See results/README.md.
#include "results/ResultWindowKinds.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class CalcNode;
class PlayPrevNode;

// What a maker is given.
struct ResultWindowRequest {
    PlayPrevNode* node = nullptr;  // the window's node, listed in the case's result-window list
    CalcNode* event = nullptr;     // the event it shows (none for the Video Creator)
    ResultWindowPlace place {ResultList::TextReport, 0};  // its list and the kind it shows as
    std::string title;             // the window's title
    bool restoring = false;        // from a case file: the window goes to the node's rectangle
};

// Makes, shows and registers the window (in the view's list of its place, linked to its node);
// false when no window could be made.
using ResultWindowMaker = std::function<bool(const ResultWindowRequest&)>;

class ResultWindowMakers {
public:
    // A later maker of a kind replaces an earlier one; a null maker removes it.
    void install(int32_t kind, ResultWindowMaker maker);
    bool has(int32_t kind) const;
    // The maker installed for the kind (empty when none): a later maker may hand cases on to it.
    ResultWindowMaker maker(int32_t kind) const;
    // The maker of the request's window kind; false when there is none or it made no window.
    bool make(const ResultWindowRequest& request) const;
    void clear();

private:
    std::array<ResultWindowMaker, kResultWindowKindCount> makers_;
};

// The makers the program uses.
ResultWindowMakers& resultWindowMakers();
