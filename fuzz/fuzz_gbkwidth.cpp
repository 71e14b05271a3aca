// The GBK width and the cut to a width, against code page 936's own byte counts from iconv.
// The first byte is the width (-128..127), the rest the text, any bytes.

#include "fuzzcheck.h"
#include "gbk.h"
#include "textdecode.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iconv.h>
#include <string>
#include <vector>

namespace {

// The bytes a character takes in code page 936, or 0 when the code page cannot hold it or it is
// not a character of valid UTF-8.
std::size_t cp936Bytes(std::string_view character)
{
    static const iconv_t cd = iconv_open("CP936", "UTF-8");
    fuzzRequire(cd != reinterpret_cast<iconv_t>(-1), "iconv knows CP936");
    if (!isValidUtf8(character))
        return 0;
    char out[16];
    char *in = const_cast<char *>(character.data());
    std::size_t inLeft = character.size();
    char *target = out;
    std::size_t targetLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &inLeft, &target, &targetLeft) == static_cast<std::size_t>(-1))
        return 0;
    return sizeof out - targetLeft;
}

// The character boundaries as gbk.h defines characters: an ASCII byte, or any other byte with
// up to three continuation bytes after it.
std::vector<std::size_t> boundaries(std::string_view text)
{
    std::vector<std::size_t> result{0};
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t length = 1;
        if (static_cast<unsigned char>(text[pos]) >= 0x80)
            while (length < 4 && pos + length < text.size() &&
                   (static_cast<unsigned char>(text[pos + length]) & 0xC0) == 0x80)
                ++length;
        pos += length;
        result.push_back(pos);
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int maxWidth = static_cast<int8_t>(data[0]);
    const std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);

    // The width of each beginning of the text that ends at a character's end: code page 936's
    // byte count for a character it holds, two for any other.
    const std::vector<std::size_t> ends = boundaries(text);
    std::vector<int> prefixWidth{0};
    for (std::size_t i = 1; i < ends.size(); ++i) {
        const std::string_view character = text.substr(ends[i - 1], ends[i] - ends[i - 1]);
        const std::size_t bytes = cp936Bytes(character);
        prefixWidth.push_back(prefixWidth.back() + (bytes == 0 ? 2 : static_cast<int>(bytes)));
        fuzzRequire(bytes == 0 || gbkWidth(character) == static_cast<int>(bytes),
                    "a character's width is its byte count in code page 936");
    }
    fuzzRequire(gbkWidth(text) == prefixWidth.back(), "the width is the sum of the characters'");

    const std::string_view cut = cutToGbkWidth(text, maxWidth);
    fuzzRequire(cut.data() == text.data() && cut.size() <= text.size(), "the cut is a beginning");
    std::size_t fits = 0;
    while (fits + 1 < ends.size() && prefixWidth[fits + 1] <= maxWidth)
        ++fits;
    fuzzRequire(gbkWidth(cut) <= std::max(maxWidth, 0), "the cut never exceeds the width");
    fuzzRequire(std::binary_search(ends.begin(), ends.end(), cut.size()),
                "the cut never splits a character");
    fuzzRequire(cut.size() >= ends[fits], "the cut takes every character that fits");
    return 0;
}
