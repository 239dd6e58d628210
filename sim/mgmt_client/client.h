// What the calls of the stand-in key-manager client share. They appear in the journal under their own names.
#pragma once

#include "core/calls.h"
#include "core/encoding.h"
#include "model/key_manager.h"
#include "platform/mgmt_client.h"

#include <algorithm>
#include <utility>

namespace sim::keys {

inline constexpr int32_t kFailed = -10001;
inline constexpr int32_t kNotFound = -10002;
inline constexpr int32_t kWrongState = -10003;
inline constexpr int32_t kNoFile = -10004;

// Journals the call and, unless a test fails it, answers with `serve(state)`.
template <typename Serve>
int32_t onState(const char* name, Json details, Serve serve)
{
    const Call call{name, std::move(details)};
    return call.failed() ? call.status(kFailed) : serve(editDocument(kKeyManagerDocument));
}

// Only the length tells where such a text ends, so what follows it is not zero.
template <size_t Size>
void putCounted(TvnSecText<Size>& field, std::string_view text)
{
    field.length = static_cast<uint32_t>(text.size());
    std::ranges::fill(field.text, '~');
    std::copy_n(text.begin(), std::min(text.size(), Size), field.text);
}

template <size_t Size>
std::string countedText(const TvnSecText<Size>& field)
{
    return {field.text, std::min<size_t>(field.length, Size)};
}

// Calls `put(entry, key, value)` for each member of an object or element of an array, if all of them fit.
template <typename Entry, typename Put>
int32_t fillList(uint32_t& count, Entry* entries, const Json& items, Put put)
{
    if (std::exchange(count, static_cast<uint32_t>(items.size())) < items.size())
        return TVNSEC_TOO_SMALL;
    for (const auto& item : items.items())
        put(*entries++, item.key(), item.value());
    return TVNSEC_OK;
}

// Lists the keys of the state's object `field`.
template <size_t Size>
int32_t listNames(const char* name, const char* field, uint32_t& count, TvnSecText<Size>* names)
{
    return onState(name, {}, [&](const Json& state) {
        return fillList(count, names, state.at(field),
                        [](TvnSecText<Size>& entry, const std::string& key, const Json&) { putCounted(entry, key); });
    });
}

} // namespace sim::keys
