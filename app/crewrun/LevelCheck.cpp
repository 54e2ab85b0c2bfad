/*
 * Validates a JSON list of levels and reports what it finds as DataErrors that carry the place in
 * the document. ReadLevelDescription reads the file and collects the theme names and colour count;
 * CheckLevelDescription then runs a Checker, which goes from the list to each level and on to its
 * crew, track and items. Width, track length and gate are worked out first and handed to the
 * checks that measure against them. A refused number is replaced by a default, so checking goes on
 * and one run can tell of several errors.
 */
#include "app/crewrun/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "app/crewrun/LevelPiece.h"
#include "app/crewrun/LevelTheme.h"
#include "app/crewrun/LevelTrack.h"
#include "game/DesignLimits.h"
#include "platform/core/NearestName.h"
#include "platform/data/JsonFile.h"
#include "platform/data/LoadContext.h"

namespace crewrun {

using nlohmann::json;
using platform::DescribeJson;
using platform::JsonChild;
namespace limits = Korvane::design_limits;

namespace {

// A number a description may give: its range and what it measures. `whole` ones are counts.
struct NumberKey {
    const char* key;
    double lo, hi;
    const char* unit;
    bool whole = false;
};

// Each item kind's own keys, beside "kind", "at" and "side". A pool's colour range comes
// from the colour settings.
struct ItemKind {
    const char* kind;
    std::vector<NumberKey> keys;
};

// Marks a range whose top depends on the colour settings. Number compares for equality, so no real
// range may end at -1. With 12 colours the top becomes 11.
constexpr double kColorsHi = -1;

// Built once on first use, so Item may keep a pointer into it. The keys listed are the ones Item
// accepts and range-checks. A new kind also needs its reach across the track worked out at the end
// of Item.
const std::vector<ItemKind>& ItemKinds() {
    static const std::vector<ItemKind> kinds = {
        {"pool",
         {{"length", 1, 30, "world units along"},
          {"width", 0.5, 12, "world units across"},
          {"color", 0, kColorsHi, "colour entry; 0: each follower its own", true}}},
        {"fresh",
         {{"length", 1, 30, "world units along"}, {"width", 0.5, 12, "world units across"}}},
        {"block", {{"width", 0.2, 12, "world units across"}}},
        {"slider",
         {{"travel", -12, 12, "world units to the right"},
          {"speed", 0.1, 20, "world units per s"},
          {"delay", 0, limits::kMaxSeconds, "s"}}},
        {"spinner",
         {{"length", 0.5, 12, "world units"}, {"time360", 0.3, limits::kMaxSeconds, "s a turn"}}},
        {"swinger",
         {{"length", 0.5, 12, "world units"},
          {"angle", 0, 180, "degrees either way"},
          {"time360", 0.3, limits::kMaxSeconds, "s a turn"}}},
        {"waiting", {{"count", 1, limits::kMaxSpawnCount, "characters", true}}},
        {"gap", {{"length", 0.5, 20, "world units along"}}},
        {"crate", {{"count", 1, 6, "crates", true}}},
        {"trap",
         {{"width", 0.2, 12, "world units across"},
          {"warning", 2, 30, "world units before it the crew sets it off"}}},
        {"drift",
         {{"length", 1, 30, "world units along"},
          {"width", 0.5, 12, "world units across"},
          {"color", 0, kColorsHi, "colour entry; 0: each follower its own", true},
          {"travel", -12, 12, "world units to the right"},
          {"speed", 0.1, 20, "world units per s"}}},
    };
    return kinds;
}

const NumberKey kAt{"at", 0, 1, "fraction of the track's length"};
const NumberKey kSide{"side", -12, 12, "world units right of the middle"};
const NumberKey kWidth{"width", 4, 12, "world units"};
const NumberKey kGate{"gate", 0.5, 0.97, "fraction of the track's length"};
const NumberKey kCrew[] = {
    {"totGuys", 1, limits::kMaxCrew, "followers", true},
    {"speed", limits::kMinCrewSpeed, limits::kMaxCrewSpeed, "s per world unit of track"},
    {"maxOffsetX", 0, limits::kMaxSteer, "world units either side"},
};
// Counts up to and including these limits pass. A longer list is refused as a whole, without a
// look at its entries.
constexpr size_t kMaxLevels = 1000;
constexpr size_t kMaxItems = 64;
constexpr size_t kMaxMarkers = 64;
constexpr double kMaxCoordinate = 10000;
constexpr float kMinTrackLength = 20.0f;
// Waiting characters stand this far apart (the writer's spacing) and need this margin
// inside the track's edge to be reached.
constexpr float kWaitingSpacing = 1.2f;
constexpr float kWaitingMargin = 0.3f;

// The stream's default format keeps six significant digits and drops trailing zeros, so messages
// say 7 or 0.85 rather than 7.000000.
std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Walks one description and appends to a list that may already hold errors; first_ marks where its
// own begin. It keeps references to the file name, the vocabulary and the list, so it must not
// outlive them. Call Description once, then Finish. The names and counts are not reset, so another
// description needs another Checker.
class Checker {
public:
    Checker(const std::string& file, const LevelVocabulary& vocabulary,
            std::vector<platform::DataError>& errors)
        : file_(file), vocabulary_(vocabulary), errors_(errors), first_(errors.size()) {}

    void Description(const json& d) {
        if (!d.is_object() || !d.contains("levels") || !d["levels"].is_array()) {
            Fail("", "expected {\"levels\": [level, ...]}, got " + DescribeJson(d));
            return;
        }
        Keys(d, "", {"levels"});
        const json& levels = d["levels"];
        if (levels.empty()) Fail("/levels", "no levels");
        if (levels.size() > kMaxLevels) {
            Fail("/levels", Cat(levels.size(), " levels; at most ", kMaxLevels));
            return;
        }
        for (size_t i = 0; i < levels.size(); ++i)
            Level(levels[i], JsonChild("/levels", i));
    }

    // Adds a closing line if Fail had to drop errors. It is pushed directly, past the limit, and
    // does not count itself: with 3 dropped, the total told is the limit plus 3.
    void Finish() {
        const size_t found = errors_.size() - first_ + dropped_;
        if (dropped_ > 0)
            errors_.push_back(
                {file_, "", Cat(found, " errors; the first ", kMaxLevelErrors, " are shown")});
    }

private:
    const std::string& file_;
    const LevelVocabulary& vocabulary_;
    std::vector<platform::DataError>& errors_;
    size_t first_;
    size_t dropped_ = 0;
    std::string level_;  // the name errors are told under
    std::map<std::string, std::string> names_;

    // Stores errors up to the limit and only counts the rest, so a badly broken file gives a list
    // of bounded length. Once a level's name is accepted it is put in front of the text; until
    // then, or when it was refused, only ptr tells which level is meant.
    void Fail(const std::string& ptr, const std::string& what) {
        if (errors_.size() - first_ >= kMaxLevelErrors) {
            ++dropped_;
            return;
        }
        errors_.push_back({file_, ptr, level_.empty() ? what : level_ + ": " + what});
    }

    // Catches a misspelt optional key, which would otherwise leave its default in force without a
    // word. The message offers the nearest known key, or all of them when there is no near one,
    // and quotes at most 64 characters of the given key.
    void Keys(const json& object, const std::string& ptr, std::vector<std::string> known) {
        for (const auto& [key, value] : object.items()) {
            if (std::find(known.begin(), known.end(), key) != known.end()) continue;
            platform::NearestName nearest(key);
            std::string all;
            for (const std::string& k : known) {
                nearest.Offer(k);
                all += (all.empty() ? "" : ", ") + k;
            }
            Fail(JsonChild(ptr, key),
                 "unknown key \"" + platform::EscapeControls(key.substr(0, 64)) + "\"" +
                     (nearest.Best().empty() ? " (known: " + all + ")" : nearest.Hint()));
        }
    }

    // The number at `key`, if present and sound; `fallback` otherwise.
    double Number(const json& object, const std::string& ptr, const NumberKey& k, double fallback) {
        const auto it = object.find(k.key);
        if (it == object.end()) return fallback;
        const std::string at = JsonChild(ptr, k.key);
        const double hi = k.hi == kColorsHi ? vocabulary_.colors - 1 : k.hi;
        if (!it->is_number()) {
            Fail(at, Cat("expected a number (", k.unit, "), got ", DescribeJson(*it)));
            return fallback;
        }
        const double v = it->get<double>();
        // A count may be written 3 or 3.0, since both equal their floor; 3.5 is refused.
        if (k.whole && v != std::floor(v)) {
            Fail(at, Cat("expected a whole number (", k.unit, "), got ", DescribeJson(*it)));
            return fallback;
        }
        // Written as a negated range so that a NaN, which fails both comparisons, would be refused
        // too.
        if (!(v >= k.lo && v <= hi)) {
            Fail(at, Cat(Num(v), " is outside ", Num(k.lo), "..", Num(hi), " (", k.unit, ")"));
            return fallback;
        }
        return v;
    }

    bool Object(const json& value, const std::string& ptr, const char* what) {
        if (value.is_object()) return true;
        Fail(ptr, Cat("expected ", what, ", got ", DescribeJson(value)));
        return false;
    }

    // level_ is cleared so that no error is told under the previous level's name, and Name runs
    // before the other checks so that theirs carry the new one. Width is read before crew and
    // items, and track and gate before items, because those checks measure against them. Left out
    // or refused, width counts as 7 and gate as 0.9.
    void Level(const json& l, const std::string& ptr) {
        level_.clear();
        if (!Object(l, ptr, "a level {\"name\", \"track\", ...}")) return;
        Name(l, ptr);
        Keys(l, ptr, {"name", "theme", "sky", "width", "crew", "track", "items", "gate"});
        if (auto it = l.find("theme"); it != l.end()) Theme(*it, JsonChild(ptr, "theme"));
        if (auto it = l.find("sky"); it != l.end()) Sky(*it, JsonChild(ptr, "sky"));
        const double width = Number(l, ptr, kWidth, 7);
        if (auto it = l.find("crew"); it != l.end()) Crew(*it, JsonChild(ptr, "crew"), width);
        const float length = Track(l, ptr);
        const double gate = Number(l, ptr, kGate, 0.9);
        if (auto it = l.find("items"); it != l.end())
            Items(*it, JsonChild(ptr, "items"), width, length, gate);
    }

    // Sets level_ only for a name that is a string, well formed and not yet taken. A refused name
    // does not stop the level's other checks.
    void Name(const json& l, const std::string& ptr) {
        const auto it = l.find("name");
        if (it == l.end()) {
            Fail(ptr, "missing \"name\" (the level's scene name)");
            return;
        }
        const std::string at = JsonChild(ptr, "name");
        if (!it->is_string()) {
            Fail(at, "expected the level's scene name, got " + DescribeJson(*it));
            return;
        }
        const std::string name = it->get<std::string>();
        if (!IsSafeLevelName(name)) {
            Fail(at, "\"" + platform::EscapeControls(name.substr(0, 64)) +
                         "\" cannot name a scene file: letters, digits, '_' and '-', starting "
                         "with a letter, at most 64");
            return;
        }
        // emplace leaves an existing entry alone, so seen gives the first level with this name and
        // the error can point to it.
        if (const auto [seen, fresh] = names_.emplace(name, ptr); !fresh) {
            Fail(at, "the name \"" + name + "\" is already used by " + seen->second);
            return;
        }
        level_ = name;
    }

    void Theme(const json& value, const std::string& at) {
        const std::string given = value.is_string() ? value.get<std::string>() : "";
        const auto& themes = vocabulary_.themes;
        if (value.is_string() && std::find(themes.begin(), themes.end(), given) != themes.end())
            return;
        platform::NearestName nearest(given);
        std::string all;
        for (const std::string& t : themes) {
            nearest.Offer(t);
            all += (all.empty() ? "" : ", ") + t;
        }
        Fail(at, (value.is_string()
                      ? "unknown theme \"" + platform::EscapeControls(given.substr(0, 64)) + "\""
                      : "expected a theme name, got " + DescribeJson(value)) +
                     (nearest.Best().empty() ? " (themes: " + all + ")" : nearest.Hint()));
    }

    void Sky(const json& value, const std::string& at) {
        // The order matters: get_ref throws on a value that is not a string, and the size is known
        // before the first character is read. "#80c0ff" passes; "#fff" does not.
        const bool ok = value.is_string() && value.get_ref<const std::string&>().size() == 7 &&
                        value.get_ref<const std::string&>()[0] == '#' &&
                        std::all_of(value.get_ref<const std::string&>().begin() + 1,
                                    value.get_ref<const std::string&>().end(),
                                    [](char c) { return std::isxdigit(uint8_t(c)) != 0; });
        if (!ok) Fail(at, "expected a colour \"#rrggbb\", got " + DescribeJson(value));
    }

    void Crew(const json& crew, const std::string& at, double width) {
        if (!Object(crew, at, "{\"totGuys\", \"speed\", \"maxOffsetX\"}")) return;
        Keys(crew, at, {"totGuys", "speed", "maxOffsetX"});
        for (const NumberKey& k : kCrew) {
            // A missing or refused value counts as 0, which the steering test lets through, so a
            // refused maxOffsetX is not reported twice. On a 7-wide track that test accepts 3.5
            // and refuses 4.
            const double v = Number(crew, at, k, 0);
            // The crew's middle steers this far either way; past the edge it runs off.
            if (std::string(k.key) == "maxOffsetX" && v > width / 2)
                Fail(JsonChild(at, k.key), Cat(Num(v), " steers the crew off the ", Num(width),
                                               "-wide track (at most ", Num(width / 2), ")"));
        }
    }

    // The track's length in world units, 0 when it cannot be built.
    float Track(const json& l, const std::string& ptr) {
        const std::string at = JsonChild(ptr, "track");
        const auto it = l.find("track");
        if (it == l.end()) {
            Fail(ptr, "missing \"track\" (its points [x, z] and handles [x, z, hx, hz])");
            return 0;
        }
        if (!it->is_array() || it->size() < 2 || it->size() > kMaxMarkers) {
            Fail(at, Cat("expected 2..", kMaxMarkers,
                         " points ([x, z], or [x, z, handle x, handle z] between the ends), got ",
                         it->is_array() ? Cat(it->size(), " entries") : DescribeJson(*it)));
            return 0;
        }
        std::vector<TrackMarker> markers;
        // Remembers a failure without leaving the loop, so several bad points are told at once. An
        // entry of the wrong shape is not added to markers, so the next point is measured from the
        // last well-shaped one. A point that is too close or has a bad handle is still added.
        bool ok = true;
        for (size_t i = 0; i < it->size(); ++i) {
            const json& e = (*it)[i];
            const std::string p = JsonChild(at, i);
            const bool end = i == 0 || i + 1 == it->size();
            const bool shaped =
                e.is_array() && (e.size() == 2 || (!end && e.size() == 4)) &&
                std::all_of(e.begin(), e.end(), [](const json& v) {
                    return v.is_number() && std::fabs(v.get<double>()) <= kMaxCoordinate;
                });
            if (!shaped) {
                Fail(p, Cat(end ? "expected [x, z] (an end has no handle)"
                                : "expected [x, z] or [x, z, handle x, handle z]",
                            ", numbers within ", Num(kMaxCoordinate), ", got ",
                            e.dump().substr(0, 40)));
                ok = false;
                continue;
            }
            TrackMarker m;
            m.point = {e[0].get<float>(), 0, e[1].get<float>()};
            if (e.size() == 4) {
                m.handle = {e[2].get<float>(), 0, e[3].get<float>()};
                m.hasHandle = true;
            }
            // The game orders a section's markers nearest-first from the track built so far.
            if (m.hasHandle && !markers.empty() &&
                platform::Vector3::Distance(m.handle, markers.back().point) <=
                    platform::Vector3::Distance(m.point, markers.back().point)) {
                // Equal distances are refused too. With the previous point at (0, 0) and this one
                // at (0, 10), a handle at (0, 8) fails, while one at (5, 12) lies 13 away and
                // passes.
                Fail(p,
                     "the handle must lie farther from the previous point than the point itself");
                ok = false;
            }
            if (!markers.empty() &&
                platform::Vector3::Distance(m.point, markers.back().point) < 1.0f) {
                Fail(p, "less than 1 world unit from the point before it");
                ok = false;
            }
            markers.push_back(m);
        }
        // A result of 0 means no usable length. Item then skips the one test that divides by it,
        // and the rest of the item checks still run.
        if (!ok) return 0;
        const float length = LevelTrack(markers).Length();
        if (length < kMinTrackLength) {
            Fail(at, Cat("the track is ", Num(Round3(length)), " world units long; at least ",
                         Num(kMinTrackLength)));
            return 0;
        }
        return length;
    }

    void Items(const json& items, const std::string& at, double width, float length, double gate) {
        if (!items.is_array() || items.size() > kMaxItems) {
            Fail(at, Cat("expected an array of at most ", kMaxItems, " items, got ",
                         items.is_array() ? Cat(items.size(), " items") : DescribeJson(items)));
            return;
        }
        for (size_t i = 0; i < items.size(); ++i)
            Item(items[i], JsonChild(at, i), width, length, gate);
    }

    void Item(const json& item, const std::string& at, double width, float length, double gate) {
        if (!Object(item, at, "an item {\"kind\", \"at\", \"side\", ...}")) return;
        const auto k = item.find("kind");
        if (k == item.end()) {
            Fail(at, "missing \"kind\"");
            return;
        }
        const ItemKind* kind = nullptr;
        const std::string given = k->is_string() ? k->get<std::string>() : std::string();
        platform::NearestName nearest(given);
        std::string all;
        for (const ItemKind& c : ItemKinds()) {
            if (k->is_string() && k->get<std::string>() == c.kind) kind = &c;
            nearest.Offer(c.kind);
            all += (all.empty() ? "" : ", ") + std::string(c.kind);
        }
        if (!kind) {
            Fail(JsonChild(at, "kind"),
                 (k->is_string()
                      ? "unknown kind \"" +
                            platform::EscapeControls(k->get<std::string>().substr(0, 64)) + "\""
                      : "expected an item kind, got " + DescribeJson(*k)) +
                     (nearest.Best().empty() ? " (kinds: " + all + ")" : nearest.Hint()));
            return;
        }
        std::vector<std::string> known = {"kind", "at", "side"};
        for (const NumberKey& key : kind->keys)
            known.push_back(key.key);
        Keys(item, at, known);
        const double where = Number(item, at, kAt, 0.5);
        const double side = Number(item, at, kSide, 0);
        std::map<std::string, double> v;
        // NaN marks a key left out or refused, because 0 is a valid value for some keys, such as
        // "color" or "delay". Number has already reported the refused ones.
        for (const NumberKey& key : kind->keys)
            v[key.key] = Number(item, at, key, std::numeric_limits<double>::quiet_NaN());
        // A key left out or refused counts as the writer's default below.
        const auto value = [&](const char* key, double fallback) {
            return std::isnan(v[key]) ? fallback : v[key];
        };
        const std::string name = kind->kind;
        const double half = width / 2;
        // An item without "at" counts as lying at 0.5, so it fails here if the gate is at 0.5.
        // Gaps are exempt and are tested against the track's end instead.
        if (name != "gap" && where >= gate)
            Fail(JsonChild(at, "at"), Cat(Num(where), " lies at or past the gate at ", Num(gate),
                                          ": the crew is already sorted there"));
        if (name == "waiting") {
            const double count = value("count", 2);
            // The row is centred on side, so its outermost character stands half the row's length
            // away. On a 7-wide track the limit is 3.5 - 0.3 = 3.2: two characters at side 2.5
            // reach 3.1 and pass, at side 2.7 they reach 3.3 and fail.
            const double reach = std::fabs(side) + (count - 1) * kWaitingSpacing * 0.5;
            if (reach > half - kWaitingMargin)
                Fail(at, Cat(Num(count), " waiting characters ", Num(kWaitingSpacing),
                             " apart around side ", Num(side), " reach ", Num(Round3(reach)),
                             " from the middle, off the ", Num(width), "-wide track (at most ",
                             Num(half - kWaitingMargin), "): they would never join"));
        } else if (name == "swinger") {
            // The post may stand beside the track, so unlike the other kinds it gets room past the
            // edge: up to 5 from the middle on a 7-wide track.
            if (std::fabs(side) > half + 1.5)
                Fail(JsonChild(at, "side"),
                     Cat(Num(side), " puts the post more than 1.5 beyond the ", Num(width),
                         "-wide track's edge: the arm never reaches it"));
        } else if (name == "gap") {
            // "at" is where the gap starts, as a fraction, so its length is turned into one as
            // well. On a track 20 long, a gap of 3 at 0.9 ends at 1.05 and is refused.
            if (length > 0 && where + value("length", 3) / length > 1.0)
                Fail(at, "the gap runs past the track's end");
        } else {
            // The width the item takes up, centred on side. Pool, fresh and drift keep this first
            // value; the lines below replace it for the other kinds. Three crates, for example,
            // take 2 * 0.9 + 0.8 = 2.6. The defaults must stay equal to the writer's, or the check
            // measures something else than what is built.
            double across = value("width", width - 0.6);  // pools
            if (name == "spinner") across = value("length", width * 0.6);
            if (name == "slider") across = 1.4;
            if (name == "block" || name == "trap") across = value("width", 1.6);
            if (name == "crate") across = (value("count", 3) - 1) * 0.9 + 0.8;
            const double travel = name == "slider"  ? value("travel", 3)
                                  : name == "drift" ? value("travel", 2)
                                                    : 0;
            // Covers the whole sweep, whichever sign travel has. On a 7-wide track a slider with
            // the default travel of 3 spans -0.7..3.7 from side 0 and is refused, but -2.2..2.2
            // from side -1.5 and passes. The 0.01 allows for rounding when an item ends exactly at
            // the edge.
            const double lo = std::min(side, side + travel) - across / 2;
            const double hi = std::max(side, side + travel) + across / 2;
            if (lo < -half - 0.01 || hi > half + 0.01)
                Fail(at, Cat("the ", name, " spans ", Num(Round3(lo)), "..", Num(Round3(hi)),
                             " across, beyond the ", Num(width), "-wide track (", Num(-half), "..",
                             Num(half), ")"));
        }
    }
};

}  // namespace

// Dots and path separators are not among the allowed characters, so an accepted name stays a
// single file name. The casts are needed because isalpha and isalnum are undefined for negative
// values, which a plain char can hold. Emptiness is tested before name[0] is read.
bool IsSafeLevelName(const std::string& name) {
    if (name.empty() || name.size() > 64 || !std::isalpha(uint8_t(name[0]))) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(uint8_t(c)) || c == '_' || c == '-'; });
}

// The list may already hold errors from elsewhere, so success means that none were added, not that
// it is empty.
bool CheckLevelDescription(const json& description, const std::string& file,
                           const LevelVocabulary& vocabulary,
                           std::vector<platform::DataError>& errors) {
    const size_t before = errors.size();
    Checker checker(file, vocabulary, errors);
    checker.Description(description);
    checker.Finish();
    return errors.size() == before;
}

// Reads the file at path and tells its errors under display. description is filled as soon as the
// file has been read, so after a false result it may hold content that failed the check.
bool ReadLevelDescription(const std::string& path, const std::string& display,
                          const std::string& assets, json& description,
                          std::vector<platform::DataError>& errors) {
    auto file = platform::JsonFile::Read(path, display);
    if (!file) {
        errors.push_back(file.Error());
        // A read error carries others in further. They become entries of their own, and the copy
        // just pushed has its list emptied so that none is told twice.
        errors.back().further.clear();
        for (const auto& e : file.Error().further)
            errors.push_back(e);
        return false;
    }
    description = std::move(file.Value());
    LevelVocabulary vocabulary;
    for (const LevelTheme& t : LevelThemes())
        vocabulary.themes.push_back(t.name);
    // These settings only supply the top of the "color" range. If they cannot be read or hold no
    // colors array, no error is added here and vocabulary.colors keeps its initial value.
    const auto colors = platform::JsonFile::Read(assets + "/settings/ColorSettings.json",
                                                 "settings/ColorSettings.json");
    if (colors && colors.Value().contains("fields") &&
        colors.Value()["fields"].value("colors", json()).is_array())
        vocabulary.colors = int(colors.Value()["fields"]["colors"].size());
    return CheckLevelDescription(description, display, vocabulary, errors);
}

}  // namespace crewrun
