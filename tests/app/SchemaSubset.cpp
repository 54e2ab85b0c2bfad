/*
 * Walks a JSON Schema and a document side by side and gathers a line of text for each mismatch.
 * Checker::Check tests one value against one schema node and calls itself for references, members,
 * elements and combined forms, passing along the path and the error list. Where only a yes or no
 * matters, Passes runs the same check into a list of its own, which is thrown away. A mismatch is
 * reported and the walk goes on, while an unsupported reference or type name throws.
 */
#include "SchemaSubset.h"

#include <regex>
#include <stdexcept>

namespace crewtest {
namespace {

using Json = nlohmann::ordered_json;

class Checker {
public:
    explicit Checker(const Json& root) : root_(root) {}

    void Check(const Json& s, const Json& v, const std::string& at, std::vector<std::string>& out) {
        // A reference does not end the check: keywords standing beside $ref are applied as well.
        if (s.contains("$ref")) {
            const std::string ref = s["$ref"];
            const std::string prefix = "#/definitions/";
            if (ref.rfind(prefix, 0) != 0) throw std::runtime_error("unsupported $ref " + ref);
            Check(root_["definitions"].at(ref.substr(prefix.size())), v, at, out);
        }
        // Returns after a wrong type, so this node adds no further lines about a value it cannot
        // fit anyway.
        if (s.contains("type") && !TypeOk(s["type"], v)) {
            out.push_back(at + ": expected " + s["type"].dump() + ", got " +
                          v.dump().substr(0, 40));
            return;
        }
        if (s.contains("enum")) {
            bool found = false;
            for (const Json& e : s["enum"])
                found = found || e == v;
            if (!found)
                out.push_back(at + ": " + v.dump().substr(0, 60) + " is not one of the names");
        }
        if (s.contains("const") && s["const"] != v)
            out.push_back(at + ": expected " + s["const"].dump());
        if (v.is_number()) Numbers(s, v.get<double>(), at, out);
        if (s.contains("pattern") && v.is_string() &&
            !std::regex_search(v.get<std::string>(), std::regex(s["pattern"].get<std::string>())))
            out.push_back(at + ": does not match " + s["pattern"].get<std::string>());
        if (v.is_object()) Members(s, v, at, out);
        if (v.is_array()) Elements(s, v, at, out);
        if (s.contains("allOf")) {
            for (const Json& sub : s["allOf"])
                Check(sub, v, at, out);
        }
        // The errors of the separate forms are dropped: a value that fails both of two forms gives
        // one line here, not two.
        if (s.contains("anyOf")) {
            bool any = false;
            for (const Json& sub : s["anyOf"])
                any = any || Passes(sub, v, at);
            if (!any) out.push_back(at + ": matches none of the allowed forms");
        }
        if (s.contains("not") && Passes(s["not"], v, at))
            out.push_back(at + ": a form that is not allowed");
        // Errors from the if part are not reported: a value that fails it is simply not held to
        // the then part.
        if (s.contains("if") && s.contains("then") && Passes(s["if"], v, at))
            Check(s["then"], v, at, out);
    }

private:
    bool Passes(const Json& s, const Json& v, const std::string& at) {
        std::vector<std::string> errors;
        Check(s, v, at, errors);
        return errors.empty();
    }

    // A list of types accepts a value that fits one of them, so ["string", "null"] takes both "a"
    // and null.
    static bool TypeOk(const Json& type, const Json& v) {
        if (type.is_array()) {
            for (const Json& t : type)
                if (TypeOk(t, v)) return true;
            return false;
        }
        const std::string t = type;
        if (t == "object") return v.is_object();
        if (t == "array") return v.is_array();
        if (t == "string") return v.is_string();
        if (t == "boolean") return v.is_boolean();
        if (t == "null") return v.is_null();
        if (t == "number") return v.is_number();
        // A number written as 3.0 is parsed as floating point, so it passes as number but not as
        // integer.
        if (t == "integer") return v.is_number_integer() || v.is_number_unsigned();
        throw std::runtime_error("unsupported type " + t);
    }

    // Compares as double. The minimum and maximum themselves are allowed: a minimum of 1 takes 1,
    // while an exclusiveMinimum of 1 refuses it.
    static void Numbers(const Json& s, double d, const std::string& at,
                        std::vector<std::string>& out) {
        if (s.contains("minimum") && d < s["minimum"].get<double>())
            out.push_back(at + ": below the minimum " + s["minimum"].dump());
        if (s.contains("exclusiveMinimum") && d <= s["exclusiveMinimum"].get<double>())
            out.push_back(at + ": not above " + s["exclusiveMinimum"].dump());
        if (s.contains("maximum") && d > s["maximum"].get<double>())
            out.push_back(at + ": above the maximum " + s["maximum"].dump());
    }

    void Members(const Json& s, const Json& v, const std::string& at,
                 std::vector<std::string>& out) {
        if (s.contains("required")) {
            for (const Json& r : s["required"])
                if (!v.contains(r.get<std::string>()))
                    out.push_back(at + ": missing \"" + r.get<std::string>() + "\"");
        }
        const Json* props = s.contains("properties") ? &s["properties"] : nullptr;
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string child = at + "/" + it.key();
            // The contains test must come first: operator[] on a const object requires the key to
            // be there.
            if (props && props->contains(it.key())) {
                Check((*props)[it.key()], *it, child, out);
            } else if (s.contains("additionalProperties") && s["additionalProperties"] == false) {
                // Reached only when additionalProperties is the literal false; otherwise keys
                // outside properties pass unchecked.
                out.push_back(child + ": not a known key");
            }
        }
    }

    void Elements(const Json& s, const Json& v, const std::string& at,
                  std::vector<std::string>& out) {
        if (s.contains("minItems") && v.size() < s["minItems"].get<size_t>())
            out.push_back(at + ": fewer than " + s["minItems"].dump() + " elements");
        if (s.contains("maxItems") && v.size() > s["maxItems"].get<size_t>())
            out.push_back(at + ": more than " + s["maxItems"].dump() + " elements");
        if (!s.contains("items")) return;
        // The index joins the path, so the third element of /events is reported as /events/2.
        for (size_t i = 0; i < v.size(); ++i)
            Check(s["items"], v[i], at + "/" + std::to_string(i), out);
    }

    // The whole schema, needed because references are looked up from its top. Held by reference,
    // so it must outlive the checker.
    const Json& root_;
};

}  // namespace

// An empty result means the document fits. The walk starts with an empty path, which stands for
// the document itself, so a problem at the top level gives a line that begins with the colon.
std::vector<std::string> SchemaErrors(const Json& schema, const Json& document) {
    std::vector<std::string> out;
    Checker(schema).Check(schema, document, "", out);
    return out;
}

}  // namespace crewtest
