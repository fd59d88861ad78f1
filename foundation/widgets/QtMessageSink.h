#pragma once
// The program's message boxes: the message seam of the core shown as a QMessageBox.
#include "foundation/MessageBox.h"

#include <QPointer>
#include <QWidget>

class QtMessageSink : public MessageSink {
public:
    // parent: the window the boxes are modal to (the main window); may be null.
    explicit QtMessageSink(QWidget* parent = nullptr) : parent_(parent) {}

    MsgAnswer show(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& caption) override;
    void setParentWindow(QWidget* parent) { parent_ = parent; }

private:
    QPointer<QWidget> parent_;
};

// Installs a QtMessageSink for its own lifetime and restores the previous sink afterwards.
class ScopedQtMessageSink {
public:
    explicit ScopedQtMessageSink(QWidget* parent = nullptr) : sink_(parent), previous_(setMessageSink(&sink_)) {}
    ~ScopedQtMessageSink() { setMessageSink(previous_); }
    ScopedQtMessageSink(const ScopedQtMessageSink&) = delete;
    ScopedQtMessageSink& operator=(const ScopedQtMessageSink&) = delete;
    QtMessageSink& sink() { return sink_; }

private:
    QtMessageSink sink_;
    MessageSink* previous_;
};
