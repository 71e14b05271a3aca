/*
 * Checks every text before touching the table, then posts one draw and derives the result texts
 * from the period as stored, not typed.
 */
#include "submitlogic.h"

#include "drawtable.h"
#include "periodtext.h"

#include <string_view>

SubmitResult submitDraw(DrawTable &table, const DrawTexts &texts)
{
    // One index walks both FieldNames and texts below.
    static_assert(FieldCount == std::tuple_size_v<DrawTexts>);

    SubmitResult result;
    for (const std::string &text : texts) {
        if (text.empty())
            return result;
    }

    table.insert();
    for (size_t i = 0; i < texts.size(); ++i)
        table.setFieldText(FieldNames[i], texts[i]);
    table.post();
    result.outcome = SubmitResult::Outcome::Stored;

    // After the post the current record is the draw just stored.
    try {
        result.lastPeriodNo = table.fieldInteger("bh");
    } catch (const ConvertError &failure) {
        // Returned rather than thrown, so the caller still learns the draw was stored.
        result.conversionFailure = failure;
        return result;
    }
    result.proposalText = nextPeriodText(result.lastPeriodNo);
    result.endPeriodText = periodText(result.lastPeriodNo);
    return result;
}
