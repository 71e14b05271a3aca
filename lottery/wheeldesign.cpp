/*
 * Describes what a reduced set of tickets has to guarantee and proves by exhaustion whether given
 * blocks do so. wheelDesign turns a guarantee into plain subset sizes, and proveWheel walks every
 * possible draw of that size. SubsetRanks numbers the subsets, so that a subset can be looked up
 * in a flat array.
 */
#include "wheeldesign.h"

#include "game.h"

#include <algorithm>
#include <stdexcept>

int guaranteeCondition(WheelGuarantee guarantee)
{
    switch (guarantee) {
    case WheelGuarantee::Six5:
    case WheelGuarantee::Six4:
        return 6;
    case WheelGuarantee::Five4:
    case WheelGuarantee::Five5:
        return 5;
    case WheelGuarantee::Four4:
        return 4;
    }
    return 6;
}

int guaranteeHits(WheelGuarantee guarantee)
{
    switch (guarantee) {
    case WheelGuarantee::Six5:
    case WheelGuarantee::Five5:
        return 5;
    case WheelGuarantee::Six4:
    case WheelGuarantee::Five4:
    case WheelGuarantee::Four4:
        return 4;
    }
    return 5;
}

std::string guaranteeName(WheelGuarantee guarantee)
{
    // Six5 gives 中6保5 here and 65 in guaranteeCode.
    return "中" + std::to_string(guaranteeCondition(guarantee)) + "保" +
           std::to_string(guaranteeHits(guarantee));
}

std::string guaranteeCode(WheelGuarantee guarantee)
{
    return std::to_string(guaranteeCondition(guarantee)) + std::to_string(guaranteeHits(guarantee));
}

bool WheelDesign::isValid() const
{
    // proveWheel relies on these bounds for its shifts and subset sizes.
    return points >= block && points <= MaxWheelPoints && block >= 1 && hits >= 1 &&
           hits <= block && hits <= condition && condition <= points;
}

WheelDesign wheelDesign(WheelGuarantee guarantee, int reds, int bankers)
{
    WheelDesign design;
    // Bankers are in every ticket and count as hit, so they leave all four numbers: Six5 with 12
    // reds and 2 bankers becomes 10 points, blocks of 4, condition 4, hits 3. Too many bankers
    // push hits below 1, which isValid refuses.
    design.points = reds - bankers;
    design.block = RedsPerDraw - bankers;
    design.condition = guaranteeCondition(guarantee) - bankers;
    design.hits = guaranteeHits(guarantee) - bankers;
    return design;
}

WheelProof proveWheel(const WheelDesign &design, const WheelBlocks &blocks)
{
    if (!design.isValid())
        throw std::invalid_argument("wheel design out of range");
    WheelProof proof;
    // 32 points need their own case, as shifting a 32-bit mask by 32 is undefined.
    const WheelBlock all =
        design.points == 32 ? ~WheelBlock(0) : (WheelBlock(1) << design.points) - 1;
    for (WheelBlock block : blocks) {
        // Refuses a block of the wrong size or with a place beyond the points, before any of its
        // subsets is ranked.
        if (__builtin_popcount(block) != design.block || (block & ~all)) {
            proof.badBlock = block;
            return proof;
        }
    }
    // A draw's set of condition places is met in hits places exactly when one of its hits-subsets
    // lies in a block: mark those subsets once, then look each draw's subsets up.
    const SubsetRanks hitSets(design.points, design.hits);
    std::vector<uint8_t> held(hitSets.count());
    for (WheelBlock block : blocks)
        forEachSubset(block, design.hits, [&](WheelBlock sub) { held[hitSets.rank(sub)] = 1; });
    // The draw with the highest places, where the walk ends: 6 points and condition 4 give 111100
    // in binary.
    const WheelBlock last = all & ~((WheelBlock(1) << (design.points - design.condition)) - 1);
    for (WheelBlock draw = (WheelBlock(1) << design.condition) - 1;; draw = nextSubset(draw)) {
        bool met = false;
        forEachSubset(draw, design.hits, [&](WheelBlock sub) {
            if (!met && held[hitSets.rank(sub)])
                met = true;
        });
        if (!met) {
            // The first draw found without a held subset is the counterexample.
            proof.uncovered = draw;
            return proof;
        }
        if (draw == last)
            break;
    }
    proof.holds = true;
    return proof;
}

SubsetRanks::SubsetRanks(int n, int r)
{
    for (int c = 0; c <= MaxWheelPoints; ++c) {
        // Pascal's triangle: each entry is the sum of two in the row above, and row 0 is 1
        // followed by zeros.
        m_binomials[c][0] = 1;
        for (int i = 1; i < 8; ++i)
            m_binomials[c][i] = c == 0 ? 0 : m_binomials[c - 1][i - 1] + m_binomials[c - 1][i];
    }
    // The binomials are filled by now, but no masks are listed for these sizes.
    if (r == 0 || r > n)
        return;
    m_masks.reserve(static_cast<size_t>(m_binomials[n][std::min(r, 7)]));
    // For n 5 and r 3 the walk goes from 00111 to 11100 and lists 10 masks, the number reserved.
    const WheelBlock last = ((WheelBlock(1) << r) - 1) << (n - r);
    for (WheelBlock s = (WheelBlock(1) << r) - 1;; s = nextSubset(s)) {
        m_masks.push_back(s);
        if (s == last)
            break;
    }
}
