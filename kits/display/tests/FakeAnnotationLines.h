#pragma once
// A list owner of the key-results box for tests: fixed captions and values (or a formatter of its
// own), a place to keep the box's normalised position, and a record of what the box asked.
#include "kits/display/AnnotationKit.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class FakeAnnotationLines : public AnnotationLineSource {
public:
    std::vector<std::string> captions;
    std::vector<std::string> values;
    int count = -1;  // -1: the captions' number
    // When set, formats every line instead of the captions and values.
    std::function<void(float time, int line, std::string& caption, std::string& value)> format;
    bool valid = false;
    SbVec3f position{0, 0, 0};
    int stores = 0;
    std::vector<std::pair<int, float>> asked;  // (object key, time) per line asked

    int lineCount() const override { return count >= 0 ? count : static_cast<int>(captions.size()); }
    void formatLine(int key, float time, int line, std::string& caption, std::string& value) override
    {
        asked.emplace_back(key, time);
        if (format) {
            format(time, line, caption, value);
        } else if (line < static_cast<int>(captions.size())) {
            // Lines past the captions stay unresolved: the box keeps its placeholders.
            caption = captions[size_t(line)];
            value = line < static_cast<int>(values.size()) ? values[size_t(line)] : "1.00";
        }
    }
    bool storedPosition(SbVec3f& p) const override
    {
        if (valid)
            p = position;
        return valid;
    }
    void storePosition(const SbVec3f& p) override
    {
        position = p;
        valid = true;
        ++stores;
    }
};
