/*
 * Reads one asset file into the cache's staged list. Load returns an asset that is already known;
 * otherwise it charges the file's size, parses the JSON and builds either an object template from
 * "object" or a settings asset from "type" and "fields". The asset is staged before its content is
 * read, so a reference back to its path finds it. A null result means there is no such file; bad
 * content is reported through the LoadContext or thrown as DataFailure. The caller's batch decides
 * whether the result is kept.
 */
#include "platform/data/AssetReader.h"

#include <filesystem>

#include "platform/core/Assert.h"
#include "platform/data/AssetPath.h"
#include "platform/data/FileReport.h"
#include "platform/data/HierarchyReader.h"
#include "platform/data/JsonFile.h"
#include "platform/data/LoadContext.h"
#include "platform/data/NameHints.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/data/ValueReader.h"

namespace platform {
namespace {

// "resources/KUI/Coins/Coins" gives "Coins"; a path without a slash is returned whole.
std::string LastSegment(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ReadTemplate(LoadContext& ctx, const Json& doc, ObjectTemplate& out) {
    ctx.CheckKeys(doc, "", {"type", "object"});
    if (const std::string* type = ctx.OptionalString(doc, "type", "")) {
        // Find gives null for an unknown name, which differs from ObjectTemplate too, so unknown
        // and wrong types share this error.
        if (TypeRegistry::Find(*type) != &ObjectTemplate::StaticType()) {
            ctx.Fail("/type",
                     "a file with \"object\" is an object template; expected no \"type\" or "
                     "\"platform::ObjectTemplate\", got '" +
                         *type + "'");
        }
    }
    HierarchyReader reader(ctx);
    std::unique_ptr<SceneObject> root = reader.ReadObject(doc["object"], "/object");
    reader.ReadFields();
    reader.Check();
    ctx.Finish();
    // Handed over last, so a read that an exception ends earlier leaves the template without a
    // prototype.
    out.SetPrototype(std::move(root), reader.IdMap());
}

// The checks build on each other and rely on Fail not returning: each step uses what the one
// before it proved. The type returned is an Asset with a factory, which Load depends on.
const TypeInfo& SettingsType(const LoadContext& ctx, const Json& doc) {
    auto it = doc.find("type");
    if (it == doc.end()) {
        ctx.Fail("",
                 "expected \"type\" (the asset's type) and \"fields\", or \"object\" for an "
                 "object template");
    }
    if (!it->is_string()) ctx.Fail("/type", "expected a type name, got " + DescribeJson(*it));
    const std::string& name = it->get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Find(name);
    if (!type) {
        ctx.Fail("/type",
                 "unknown asset type '" + name + "'" + TypeHint(name, TypeCategory::Asset));
    }
    if (type->category != TypeCategory::Asset) {
        ctx.Fail("/type", "'" + name + "' is not an asset type");
    }
    if (type->IsA(ObjectTemplate::StaticType())) {
        ctx.Fail("/type", "an object template needs its hierarchy in \"object\"");
    }
    if (!type->create) ctx.Fail("/type", "'" + name + "' is abstract and cannot be loaded");
    return *type;
}

}  // namespace

// Committed assets come first, then those of the load under way. A staged one may still be only
// partly read.
Asset* AssetReader::Find(const AssetCache& cache, const std::string& path) {
    if (Asset* a = cache.Find(path)) return a;
    return cache.FindStaged(path);
}

Asset* AssetReader::Load(AssetCache& cache, const std::string& path) {
    // Without a batch, nothing would later commit or discard what is staged here.
    PLATFORM_ASSERT(cache.batchDepth_ > 0, "assets are read inside a batch");
    if (Asset* a = Find(cache, path)) return a;

    const std::string file = cache.FilePath(path);
    std::error_code ec;
    // A file that is there but cannot be reached (a loop of links) is read, to say why.
    if (!std::filesystem::exists(file, ec) && !ec) return nullptr;
    const std::string display = AssetPath::DisplayName(path);
    // Pops the path on every way out, exceptions included, so the list names just the files being
    // read now.
    struct Reading {
        AssetCache& cache;
        ~Reading() { cache.reading_.pop_back(); }
    };
    // Pushed before the guard exists: if the push itself throws, nothing is popped.
    cache.reading_.push_back(path);
    Reading reading{cache};

    // Charged before the file is read, so one that breaks the limit is never parsed.
    if (auto wrong = cache.ChargeFile(file)) throw DataFailure{DataError{display, "", *wrong}};
    DataResult<Json> doc = JsonFile::Read(file, display);
    if (!doc) throw DataFailure{doc.Error()};
    LoadContext ctx(cache, display);
    ctx.RequireObject(doc.Value(), "", "an asset");

    if (doc.Value().contains("object")) {
        auto made = std::make_unique<ObjectTemplate>();
        ObjectTemplate& tmpl = *made;
        tmpl.AssetPath(path);
        tmpl.Name(LastSegment(path));
        // Staged before reading, so the file can name itself; the prototype stays null until
        // complete, which is how an instance of itself is caught.
        cache.staged_.push_back({path, std::move(made)});
        ReadTemplate(ctx, doc.Value(), tmpl);
        return &tmpl;
    }

    ctx.CheckKeys(doc.Value(), "", {"type", "fields"});
    const TypeInfo& type = SettingsType(ctx, doc.Value());
    std::unique_ptr<Object> made = type.create();
    // The cast holds because SettingsType accepted only types of the Asset category.
    auto* asset = static_cast<Asset*>(made.release());
    // Staged before its fields are read: if they lead back to this path, Load returns this object
    // instead of reading the file again.
    cache.staged_.push_back({path, std::unique_ptr<Asset>(asset)});
    asset->AssetPath(path);
    asset->Name(LastSegment(path));
    auto fields = doc.Value().find("fields");
    const bool hasFields = fields != doc.Value().end();
    // Without "fields" the asset keeps the values its constructor gave it, and the report below
    // gets null in their place.
    if (hasFields)
        ctx.Recover([&] { ValueReader(ctx, nullptr).ReadFields(*asset, *fields, "/fields"); });
    FileReport report(ctx);
    report.Note(*asset, "", hasFields ? &*fields : nullptr, "/fields");
    report.CheckObjects();
    ctx.Finish();
    return asset;
}

}  // namespace platform
