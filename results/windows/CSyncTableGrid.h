#pragma once
// The Video Creator's table: rows 1 to 10 show the played trajectory windows' events, each with a
// check box in column 0 (ids 1001 and up) whose state is the row's flag (the event plays), and
// the time columns Dt, Ts and Te follow the rules of syncTimeEdit (results/VideoCreatorRules.h).
// The flags are the window's own: each table keeps those of its rows.
#include "foundation/widgets/CEditGrid.h"

#include <array>
#include <cstdint>

class QCheckBox;

// The Video Creator's events, as the time rules of its table need them.
class SyncTableEvents {
public:
    virtual ~SyncTableEvents() = default;
    // The end time of the event with the id; false when there is none (the lookup reports it).
    virtual bool eventEndTime(int32_t eventId, float& endTime) = 0;
    virtual void setEventStartTime(int32_t eventId, float startTime) = 0;
    virtual void setEventEndTime(int32_t eventId, float endTime) = 0;
    // The check box of a row was set or cleared by the user (clearing stops the camera
    // following the objects of the result window).
    virtual void rowCheckChanged(int /*row*/, bool /*checked*/) {}
};

class CSyncTableGrid : public CEditGrid {
    Q_OBJECT
public:
    explicit CSyncTableGrid(QWidget* parent = nullptr);

    // Makes the rows' check boxes (every flag cleared) and keeps the events the rules ask.
    void setEvents(SyncTableEvents* events);
    // The event ids of rows 1 to 10 and how many rows hold events.
    std::array<int32_t, 11> eventIds {};
    int eventRowCount = 0;
    // The row's flag: 1 while its event plays.
    int32_t rowFlag(int row) const;
    void setRowFlag(int row, int32_t value);
    QCheckBox* rowCheckBox(int row) const;

protected:
    void cellCommitted(int row, int column) override;
    void cellEntered(int row, int column) override;

private:
    void createRowCheckBoxes();

    SyncTableEvents* events_ = nullptr;
    std::array<int32_t, 11> rowFlags_ {};
    std::array<QCheckBox*, 11> rowBoxes_ {};
    // The row's start and end when its cell was entered (a refused value brings them back).
    float enteredStart_ = 0;
    float enteredEnd_ = 0;
};
