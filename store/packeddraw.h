#pragma once

#include "drawrecord.h"

#include <cstdint>
#include <cstring>
#include <string_view>

// Widths of the fields in GBK bytes: the period text 5, a ball 2.
constexpr int BhWidth = 5;
constexpr int BallWidth = 2;

inline int fieldWidth(int field)
{
    return field == FieldBH ? BhWidth : BallWidth;
}

// One stored draw in memory, 45 bytes with no heap storage, so that a table of a million draws
// stays within 48 bytes a draw. Texts are kept cut to their field widths: a GBK width of w never
// spans more than 2 * w - 1 UTF-8 bytes for BH (two 4-byte characters and one ASCII byte) and 4
// for a ball (one character of up to 4 bytes).
struct PackedDraw
{
    static constexpr int BhBytes = 9;
    static constexpr int BallBytes = 4;
    static constexpr uint8_t KeyCutFlag = 0x80;

    // Byte lengths of BH and H1..H7; KeyCutFlag in length[0] marks a BH that was longer in the
    // file than the field width and was cut on load.
    uint8_t length[FieldCount];
    char bh[BhBytes];
    char ball[7][BallBytes];

    std::string_view text(int field) const
    {
        if (field == FieldBH)
            return {bh, static_cast<std::size_t>(length[0] & ~KeyCutFlag)};
        return {ball[field - 1], length[field]};
    }
    std::string_view key() const { return text(FieldBH); }
    bool keyCut() const { return (length[0] & KeyCutFlag) != 0; }

    // text must already be cut to the field's width.
    void setText(int field, std::string_view text)
    {
        char *target = field == FieldBH ? bh : ball[field - 1];
        // A NULL field reads as an empty view without data, and memcpy's source must be valid
        // even for no bytes.
        if (!text.empty())
            std::memcpy(target, text.data(), text.size());
        length[field] =
            static_cast<uint8_t>(text.size() | (field == FieldBH ? length[0] & KeyCutFlag : 0));
    }
    void setKeyCut(bool cut)
    {
        length[0] = static_cast<uint8_t>(cut ? length[0] | KeyCutFlag : length[0] & ~KeyCutFlag);
    }
};

static_assert(sizeof(PackedDraw) <= 48, "a draw must stay within 48 bytes");
