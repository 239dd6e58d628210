// The checks of an AIF file for an adapter with load areas.
#include "firmware/check/aif_check.h"

#include "base/bytes.h"
#include "firmware/check/known_keys.h"
#include "firmware/image/checksum.h"
#include "firmware/results.h"
#include "frame/log.h"
#include "platform/device_ids.h"

#include <cinttypes>

namespace rized {
namespace {

/// The VPD lists AWC images under a program type of their own.
constexpr uint32_t kAwcProgramType = 0xFF;

ProgramId awcListing(uint8_t imageId)
{
    return {ProgramId::kType.place(kAwcProgramType) | ProgramId::kImageId.place(imageId), 0};
}

RM_STATUS refuseUnnamed(const char* kind, ProgramId program)
{
    trace(Log::Firmware,
          "[CheckAbsImageFile] %s: eVPD_EXIST_NO_MATCH.(Type: 0x%x, ID: 0x%x). Returning as Incompatible...\n", kind,
          typeNumber(program), program.imageId());
    return kWrongAdapter;
}

RM_STATUS refuseUnsigned(const char* kind, const AifImage& image)
{
    trace(Log::Firmware,
          "[CheckAbsImageFile] %s: ERROR_IMAGE_NOT_DIGITALLY_SIGNED.(AVersion: 0x%x). Returning Incorrect FW Sig...\n",
          kind, image.header.AVersion);
    return kImageNotSigned;
}

RM_STATUS checkAwc(const ImageTarget& target, ByteView file, const AifImage& image, VpdMatch& fVerified)
{
    const AwcIdentity identity = GetAbsImageType(file, image);

    // A list that does not name the image decides nothing: most lists name no AWC image at all.
    if (identity.imageId && target.lookUp(awcListing(*identity.imageId)) == VpdMatch::Named) {
        fVerified = VpdMatch::Named;
        trace(Log::Firmware, "[CheckAbsImageFile] AWC. eVPD. TFF match\n");
    } else {
        fVerified = VpdMatch::NoList;
        trace(Log::Firmware,
              "[CheckAbsImageFile] AWC. No eVPD. Use old way. (familyId=0x%x, ImageType=0x%x, ImageId=0x%x)\n",
              target.family, identity.family, identity.imageId.value_or(0));
        if (const RM_STATUS status = CheckAWCImageType(target, identity); status != RM_STATUS_OK)
            return status;
    }

    if (target.family == DRAVIK && !IsAuthenticated_AWC(file, image))
        return refuseUnsigned("AWC", image);
    return RM_STATUS_OK;
}

RM_STATUS checkDwcProgramId(const ImageTarget& target, ProgramId id, VpdMatch match)
{
    if (match == VpdMatch::Named) {
        trace(Log::Firmware, "[CheckAbsImageFile] DWC: Verifying PRG...Type: 0x%x, ID: 0x%x. Use eVPD\n",
              typeNumber(id), id.imageId());
        return RM_STATUS_OK;
    }
    if (match == VpdMatch::NotNamed && target.refusesUnnamed(id))
        return refuseUnnamed("DWC", id);

    const CheckedType* const checked = checkedType(id.type());
    if (checked == nullptr || (match == VpdMatch::NotNamed && id.type() == ProgramType::Jxi1Overlay))
        return RM_STATUS_OK;
    trace(Log::Firmware, "[CheckAbsImageFile] DWC: Verifying PRG...%s (Type: 0x%x, ID: 0x%x) . Use old way\n",
          checked->nameInDwc, typeNumber(id), id.imageId());
    return checkProgram(target, id);
}

RM_STATUS checkDravikDwcProgram(ByteView file, const PrgImage& program)
{
    const ProgramId id = program.header.id();
    if (!IsAuthenticated_PRG(file, program)) {
        trace(Log::Firmware,
              "[CheckAbsImageFile] DWC: ERROR_IMAGE_NOT_DIGITALLY_SIGNED.(Type: 0x%x, ID: 0x%x). "
              "Returning Incorrect FW Sig...\n",
              typeNumber(id), id.imageId());
        return kImageNotSigned;
    }
    return IsLargeSizeDravikDwcPrg(id) ? kWrongAdapter : RM_STATUS_OK;
}

RM_STATUS checkDwcVersion(const ImageTarget& target, ProgramId version, VpdMatch match)
{
    if (match == VpdMatch::NotNamed && target.refusesUnnamed(version))
        return refuseUnnamed("DWC", version);

    const bool named = match == VpdMatch::Named;
    if (!named && version.type() != ProgramType::Jxi2Overlay)
        return RM_STATUS_OK;
    trace(Log::Firmware, "[CheckAbsImageFile] DWC: *fVerified = %d. Use %s way (Type: 0x%x, ID: 0x%x)\n",
          static_cast<int>(match), named ? "eVPD" : "old", typeNumber(version), version.imageId());
    return named ? RM_STATUS_OK : CheckDWCImageType(target, version.imageId());
}

RM_STATUS checkDwc(const ImageTarget& target, ByteView file, const AifImage& image, VpdMatch& fVerified)
{
    fVerified = target.lookUp(image.version());
    if (const RM_STATUS status = checkDwcVersion(target, image.version(), fVerified); status != RM_STATUS_OK)
        return status;

    // A download program by program stops at an inner bitmap, but one that writes the whole area does not.
    const DwcContents contents = dwcContents(file, image, InnerBitmap::IsSkipped);
    for (const PrgImage& program : contents.programs) {
        fVerified = target.lookUp(program.header.id());
        RM_STATUS status = checkDwcProgramId(target, program.header.id(), fVerified);
        if (status == RM_STATUS_OK && target.family == DRAVIK)
            status = checkDravikDwcProgram(file, program);
        if (status != RM_STATUS_OK)
            return status;
    }
    return contents.broken ? kWrongAdapter : RM_STATUS_OK;
}

/// For BWC and FWC images a list is final on every adapter.
RM_STATUS checkVersion(const ImageTarget& target, const AifImage& image, const char* kind,
                       RM_STATUS (*checkByFamily)(const ImageTarget&, uint8_t), VpdMatch& fVerified)
{
    fVerified = target.lookUp(image.version());
    if (fVerified == VpdMatch::NotNamed)
        return refuseUnnamed(kind, image.version());

    const bool named = fVerified == VpdMatch::Named;
    trace(Log::Firmware, "[CheckAbsImageFile] %s: *fVerified = %d. Use %s way\n", kind, static_cast<int>(fVerified),
          named ? "eVPD" : "old");
    return named ? RM_STATUS_OK : checkByFamily(target, image.version().imageId());
}

RM_STATUS checkFwc(const ImageTarget& target, ByteView file, const AifImage& image, VpdMatch& fVerified)
{
    const RM_STATUS status = checkVersion(target, image, "FWC", CheckFWCImageType, fVerified);
    if (status == RM_STATUS_OK && target.family == DRAVIK && !IsAuthenticated_FWC(file, image))
        return refuseUnsigned("FWC", image);
    return status;
}

RM_STATUS checkAllFile(const ImageTarget& target, ByteView file, ChecksumKind checksums, VpdMatch& fVerified)
{
    trace(Log::Firmware, "\n[CheckKelvashImageFile] extType=ALLext, familyid=0x%x\n", target.family);

    uint64_t end = 0;
    for (const AifImage& image : aifImages(file, checksums)) {
        if (isTraced(Log::Firmware))
            printAifHeader(image.header);
        end = image.nextOffset(checksums);
        trace(Log::Firmware, "[CheckKelvashImageFile] accuFileSize: 0x%" PRIx64 "\n\n", end);

        if (const RM_STATUS status = CheckAbsImageFile(target, file, image, fVerified); status != RM_STATUS_OK) {
            trace(Log::Firmware, "[CheckKelvashImageFile] CheckAbsImageFile returns %d\n", status);
            return status;
        }
        trace(Log::Firmware, "[CheckKelvashImageFile] CheckAbsImageFile returns OK!!!\n");
    }
    traceEndOfImages("CheckKelvashImageFile", file, end);

    // One more checksum word, over the whole file, follows the last image's own.
    if (checksums == ChecksumKind::Words && ValidateFileChecksum(file, 0, end + sizeof(uint32_t)) != 0)
        return kChecksumMismatch;
    return RM_STATUS_OK;
}

/// Such a file has one image as a rule, but a download writes as many as it finds.
RM_STATUS checkOtherFile(const ImageTarget& target, ByteView file, ChecksumKind checksums, VpdMatch& fVerified)
{
    uint64_t end = 0;
    for (const AifImage& image : aifImages(file, checksums)) {
        if (const RM_STATUS status = CheckAbsImageFile(target, file, image, fVerified); status != RM_STATUS_OK)
            return status;
        end = image.nextOffset(checksums);
    }

    const bool headerCutShort = end == 0 || imageReader(file).u32At(end) == NOP_IMAGE_TYPE;
    if (!headerCutShort)
        return RM_STATUS_OK;
    rm_printf("End Of File");
    return kEndOfFile;
}

} // namespace

RM_STATUS CheckKelvashImageFile(const ImageTarget& target, ByteView file, FileKind kind, ChecksumKind checksums,
                                VpdMatch& fVerified)
{
    return kind == FileKind::All ? checkAllFile(target, file, checksums, fVerified)
                                 : checkOtherFile(target, file, checksums, fVerified);
}

RM_STATUS CheckAbsImageFile(const ImageTarget& target, ByteView file, const AifImage& image, VpdMatch& fVerified)
{
    switch (image.header.zinit_br) {
    case FILE_TYPE_AWC:
        return checkAwc(target, file, image, fVerified);
    case FILE_TYPE_DWC:
        return checkDwc(target, file, image, fVerified);
    case FILE_TYPE_BWC:
        return checkVersion(target, image, "BWC", CheckBWCImageType, fVerified);
    case FILE_TYPE_FWC:
        return checkFwc(target, file, image, fVerified);
    default:
        trace(Log::Firmware, "[CheckAbsImageFile] fileType=0x%x\n", image.header.zinit_br);
        return kWrongAdapter;
    }
}

} // namespace rized
