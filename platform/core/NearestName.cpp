#include "platform/core/NearestName.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace platform {

size_t NearestName::Distance(std::string_view a, std::string_view b) {
    auto same = [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    };
    // Three rows of the edit table: a swap of two neighbours ("nmae") counts as one edit.
    const size_t n = b.size();
    std::vector<size_t> before(n + 1), last(n + 1), row(n + 1);
    for (size_t j = 0; j <= n; ++j)
        last[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (size_t j = 1; j <= n; ++j) {
            const size_t cost = same(a[i - 1], b[j - 1]) ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        std::swap(before, last);
        std::swap(last, row);
    }
    return last[n];
}

void NearestName::Offer(std::string_view candidate) {
    if (candidate.empty() || candidate == given_) return;
    // A third of the longer name, at least one edit and at most four: "PhysicBody" finds
    // "PhysicsBody", "x" does not find "y".
    const size_t longer = std::max(given_.size(), candidate.size());
    const size_t allowed = std::clamp<size_t>(longer / 3, 1, 4);
    // The distance is at least the difference in length: a long name costs nothing more.
    const size_t shorter = std::min(given_.size(), candidate.size());
    if (longer - shorter > allowed) return;
    const size_t d = Distance(given_, candidate);
    if (d > allowed || d >= std::min(given_.size(), candidate.size())) return;
    if (best_.empty() || d < bestDistance_) {
        best_ = candidate;
        bestDistance_ = d;
    }
}

std::string NearestName::Hint() const {
    if (best_.empty()) return {};
    std::string out = " (did you mean '";
    out.append(best_);
    out += "'?)";
    return out;
}

}  // namespace platform
