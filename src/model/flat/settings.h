// The settings of converged ports that the entry points make with what they have already read.
#pragma once

#include "cnatree/library_files.h"

#include <rized/converged.h>

namespace rized {

/// TvnCNASetVNTagConfigInfo, with the file that the record names, read and checked already.
RM_STATUS setVNTagConfigInfoFromFile(HBA_NAME name, const rmvntagconfigInfo& config, const FileToRead& file);

} // namespace rized
