#include "app/MethodHeaderRequests.h"

#include "app/CMainFrame.h"
#include "app/CVELDRAView.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"

#include <QMetaObject>
#include <cstring>

MethodHeaderRequests::MethodHeaderRequests(CVELDRAView& view) : view_(view)
{
    probe_.setAnswerListener([this] { QMetaObject::invokeMethod(this, [this] { applyAnswers(); }, Qt::QueuedConnection); });
}

MethodHeaderRequests::~MethodHeaderRequests() = default;

MethodHeaderProbe::Settings MethodHeaderRequests::settings() const
{
    MethodHeaderProbe::Settings s;
    if (PhysicsProcess* link = view_.physicsProcess()) {
        s.methodsFolder = link->methodsFolder();
        s.handshakeMs = link->timeouts().handshakeMs;
        s.answerMs = link->timeouts().handshakeMs;
        s.extraEnvironment = link->extraEnvironment();
    }
    return s;
}

void MethodHeaderRequests::takeMethodWords(CALC_HEADER& event, const CALC_HEADER& method)
{
    std::memcpy(event.words, method.words, sizeof event.words);
    std::memcpy(event.methodText1, method.methodText1, sizeof event.methodText1);
    std::memcpy(event.methodText2, method.methodText2, sizeof event.methodText2);
}

void MethodHeaderRequests::caseOpened()
{
    waiting_.clear();
    if (CalcManager* events = view_.events())
        for (int32_t i = 0; i < events->count(); ++i)
            if (const CalcNode* event = events->eventAt(i))
                waiting_[event->id()] = event->header;
    askForEvents();
}

void MethodHeaderRequests::askForEvents()
{
    CalcManager* events = view_.events();
    if (!events || !view_.physicsProcess() || waiting_.empty())
        return;
    const MethodHeaderProbe::Settings s = settings();
    for (int32_t i = 0; i < events->count(); ++i)
        if (const CalcNode* event = events->eventAt(i); event && waiting_.count(event->id()))
            probe_.ask(event->methodName(), s);
    applyAnswers();
}

void MethodHeaderRequests::applyAnswers()
{
    CalcManager* events = view_.events();
    if (!events || !view_.physicsProcess() || view_.calculationState() != CalculationState::None)
        return;
    const std::string folder = view_.physicsProcess()->methodsFolder();
    bool changed = false;
    for (int32_t i = 0; i < events->count(); ++i) {
        CalcNode* event = events->eventAt(i);
        CALC_HEADER method;
        auto waiting = event ? waiting_.find(event->id()) : waiting_.end();
        if (waiting == waiting_.end() || !probe_.answer(folder, event->methodName(), method))
            continue;
        // A header that changed since the case was opened came from the method or the user.
        const CALC_HEADER opened = waiting->second;
        waiting_.erase(waiting);
        if (std::memcmp(&opened, &event->header, sizeof opened) != 0)
            continue;
        takeMethodWords(event->header, method);
        changed = changed || std::memcmp(&opened, &event->header, sizeof opened) != 0;
    }
    if (changed && view_.frame())
        view_.frame()->refreshCommandStates();
}
