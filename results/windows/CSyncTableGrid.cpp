#include "results/windows/CSyncTableGrid.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "results/VideoCreatorRules.h"

#include <QCheckBox>
#include <QSignalBlocker>

#include <algorithm>
#include <cstdlib>

namespace {

double cellNumber(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    return std::strtod(bytes.constData(), nullptr);
}

}  // namespace

CSyncTableGrid::CSyncTableGrid(QWidget* parent) : CEditGrid(parent) {}

int32_t CSyncTableGrid::rowFlag(int row) const
{
    return row >= 0 && row < static_cast<int>(rowFlags_.size()) ? rowFlags_[size_t(row)] : 0;
}

void CSyncTableGrid::setRowFlag(int row, int32_t value)
{
    if (row >= 0 && row < static_cast<int>(rowFlags_.size()))
        rowFlags_[size_t(row)] = value;
}

QCheckBox* CSyncTableGrid::rowCheckBox(int row) const
{
    return row >= 1 && row < static_cast<int>(rowBoxes_.size()) ? rowBoxes_[size_t(row)] : nullptr;
}

void CSyncTableGrid::setEvents(SyncTableEvents* events)
{
    events_ = events;
    if (events)
        createRowCheckBoxes();
}

void CSyncTableGrid::createRowCheckBoxes()
{
    rowFlags_.fill(0);
    for (int r = 1; r < static_cast<int>(rowBoxes_.size()) && r < rowCount(); ++r) {
        if (rowBoxes_[size_t(r)])
            continue;
        auto* box = new QCheckBox;
        box->setObjectName(QString::number(1001 + r - 1));
        box->setChecked(false);
        connect(box, &QCheckBox::toggled, this, [this, r, box](bool checked) {
            // Only a row that shows an event can be switched on.
            if (checked && textMatrix(r, 1).trimmed().isEmpty()) {
                const QSignalBlocker block(box);
                box->setChecked(false);
                return;
            }
            rowFlags_[size_t(r)] = checked ? 1 : 0;
            if (events_)
                events_->rowCheckChanged(r, checked);
        });
        setCellWidget(r, 0, box);
        rowBoxes_[size_t(r)] = box;
    }
    setCurrentCell(std::min(1, rowCount() - 1), std::min(3, columnCount() - 1));
}

void CSyncTableGrid::cellEntered(int row, int column)
{
    if (events_ && row > 0 && column > 1) {
        enteredStart_ = static_cast<float>(cellNumber(textMatrix(row, kSyncStartColumn)));
        enteredEnd_ = static_cast<float>(cellNumber(textMatrix(row, kSyncEndColumn)));
    }
}

void CSyncTableGrid::cellCommitted(int row, int column)
{
    if (!events_ || row <= 0 || column <= 1 || row > eventRowCount || row > 10 || column > kSyncEndColumn)
        return;
    float endTime = 0;
    const int32_t id = eventIds[size_t(row)];
    if (!events_->eventEndTime(id, endTime))
        return;
    const double shift = cellNumber(textMatrix(row, kSyncShiftColumn));
    const double start = cellNumber(textMatrix(row, kSyncStartColumn));
    const double end = cellNumber(textMatrix(row, kSyncEndColumn));
    const SyncTimeEdit edit = syncTimeEdit(column, shift, start, end, endTime, enteredStart_, enteredEnd_);
    switch (edit.refusal) {
    case SyncTimeEdit::Refusal::NegativeShift:
        showMessageKey("ErNegativeValue");
        break;
    case SyncTimeEdit::Refusal::StartOutOfRange:
        showMessage(formatText("Error : %s is out of range \n\nValid Range : min = %7.4f, max = %7.4f", "Start Time",
                               edit.rangeMin, edit.rangeMax),
                    MsgButtons::Ok, MsgIcon::Error, "Error");
        break;
    case SyncTimeEdit::Refusal::EndOutOfRange:
        showMessage(formatText("Error : %s is out of range \n\nValid Range : min = %7.4f, max = %7.4f", "End Time",
                               edit.rangeMin, edit.rangeMax));
        break;
    case SyncTimeEdit::Refusal::None:
        break;
    }
    for (const auto& [cellColumn, text] : edit.cells)
        setTextMatrix(row, cellColumn, QString::fromStdString(text));
    if (edit.start)
        events_->setEventStartTime(id, *edit.start);
    if (edit.end)
        events_->setEventEndTime(id, *edit.end);
}
