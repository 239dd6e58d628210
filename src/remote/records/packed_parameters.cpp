// The FCoE ASIC's parameter records as streams without padding. One list of fields serves both directions.
#include "base/bytes.h"
#include "frame/guarded.h"

#include <rized/remote_records.h>

#include <cstring>

namespace rized {
namespace {

struct Packer {
    template <typename... Fields>
    void operator()(const Fields&... fields)
    {
        ((std::memcpy(position, &fields, sizeof fields), position += sizeof fields), ...);
    }

    // A narrow field that travels as a whole word.
    void widened(uint32_t field) { (*this)(field); }

    uint8_t* position;
};

struct Unpacker {
    template <typename... Fields>
    void operator()(Fields&... fields)
    {
        ((std::memcpy(&fields, position, sizeof fields), position += sizeof fields), ...);
    }

    template <typename Field>
    void widened(Field& field)
    {
        uint32_t word = 0;
        (*this)(word);
        field = static_cast<Field>(word);
    }

    const uint8_t* position;
};

Packer packer(void* stream)
{
    return {static_cast<uint8_t*>(stream)};
}

Unpacker unpacker(const void* stream)
{
    return {static_cast<const uint8_t*>(stream)};
}

void walkCeeParams(auto stream, auto& record)
{
    stream(record.version);
    stream.widened(record.parameter1);
    stream(record.parameter2);
}

auto walkPriorityGroups(auto stream, auto& record)
{
    stream(record.groupCount, record.priorityBitmaps, record.bandwidths);
    return stream;
}

void walkPriorityGroupInfo(auto stream, auto& record)
{
    stream(record.header);
    for (auto& set : record.sets) {
        stream(set.groupCount); // peers expect it twice
        stream = walkPriorityGroups(stream, set);
    }
    stream(record.values, record.fixedList1, record.fixedList2);
}

void walkFipParams(auto stream, auto& record)
{
    stream(record.version, record.mode);
    if (record.mode == 1) {
        auto& fields = record.layout.mode1;
        stream(fields.name2, fields.name1, fields.value1, fields.value2, fields.readOnlyValue, fields.value3);
    } else {
        stream(record.layout.mode0.value1, record.layout.mode0.value2);
    }
}

void walkFcfList(auto stream, auto& record)
{
    stream(record.count, record.value);
    for (auto& entry : std::span{&record.entries[0], record.count}) {
        stream(entry.mac, entry.value, entry.name1, entry.name2, entry.words, entry.halfWords[0], entry.halfWords[1]);
        stream.widened(entry.halfWords[3]);
        stream(entry.halfWords[2]);
    }
}

} // namespace
} // namespace rized

using namespace rized;

void PackAddlCeeParams(const RM_ADDL_CEE_PARAMS* record, void* stream)
{
    if (anyNull({record, stream}))
        return;
    walkCeeParams(packer(stream), *record);
}

void UnpackAddlCeeParams(const void* stream, RM_ADDL_CEE_PARAMS* record)
{
    if (anyNull({stream, record}))
        return;
    walkCeeParams(unpacker(stream), *record);
}

void* PackEtsPg(const RM_ETS_PG* record, void* stream)
{
    if (anyNull({record, stream}))
        return nullptr;
    return walkPriorityGroups(packer(stream), *record).position;
}

const void* UnpackEtsPg(const void* stream, RM_ETS_PG* record)
{
    if (anyNull({stream, record}))
        return nullptr;
    return walkPriorityGroups(unpacker(stream), *record).position;
}

void PackEtsGetPgInfo(const RM_ETS_PG_INFO* record, void* stream)
{
    if (anyNull({record, stream}))
        return;
    walkPriorityGroupInfo(packer(stream), *record);
}

void UnpackEtsGetPgInfo(const void* stream, RM_ETS_PG_INFO* record)
{
    if (anyNull({stream, record}))
        return;
    walkPriorityGroupInfo(unpacker(stream), *record);
}

void PackFCoEFIPParams(const RM_GORVIK_FIP_PARAMS* record, void* stream)
{
    if (anyNull({record, stream}))
        return;
    walkFipParams(packer(stream), *record);
}

void UnpackFCoEFIPParams(const void* stream, RM_GORVIK_FIP_PARAMS* record)
{
    if (anyNull({stream, record}))
        return;
    walkFipParams(unpacker(stream), *record);
}

void PackFcfList(const RM_GORVIK_FCF_LIST* record, void* stream)
{
    if (anyNull({record, stream}))
        return;
    walkFcfList(packer(stream), *record);
}

void UnpackFcfList(const void* stream, RM_GORVIK_FCF_LIST* record)
{
    if (anyNull({stream, record}))
        return;
    walkFcfList(unpacker(stream), *record);
}
