#pragma once
// The messages report of an event: what a calculation method says in words, numbers and tables,
// in up to twenty sections. A method sends one section at a time as a report stream (message
// types 90 to 101); the event keeps each section as a list of messages, stores the report with
// the event and turns a section into text for the report windows.
//
// Formats in messages come from the method or from a case file: they are printed only through
// the checked formatter, and every length and count of a stream or a file is checked against the
// bytes left before it is used.
#include "foundation/CBinFile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A growable text: appends copy behind the current text, the capacity doubles as needed.
class TextBuffer {
public:
    explicit TextBuffer(const char* text = nullptr);
    ~TextBuffer();
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    // False when the memory could not be had (the text is then unchanged).
    bool append(const char* text);
    bool append(const std::string& text) { return append(text.c_str()); }
    // Characters without the terminator; 0 while nothing was appended.
    int32_t length() const { return length_ > 0 ? length_ - 1 : 0; }
    int32_t capacity() const { return capacity_; }
    // A copy of the text; none when nothing was ever appended.
    std::optional<std::string> copyText() const;

private:
    char* text_ = nullptr;
    int32_t capacity_ = 0;
    int32_t length_ = 0;  // counting the terminator
};

// One entry of a report section.
class Msg {
public:
    enum Tag : int32_t { kString = 101, kFloat = 102, kInt = 103, kTable = 104 };

    explicit Msg(int32_t tag) : tag_(tag) {}
    virtual ~Msg() = default;
    Msg(const Msg&) = delete;
    Msg& operator=(const Msg&) = delete;

    int32_t tag() const { return tag_; }
    // A block of a table's cells as text; none for the scalar messages.
    virtual std::optional<std::string> getPageText(int32_t firstRow, int32_t rowCount, int32_t firstColumn,
                                                   int32_t columnCount, bool withHeaders) const;
    // The message as text in display units; none when it has no text.
    virtual std::optional<std::string> getText() const { return std::nullopt; }
    // Writes the message with its tag (the message-list layout of the case file).
    virtual bool write(CBinFile& file) const;
    virtual std::unique_ptr<Msg> clone() const = 0;

private:
    int32_t tag_;
};

class StringMsg : public Msg {
public:
    explicit StringMsg(std::string text) : Msg(kString), text_(std::move(text)) {}
    const std::string& text() const { return text_; }
    std::optional<std::string> getText() const override { return text_; }
    bool write(CBinFile& file) const override;
    std::unique_ptr<Msg> clone() const override { return std::make_unique<StringMsg>(text_); }

private:
    std::string text_;
};

class FloatMsg : public Msg {
public:
    FloatMsg(float value, int32_t quantity, std::string format)
        : Msg(kFloat), value_(value), quantity_(quantity), format_(std::move(format))
    {
    }
    float value() const { return value_; }
    int32_t quantity() const { return quantity_; }
    const std::string& format() const { return format_; }
    std::optional<std::string> getText() const override;
    bool write(CBinFile& file) const override;
    std::unique_ptr<Msg> clone() const override { return std::make_unique<FloatMsg>(value_, quantity_, format_); }

private:
    float value_;
    int32_t quantity_;
    std::string format_;
};

class IntMsg : public Msg {
public:
    IntMsg(int32_t value, int32_t quantity, std::string format)
        : Msg(kInt), value_(value), quantity_(quantity), format_(std::move(format))
    {
    }
    int32_t value() const { return value_; }
    int32_t quantity() const { return quantity_; }
    const std::string& format() const { return format_; }
    std::optional<std::string> getText() const override;
    bool write(CBinFile& file) const override;
    std::unique_ptr<Msg> clone() const override { return std::make_unique<IntMsg>(value_, quantity_, format_); }

private:
    int32_t value_;
    int32_t quantity_;
    std::string format_;
};

// Alignment codes of table headers and cells.
constexpr int32_t kAlignLeft = 314;
constexpr int32_t kAlignCentre = 315;
constexpr int32_t kAlignRight = 316;

// Cell kinds of a table.
constexpr int32_t kCellText = 1010101;
constexpr int32_t kCellEmpty = 1010102;
constexpr int32_t kCellInt = 1010103;
constexpr int32_t kCellFloat = 1010104;

// Text limits of the report texts.
constexpr size_t kMaxNumberText = 1023;     // a number message's text
constexpr size_t kMaxFormattedCell = 351;   // a formatted cell or header line before padding
constexpr size_t kMaxPaddedField = 303;     // a padded field
constexpr size_t kMaxHeaderLine = 299;      // one line of a header

// The text padded or cut to the width: left, centred or right. Any other alignment code gives
// the text left-justified, as 314 does.
std::string padField(int32_t width, int32_t alignment, const std::string& text);

class TableMsg : public Msg {
public:
    // Limits of a table read from a stream or a file; larger ones are malformed.
    static constexpr int32_t kMaxDimension = 65536;
    static constexpr int64_t kMaxCells = int64_t(1) << 20;

    struct Header {
        int32_t quantity = 0;
        int32_t headerWidth = 10;
        int32_t cellWidth = 10;
        int32_t headerAlignment = 0;
        int32_t cellAlignment = 0;
        std::vector<std::string> lines;
        std::optional<std::string> cellFormat;
    };
    struct Cell {
        int32_t kind = kCellEmpty;
        int32_t intValue = 0;
        float floatValue = 0.0f;
        int32_t textIndex = -1;  // into the table's texts
    };

    // An empty table of that size (every cell empty, default headers). The size must lie within
    // the limits above.
    TableMsg(int32_t rows, int32_t columns, bool headersNameColumns);

    // Parses a table body of a report stream (after its record code). Gives the table and, in
    // used, the bytes it took; none when the body is malformed or runs past the end.
    static std::unique_ptr<TableMsg> parse(const char* data, int32_t length, int32_t& used);
    // Reads a table of the message-list layout (after its tag). None when a field cannot be read
    // or does not fit the bytes left.
    static std::unique_ptr<TableMsg> read(CBinFile& file);
    void copyFrom(const TableMsg& other);

    int32_t rows() const { return rows_; }
    int32_t columns() const { return columns_; }
    bool headersNameColumns() const { return headersNameColumns_; }
    int32_t headerCount() const { return static_cast<int32_t>(headers_.size()); }
    int32_t headerLineCount() const { return headerLineCount_; }
    const Header& header(int32_t index) const { return headers_.at(static_cast<size_t>(index)); }
    const Cell& cell(int32_t row, int32_t column) const;
    std::string cellText(int32_t row, int32_t column) const;

    // Setters ignore a row or column outside the table.
    void setTextCell(int32_t row, int32_t column, const std::string& text);
    void setEmptyCell(int32_t row, int32_t column);
    void setIntCell(int32_t row, int32_t column, int32_t value);
    void setFloatCell(int32_t row, int32_t column, float value);
    // Clamps the index into the headers (nothing without headers); appends the lines of
    // linesText (split at line feeds, up to the first empty line); replaces the cell format when
    // one is given.
    void setHeader(int32_t index, int32_t quantity, int32_t headerWidth, int32_t cellWidth, int32_t headerAlignment,
                   int32_t cellAlignment, const std::string& linesText, const std::optional<std::string>& cellFormat);

    std::optional<std::string> getPageText(int32_t firstRow, int32_t rowCount, int32_t firstColumn,
                                           int32_t columnCount, bool withHeaders) const override;
    std::optional<std::string> getText() const override;
    bool write(CBinFile& file) const override;
    std::unique_ptr<Msg> clone() const override;

    // Header line L of header h, padded (a single space when the header has fewer lines).
    std::string headerLineText(int32_t h, int32_t line) const;
    // The text of cell (r, c), padded by its header; empty outside the table.
    std::string cellPageText(int32_t row, int32_t column) const;

private:
    bool inside(int32_t row, int32_t column) const
    {
        return row >= 0 && row < rows_ && column >= 0 && column < columns_;
    }
    // A cell of a kind without a value (empty, or a kind this program does not know).
    void setKindOnly(int32_t row, int32_t column, int32_t kind);
    Cell& at(int32_t row, int32_t column) { return cells_[size_t(row) * size_t(columns_) + size_t(column)]; }

    int32_t rows_;
    int32_t columns_;
    bool headersNameColumns_;
    std::vector<Cell> cells_;
    std::vector<std::string> texts_;
    std::vector<Header> headers_;
    int32_t headerLineCount_ = 0;
};

// The messages of one section, in arrival order; owns them.
using MsgList = std::vector<std::unique_ptr<Msg>>;

// The getText of every message, concatenated; none when nothing gave text.
std::optional<std::string> getMsgListText(const MsgList& list);
// The message-list layout: int32 count, then each message with its tag. Reading appends to the
// list; a short read shows "ErPBReportBadFileReadMsg", an unknown tag "Unknown message type: %d";
// messages read before stay.
bool readMsgList(MsgList& list, CBinFile& file);
bool writeMsgList(const MsgList& list, CBinFile& file);
MsgList copyMsgList(const MsgList& list);

// Results of building a section from a report stream.
constexpr int kReportDone = 0;
constexpr int kReportOutOfMemory = 2;
constexpr int kReportMalformed = 3;

// Appends the messages of a report stream to the list. Gives kReportDone, or kReportMalformed at
// the first record that is incomplete, runs past the end or has an unknown code (the messages
// appended before it stay). Each developer note that the program shows for the stream is added
// to notes.
int appendReportStream(MsgList& list, const char* stream, int32_t length, std::vector<std::string>* notes = nullptr);

class MsgReport {
public:
    static constexpr int kSectionCount = 20;

    explicit MsgReport(float timeOffset = 0, float beginTime = 0, float endTime = 0);
    MsgReport(const MsgReport&) = delete;
    MsgReport& operator=(const MsgReport&) = delete;

    // The section of a report message type (90..101); -1 for any other type.
    static int sectionOfType(int32_t messageType);
    // The language label that names section i.
    static const char* sectionLabel(int index);

    // Replaces section i by the messages of the stream and makes it the current section.
    int receiveSection(int index, const char* stream, int32_t length, std::vector<std::string>* notes = nullptr);

    const MsgList* section(int index) const;
    MsgList* section(int index);
    // Creates the section's list when it has none.
    MsgList& ensureSection(int index);
    void setSection(int index, std::unique_ptr<MsgList> list);
    bool hasAnySection() const;

    int32_t currentSection() const { return currentSection_; }
    float timeOffset() const { return timeOffset_; }
    float beginTime() const { return beginTime_; }
    float endTime() const { return endTime_; }
    void setTimes(float offset, float begin, float end)
    {
        timeOffset_ = offset;
        beginTime_ = begin;
        endTime_ = end;
    }
    void setEndTime(float end) { endTime_ = end; }

    // The three times and a copy of every section the other report holds.
    void copyFrom(const MsgReport& other);
    // Deletes every section and sets the begin and end times to 0.
    void clear();

    // The report block of the event block: block version 2; an older block's section count
    // follows the case version.
    bool ReadWrite(CBinFile& file, int direction, int32_t caseVersion);
    // The raw layout of events of case files older than version 58 (reading only).
    bool readRaw(CBinFile& file, int32_t caseVersion);

    // Sections that a block of version 1 or the raw layout holds for a case version.
    static int sectionsForCaseVersion(int32_t caseVersion);

private:
    int32_t currentSection_ = 0;
    std::array<std::unique_ptr<MsgList>, kSectionCount> sections_;
    float timeOffset_;
    float beginTime_;
    float endTime_;
};
