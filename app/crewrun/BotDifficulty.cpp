/*
 * Judges, stores and draws the outcome of many bot runs per level. The rule check, the JSON writer
 * and the SVG drawing all take the same list of rows, and the reader turns a written report back
 * into such rows, so a saved report can be judged or drawn again without playing. Win rates are
 * worked out from wins and runs wherever they are needed; the rate in a report is range-checked on
 * reading but not kept. The floors below serve both the rules and the bar colours, so the two
 * agree on which levels are too low.
 */
#include "app/crewrun/BotDifficulty.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace crewrun {
namespace {

constexpr double kFirstLevelFloor = 0.95;
// The picture's legend spells this floor out as "40%" in its own text, so a new value here needs
// that text changed too.
constexpr double kFloor = 0.40;
constexpr double kMaxStep = 0.15;

// Text from a printf format; GCC 12 has no format library.
[[gnu::format(printf, 1, 2)]] std::string Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The measuring pass uses up `args`, so the writing pass needs its own copy, taken before the
    // first one starts.
    va_list again;
    va_copy(again, args);
    // With no buffer this only measures: the result is the length without the terminator, or
    // negative on a format error, which becomes an empty string below.
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out(size_t(std::max(n, 0)), '\0');
    // The extra byte is the terminator, which lands on the string's own closing null: "level 1"
    // measures 7 and writes 8 bytes.
    std::vsnprintf(out.data(), out.size() + 1, format, again);
    va_end(again);
    return out;
}

// Rounds to the nearest whole point for display only, so 2 wins in 3 runs show as 67; the rules
// compare the unrounded rate.
int Percent(double rate) {
    return int(std::lround(rate * 100.0));
}

// Escapes text for use between tags. Quotes pass through unchanged, so the result does not suit an
// attribute value.
std::string XmlText(std::string_view s) {
    std::string out;
    for (const char c : s) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

}  // namespace

// A level can break several rules at once: level 1 at 30% followed by a level at 50% gives three
// lines. A level with no runs counts as a rate of 0 and so fails the floor.
std::vector<std::string> CurveRuleFailures(const std::vector<LevelDifficulty>& levels) {
    std::vector<std::string> out;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelDifficulty& l = levels[i];
        const double rate = l.WinRate();
        if (l.level == 1 && rate < kFirstLevelFloor)
            out.push_back(Printf("level 1: won %d%% of runs, below %d%%", Percent(rate),
                                 Percent(kFirstLevelFloor)));
        if (rate < kFloor)
            out.push_back(Printf("level %d: won %d%% of runs, below %d%%", l.level, Percent(rate),
                                 Percent(kFloor)));
        // The step is measured against the next row of the list, whatever its level number; the
        // last row has none and skips this rule.
        if (i + 1 < levels.size()) {
            // Harder than the next by more than the step: a spike the next level undoes.
            const double next = levels[i + 1].WinRate();
            // The small allowance keeps an exact 15-point step legal: 0.55 - 0.40 comes out
            // slightly above 0.15 in doubles. A next level that is harder by any amount passes, as
            // the difference is then negative.
            if (next - rate > kMaxStep + 1e-9)
                out.push_back(Printf(
                    "level %d: won %d%% of runs, %d points below level %d after it (at most %d)",
                    l.level, Percent(rate), Percent(next - rate), levels[i + 1].level,
                    Percent(kMaxStep)));
        }
    }
    return out;
}

nlohmann::ordered_json DifficultyJson(const std::vector<LevelDifficulty>& levels) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const LevelDifficulty& l : levels) {
        nlohmann::ordered_json losses = nlohmann::ordered_json::object();
        // Causes with a count of zero are written too, because the reader demands every cause's
        // key.
        for (int c = 0; c < kLossCauses; ++c)
            losses[std::string(LossCauseName(LossCause(c)))] = l.losses[size_t(c)];
        out.push_back({{"level", l.level},
                       {"scene", l.scene},
                       {"runs", l.runs},
                       {"wins", l.wins},
                       {"winRate", std::round(l.WinRate() * 1000.0) / 1000.0},
                       {"meanFollowers", std::round(l.meanFollowers * 100.0) / 100.0},
                       {"losses", losses}});
    }
    return out;
}

// Rows are appended as they pass, so after a failure `levels` still holds the entries before the
// bad one. An empty array is a valid report with no rows.
bool ReadDifficultyJson(const nlohmann::json& report, std::vector<LevelDifficulty>& levels,
                        std::string& error) {
    levels.clear();
    if (!report.is_array()) {
        error = "the report is not an array";
        return false;
    }
    for (size_t i = 0; i < report.size(); ++i) {
        const nlohmann::json& e = report[i];
        const std::string at = Printf("/%zu", i);
        // The checks run in this order so that `e[key]` is reached only on an object that has the
        // key. On failure the error gives the place, as in "/3/wins: expected a count".
        auto need = [&](const char* key, auto test, const char* what) {
            if (e.is_object() && e.contains(key) && test(e[key])) return true;
            error = Printf("%s/%s: expected %s", at.c_str(), key, what);
            return false;
        };
        const auto isCount = [](const nlohmann::json& v) {
            return v.is_number_integer() && v.get<int64_t>() >= 0;
        };
        const auto isRate = [](const nlohmann::json& v) {
            return v.is_number() && v.get<double>() >= 0.0 && v.get<double>() <= 1.0;
        };
        const auto isMean = [](const nlohmann::json& v) {
            return v.is_number() && v.get<double>() >= 0.0;
        };
        const auto isText = [](const nlohmann::json& v) { return v.is_string(); };
        const auto isObject = [](const nlohmann::json& v) { return v.is_object(); };
        // The chain stops at the first key that fails, so the error names that one. Past this
        // point the reads below find each key with the right type.
        if (!need("level", isCount, "a level number") || !need("scene", isText, "a scene name") ||
            !need("runs", isCount, "a count") || !need("wins", isCount, "a count") ||
            !need("winRate", isRate, "a rate from 0 to 1") ||
            !need("meanFollowers", isMean, "a mean of 0 or more") ||
            !need("losses", isObject, "an object of counts"))
            return false;
        LevelDifficulty l;
        l.level = e["level"].get<int>();
        l.scene = e["scene"].get<std::string>();
        l.runs = e["runs"].get<int>();
        l.wins = e["wins"].get<int>();
        l.meanFollowers = e["meanFollowers"].get<double>();
        int lost = 0;
        for (int c = 0; c < kLossCauses; ++c) {
            const std::string key(LossCauseName(LossCause(c)));
            const auto it = e["losses"].find(key);
            if (it == e["losses"].end() || !isCount(*it)) {
                error = Printf("%s/losses/%s: expected a count", at.c_str(), key.c_str());
                return false;
            }
            l.losses[size_t(c)] = it->get<int>();
            lost += l.losses[size_t(c)];
        }
        // Each run must be either a win or a loss with one cause: 20 runs with 15 wins need losses
        // that sum to 5, and a sum of 4 is refused.
        if (l.wins > l.runs || lost != l.runs - l.wins) {
            error = Printf("%s: %d runs, %d wins and %d losses do not add up", at.c_str(), l.runs,
                           l.wins, lost);
            return false;
        }
        levels.push_back(std::move(l));
    }
    return true;
}

std::string DifficultySvg(const std::vector<LevelDifficulty>& levels, std::string_view title) {
    // An empty list still gets one slot of width, so the picture keeps its axes.
    const int n = std::max(int(levels.size()), 1);
    const double left = 56, right = 56, top = 44, plotH = 240, bottom = 56;
    const double slot = 44;
    const double width = left + right + slot * n;
    const double height = top + plotH + bottom;
    double maxFollowers = 1.0;
    for (const LevelDifficulty& l : levels)
        maxFollowers = std::max(maxFollowers, l.meanFollowers);
    // Rounds up to an even number, so 7.3 becomes 8 and the axis reads 0, 2, 4, 6, 8. The start at
    // 1.0 makes the least scale 2, which keeps the division in `yFollowers` away from zero.
    maxFollowers = std::ceil(maxFollowers / 2.0) * 2.0;
    // SVG's y grows downwards, so a rate of 1 sits at the top, y 44, a rate of 0 at y 284, and the
    // 40% floor at y 188.
    auto yRate = [&](double r) { return top + plotH * (1.0 - r); };
    auto yFollowers = [&](double f) { return top + plotH * (1.0 - f / maxFollowers); };
    auto xMid = [&](int i) { return left + slot * (i + 0.5); };

    // Later shapes paint over earlier ones, so the order of the appends below matters: background,
    // grid, bars, survivor line, floor.
    std::string s = Printf(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
        "viewBox=\"0 0 %.0f %.0f\" font-family=\"sans-serif\" font-size=\"12\">\n"
        "<rect width=\"100%%\" height=\"100%%\" fill=\"#ffffff\"/>\n"
        "<text x=\"%.0f\" y=\"22\" font-size=\"15\" font-weight=\"bold\">%s</text>\n",
        width, height, width, height, left, XmlText(title).c_str());
    // Grid and the left axis: win rate.
    for (int p = 0; p <= 100; p += 20) {
        const double y = yRate(p / 100.0);
        s += Printf(
            "<line x1=\"%.0f\" y1=\"%.1f\" x2=\"%.0f\" y2=\"%.1f\" stroke=\"#e4e4e4\"/>\n"
            "<text x=\"%.0f\" y=\"%.1f\" text-anchor=\"end\" fill=\"#2f6fb5\">%d%%</text>\n",
            left, y, width - right, y, left - 6, y + 4, p);
    }
    // The right axis: survivors.
    for (int k = 0; k <= 4; ++k) {
        const double f = maxFollowers * k / 4.0;
        s += Printf("<text x=\"%.0f\" y=\"%.1f\" fill=\"#d9822b\">%g</text>\n", width - right + 6,
                    yFollowers(f) + 4, f);
    }
    for (int i = 0; i < int(levels.size()); ++i) {
        const LevelDifficulty& l = levels[size_t(i)];
        const double r = l.WinRate();
        // Red marks the same two floors as the rule check; a step that is too steep gets no colour
        // of its own.
        const bool low = r < kFloor || (l.level == 1 && r < kFirstLevelFloor);
        // The bar hangs from its rate's height down to the axis and fills 64% of the slot, leaving
        // 18% free on each side.
        s += Printf(
            "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"%s\"/>\n"
            "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" font-size=\"10\">%d%%</text>\n"
            "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%d</text>\n",
            xMid(i) - slot * 0.32, yRate(r), slot * 0.64, plotH * r, low ? "#c0392b" : "#2f6fb5",
            xMid(i), yRate(r) - 4, Percent(r), xMid(i), top + plotH + 16, l.level);
    }
    std::string line;
    for (int i = 0; i < int(levels.size()); ++i)
        line += Printf("%s%.1f,%.1f", i ? " " : "", xMid(i),
                       yFollowers(levels[size_t(i)].meanFollowers));
    // With no levels there are no points, so no line is drawn. The circles also keep a single
    // level visible, where the line would have no length.
    if (!line.empty()) {
        s += Printf(
            "<polyline points=\"%s\" fill=\"none\" stroke=\"#d9822b\" stroke-width=\"2.5\"/>\n",
            line.c_str());
        for (int i = 0; i < int(levels.size()); ++i)
            s += Printf("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3.5\" fill=\"#d9822b\"/>\n", xMid(i),
                        yFollowers(levels[size_t(i)].meanFollowers));
    }
    // The floor over the bars, so a level below it shows at a glance.
    s += Printf(
        "<line x1=\"%.0f\" y1=\"%.1f\" x2=\"%.0f\" y2=\"%.1f\" stroke=\"#c0392b\" "
        "stroke-width=\"1.5\" stroke-dasharray=\"6 4\"/>\n",
        left, yRate(kFloor), width - right, yRate(kFloor));
    s += Printf(
        "<text x=\"%.0f\" y=\"%.0f\" text-anchor=\"middle\">level</text>\n"
        "<rect x=\"%.0f\" y=\"%.0f\" width=\"12\" height=\"12\" fill=\"#2f6fb5\"/>"
        "<text x=\"%.0f\" y=\"%.0f\">win rate (left)</text>\n"
        "<line x1=\"%.0f\" y1=\"%.0f\" x2=\"%.0f\" y2=\"%.0f\" stroke=\"#d9822b\" "
        "stroke-width=\"2.5\"/><text x=\"%.0f\" y=\"%.0f\">mean survivors (right)</text>\n"
        "<line x1=\"%.0f\" y1=\"%.0f\" x2=\"%.0f\" y2=\"%.0f\" stroke=\"#c0392b\" "
        "stroke-width=\"1.5\" stroke-dasharray=\"6 4\"/>"
        "<text x=\"%.0f\" y=\"%.0f\" fill=\"#c0392b\">floor 40%%</text>\n"
        "</svg>\n",
        left + slot * n / 2.0, top + plotH + 34, left, height - 16, left + 16, height - 6,
        left + 150, height - 10, left + 168, height - 10, left + 174, height - 6, left + 330,
        height - 10, left + 352, height - 10, left + 358, height - 6);
    return s;
}

}  // namespace crewrun
