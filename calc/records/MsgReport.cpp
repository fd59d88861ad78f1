#include "calc/records/MsgReport.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/RecordIo.h"
#include "foundation/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace {

using format_detail::ArgClass;

// Program units to display units of a quantity; unchanged for a quantity the table does not
// know (a method may send any number there) or without a table.
float toDisplay(int32_t quantity, float value)
{
    Resources* table = theResources();
    if (!table || quantity < 0 || quantity >= table->unitTypeCount())
        return value;
    try {
        return table->convertUnits(quantity, value, 1);
    } catch (const std::exception&) {
        return value;
    }
}

std::string unitName(int32_t quantity)
{
    Resources* table = theResources();
    if (!table || quantity < 0 || quantity >= table->unitTypeCount())
        return std::string();
    return table->displayUnitName(quantity);
}

template <typename T>
constexpr ArgClass argClassOf()
{
    if constexpr (std::is_floating_point_v<T>)
        return ArgClass::Floating;
    else if constexpr (std::is_arithmetic_v<T>)
        return ArgClass::Integer;
    else
        return ArgClass::Text;
}

// A format printed as printf would with (value, unit): its conversions take the first arguments
// and the rest are unused. A format whose conversions match neither is shown as plain text.
template <typename T>
std::string printWithUnit(const std::string& format, const T& value, const std::string& unit)
{
    constexpr ArgClass cls = argClassOf<T>();
    if (formatMatches(format, {cls, ArgClass::Text}))
        return formatText(format, value, unit);
    if (formatMatches(format, {cls}))
        return formatText(format, value);
    return formatText(format);
}

// A line printed with one text argument (the unit name), which it may leave unused.
std::string printLine(const std::string& format, const std::string& unit)
{
    if (formatMatches(format, {ArgClass::Text}))
        return formatText(format, unit);
    return formatText(format);
}

std::string cut(std::string text, size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// Reading a report stream: every field is checked against the bytes left.
class StreamReader {
public:
    StreamReader(const char* data, int32_t length) : data_(data), length_(length < 0 ? 0 : length) {}

    int32_t offset() const { return offset_; }
    int32_t left() const { return length_ - offset_; }
    bool atEnd() const { return offset_ >= length_; }

    bool i32(int32_t& v)
    {
        if (left() < 4)
            return false;
        std::memcpy(&v, data_ + offset_, 4);
        offset_ += 4;
        return true;
    }
    bool f32(float& v)
    {
        if (left() < 4)
            return false;
        std::memcpy(&v, data_ + offset_, 4);
        offset_ += 4;
        return true;
    }
    // n bytes of text without terminator.
    bool bytes(int32_t n, std::string& out)
    {
        if (n < 0 || n > left())
            return false;
        out.assign(data_ + offset_, size_t(n));
        offset_ += n;
        return true;
    }
    // A string of the table body: int32 count including the terminator, then the bytes;
    // 0 stands for no string.
    bool string(std::optional<std::string>& out)
    {
        int32_t n = 0;
        if (!i32(n) || n < 0 || n > left())
            return false;
        if (n == 0) {
            out.reset();
            return true;
        }
        const char* p = data_ + offset_;
        out = std::string(p, strnlen(p, size_t(n)));
        offset_ += n;
        return true;
    }
    bool skip(int32_t n)
    {
        if (n < 0 || n > left())
            return false;
        offset_ += n;
        return true;
    }
    // The 2-byte end mark of a record: complete when either byte is 15.
    bool endMark()
    {
        if (left() < 2)
            return false;
        bool ok = data_[offset_] == 15 || data_[offset_ + 1] == 15;
        offset_ += 2;
        return ok;
    }

private:
    const char* data_;
    int32_t length_;
    int32_t offset_ = 0;
};

bool sizeFits(int32_t rows, int32_t columns)
{
    return rows >= 0 && columns >= 0 && rows <= TableMsg::kMaxDimension && columns <= TableMsg::kMaxDimension &&
           int64_t(rows) * int64_t(columns) <= TableMsg::kMaxCells;
}

// A file string of the table layout: int32 count with the terminator, 0 for none.
bool readFileString(CBinFile& file, std::optional<std::string>& out)
{
    int32_t n = 0;
    if (!file.transferValue(n, kTransferRead) || n < 0 || n > file.bytesLeft())
        return false;
    if (n == 0) {
        out.reset();
        return true;
    }
    std::string bytes(size_t(n), '\0');
    if (!file.transfer(&bytes[0], n, kTransferRead))
        return false;
    out = std::string(bytes.c_str());
    return true;
}

void writeFileString(CBinFile& file, const std::optional<std::string>& text)
{
    if (!text) {
        int32_t zero = 0;
        file.transferValue(zero, kTransferWrite);
        return;
    }
    int32_t n = static_cast<int32_t>(text->size() + 1);
    file.transferValue(n, kTransferWrite);
    file.transfer(const_cast<char*>(text->c_str()), n, kTransferWrite);
}

// int32 n, then n bytes of text; n within the bytes left.
bool readCountedText(CBinFile& file, std::string& out)
{
    return file.transferAllocString(out, kTransferRead) == 1;
}

void writeCountedText(CBinFile& file, const std::string& text)
{
    std::string copy = text;
    file.transferAllocString(copy, kTransferWrite);
}

const char* const kSectionLabels[MsgReport::kSectionCount] = {
    "AccidentHistory", "DamageData",       "DamageProfiles",      "DriverData",     "EnvironmentData",
    "EventData",       "HumanData",        "InjuryData",          "Messages",       "MomDiagramDamage",
    "MomDiagramScene", "ProgramData",      "References",          "Results",        "SiteDrawing",
    "TrajectorySimulation", "VariableOutput", "VehicleData",      "Playback",       "DamageStudio",
};

}  // namespace

// ---- TextBuffer ---------------------------------------------------------------------------

TextBuffer::TextBuffer(const char* text)
{
    if (text)
        append(text);
}

TextBuffer::~TextBuffer()
{
    delete[] text_;
}

bool TextBuffer::append(const char* text)
{
    if (!text)
        return true;
    const size_t n = std::strlen(text);
    if (n > size_t(INT32_MAX / 4))
        return false;
    const int64_t needed = int64_t(length_ > 0 ? length_ : 1) + int64_t(n);
    if (capacity_ < needed) {
        // Room for the text and its terminator, also on the first append.
        int64_t grown = int64_t(n) + 2 * int64_t(capacity_);
        if (grown < needed)
            grown = needed;
        if (grown > INT32_MAX)
            return false;
        char* block = new (std::nothrow) char[size_t(grown)];
        if (!block)
            return false;
        if (length_ > 0)
            std::memcpy(block, text_, size_t(length_));
        else
            block[0] = '\0';
        delete[] text_;
        text_ = block;
        capacity_ = int32_t(grown);
    }
    if (length_ == 0) {
        text_[0] = '\0';
        length_ = 1;
    }
    std::memcpy(text_ + length_ - 1, text, n + 1);
    length_ += int32_t(n);
    return true;
}

std::optional<std::string> TextBuffer::copyText() const
{
    if (length_ == 0)
        return std::nullopt;
    try {
        return std::string(text_, size_t(length_ - 1));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// ---- Msg and the scalar messages ------------------------------------------------------------

std::optional<std::string> Msg::getPageText(int32_t, int32_t, int32_t, int32_t, bool) const
{
    return std::nullopt;
}

bool Msg::write(CBinFile&) const
{
    return true;
}

bool StringMsg::write(CBinFile& file) const
{
    int32_t t = tag();
    file.transferValue(t, kTransferWrite);
    writeCountedText(file, text_);
    return true;
}

std::optional<std::string> FloatMsg::getText() const
{
    try {
        double shown = double(toDisplay(quantity_, value_));
        return cut(printWithUnit(format_, shown, std::string()), kMaxNumberText);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

bool FloatMsg::write(CBinFile& file) const
{
    int32_t t = tag();
    float v = value_;
    int32_t q = quantity_;
    file.transferValue(t, kTransferWrite);
    file.transferValue(v, kTransferWrite);
    file.transferValue(q, kTransferWrite);
    writeCountedText(file, format_);
    return true;
}

std::optional<std::string> IntMsg::getText() const
{
    try {
        float shown = toDisplay(quantity_, float(value_));
        // Truncated toward zero; a value beyond the int range keeps its sign's limit.
        int32_t whole = !std::isfinite(shown)      ? 0
                        : shown >= 2147483647.0f  ? INT32_MAX
                        : shown <= -2147483648.0f ? INT32_MIN
                                                  : int32_t(shown);
        return cut(printWithUnit(format_, whole, std::string()), kMaxNumberText);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

bool IntMsg::write(CBinFile& file) const
{
    int32_t t = tag();
    int32_t v = value_;
    int32_t q = quantity_;
    file.transferValue(t, kTransferWrite);
    file.transferValue(v, kTransferWrite);
    file.transferValue(q, kTransferWrite);
    writeCountedText(file, format_);
    return true;
}

// ---- padding ----------------------------------------------------------------------------------

std::string padField(int32_t width, int32_t alignment, const std::string& text)
{
    size_t w = width < 0 ? 0 : size_t(width);
    if (w > kMaxPaddedField)
        w = kMaxPaddedField;
    std::string out;
    switch (alignment) {
    default:
        // An alignment this program does not know (a method's own code, or the 0 of a header
        // nobody set) shows the text plainly: left-justified, as 314 does.
    case kAlignLeft:
        out = text.substr(0, w);
        out.append(w - out.size(), ' ');
        break;
    case kAlignCentre:
        if (text.size() < w) {
            size_t before = (w - text.size()) / 2;
            out.assign(before, ' ');
            out += text;
            out.append(w - out.size(), ' ');
        } else {
            out = text.substr((text.size() - w) / 2, w);
        }
        break;
    case kAlignRight: {
        std::string part = text.substr(0, w);
        out.assign(w - part.size(), ' ');
        out += part;
        break;
    }
    }
    return out;
}

// ---- TableMsg -------------------------------------------------------------------------------

TableMsg::TableMsg(int32_t rows, int32_t columns, bool headersNameColumns)
    : Msg(kTable), rows_(rows), columns_(columns), headersNameColumns_(headersNameColumns)
{
    if (!sizeFits(rows, columns))
        throw std::invalid_argument("table size out of range");
    cells_.resize(size_t(rows) * size_t(columns));
    headers_.resize(size_t(headersNameColumns ? columns : rows));
}

const TableMsg::Cell& TableMsg::cell(int32_t row, int32_t column) const
{
    static const Cell empty;
    if (!inside(row, column))
        return empty;
    return cells_[size_t(row) * size_t(columns_) + size_t(column)];
}

std::string TableMsg::cellText(int32_t row, int32_t column) const
{
    const Cell& c = cell(row, column);
    if (c.kind != kCellText || c.textIndex < 0 || size_t(c.textIndex) >= texts_.size())
        return std::string();
    return texts_[size_t(c.textIndex)];
}

void TableMsg::setTextCell(int32_t row, int32_t column, const std::string& text)
{
    if (!inside(row, column))
        return;
    Cell& c = at(row, column);
    if (c.kind == kCellText && c.textIndex >= 0) {
        texts_[size_t(c.textIndex)] = text;
        return;
    }
    c = Cell();
    c.kind = kCellText;
    c.textIndex = static_cast<int32_t>(texts_.size());
    texts_.push_back(text);
}

void TableMsg::setEmptyCell(int32_t row, int32_t column)
{
    if (inside(row, column))
        at(row, column) = Cell();
}

void TableMsg::setKindOnly(int32_t row, int32_t column, int32_t kind)
{
    if (!inside(row, column))
        return;
    at(row, column) = Cell();
    at(row, column).kind = kind;
}

void TableMsg::setIntCell(int32_t row, int32_t column, int32_t value)
{
    if (!inside(row, column))
        return;
    Cell& c = at(row, column);
    c = Cell();
    c.kind = kCellInt;
    c.intValue = value;
}

void TableMsg::setFloatCell(int32_t row, int32_t column, float value)
{
    if (!inside(row, column))
        return;
    Cell& c = at(row, column);
    c = Cell();
    c.kind = kCellFloat;
    c.floatValue = value;
}

void TableMsg::setHeader(int32_t index, int32_t quantity, int32_t headerWidth, int32_t cellWidth,
                         int32_t headerAlignment, int32_t cellAlignment, const std::string& linesText,
                         const std::optional<std::string>& cellFormat)
{
    if (headers_.empty())
        return;
    index = std::clamp(index, 0, headerCount() - 1);
    Header& h = headers_[size_t(index)];
    h.quantity = quantity;
    h.headerWidth = headerWidth;
    h.cellWidth = cellWidth;
    h.headerAlignment = headerAlignment;
    h.cellAlignment = cellAlignment;
    if (cellFormat)
        h.cellFormat = *cellFormat;
    int32_t appended = 0;
    size_t pos = 0;
    while (pos < linesText.size()) {
        size_t end = linesText.find('\n', pos);
        std::string line = linesText.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (line.empty())
            break;
        h.lines.push_back(cut(line, kMaxHeaderLine));
        ++appended;
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    if (appended > headerLineCount_)
        headerLineCount_ = appended;
}

std::string TableMsg::headerLineText(int32_t h, int32_t line) const
{
    if (h < 0 || h >= headerCount())
        return std::string();
    const Header& header = headers_[size_t(h)];
    if (line < 0 || size_t(line) >= header.lines.size())
        return padField(header.headerWidth, header.headerAlignment, " ");
    std::string text = cut(printLine(header.lines[size_t(line)], unitName(header.quantity)), kMaxFormattedCell);
    return padField(header.headerWidth, header.headerAlignment, text);
}

std::string TableMsg::cellPageText(int32_t row, int32_t column) const
{
    if (!inside(row, column))
        return std::string();
    int32_t h = headersNameColumns_ ? column : row;
    static const Header noHeader;
    const Header& header = (h >= 0 && h < headerCount()) ? headers_[size_t(h)] : noHeader;
    const Cell& c = cell(row, column);
    const std::string unit = unitName(header.quantity);
    std::string text;
    switch (c.kind) {
    case kCellText:
        text = header.cellFormat ? printWithUnit(*header.cellFormat, cellText(row, column), unit)
                                 : cellText(row, column);
        break;
    case kCellInt:
        text = header.cellFormat ? printWithUnit(*header.cellFormat, c.intValue, unit)
                                 : formatText("%d", c.intValue) + (unit.empty() ? "" : " " + unit);
        break;
    case kCellFloat: {
        double shown = double(toDisplay(header.quantity, c.floatValue));
        text = header.cellFormat ? printWithUnit(*header.cellFormat, shown, unit)
                                 : formatText("%g", shown) + (unit.empty() ? "" : " " + unit);
        break;
    }
    case kCellEmpty:
        text.assign(120, ' ');
        break;
    default:
        text = "uninitialized ";
        break;
    }
    return padField(header.cellWidth, header.cellAlignment, cut(text, kMaxFormattedCell));
}

std::optional<std::string> TableMsg::getPageText(int32_t firstRow, int32_t rowCount, int32_t firstColumn,
                                                 int32_t columnCount, bool withHeaders) const
{
    try {
        TextBuffer buffer;
        const int64_t lastRow = int64_t(firstRow) + rowCount;
        const int64_t lastColumn = int64_t(firstColumn) + columnCount;
        if (headersNameColumns_ && withHeaders && headerLineCount_ > 0) {
            for (int32_t line = 0; line < headerLineCount_; ++line) {
                for (int64_t c = firstColumn; c < lastColumn; ++c)
                    if (!buffer.append(headerLineText(int32_t(c), line)))
                        return std::nullopt;
                if (buffer.length() > 0 && !buffer.append("\n"))
                    return std::nullopt;
            }
        }
        for (int64_t r = firstRow; r < lastRow; ++r) {
            if (!headersNameColumns_ && withHeaders && !buffer.append(headerLineText(int32_t(r), 0)))
                return std::nullopt;
            for (int64_t c = firstColumn; c < lastColumn; ++c)
                if (!buffer.append(cellPageText(int32_t(r), int32_t(c))))
                    return std::nullopt;
            if (!buffer.append("\n"))
                return std::nullopt;
        }
        return buffer.copyText();
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<std::string> TableMsg::getText() const
{
    return getPageText(0, rows_, 0, columns_, true);
}

std::unique_ptr<Msg> TableMsg::clone() const
{
    auto copy = std::make_unique<TableMsg>(rows_, columns_, headersNameColumns_);
    copy->copyFrom(*this);
    return copy;
}

void TableMsg::copyFrom(const TableMsg& other)
{
    rows_ = other.rows_;
    columns_ = other.columns_;
    headersNameColumns_ = other.headersNameColumns_;
    cells_ = other.cells_;
    texts_ = other.texts_;
    headers_ = other.headers_;
    headerLineCount_ = other.headerLineCount_;
}

std::unique_ptr<TableMsg> TableMsg::parse(const char* data, int32_t length, int32_t& used)
{
    used = 0;
    StreamReader in(data, length);
    int32_t rows = 0, columns = 0, namesRows = 0, cellCount = 0;
    if (!in.i32(rows) || !in.i32(columns) || !in.i32(namesRows) || !sizeFits(rows, columns))
        return nullptr;
    std::unique_ptr<TableMsg> table;
    try {
        table = std::make_unique<TableMsg>(rows, columns, namesRows == 0);
    } catch (const std::exception&) {
        return nullptr;
    }
    // Every cell entry takes at least 12 bytes; a count the stream cannot hold is malformed.
    if (!in.i32(cellCount) || cellCount < 0 || int64_t(cellCount) * 12 > in.left())
        return nullptr;
    for (int32_t i = 0; i < cellCount; ++i) {
        int32_t kind = 0, row = 0, column = 0;
        if (!in.i32(kind) || !in.i32(row) || !in.i32(column))
            return nullptr;
        switch (kind) {
        case kCellText: {
            std::optional<std::string> text;
            if (!in.string(text))
                return nullptr;
            if (text)
                table->setTextCell(row, column, *text);
            else
                table->setTextCell(row, column, std::string());
            break;
        }
        case kCellInt: {
            int32_t v = 0;
            if (!in.i32(v))
                return nullptr;
            table->setIntCell(row, column, v);
            break;
        }
        case kCellFloat: {
            float v = 0;
            if (!in.f32(v))
                return nullptr;
            table->setFloatCell(row, column, v);
            break;
        }
        default:
            table->setKindOnly(row, column, kind);
            break;
        }
    }
    int32_t headerCount = 0;
    if (!in.i32(headerCount) || headerCount < 0 || int64_t(headerCount) * 32 > in.left())
        return nullptr;
    for (int32_t i = 0; i < headerCount; ++i) {
        int32_t index = 0, quantity = 0, headerWidth = 0, cellWidth = 0, headerAlign = 0, cellAlign = 0;
        std::optional<std::string> lines, format;
        if (!in.i32(index) || !in.i32(quantity) || !in.i32(headerWidth) || !in.i32(cellWidth) ||
            !in.i32(headerAlign) || !in.i32(cellAlign) || !in.string(lines) || !in.string(format))
            return nullptr;
        table->setHeader(index, quantity, headerWidth, cellWidth, headerAlign, cellAlign, lines.value_or(""), format);
    }
    used = in.offset();
    return table;
}

bool TableMsg::write(CBinFile& file) const
{
    int32_t t = tag();
    int32_t rows = rows_, columns = columns_;
    int32_t namesRows = headersNameColumns_ ? 0 : 1;
    int32_t cellCount = rows_ * columns_;
    file.transferValue(t, kTransferWrite);
    file.transferValue(rows, kTransferWrite);
    file.transferValue(columns, kTransferWrite);
    file.transferValue(namesRows, kTransferWrite);
    file.transferValue(cellCount, kTransferWrite);
    for (int32_t r = 0; r < rows_; ++r) {
        for (int32_t c = 0; c < columns_; ++c) {
            const Cell& cellRef = cell(r, c);
            int32_t kind = cellRef.kind;
            int32_t row = r, column = c;
            file.transferValue(kind, kTransferWrite);
            file.transferValue(row, kTransferWrite);
            file.transferValue(column, kTransferWrite);
            if (kind == kCellText) {
                writeFileString(file, cellText(r, c));
            } else if (kind == kCellInt) {
                int32_t v = cellRef.intValue;
                file.transferValue(v, kTransferWrite);
            } else if (kind == kCellFloat) {
                float v = cellRef.floatValue;
                file.transferValue(v, kTransferWrite);
            }
        }
    }
    int32_t headerCount = this->headerCount();
    file.transferValue(headerCount, kTransferWrite);
    for (int32_t i = 0; i < headerCount; ++i) {
        const Header& h = headers_[size_t(i)];
        int32_t values[7] = {i, h.quantity, h.headerWidth, h.cellWidth, h.headerAlignment, h.cellAlignment, 0};
        for (int k = 0; k < 6; ++k)
            file.transferValue(values[k], kTransferWrite);
        std::string joined;
        for (size_t l = 0; l < h.lines.size(); ++l) {
            if (l > 0)
                joined += '\n';
            joined += h.lines[l];
        }
        writeFileString(file, h.lines.empty() ? std::optional<std::string>() : std::optional<std::string>(joined));
        writeFileString(file, h.cellFormat);
    }
    return true;
}

std::unique_ptr<TableMsg> TableMsg::read(CBinFile& file)
{
    int32_t rows = 0, columns = 0, namesRows = 0, cellCount = 0;
    if (!transferAll(file, kTransferRead, rows, columns, namesRows, cellCount) || !sizeFits(rows, columns))
        return nullptr;
    // Every stored cell takes at least 12 bytes.
    if (cellCount < 0 || int64_t(cellCount) * 12 > file.bytesLeft())
        return nullptr;
    std::unique_ptr<TableMsg> table;
    try {
        table = std::make_unique<TableMsg>(rows, columns, namesRows == 0);
    } catch (const std::exception&) {
        return nullptr;
    }
    for (int32_t i = 0; i < cellCount; ++i) {
        int32_t kind = 0, row = 0, column = 0;
        if (!transferAll(file, kTransferRead, kind, row, column))
            return nullptr;
        if (kind == kCellText) {
            std::optional<std::string> text;
            if (!readFileString(file, text))
                return nullptr;
            table->setTextCell(row, column, text.value_or(std::string()));
        } else if (kind == kCellInt) {
            int32_t v = 0;
            if (!file.transferValue(v, kTransferRead))
                return nullptr;
            table->setIntCell(row, column, v);
        } else if (kind == kCellFloat) {
            float v = 0;
            if (!file.transferValue(v, kTransferRead))
                return nullptr;
            table->setFloatCell(row, column, v);
        } else {
            table->setKindOnly(row, column, kind);
        }
    }
    int32_t headerCount = 0;
    if (!file.transferValue(headerCount, kTransferRead) || headerCount < 0 ||
        int64_t(headerCount) * 32 > file.bytesLeft())
        return nullptr;
    for (int32_t i = 0; i < headerCount; ++i) {
        int32_t index = 0, quantity = 0, headerWidth = 0, cellWidth = 0, headerAlign = 0, cellAlign = 0;
        std::optional<std::string> lines, format;
        if (!transferAll(file, kTransferRead, index, quantity, headerWidth, cellWidth, headerAlign, cellAlign) ||
            !readFileString(file, lines) || !readFileString(file, format))
            return nullptr;
        table->setHeader(index, quantity, headerWidth, cellWidth, headerAlign, cellAlign, lines.value_or(""), format);
    }
    return table;
}

// ---- message lists ----------------------------------------------------------------------------

std::optional<std::string> getMsgListText(const MsgList& list)
{
    try {
        TextBuffer buffer;
        for (const auto& msg : list) {
            if (!msg)
                continue;
            std::optional<std::string> text = msg->getText();
            if (text && !buffer.append(*text))
                return std::nullopt;
        }
        return buffer.copyText();
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

bool writeMsgList(const MsgList& list, CBinFile& file)
{
    int32_t count = 0;
    for (const auto& msg : list)
        if (msg)
            ++count;
    file.transferValue(count, kTransferWrite);
    for (const auto& msg : list)
        if (msg && !msg->write(file))
            return false;
    return true;
}

bool readMsgList(MsgList& list, CBinFile& file)
{
    auto damaged = [] {
        showMessageKey("ErPBReportBadFileReadMsg", MsgButtons::Ok, MsgIcon::Error);
        return false;
    };
    int32_t count = 0;
    if (!file.transferValue(count, kTransferRead) || count < 0 || int64_t(count) * 4 > file.bytesLeft())
        return damaged();
    for (int32_t i = 0; i < count; ++i) {
        int32_t tag = 0;
        if (!file.transferValue(tag, kTransferRead))
            return damaged();
        switch (tag) {
        case Msg::kString: {
            std::string text;
            if (!readCountedText(file, text))
                return damaged();
            list.push_back(std::make_unique<StringMsg>(std::move(text)));
            break;
        }
        case Msg::kFloat:
        case Msg::kInt: {
            int32_t raw = 0, quantity = 0;
            std::string format;
            if (!transferAll(file, kTransferRead, raw, quantity) || !readCountedText(file, format))
                return damaged();
            if (tag == Msg::kFloat) {
                float v;
                std::memcpy(&v, &raw, 4);
                list.push_back(std::make_unique<FloatMsg>(v, quantity, std::move(format)));
            } else {
                list.push_back(std::make_unique<IntMsg>(raw, quantity, std::move(format)));
            }
            break;
        }
        case Msg::kTable: {
            std::unique_ptr<TableMsg> table = TableMsg::read(file);
            if (!table)
                return damaged();
            list.push_back(std::move(table));
            break;
        }
        default:
            showMessage(formatText("Unknown message type: %d\n", tag), MsgButtons::Ok, MsgIcon::Error);
            return false;
        }
    }
    return true;
}

MsgList copyMsgList(const MsgList& list)
{
    MsgList copy;
    copy.reserve(list.size());
    for (const auto& msg : list)
        if (msg)
            copy.push_back(msg->clone());
    return copy;
}

// ---- report streams -----------------------------------------------------------------------

int appendReportStream(MsgList& list, const char* stream, int32_t length, std::vector<std::string>* notes)
{
    auto note = [notes](const std::string& text) {
        if (notes)
            notes->push_back(text);
    };
    auto malformedEnd = [&] {
        note("QEL_STRING - EOR FAILURE!!!\n");
        return kReportMalformed;
    };
    StreamReader in(stream, length);
    try {
        while (!in.atEnd()) {
            int32_t code = 0;
            if (!in.i32(code))
                return malformedEnd();
            switch (code) {
            case 64:
                note("Unreachable Code reached!");
                break;
            case 65: {
                int32_t n = 0;
                std::string text;
                if (!in.i32(n) || !in.bytes(n, text) || !in.endMark())
                    return malformedEnd();
                list.push_back(std::make_unique<StringMsg>(std::move(text)));
                break;
            }
            case 68:
            case 69: {
                int32_t raw = 0, quantity = 0, n = 0;
                std::string format;
                if (!in.i32(raw) || !in.i32(quantity) || !in.i32(n) || !in.bytes(n, format) || !in.endMark())
                    return malformedEnd();
                if (code == 69) {
                    float v;
                    std::memcpy(&v, &raw, 4);
                    list.push_back(std::make_unique<FloatMsg>(v, quantity, std::move(format)));
                } else {
                    list.push_back(std::make_unique<IntMsg>(raw, quantity, std::move(format)));
                }
                break;
            }
            case 70: {
                int32_t used = 0;
                std::unique_ptr<TableMsg> table =
                    TableMsg::parse(stream + in.offset(), in.left(), used);
                if (!table)
                    return malformedEnd();
                if (!in.skip(used) || !in.endMark())
                    return malformedEnd();
                list.push_back(std::move(table));
                break;
            }
            default:
                note(formatText("MakeMessagesReport() unknown opcode %d\n", code));
                return kReportMalformed;
            }
        }
    } catch (const std::bad_alloc&) {
        note("MakeMessagesReport() string bad string alloc\n");
        return kReportOutOfMemory;
    }
    return kReportDone;
}

// ---- MsgReport --------------------------------------------------------------------------------

MsgReport::MsgReport(float timeOffset, float beginTime, float endTime)
    : timeOffset_(timeOffset), beginTime_(beginTime), endTime_(endTime)
{
}

int MsgReport::sectionOfType(int32_t messageType)
{
    static const int sections[] = {0, 1, 3, 4, 5, 6, 7, 8, 11, 12, 13, 17};
    if (messageType < 90 || messageType > 101)
        return -1;
    return sections[messageType - 90];
}

const char* MsgReport::sectionLabel(int index)
{
    return index >= 0 && index < kSectionCount ? kSectionLabels[index] : "";
}

int MsgReport::receiveSection(int index, const char* stream, int32_t length, std::vector<std::string>* notes)
{
    if (index < 0 || index >= kSectionCount)
        return kReportMalformed;
    sections_[size_t(index)] = std::make_unique<MsgList>();
    currentSection_ = index;
    return appendReportStream(*sections_[size_t(index)], stream, length, notes);
}

const MsgList* MsgReport::section(int index) const
{
    return index >= 0 && index < kSectionCount ? sections_[size_t(index)].get() : nullptr;
}

MsgList* MsgReport::section(int index)
{
    return index >= 0 && index < kSectionCount ? sections_[size_t(index)].get() : nullptr;
}

MsgList& MsgReport::ensureSection(int index)
{
    auto& slot = sections_.at(size_t(index));
    if (!slot)
        slot = std::make_unique<MsgList>();
    return *slot;
}

void MsgReport::setSection(int index, std::unique_ptr<MsgList> list)
{
    sections_.at(size_t(index)) = std::move(list);
}

bool MsgReport::hasAnySection() const
{
    for (const auto& s : sections_)
        if (s)
            return true;
    return false;
}

void MsgReport::copyFrom(const MsgReport& other)
{
    timeOffset_ = other.timeOffset_;
    beginTime_ = other.beginTime_;
    endTime_ = other.endTime_;
    for (int i = 0; i < kSectionCount; ++i)
        if (other.sections_[size_t(i)])
            sections_[size_t(i)] = std::make_unique<MsgList>(copyMsgList(*other.sections_[size_t(i)]));
}

void MsgReport::clear()
{
    for (auto& s : sections_)
        s.reset();
    beginTime_ = 0;
    endTime_ = 0;
}

int MsgReport::sectionsForCaseVersion(int32_t caseVersion)
{
    if (caseVersion < 77)
        return 18;
    if (caseVersion < 79)
        return 19;
    return 20;
}

bool MsgReport::ReadWrite(CBinFile& file, int direction, int32_t caseVersion)
{
    int16_t version = 2;
    if (!file.transferValue(version, direction))
        return false;
    if (!transferAll(file, direction, timeOffset_, beginTime_, endTime_, currentSection_))
        return false;
    const int count = !isReading(direction) || version >= 2 ? kSectionCount : sectionsForCaseVersion(caseVersion);
    for (int i = 0; i < kSectionCount; ++i) {
        auto& slot = sections_[size_t(i)];
        if (i >= count) {
            if (isReading(direction))
                slot.reset();
            continue;
        }
        int32_t present = slot ? 1 : 0;
        if (!file.transferValue(present, direction))
            return false;
        if (!isReading(direction)) {
            if (slot && !writeMsgList(*slot, file))
                return false;
            continue;
        }
        if (present == 0) {
            slot.reset();
            continue;
        }
        slot = std::make_unique<MsgList>();
        if (!readMsgList(*slot, file))
            return false;
    }
    return true;
}

bool MsgReport::readRaw(CBinFile& file, int32_t caseVersion)
{
    for (auto& s : sections_)
        s.reset();
    if (!transferAll(file, kTransferRead, timeOffset_, beginTime_, endTime_))
        return false;
    const int count = sectionsForCaseVersion(caseVersion);
    for (int i = 0; i < count; ++i) {
        uint8_t present = 0;
        if (!file.transferValue(present, kTransferRead))
            return false;
        if (present == 0)
            continue;
        sections_[size_t(i)] = std::make_unique<MsgList>();
        if (!readMsgList(*sections_[size_t(i)], file))
            return false;
    }
    return true;
}
