// The only door to the converged-adapter management library. Each call here is serialised on one mutex and traced;
// any failure of the library becomes the one status "MAL or QUNA error". CHAP secrets never reach the log.
// Most code is better served by TreeGroup (tree_group.h), which is built on these calls.
#pragma once

#include "platform/quna.h"

#include <rized/cna_tree.h>
#include <rized/status.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rized {

inline constexpr QunaTag kRootTag = 0;

/// The texts for an action's slots, from slot 0 on; the remaining slots are empty.
using ActionParameters = std::vector<std::string>;

/// Stands for an optional parameter that is left out.
inline constexpr const char* kOmitted = "\xFF";

/// The longest text that a slot or a property holds.
inline constexpr size_t kMaxTreeText = QUNA_TEXT_SIZE - 1;

/// What is shown in place of a CHAP secret.
inline constexpr const char* kMaskedSecret = "****************";

/// The library's own account of its last action or failed call.
struct LastStatus {
    static constexpr int32_t kUnread = -1;

    int32_t fetchStatus = QUNA_SUCCESS; ///< the library's status of fetching the other two
    int32_t code = kUnread;             ///< a QunaCode
    std::string text;
};

struct ActionOutcome {
    bool ran = false;              ///< false: the action was not found, or its parameters did not fit
    int32_t status = QUNA_SUCCESS; ///< the library's own status of the action
    int32_t resultWord = 0;        ///< the first word of the action's result
    LastStatus last;               ///< read under the same hold of the mutex, so it is this action's

    /// The status of a failed action, or the code that a successful one left.
    [[nodiscard]] int32_t statusOrCode() const { return status != QUNA_SUCCESS ? status : last.code; }
};

/// Opens the library. The two texts are untouched on a failure.
RM_STATUS MAL_QUNA_Init(std::string& serviceVersion, std::string& hierarchyVersion);
RM_STATUS MAL_QUNA_Exit();

RM_STATUS MAL_get_node_tag(QunaTag parent, std::string_view name, QunaTag& tag, QunaNodeKind kind);

/// The instance numbers of the repeated group `baseName`, in the library's order.
RM_STATUS MAL_get_valid_instances(QunaTag parent, std::string_view baseName, std::vector<uint32_t>& numbers);

/// Reads at most `size` - 1 characters. `value` is untouched on a failure.
RM_STATUS MAL_get_property_val(QunaTag parent, QunaTag property, std::string& value, size_t size = QUNA_TEXT_SIZE);
RM_STATUS MAL_set_property_val(QunaTag parent, QunaTag property, std::string_view value);
RM_STATUS MAL_refresh_group(QunaTag group);

/// Runs an action. Parameters that do not fit their slots give RM_STATUS_ERROR_ARG, and nothing runs.
RM_STATUS MAL_do_action(QunaTag parent, QunaTag action, const ActionParameters& parameters);

/// The same, for callers that translate the library's own status or last-status code.
RM_STATUS MAL_do_action(QunaTag parent, QunaTag action, const ActionParameters& parameters, ActionOutcome& outcome);

/// As the previous one, with the last-status code in the trace as well.
RM_STATUS MAL_do_action_with_status(QunaTag parent, QunaTag action, const ActionParameters& parameters,
                                    ActionOutcome& outcome);

/// Another thread's call may have replaced the status since the caller's own; an ActionOutcome has no such gap.
LastStatus MAL_get_last_status();

struct ParameterInfo {
    std::string name;
    bool required = false;
};

/// An action's parameters in slot order. Returns the library's own status, or RM_STATUS_ERROR_ARG when it claims
/// more parameters than there are slots.
RM_STATUS readParameterInfo(QunaTag action, std::vector<ParameterInfo>& parameters);

// For reports of the whole tree. These calls are not traced.

struct TreeChild {
    QunaTag tag = 0;
    std::string name;
};

/// The children of one kind whose names can be read; none when the listing fails.
std::vector<TreeChild> listChildren(QunaTag parent, QunaNodeKind kind);

struct ShownProperty {
    int32_t status = QUNA_SUCCESS; ///< the library's own status of the read
    std::string value;             ///< kMaskedSecret for a CHAP secret
    LastStatus last;               ///< fetched after a failed read
};

ShownProperty readPropertyForReport(QunaTag parent, const TreeChild& property);

/// The short text of one of the library's own statuses; empty for a status that has none.
std::string_view libraryStatusText(int32_t status);

} // namespace rized
