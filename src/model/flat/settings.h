// The settings of converged ports that the entry points make with what they have already read.
#pragma once

#include "base/private_directory.h"

#include <rized/converged.h>

namespace rized {

/// TvnCNASetVNTagConfigInfo, where the library gets `copy`, a private copy of the file that the record names.
RM_STATUS setVNTagConfigInfoFromCopy(HBA_NAME name, const rmvntagconfigInfo& config, const PrivateName& copy);

} // namespace rized
