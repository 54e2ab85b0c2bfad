/*
 * Gives the readers of one data file their error handling, limits and access to other assets.
 * Errors are collected in errors_ through Keep, so reading can go on after a mistake; Finish, Stop
 * or a full list throws them together as one DataFailure. Need loads assets that the file refers
 * to and ties their failures to the place that asked. Object counts are held against a limit for
 * this file and one in the cache's budget that spans the whole load. The free functions build JSON
 * paths and describe values for the messages.
 */
#include "platform/data/LoadContext.h"

#include <filesystem>
#include <vector>

#include "platform/core/NearestName.h"
#include "platform/data/AssetPath.h"
#include "platform/data/AssetReader.h"
#include "platform/data/DataLimits.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/log/Console.h"

namespace platform {
namespace {

// " (did you mean 'templates/Follower'?)" for a misspelt path: the nearest asset file under
// the root. The walk is bounded, so a huge folder costs a bounded time on an error only.
std::string PathHint(const std::string& root, const std::string& given) {
    constexpr size_t kMaxFiles = 20000;
    const std::filesystem::path base =
        root.empty() ? std::filesystem::path(".") : std::filesystem::path(root);
    // With the error code the walk does not throw: a missing or unreadable root ends the loop, and
    // the hint is made from the names found so far.
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(
        base, std::filesystem::directory_options::skip_permission_denied, ec);
    std::vector<std::string> names;
    for (; !ec && it != std::filesystem::recursive_directory_iterator() && names.size() < kMaxFiles;
         it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        if (p.extension() != ".json") continue;
        std::string name = p.lexically_relative(base).generic_string();
        // Cuts off ".json", five characters, as asset paths are written without it.
        name.resize(name.size() - 5);
        names.push_back(std::move(name));
    }
    // A typo in the file name is compared by name alone, so a long folder does not make
    // every other file of it look close; then the whole path, for a misspelt folder.
    const size_t slash = given.rfind('/');
    // The slash stays with the folder: "templates/Folower" splits into "templates/" and "Folower".
    // A path without a slash has an empty folder and is compared with files directly under the
    // root.
    const std::string_view folder = slash == std::string::npos
                                        ? std::string_view()
                                        : std::string_view(given).substr(0, slash + 1);
    NearestName byName(std::string_view(given).substr(folder.size()));
    bool folderExists = false;
    for (const std::string& n : names) {
        // Takes files directly in the folder, not those in its subfolders.
        if (n.size() > folder.size() && n.starts_with(folder) &&
            n.find('/', folder.size()) == std::string::npos) {
            folderExists = true;
            byName.Offer(std::string_view(n).substr(folder.size()));
        }
    }
    if (!byName.Best().empty())
        return " (did you mean '" + std::string(folder) + std::string(byName.Best()) + "'?)";
    // The folder is right but nothing in it is close, so no hint is given; comparing whole paths
    // would favour its files for the shared folder alone.
    if (folderExists) return {};
    NearestName nearest(given);
    for (const std::string& n : names)
        nearest.Offer(n);
    return nearest.Hint();
}

}  // namespace

// Returns a loaded asset or throws, so callers get a usable reference. With prototype set, a
// template must also have its prototype ready; without it, a template that is still being read is
// accepted.
Asset& LoadContext::Need(std::string_view path, const std::string& jsonPath, bool prototype) const {
    std::string why;
    const std::string normalized = AssetPath::Normalize(path, why);
    // An empty result means the path was refused, and why then holds the reason.
    if (normalized.empty()) Fail(jsonPath, why);
    Asset* asset = AssetReader::Find(cache_, normalized);
    // The depth limit concerns files that would have to be read now; an asset that Find returns
    // adds no nesting.
    if (!asset && AssetReader::ReadingDepth(cache_) >= data_limits::kMaxFileNesting) {
        Fail(jsonPath, "files need each other more than " +
                           std::to_string(data_limits::kMaxFileNesting) + " deep");
    }
    try {
        if (!asset) asset = AssetReader::Load(cache_, normalized);
    } catch (DataFailure& failure) {
        // The fault is in the other file; say which file asked for it, and where.
        if (!failure.referred)
            failure.error.what += " (needed by " + file_ + " at " + jsonPath + ")";
        // Marks that the asking file has been named, so the same failure passing through another
        // Need on its way up is not extended again.
        failure.referred = true;
        throw;
    }
    // A null result without an exception means there is no such file, so the costly search for a
    // similar path happens just here.
    if (!asset) {
        Fail(jsonPath, "no asset '" + normalized + "'" + PathHint(cache_.Root(), normalized) +
                           " (file " + AssetPath::DisplayName(normalized) +
                           " not found under the asset root)");
    }
    if (auto* tmpl = dynamic_cast<ObjectTemplate*>(asset);
        prototype && tmpl && !tmpl->Prototype()) {
        // Still being read further up: the template would have to contain itself. Otherwise
        // it failed to load earlier in this load, and that error is already reported.
        if (AssetReader::IsReading(cache_, normalized))
            Fail(jsonPath, "template '" + normalized + "' contains an instance of itself");
        FailAsConsequence(jsonPath, "template '" + normalized + "' failed to load");
    }
    return *asset;
}

// Callers count before they create. Reaching a limit exactly is allowed, going past it stops the
// file.
void LoadContext::CountObjects(size_t n, const std::string& jsonPath) {
    objects_ += n;
    if (objects_ > data_limits::kMaxObjects) {
        Stop(jsonPath, "the file makes more than the limit of " +
                           std::to_string(data_limits::kMaxObjects) + " scene objects");
    }
    // The budget belongs to the cache, so objects from all files of a load add up here even when
    // each file stays within its own limit.
    size_t& total = cache_.Budget().objects;
    total += n;
    if (total > data_limits::kMaxObjectsPerLoad) {
        Stop(jsonPath, "this load makes more than the limit of " +
                           std::to_string(data_limits::kMaxObjectsPerLoad) +
                           " scene objects in all its files");
    }
}

// For errors that make further reading pointless: the error joins those already collected and all
// are thrown at once.
void LoadContext::Stop(const std::string& jsonPath, std::string what) const {
    Keep(DataError{file_, jsonPath, std::move(what)});
    ThrowAll();
}

// Notes an error and returns, so the caller carries on, unless this error fills the list, in which
// case Keep throws.
void LoadContext::Record(const std::string& jsonPath, std::string what) const {
    Keep(DataError{file_, jsonPath, std::move(what)});
}

void LoadContext::Keep(DataError error) const {
    // Once the closing note is in, the list stays as it is.
    if (full_) return;
    // An error from another file can carry further ones. They are moved out and appended singly to
    // keep the list flat: one error with two further ones adds three entries.
    std::vector<DataError> further = std::move(error.further);
    error.further.clear();
    errors_.push_back(std::move(error));
    for (DataError& e : further)
        errors_.push_back(std::move(e));
    if (errors_.size() >= data_limits::kMaxErrorsPerFile) {
        // Several errors may arrive at once and overshoot, so the list is cut to the limit before
        // the note is added as one extra entry.
        errors_.resize(data_limits::kMaxErrorsPerFile);
        errors_.push_back(DataError{
            file_, "",
            "stopped reading after " + std::to_string(data_limits::kMaxErrorsPerFile) + " errors"});
        // Set before throwing, so that errors arriving while the failure travels up are not
        // appended behind the note.
        full_ = true;
        ThrowAll();
    }
}

// Needs at least one collected error. The first becomes the main error and the others its further
// ones: three errors give one with two behind it. The failure also carries the address of this
// context.
void LoadContext::ThrowAll() const {
    DataError all = errors_.front();
    all.further.assign(errors_.begin() + 1, errors_.end());
    throw DataFailure{std::move(all), false, this};
}

// Goes straight to the console, so warnings neither fail the load nor count towards the error
// limit.
void LoadContext::Warn(const std::string& jsonPath, const std::string& what) const {
    Console::Warning(DataError{file_, jsonPath, what}.Line());
}

// Has to be called once reading is done: collected errors do not fail the load until something
// throws them.
void LoadContext::Finish() const {
    if (!errors_.empty()) ThrowAll();
}

void LoadContext::RequireObject(const Json& value, const std::string& jsonPath,
                                std::string_view what) const {
    if (!value.is_object()) {
        Fail(jsonPath,
             "expected " + std::string(what) + " (a JSON object), got " + DescribeJson(value));
    }
}

// Expects a JSON object, which callers ensure with RequireObject, since an array's iterator has no
// key to ask for.
void LoadContext::CheckKeys(const Json& object, const std::string& jsonPath,
                            std::initializer_list<std::string_view> allowed) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (std::string_view a : allowed)
            known = known || it.key() == a;
        if (known) continue;
        NearestName nearest(it.key());
        std::string list;
        for (std::string_view a : allowed) {
            nearest.Offer(a);
            if (!list.empty()) list += ", ";
            list += a;
        }
        // Reading goes on without the key, so every stray key is reported.
        const std::string_view meant = nearest.Best();
        Record(JsonChild(jsonPath, it.key()),
               "unknown key '" + it.key() + "' (" +
                   (meant.empty() ? "" : "did you mean '" + std::string(meant) + "'? ") +
                   "expected " + list + ")");
    }
}

// Null means the key is absent; a value of another kind, JSON null included, is an error. The
// pointer leads into the document and is valid as long as that value is neither changed nor
// destroyed.
const std::string* LoadContext::OptionalString(const Json& object, const char* key,
                                               const std::string& jsonPath) const {
    auto it = object.find(key);
    if (it == object.end()) return nullptr;
    if (!it->is_string()) {
        Fail(JsonChild(jsonPath, key), "expected a string, got " + DescribeJson(*it));
    }
    return it->get_ptr<const std::string*>();
}

// Escapes the key as JSON Pointer demands, so that a slash inside it does not look like a new
// level: "a/b~c" becomes "a~1b~0c". Going character by character keeps the added '~' from being
// escaped again.
std::string JsonChild(const std::string& path, std::string_view key) {
    std::string out = path;
    out += '/';
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string JsonChild(const std::string& path, size_t index) {
    return path + "/" + std::to_string(index);
}

std::string DescribeJson(const Json& value) {
    auto shown = [&value] {
        // Invalid UTF-8 is replaced, as dump would otherwise throw while an error message is being
        // put together.
        std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
        // Text over 40 bytes is cut to 37 plus three dots, so the result is again 40 long.
        if (text.size() > 40) text = text.substr(0, 37) + "...";
        return text;
    };
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return shown();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "the number " + shown();
        case Json::value_t::string:
            return "the string " + shown();
        // Arrays and objects are named without their content, so a large one is not written out
        // for a message.
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "a value of another kind";
    }
}

}  // namespace platform
