#pragma once
// The one seam through which the core shows a message box. The core never includes a GUI
// toolkit: the application installs a sink that shows a real box, tests install a
// MessageRecorder that keeps every message and gives scripted answers. Without a sink the
// text goes to the standard error stream and the default answer is returned.
#include <deque>
#include <string>
#include <vector>

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual MsgAnswer show(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& caption) = 0;
};

// Shows a message and returns the answer. Caption empty: the program's own title.
MsgAnswer showMessage(const std::string& text, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                      const std::string& caption = std::string());

// Shows the language text of a message key ("Er...", "Wr...", "Qu...") with the buttons asked for.
MsgAnswer showMessageKey(const std::string& key, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None);

// Installs the sink (not owned); null restores the standard-error fallback. Returns the previous one.
MessageSink* setMessageSink(MessageSink* sink);

// The answer a box gives when nobody can answer it: the first button.
MsgAnswer defaultAnswer(MsgButtons buttons);

// Keeps every message shown while it is installed and answers from a script
// (then with the default answer). Installs itself on construction, restores on destruction.
class MessageRecorder : public MessageSink {
public:
    struct Shown {
        std::string text;
        MsgButtons buttons;
        MsgIcon icon;
        std::string caption;
    };

    MessageRecorder();
    ~MessageRecorder() override;

    MsgAnswer show(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& caption) override;

    void answerNext(MsgAnswer answer) { script_.push_back(answer); }
    const std::vector<Shown>& shown() const { return shown_; }
    std::vector<std::string> texts() const;
    std::string lastText() const { return shown_.empty() ? std::string() : shown_.back().text; }
    void clear() { shown_.clear(); }

private:
    MessageSink* previous_;
    std::deque<MsgAnswer> script_;
    std::vector<Shown> shown_;
};
