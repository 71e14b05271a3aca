#pragma once

#include <stdexcept>

// A number the user typed that the program cannot use ("'%s' is not a valid floating point
// value", "Floating point overflow"). what() is the message for the error box.
class InputError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A typed text that is no number at all ("'%s' is not a valid floating point value").
class NumberTextError : public InputError
{
public:
    using InputError::InputError;
};
