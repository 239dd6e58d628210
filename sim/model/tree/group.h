// The management tree of the converged adapters, kept in the document "tree". Everything here needs a StateLock.
#pragma once

#include "core/state.h"
#include "platform/quna.h"

#include <map>

namespace sim::tree {

struct Node;

class Group {
public:
    static Group root() { return Group{0}; }

    uint32_t tag() const;
    std::string name() const;
    // The name without its instance number.
    std::string baseName() const;
    std::string path() const;
    Group parent() const;
    // The nearest group, from this one upwards, with this base name.
    Group enclosing(std::string_view base) const;

    std::optional<Node> child(std::string_view name) const;
    std::vector<Node> children() const;
    // The subgroup of this name, which is made if a test has removed it.
    Group operator/(const std::string& name) const;
    // The instances of a repeated group, by number.
    std::map<uint32_t, Group> instances(std::string_view base) const;

    // A missing property reads as an empty text, and as 0. Numbers are decimal, or hexadecimal after "0x".
    std::string get(std::string_view property) const;
    uint64_t number(std::string_view property) const;
    void set(const std::string& property, const std::string& value) const;

    // Adds or replaces what `content` describes, in the notation of shapes.json. A value of false removes a node.
    void fill(const Json& content) const;
    // A new instance, with the lowest free number: the shape of that name, then `content`.
    Group add(const std::string& base, const Json& content = Json::object()) const;
    void remove(std::string_view name) const;

    bool operator==(const Group&) const = default;

private:
    friend struct Node;
    explicit Group(uint32_t index) : index_{index} {}

    const Json& record() const;
    Json& edit() const;

    uint32_t index_;
};

// A group, or one of its properties or actions. Tags are never used twice.
struct Node {
    static std::optional<Node> withTag(uint32_t tag);
    // From "/Wavebreaker0/OEM".
    static std::optional<Node> at(std::string_view path);

    std::string path() const;

    uint32_t tag;
    QunaNodeKind kind;
    std::string name;
    Group group; // the node itself if it is a group, else the group that holds it
};

// Starts an empty tree.
void plant();
const Json& shape(const std::string& name);

} // namespace sim::tree
