#pragma once
// What a calculation method says of itself, learnt without an event: the method's program is
// started as for any connection, joins the channel and sends its header (CALC_HEADER) at once;
// the probe takes that first message and closes the channel, upon which the method ends. This is
// how the program knows a method's capability words as soon as an event names the method (an
// event read from a case, before its first run), as a new event learns them from its
// verification.
//
// Every ask runs on a thread of its own, so a method that does not start, never joins or never
// answers holds nothing up: its ask simply gives no header. The answers are kept per methods
// folder and method name for the life of the probe; a method is asked once.
#include "calc/records/CalcHeader.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class MethodHeaderProbe {
public:
    struct Settings {
        std::string methodsFolder;                  // ending with a separator
        int32_t handshakeMs = 15000;                // for the method to join
        int32_t answerMs = 15000;                   // then for its header
        std::vector<std::string> extraEnvironment;  // "NAME=value" for the method
    };
    // Called on the asking thread's behalf from the ask's own thread when a method answered; the
    // callee hands the news to its own thread (the probe holds no lock while calling).
    using AnswerListener = std::function<void()>;

    MethodHeaderProbe() = default;
    // Gives up the asks still running (each ends within a fraction of a second) and waits for them.
    ~MethodHeaderProbe();
    MethodHeaderProbe(const MethodHeaderProbe&) = delete;
    MethodHeaderProbe& operator=(const MethodHeaderProbe&) = delete;

    void setAnswerListener(AnswerListener listener);

    // Asks the method of that name in the folder for its header, unless it has been asked there
    // before; returns at once.
    void ask(const std::string& name, const Settings& settings);
    // The header the method of that folder and name sent; false while it is asked, when it gave
    // none, or when it was never asked.
    bool answer(const std::string& folder, const std::string& name, CALC_HEADER& header) const;
    // True while an ask of that folder and name runs.
    bool asking(const std::string& folder, const std::string& name) const;

    // One ask, on the calling thread: the header the method sends on joining; false when it could
    // not be started, did not join in time, sent something else first or nothing in time, or
    // keepGoing answered false between the slices of a wait.
    static bool askMethod(const std::string& name, const Settings& settings, CALC_HEADER& header,
                          const std::function<bool()>& keepGoing);

    // The header a method's first channel block carries: the block's length and the bytes it
    // carried (the rest of the block counts as zeros) as the channel gave them. False for a block
    // of another message, one too short for the record, or a header the record refuses.
    static bool headerOfFirstBlock(const void* data, int32_t length, int32_t carried, CALC_HEADER& header);

private:
    enum class State { Asking, Answered, NoAnswer };
    struct Entry {
        State state = State::Asking;
        CALC_HEADER header;
    };
    static std::string keyOf(const std::string& folder, const std::string& name) { return folder + '\n' + name; }

    mutable std::mutex mutex_;
    std::map<std::string, Entry> entries_;
    std::vector<std::thread> threads_;
    AnswerListener listener_;
    std::atomic<bool> closing_{false};
};
