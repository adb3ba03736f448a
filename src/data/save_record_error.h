// What reading a save record throws for a field of the wrong shape.
#pragma once
#include <stdexcept>

class SaveRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
