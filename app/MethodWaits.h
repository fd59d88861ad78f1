#pragma once
// The main view's side of every wait on a calculation method. A wait that dispatches no commands
// of its own (starting and joining the method, sending the event, the verdict, stopping) refuses
// every command and keeps the playback timers still, while the window's events are handled
// between the wait's slices: the window repaints and answers throughout. The waiting loops of a
// run (the run, a pause, an abort) dispatch window input themselves.
//
// After the configured time without progress of the method, a box offers to end it. The box
// closes by itself when the method shows progress again; "Wait" offers it again after twice the
// time; "End the method" ends the method (the link kills it and every wait on it returns).
#include "calc/PhysicsLinkUi.h"

#include <QObject>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <vector>

class CVELDRAView;
class CalculationLoopScope;
class QMessageBox;
class QPushButton;

class MethodWaits : public QObject {
public:
    using MethodWait = PhysicsLinkUi::MethodWait;

    explicit MethodWaits(CVELDRAView& view);
    ~MethodWaits() override;

    void begins(MethodWait what);
    void ends(MethodWait what);
    // Handles the window's events, shows or closes the offer; false once the user chose to end
    // the method.
    bool keepWaiting(MethodWait what, int64_t idleMs);
    // The view goes: no more events are handled, and a method without progress for the offer
    // time is ended without asking.
    void setClosing() { closing_ = true; }

    // Waits on the stack.
    int depth() const { return depth_; }
    // The open offer, its two buttons (null while none is shown).
    QMessageBox* offer() const { return offer_.data(); }
    QPushButton* endButton() const { return endButton_.data(); }
    QPushButton* waitButton() const { return waitButton_.data(); }
    // Offers shown since the program started.
    int offersShown() const { return offersShown_; }

private:
    enum class Answer { None, End, Wait };
    void showOffer(int64_t idleMs);
    void closeOffer();
    int64_t offerAfterMs() const;

    CVELDRAView& view_;
    bool closing_ = false;
    int depth_ = 0;
    // One entry per wait on the stack: the scope of a wait that refuses commands, or none.
    std::vector<std::unique_ptr<CalculationLoopScope>> scopes_;
    QPointer<QMessageBox> offer_;
    QPointer<QPushButton> endButton_;
    QPointer<QPushButton> waitButton_;
    Answer answer_ = Answer::None;
    int64_t nextOfferMs_ = 0;
    int64_t lastIdleMs_ = 0;
    int offersShown_ = 0;
};
