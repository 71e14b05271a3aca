// The old Paradox table reader on any bytes as DATA.db: records or a StoreError naming the file,
// never another failure. The reader works on the bytes in memory; the file is never opened.

#include "fuzzcheck.h"
#include "paradoxtable.h"
#include "storeerror.h"
#include "textdecode.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

const std::string Path = "/fuzz/DATA.db";

bool soundField(const std::string &text)
{
    return isValidUtf8(text) && text.find('\0') == std::string::npos &&
           (text.empty() || text.back() != ' ');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const bool looks = looksLikeParadoxTable(bytes);
    try {
        const std::vector<DrawRecord> draws = readParadoxDraws(bytes, Path);
        fuzzRequire(looks, "only a file that looks like a table gives records");
        fuzzRequire(draws.size() <= size, "no more records than bytes");
        for (const DrawRecord &draw : draws) {
            fuzzRequire(soundField(draw.bh), "a period is trimmed valid UTF-8");
            for (const std::string &ball : draw.h)
                fuzzRequire(soundField(ball), "a ball is trimmed valid UTF-8");
        }
    } catch (const StoreError &error) {
        fuzzRequire(std::string(error.what()).find(Path) != std::string::npos,
                    "the error names the file");
    }
    return 0;
}
