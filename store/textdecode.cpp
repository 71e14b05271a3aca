#include "textdecode.h"

#include "storeerror.h"

#include <cerrno>
#include <iconv.h>

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view Replacement = "\xEF\xBF\xBD";
constexpr std::string_view Euro = "\xE2\x82\xAC";

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Converts with iconv, replacing each byte that starts no valid character of the source encoding
// with U+FFFD and going on after it. unitSize is the source's code unit (2 for UTF-16), so that a
// replacement never splits a unit.
std::string convert(std::string_view input, const char *from, std::size_t unitSize, bool *complete,
                    bool euroByte = false)
{
    if (complete)
        *complete = true;
    iconv_t cd = iconv_open("UTF-8", from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw StoreError(std::string("无法把 ") + from +
                         " 编码的文字转换为 UTF-8：系统缺少这种编码的转换模块（gconv）。"
                         "请安装或修复系统的编码转换模块后再试");

    std::string out;
    out.reserve(input.size() * 3 / 2 + 16);
    char buffer[4096];
    char *in = const_cast<char *>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char *target = buffer;
        std::size_t targetLeft = sizeof buffer;
        const std::size_t rc = iconv(cd, &in, &inLeft, &target, &targetLeft);
        out.append(buffer, static_cast<std::size_t>(target - buffer));
        if (rc != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        // Code page 936 holds the euro sign as the single byte 0x80, which GB18030 lacks; iconv
        // stops at a character's first byte, so this 0x80 is one.
        if (euroByte && static_cast<unsigned char>(*in) == 0x80) {
            out.append(Euro);
            ++in;
            --inLeft;
            continue;
        }
        // EILSEQ or EINVAL (a character cut off at the end): replace one unit and go on.
        if (complete)
            *complete = false;
        out.append(Replacement);
        const std::size_t skip = inLeft < unitSize ? inLeft : unitSize;
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

} // namespace

bool isValidUtf8(std::string_view bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        unsigned int min;
        unsigned int code;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            min = 0x80;
            code = c & 0x1Fu;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            min = 0x800;
            code = c & 0x0Fu;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            min = 0x10000;
            code = c & 0x07u;
        } else {
            return false;
        }
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3Fu);
        }
        // Overlong forms, surrogates and code points beyond Unicode are not UTF-8.
        if (code < min || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        p += extra + 1;
    }
    return true;
}

std::string convertToUtf8(std::string_view bytes, const char *encoding, bool *complete)
{
    const std::string_view name(encoding);
    return convert(bytes, encoding, name.substr(0, 6) == "UTF-16" ? 2 : 1, complete);
}

std::string gbkToUtf8(std::string_view gbk, bool *complete)
{
    return convert(gbk, "GB18030", 1, complete, true);
}

std::string decodeTextFile(std::string_view bytes)
{
    if (startsWith(bytes, "\xFF\xFE"))
        return convertToUtf8(bytes.substr(2), "UTF-16LE");
    if (startsWith(bytes, "\xFE\xFF"))
        return convertToUtf8(bytes.substr(2), "UTF-16BE");
    // A mark that says UTF-8 is no promise: the text after it is judged as any other.
    if (startsWith(bytes, Utf8Bom))
        bytes.remove_prefix(Utf8Bom.size());
    if (isValidUtf8(bytes))
        return std::string(bytes);
    return gbkToUtf8(bytes);
}
