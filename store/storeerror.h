#pragma once

#include <stdexcept>
#include <string>

// A failure of the draw table or of a text conversion. what() is the message shown to the user
// (UTF-8), before the error box applies its full-stop rule.
class StoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A text that does not convert to a number ("'%s' is not a valid integer value").
class ConvertError : public StoreError
{
public:
    using StoreError::StoreError;
};
