#pragma once
// A write to a case or database file failed: the user is told, with the system's reason (the
// language text "ErFileWrite", then the reason). Section writers call it where they catch the
// failure, so that every failed save says why.
#include <string>

class CFileException;

void showWriteFailure(const std::string& reason);
void showWriteFailure(const CFileException& failure);
