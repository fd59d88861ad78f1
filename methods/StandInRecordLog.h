// The stand-in method's record log (VELDRA_STANDIN_RECORD=<path>): one line per message it
// received, "type length hex", the hex being the message's payload bytes (nothing after the length
// for an empty one). Tests read it back to compare what the method received with what was stored.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace standin {

struct ReceivedMessage {
    int type = 0;
    std::vector<unsigned char> bytes;
};

// Every message of the log in the order received; a malformed line ends the reading.
inline std::vector<ReceivedMessage> readRecordLog(const std::string& path)
{
    std::vector<ReceivedMessage> out;
    std::ifstream in(path);
    std::string line;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        ReceivedMessage message;
        std::size_t length = 0;
        if (!(fields >> message.type >> length))
            break;
        std::string hex;
        fields >> hex;
        if (hex.size() != 2 * length)
            break;
        message.bytes.reserve(length);
        for (std::size_t i = 0; i < length; ++i) {
            int high = nibble(hex[2 * i]), low = nibble(hex[2 * i + 1]);
            if (high < 0 || low < 0)
                return out;
            message.bytes.push_back(static_cast<unsigned char>(high * 16 + low));
        }
        out.push_back(std::move(message));
    }
    return out;
}

// The messages of the last pass: the program sends the data again to a fresh method when the
// first pass made it prepare something (the vehicles' body meshes); the run uses the last pass.
// A pass starts with the BEGIN_DATA opcode (an opcode message, type 1, holding 1).
inline std::vector<ReceivedMessage> lastPass(const std::vector<ReceivedMessage>& log)
{
    size_t start = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        const ReceivedMessage& m = log[i];
        if (m.type == 1 && m.bytes.size() == 4 && m.bytes[0] == 1 && m.bytes[1] == 0 && m.bytes[2] == 0 &&
            m.bytes[3] == 0)
            start = i;
    }
    return std::vector<ReceivedMessage>(log.begin() + static_cast<long>(start), log.end());
}

// The payloads of one message type, in order.
inline std::vector<std::vector<unsigned char>> messagesOfType(const std::vector<ReceivedMessage>& log, int type)
{
    std::vector<std::vector<unsigned char>> out;
    for (const ReceivedMessage& message : log)
        if (message.type == type)
            out.push_back(message.bytes);
    return out;
}

}  // namespace standin
