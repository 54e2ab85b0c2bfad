#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Picks, among names offered one by one, the one a mistyped name most likely meant: the
/// smallest edit distance (letter case ignored), and only when it is close enough to be a
/// typo rather than another word.
class NearestName {
public:
    explicit NearestName(std::string_view given) : given_(given) {}

    /// Considers `candidate` (kept by view: it must outlive the search).
    void Offer(std::string_view candidate);
    /// The best candidate so far; empty when none is close.
    std::string_view Best() const { return best_; }
    /// " (did you mean 'Best'?)", or empty when none is close.
    std::string Hint() const;
    /// Edits (insert, delete, substitute, letter case ignored) turning `a` into `b`.
    static size_t Distance(std::string_view a, std::string_view b);

private:
    std::string_view given_;
    std::string_view best_;
    size_t bestDistance_ = 0;
};

}  // namespace platform
