// Each group is written under its path, with its properties indented; a property that cannot be read says why.
#include "diag/tree_report.h"

#include "base/text.h"
#include "cnatree/core.h"

namespace rized {
namespace {

constexpr size_t kLineWidth = 79;

std::string describeFailure(const ShownProperty& property)
{
    const std::string start = "ERROR: QUNA_get_property_val - ";
    const LastStatus& last = property.last;
    if (!last.text.empty())
        return start + formatText("get_last_status code=%d, Error msg='%s'", last.code, last.text.c_str());
    if (last.code != QUNA_CODE_OK)
        return start + formatText("get_last_status code=%d, no error msg.", last.code);

    const std::string meaning{libraryStatusText(property.status)};
    return start + formatText("quna_status=%d", property.status) + (meaning.empty() ? "" : " (" + meaning + ")");
}

// A long value goes on under its own beginning.
void writeProperty(FILE* stream, const std::string& name, std::string_view value)
{
    std::string text = "  " + name + "=";
    const size_t indent = text.size();
    if (indent < kLineWidth) {
        for (const size_t width = kLineWidth - indent; value.size() >= width; value.remove_prefix(width))
            text.append(value.substr(0, width)).append("\n").append(indent, ' ');
    }
    text.append(value).append("\n");
    std::fputs(text.c_str(), stream);
}

// NOLINTNEXTLINE(misc-no-recursion): as deep as the tree
uint32_t reportGroup(QunaTag group, const std::string& path, uint32_t level, uint32_t depthLimit, FILE* stream)
{
    std::fprintf(stream, "\n%s :\n", path.empty() ? "/" : path.c_str());
    uint32_t count = 1;
    if (depthLimit != 0 && level >= depthLimit)
        return count;

    for (const TreeChild& child : listChildren(group, QUNA_NODE_PROPERTY)) {
        const ShownProperty property = readPropertyForReport(group, child);
        writeProperty(stream, child.name, property.status == QUNA_SUCCESS ? property.value : describeFailure(property));
        ++count;
    }
    for (const TreeChild& child : listChildren(group, QUNA_NODE_GROUP))
        count += reportGroup(child.tag, path + '/' + child.name, level + 1, depthLimit, stream);
    return count;
}

} // namespace

uint32_t Dump_QunaReport(uint32_t depthLimit, FILE* stream)
{
    return reportGroup(kRootTag, {}, 0, depthLimit, stream != nullptr ? stream : stdout);
}

} // namespace rized
