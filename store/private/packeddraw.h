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
// stays within 48 bytes a draw. Texts are kept cut to their field widths. A width of w spans at
// most 2 * w - 1 UTF-8 bytes for BH (two 4-byte characters and one ASCII byte) and 4 for a ball
// (one character of up to 4 bytes), except where euro signs stand in it: those take one byte of
// width and three of UTF-8. Such a text, when longer than its slot, is "spilled": the owning
// DrawList keeps it, and the slot holds its number there.
struct PackedDraw
{
    static constexpr int BhBytes = 9;
    static constexpr int BallBytes = 4;
    static constexpr uint8_t KeyCutFlag = 0x80;
    static constexpr uint8_t SpilledFlag = 0x40;
    static constexpr uint8_t LengthMask = 0x3F;

    // Byte lengths of BH and H1..H7 (LengthMask); SpilledFlag marks a field kept by the list;
    // KeyCutFlag in length[0] marks a BH that was longer in the file than the field width and
    // was cut on load.
    uint8_t length[FieldCount];
    char bh[BhBytes];
    char ball[7][BallBytes];

    static constexpr std::size_t capacity(int field)
    {
        return field == FieldBH ? BhBytes : BallBytes;
    }
    bool spilled(int field) const { return (length[field] & SpilledFlag) != 0; }

    // The text of a field that is not spilled.
    std::string_view inlineText(int field) const
    {
        return {slot(field), static_cast<std::size_t>(length[field] & LengthMask)};
    }
    uint32_t spillNumber(int field) const
    {
        uint32_t number = 0;
        std::memcpy(&number, slot(field), sizeof number);
        return number;
    }
    bool keyCut() const { return (length[0] & KeyCutFlag) != 0; }

    // text must already be cut to the field's width and fit its slot.
    void setText(int field, std::string_view text)
    {
        // A NULL field reads as an empty view without data, and memcpy's source must be valid
        // even for no bytes.
        if (!text.empty())
            std::memcpy(slot(field), text.data(), text.size());
        setLength(field, static_cast<uint8_t>(text.size()));
    }
    void setSpilled(int field, uint32_t number)
    {
        std::memcpy(slot(field), &number, sizeof number);
        setLength(field, SpilledFlag);
    }
    void setKeyCut(bool cut)
    {
        length[0] = static_cast<uint8_t>(cut ? length[0] | KeyCutFlag : length[0] & ~KeyCutFlag);
    }

private:
    char *slot(int field) { return field == FieldBH ? bh : ball[field - 1]; }
    const char *slot(int field) const { return field == FieldBH ? bh : ball[field - 1]; }
    void setLength(int field, uint8_t value)
    {
        length[field] =
            static_cast<uint8_t>(value | (field == FieldBH ? length[0] & KeyCutFlag : 0));
    }
};

static_assert(sizeof(PackedDraw) <= 48, "a draw must stay within 48 bytes");
static_assert(PackedDraw::BallBytes >= sizeof(uint32_t), "a slot must hold a spill number");
