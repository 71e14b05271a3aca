#pragma once

#include <string>
#include <string_view>

// Text helpers shared by the store's files.

// A path as the store's messages show it, between Chinese quotation marks.
inline std::string quoted(const std::string &path)
{
    return "“" + path + "”";
}

// The folder a path names a file in, as the store's messages show it: "." for a bare name.
inline std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Equal but for the case of ASCII letters, as SQLite and Paradox match table and field names.
inline bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    const auto upper = [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i]))
            return false;
    }
    return true;
}

// A ball number 0..99 as two decimal digits, "05" for 5: the form draws and tickets store.
inline std::string twoDigitText(int number)
{
    return {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
}
