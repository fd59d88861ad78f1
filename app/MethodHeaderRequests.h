#pragma once
// The view's side of asking methods for their headers (calc/MethodHeaderProbe). The events of a
// case just opened carry the header their file holds, which may be stale or was never sent by
// the method (a case written by a tool); an event made or copied in this session has its
// method's own. So when a case is opened, the method of each of its events is asked, on a thread
// of its own, with the link's methods folder, handshake bound and environment (asked again at
// each mode change while it has not answered, as the folder may have changed). An answer reaches
// the GUI thread as a queued call and gives each opened event of that method the method's
// capability words and texts once (its object units stay), so that the commands the words enable
// (Calculation Options, TORVEX options, the set-up dialogs) are available before the event's
// first run. An event whose header has changed since the case was opened (a run or a
// verification gave it the method's own) keeps it; while a method is connected nothing is
// written into the events.
#include "calc/MethodHeaderProbe.h"

#include <QObject>
#include <cstdint>
#include <map>

class CVELDRAView;

class MethodHeaderRequests : public QObject {
public:
    explicit MethodHeaderRequests(CVELDRAView& view);
    ~MethodHeaderRequests() override;

    // A case was opened (or a new one made): its events wait for their methods' headers.
    void caseOpened();
    // Asks for the methods of the waiting events not asked yet with the link's present settings,
    // and gives the waiting events the headers already known.
    void askForEvents();

    // The capability words and texts of a method's header taken into an event's header; the
    // event's object units and trailing word stay.
    static void takeMethodWords(CALC_HEADER& event, const CALC_HEADER& method);

private:
    void applyAnswers();
    MethodHeaderProbe::Settings settings() const;

    CVELDRAView& view_;
    MethodHeaderProbe probe_;
    // The opened case's events still to be given a header, by id, with the header each had then.
    std::map<int32_t, CALC_HEADER> waiting_;
};
