#pragma once
// Texts in fixed character arrays of records: at most capacity - 1 characters and a terminator.
#include <cstddef>
#include <string>

// The text of a fixed array that may lack its terminator: up to the first zero or the capacity.
std::string boundedText(const char* buffer, size_t capacity);

// Copies at most maxChars characters of src (null: none) into dest and terminates it;
// dest has room for maxChars + 1 bytes. Overlapping texts are allowed.
void copyBoundedText(char* dest, const char* src, int maxChars);

// Copies text into a fixed array of the given capacity, cut to capacity - 1 characters; the
// rest of the array is zero, so record images hold no stale bytes.
void copyBoundedText(char* buffer, size_t capacity, const std::string& text);
