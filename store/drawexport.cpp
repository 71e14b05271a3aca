/*
 * Builds the whole CSV text in memory, one CRLF-ended record per draw, passing the period and each
 * ball through appendField.
 */
#include "drawexport.h"

namespace {

void appendField(std::string &out, const std::string &text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        out += text;
        return;
    }
    // Quotes inside a quoted field are doubled: a"b comes out as "a""b".
    out += '"';
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace

std::string exportCsv(const std::vector<DrawRecord> &draws)
{
    std::string out = "\xEF\xBB\xBF"
                      "期号,红1,红2,红3,红4,红5,红6,蓝\r\n";
    // An estimate that saves reallocations; longer records still fit.
    out.reserve(out.size() + draws.size() * 30);
    for (const DrawRecord &draw : draws) {
        appendField(out, draw.bh);
        for (const std::string &ball : draw.h) {
            out += ',';
            appendField(out, ball);
        }
        out += "\r\n";
    }
    return out;
}
