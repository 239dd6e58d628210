// Reads the description of a host.
#include "core/host_file.h"

#include "core/files.h"
#include "core/locations.h"

#include <filesystem>
#include <set>

namespace sim {
namespace {

namespace fs = std::filesystem;

// Turns a short or partial description of a host into a complete one by laying JSON files over
// each other. describeHost brings its input into one form, lets extend() resolve the chain of
// "extends" and puts the result over hosts/empty.json. Then expandAdapters resolves each adapter's
// "kind" in the same way.
constexpr int kDeepestExtension = 8;

std::string namesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator{sourcePath("sim/" + folder)})
        names.insert(entry.path().stem());

    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

// Lays `description` over the file of `folder` that its field `key` names.
Json extend(const std::string& folder, Json description, const char* key, int depth = 0)
{
    if (!description.contains(key))
        return description;

    const std::string name = description.at(key);
    const std::string file = folder + "/" + name + ".json";
    if (!fs::exists(sourcePath("sim/" + file)))
        throw std::runtime_error{"there is no sim/" + file + "; use one of: " + namesIn(folder)};
    // At most eight files are read in a chain. A file that extends itself is read at depths 0 to 7
    // and throws at depth 8.
    if (depth == kDeepestExtension)
        throw std::runtime_error{"sim/" + file + " extends itself"};

    Json whole = extend(folder, readDataFile(file), "extends", depth + 1);
    // In a merge patch the description wins: objects merge key by key, arrays are replaced as a
    // whole, and null removes an inherited field.
    whole.merge_patch(description);
    return whole;
}

Json expandAdapters(const Json& entries)
{
    Json adapters = Json::array();
    for (const Json& entry : entries) {
        const Json adapter = extend("adapters", entry.is_string() ? Json{{"kind", entry}} : entry, "kind");
        // {"kind": "x", "count": 3} becomes three equal elements, and a count of 0 leaves the
        // adapter out.
        adapters.insert(adapters.end(), adapter.value("count", size_t{1}), adapter);
    }
    return adapters;
}

} // namespace

Json describeHost(const Json& host)
{
    const Json given = host.is_string() ? Json{{"extends", host}} : host.is_array() ? Json{{"adapters", host}} : host;

    Json description = readDataFile("hosts/empty.json");
    description.merge_patch(extend("hosts", given, "extends"));
    description["adapters"] = expandAdapters(description.at("adapters"));
    return description;
}

Json readDataFile(const std::string& relativePath)
{
    try {
        // A file that cannot be read becomes an empty text, which is no valid JSON, so it ends in
        // the same error as a malformed one. The last argument permits comments.
        return Json::parse(readFile(sourcePath("sim/" + relativePath)).value_or(""), nullptr, true, true);
    } catch (const Json::parse_error& error) {
        throw std::runtime_error{"mend sim/" + relativePath + ": " + error.what()};
    }
}

} // namespace sim
