// The null rows of the converged exports.
#include "proof/null_arguments.h"

namespace rized::test::nulls {
namespace {

const Table kRows{};

} // namespace
} // namespace rized::test::nulls
