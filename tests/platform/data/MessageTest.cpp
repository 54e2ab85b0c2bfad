/*
 * Feeds DataError::Line a file, a path and a message and compares the single line it returns. Long
 * names, in the message or at the path's end, must come out cut, while the text around them stays
 * whole.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/DataError.h"

namespace {

// Names from data are cut in messages; the rest of a message, however long, stays whole.
TEST(DataMessages, LongNamesAreCutAndTheRestKept) {
    const std::string deep =
        "/objects/12/children/3/children/0/children/1/children/4/children/2/components/2/"
        "fields/colors/0/value";
    struct Row {
        std::string what;
        std::string line;
    };
    // A cut name keeps 39 characters before the dots. In the second row the '#' takes one of those
    // places, leaving 38 i's, yet the count given is 90, without it.
    const std::vector<Row> rows = {
        {"unknown key '" + std::string(100, 'k') + "' (expected id, name)",
         "f.json: /p: unknown key '" + std::string(39, 'k') +
             "...' (100 characters) (expected id, name)"},
        {"\"#" + std::string(90, 'i') + "\" names no object",
         "f.json: /p: \"#" + std::string(38, 'i') + "...\" (90 characters) names no object"},
        {"bad (needed by scenes/A.json at " + deep + ")",
         "f.json: /p: bad (needed by scenes/A.json at " + deep + ")"},
        {"expected one of " + std::string(30, 'a') + ", " + std::string(30, 'b'),
         "f.json: /p: expected one of " + std::string(30, 'a') + ", " + std::string(30, 'b')},
    };
    for (const Row& r : rows)
        EXPECT_EQ((platform::DataError{"f.json", "/p", r.what}.Line()), r.line);
    // A name cut in the path gets the dots but no character count.
    EXPECT_EQ((platform::DataError{"f.json", "/objects/0/" + std::string(200, 'x'), "w"}.Line()),
              "f.json: /objects/0/" + std::string(39, 'x') + "...: w");
}

}  // namespace
