/*
 * Checks that CheckJsonShape returns nothing for text within the given limits and a message naming
 * the limit for text beyond them.
 */
#include <gtest/gtest.h>

#include "platform/data/JsonShape.h"

namespace platform {
namespace {

// Brackets and commas inside strings do not count, even after an escaped quote. The last row holds
// nine numbers but passes, as entries are counted per container: three in each.
TEST(JsonShape, BoundsDepthAndEntriesOutsideStrings) {
    struct Row {
        const char* text;
        bool ok;
    };
    // Limits for the table: depth 2, three entries per container.
    const Row rows[] = {
        {R"([[1, 2, 3], {"a": 1, "b": 2, "c": 3}])", true},
        {R"([[[1]]])", false},
        {R"([1, 2, 3, 4])", false},
        {R"({"a": 1, "b": 2, "c": 3, "d": 4})", false},
        {R"(["[[[[", ",,,,", "\"]]]"])", true},
        {R"([[1, 2, 3], [1, 2, 3], [1, 2, 3]])", true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(!CheckJsonShape(row.text, 2, 3).has_value(), row.ok) << row.text;
    }
    EXPECT_EQ(*CheckJsonShape("[[[0]]]", 2, 3), "nesting is deeper than the limit of 2 levels");
    EXPECT_EQ(*CheckJsonShape("[0,0,0,0]", 2, 3),
              "an array or object has more than the limit of 3 elements");
}

}  // namespace
}  // namespace platform
